#include "qmenupopu.h"

#include "qfloattoolbar.h"
#include "qhotkeypopu.h"
#include "qsubpopu.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPushButton>

QUsedWidget::QUsedWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("m_usedWidget"));
    setMouseTracking(true);
}

QMenuPopu::QMenuPopu(QFloatToolBar *palette, IOptionsMgr *options)
    : QDialog(palette, Qt::Popup), m_pFloatToolBar(palette), m_pOptionsMgr(options)
{
    setObjectName(QStringLiteral("QMenuPopu"));
    setMouseTracking(true);
    m_pHotKeyPopu = new QHotKeyPopu(this);
    m_pToolPopu = new QToolPopu(palette, this);
    m_pDrawPopu = new QDrawPopu(palette, this);
    m_pFormatPopu = new QFormatPopu(palette, this);
    m_pInsertPopu = new QInsertPopu(palette, this);
    m_pViewPopu = new QViewPopu(palette, this);
    m_pEditPopu = new QEditPopu(palette, this);
    m_pFilePopu = new QFilePopu(palette, this);
    m_usedWidget = new QUsedWidget(this);
    m_usedWidget->setGeometry(0, 0, 200, 400);
}

void QMenuPopu::changeControlMode()
{
    m_nMode = 0;
}

void QMenuPopu::changeDrawMode()
{
    if (m_nMode == 0)
        m_nMode = 2;
}

void QMenuPopu::updateMenuPopu()
{
    for (QAbstractButton *button : findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly)) {
        button->setChecked(false);
        button->setDown(false);
        if (auto *push = qobject_cast<QPushButton *>(button))
            push->setFlat(true);
    }
}

void QMenuPopu::custMouseEvent(QMouseEvent *event, QPoint point)
{
    Q_UNUSED(point)
    if (m_pFloatToolBar && m_pFloatToolBar->m_bPopuShown) {
        event->ignore();
        return;
    }
    m_nMouseY = event->globalPosition().toPoint().y();
}
