#ifndef QOPACITY_H
#define QOPACITY_H

#include "qpickerdialog.h"

// The opacity picker: six rows from opaque down to 30 %, each with its picture and the matching
// transparency. A chosen row is applied by whoever listens to accepted().
class QOpacity : public QPickerDialog
{
    Q_OBJECT
public:
    QOpacity();
    ~QOpacity() override;

    // Stores the value and marks the row whose band holds it, or none.
    void setChecked(float opacity);
    float getOpacity() const { return m_fOpacity; }
    // The marked row's percentage, 0 when no row is marked.
    int checkedPercent() const;
    QRect checkRect() const { return m_rectCheck; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    float m_fOpacity = 1.0f;
    QRect m_rectCheck;
};

#endif // QOPACITY_H
