#ifndef QLINEWIDTH_H
#define QLINEWIDTH_H

#include "qpickerdialog.h"

class IPaletteHost;

// The line-width picker: six rows of sample lines 1 to 30 pixels wide. The sample ends follow
// the current tool, asked from the main window at every paint.
class QLineWidth : public QPickerDialog
{
    Q_OBJECT
public:
    explicit QLineWidth(IPaletteHost *host);
    ~QLineWidth() override;

    // Stores the width unrounded and marks its row when it truncates to 1, 2, 4, 10, 20 or 30.
    void setChecked(float width);
    float getPenWidth() const { return m_fWidth; }
    // The marked row's width, 0 when no row is marked.
    int checkedWidth() const;
    QRect checkRect() const { return m_rectCheck; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    float m_fWidth = 1.0f;
    IPaletteHost *m_pMainWindow = nullptr;
    QRect m_rectCheck;
};

#endif // QLINEWIDTH_H
