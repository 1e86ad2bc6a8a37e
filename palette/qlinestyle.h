#ifndef QLINESTYLE_H
#define QLINESTYLE_H

#include "qpickerdialog.h"
#include "sharedtypes.h"

// The line-style picker: the dash styles, and the start and end caps beside them while both
// apply (the three-column form). The main window reads which column the last press chose.
class QLineStyle : public QPickerDialog
{
    Q_OBJECT
public:
    QLineStyle();
    ~QLineStyle() override;

    // Marks the single column: styles 1 to 5, anything else no row.
    void setChecked(Qt::PenStyle style);
    // Marks the three columns: caps 0 to 4 and styles 1 to 5, anything else no row.
    void setChecked(LineCapStyle startCap, Qt::PenStyle style, LineCapStyle endCap);
    Qt::PenStyle getPenStyle() const { return m_penStyle; }
    LineCapStyle getStartCapStyle() const { return m_startCap; }
    LineCapStyle getEndCapStyle() const { return m_endCap; }
    // The check rectangles: single column, start cap, dash style, end cap.
    QRect checkRect(int column) const;

    bool m_bCaps = true;
    bool m_bEndCapChosen = false;
    bool m_bStyleChosen = false;
    bool m_bStartCapChosen = false;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Until a first press the picker applies a plain solid line without caps.
    LineCapStyle m_startCap = CAP_NONE;
    LineCapStyle m_endCap = CAP_NONE;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    QRect m_rectCheck[4];
};

#endif // QLINESTYLE_H
