#include "qlinestyle.h"

QLineStyle::QLineStyle() : QWidget(nullptr, Qt::Popup) { }

void QLineStyle::setChecked(Qt::PenStyle style)
{
    if (style >= Qt::SolidLine && style <= Qt::DashDotDotLine)
        m_penStyle = style;
}

void QLineStyle::setChecked(LineCapStyle startCap, Qt::PenStyle style, LineCapStyle endCap)
{
    if (int(startCap) >= 0 && int(startCap) <= 4)
        m_startCap = startCap;
    setChecked(style);
    if (int(endCap) >= 0 && int(endCap) <= 4)
        m_endCap = endCap;
}
