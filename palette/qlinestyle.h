#ifndef QLINESTYLE_H
#define QLINESTYLE_H

#include "sharedtypes.h"

#include <QWidget>

// The line-style picker popup: the dash styles, and the start and end caps beside them when
// the caps flag is set. The main window reads which columns were picked after accepted().
class QLineStyle : public QWidget
{
    Q_OBJECT
public:
    QLineStyle();

    // Marks the dash-style row (styles 1-5).
    void setChecked(Qt::PenStyle style);
    // Marks start cap 0-4, dash style 1-5 and end cap 0-4.
    void setChecked(LineCapStyle startCap, Qt::PenStyle style, LineCapStyle endCap);
    Qt::PenStyle getPenStyle() const { return m_penStyle; }
    LineCapStyle getStartCapStyle() const { return m_startCap; }
    LineCapStyle getEndCapStyle() const { return m_endCap; }

    bool m_bCaps = false;
    bool m_bStartCapChosen = false;
    bool m_bStyleChosen = false;
    bool m_bEndCapChosen = false;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    LineCapStyle m_startCap = LineCapStyle(0);
    LineCapStyle m_endCap = LineCapStyle(0);

signals:
    void accepted();
};

#endif // QLINESTYLE_H
