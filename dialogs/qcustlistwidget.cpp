/*
 * Puts a preset's picture on its list item with a frame around it and leaves everything else to
 * QListWidget.
 */
#include "qcustlistwidget.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

QCustListWidget::QCustListWidget(QWidget *parent) : QListWidget(parent) { }

QCustListWidget::~QCustListWidget() = default;

void QCustListWidget::refresh(int row, QListWidgetItem *item, const QPixmap &pixmap)
{
    Q_UNUSED(row)
    if (!item)
        return;
    QPixmap framed = pixmap;
    // A painter cannot draw on a null pixmap, so a null one is passed on unframed.
    if (!framed.isNull()) {
        QPainter painter(&framed);
        painter.setPen(QPen(QApplication::palette().color(QPalette::Current, QPalette::Highlight), 2));
        painter.drawRect(0, 0, framed.width(), framed.height());
    }
    item->setData(Qt::DecorationRole, QIcon(framed));
}
