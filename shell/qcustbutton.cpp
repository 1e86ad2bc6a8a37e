/*
 * Shows the button's state by swapping its icon in the mouse handlers, each of which then calls
 * Qt's own, so clicks work as usual. Painting adds a caption chosen by object name.
 */
#include "qcustbutton.h"

#include <QPainter>

QCustButton::QCustButton(QWidget *parent) : QPushButton(parent)
{
    setIcon(QIcon(QStringLiteral(":/buttonNor.png")));
}

void QCustButton::enterEvent(QEnterEvent *event)
{
    setIcon(QIcon(QStringLiteral(":/buttonOn.png")));
    QPushButton::enterEvent(event);
}

void QCustButton::leaveEvent(QEvent *event)
{
    setIcon(QIcon(QStringLiteral(":/buttonNor.png")));
    QPushButton::leaveEvent(event);
}

void QCustButton::mousePressEvent(QMouseEvent *event)
{
    setIcon(QIcon(QStringLiteral(":/buttonPre.png")));
    QPushButton::mousePressEvent(event);
}

void QCustButton::mouseReleaseEvent(QMouseEvent *event)
{
    setIcon(QIcon(QStringLiteral(":/buttonNor.png")));
    QPushButton::mouseReleaseEvent(event);
}

void QCustButton::paintEvent(QPaintEvent *event)
{
    // Qt paints first, or the picture would cover the caption.
    QPushButton::paintEvent(event);
    QString text;
    // The caption depends on the object name; a button with another name gets none.
    if (objectName() == QLatin1String("btLoad"))
        text = tr("Login");
    else if (objectName() == QLatin1String("btCancel"))
        text = tr("Exit");
    if (text.isEmpty())
        return;
    QPainter painter(this);
    painter.drawText(rect(), Qt::AlignCenter, text);
}
