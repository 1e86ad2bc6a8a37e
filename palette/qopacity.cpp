#include "qopacity.h"

QOpacity::QOpacity() : QWidget(nullptr, Qt::Popup) { }

void QOpacity::setChecked(float opacity)
{
    m_fOpacity = opacity;
    if (opacity > 0.95f && opacity <= 1.0f)
        m_nCheckedPercent = 100;
    else if (opacity > 0.75f && opacity <= 0.95f)
        m_nCheckedPercent = 80;
    else if (opacity > 0.58f && opacity <= 0.75f)
        m_nCheckedPercent = 60;
    else if (opacity > 0.48f && opacity <= 0.58f)
        m_nCheckedPercent = 50;
    else if (opacity > 0.38f && opacity <= 0.48f)
        m_nCheckedPercent = 40;
    else if (opacity > 0.28f && opacity <= 0.38f)
        m_nCheckedPercent = 30;
    else
        m_nCheckedPercent = 0;
}
