/*
 * Lets Qt switch tabs on a press, then emits the resulting index, changed or not.
 */
#include "qcusttabwidget.h"

QCustTabBar::QCustTabBar(QWidget *parent) : QTabBar(parent) { }

void QCustTabBar::mousePressEvent(QMouseEvent *event)
{
    QTabBar::mousePressEvent(event);
    emit currentChanged(currentIndex());
}

QCustTabWidget::QCustTabWidget(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new QCustTabBar(this));
}
