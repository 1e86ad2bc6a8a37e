#ifndef QOPACITY_H
#define QOPACITY_H

#include <QWidget>

// The opacity picker popup: marks the row of the current opacity and gives the chosen one.
class QOpacity : public QWidget
{
    Q_OBJECT
public:
    QOpacity();

    // Stores the value and marks its row: 100, 80, 60, 50, 40 or 30 %, or none.
    void setChecked(float opacity);
    float getOpacity() const { return m_fOpacity; }
    // The marked row's percentage, 0 when no row is marked.
    int checkedPercent() const { return m_nCheckedPercent; }

    float m_fOpacity = 1.0f;

signals:
    void accepted();

private:
    int m_nCheckedPercent = 0;
};

#endif // QOPACITY_H
