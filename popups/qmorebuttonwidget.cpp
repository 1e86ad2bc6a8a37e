#include "qmorebuttonwidget.h"

#include "qfloattoolbar.h"

QMoreButtonWidget::QMoreButtonWidget(QWidget *palette)
    : QWidget(nullptr, Qt::Popup), m_pFloatToolBar(qobject_cast<QFloatToolBar *>(palette))
{
    setMouseTracking(true);
}

void QMoreButtonWidget::hideEvent(QHideEvent *event)
{
    if (m_pFloatToolBar)
        m_pFloatToolBar->m_bPopuShown = false;
    QWidget::hideEvent(event);
}
