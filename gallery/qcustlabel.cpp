#include "qcustlabel.h"

#include <QMouseEvent>
#include <QPainter>

// The pictures live in the static core: registered before the first label paints.
static void initCustLabelResources()
{
    Q_INIT_RESOURCE(gallery);
}

QCustLabel::QCustLabel(QWidget *parent, Qt::WindowFlags f) : QLabel(parent, f)
{
    initCustLabelResources();
}

QCustLabel::QCustLabel(const QString &text, QWidget *parent, Qt::WindowFlags f) : QLabel(text, parent, f)
{
    initCustLabelResources();
}

void QCustLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Listeners read the flag as it was before this press.
        emit linkActivated(QString());
        m_bFold = !m_bFold;
        update();
    }
    QLabel::mousePressEvent(event);
}

void QCustLabel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (objectName() == QLatin1String("btnClose")) {
        painter.drawPixmap(rect(), QPixmap(QStringLiteral(":/screenClose")));
        return;
    }
    painter.drawPixmap(rect(), QPixmap(QStringLiteral(":/backGround")));
    painter.drawPixmap(
        QRect(0, 1, 18, 23), QPixmap(m_bFold ? QStringLiteral(":/listDown") : QStringLiteral(":/listUp")));
    painter.end();
    QLabel::paintEvent(event);
}
