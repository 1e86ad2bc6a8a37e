#include "qselectcolor.h"

#include <QMouseEvent>

QSelectColor::QSelectColor(MainWindow *mainWindow) : QWidget(nullptr, Qt::Popup)
{
    Q_UNUSED(mainWindow)
}

void QSelectColor::mousePressEvent(QMouseEvent *event)
{
    // Each press starts a new choice.
    m_bPenChosen = false;
    m_bFillChosen = false;
    QWidget::mousePressEvent(event);
}
