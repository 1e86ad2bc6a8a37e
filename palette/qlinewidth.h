#ifndef QLINEWIDTH_H
#define QLINEWIDTH_H

#include <QWidget>

// The line-width picker popup: marks the row of the current width and gives the chosen one.
class QLineWidth : public QWidget
{
    Q_OBJECT
public:
    explicit QLineWidth(QWidget *parent);

    // Stores the width and marks its row when it truncates to 1, 2, 4, 10, 20 or 30.
    void setChecked(float width);
    float getPenWidth() const { return m_fWidth; }
    // The marked row's width, 0 when no row is marked.
    int checkedWidth() const { return m_nCheckedWidth; }

    float m_fWidth = 1.0f;

signals:
    void accepted();

private:
    int m_nCheckedWidth = 0;
};

#endif // QLINEWIDTH_H
