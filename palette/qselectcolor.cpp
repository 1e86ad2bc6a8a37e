#include "qselectcolor.h"

#include <QMouseEvent>

QSelectColor::QSelectColor(IPaletteHost *host) : QWidget(nullptr, Qt::Popup)
{
    Q_UNUSED(host)
}

void QSelectColor::mousePressEvent(QMouseEvent *event)
{
    // Each press starts a new choice.
    m_bPenChosen = false;
    m_bFillChosen = false;
    QWidget::mousePressEvent(event);
}
