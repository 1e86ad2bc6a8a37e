#include "qlinewidth.h"

#include "safenumbers.h"

QLineWidth::QLineWidth(QWidget *parent) : QWidget(parent, Qt::Popup) { }

void QLineWidth::setChecked(float width)
{
    m_fWidth = width;
    const int whole = SafeNumbers::toInt(width);
    m_nCheckedWidth = (whole == 1 || whole == 2 || whole == 4 || whole == 10 || whole == 20 || whole == 30) ? whole : 0;
}
