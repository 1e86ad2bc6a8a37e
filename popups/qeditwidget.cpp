#include "qeditwidget.h"

QEditWidget::QEditWidget(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags) { }
