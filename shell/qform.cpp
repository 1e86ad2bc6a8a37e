#include "qform.h"

#include "idrawfacade.h"
#include "iupdatefacade.h"
#include "mainwindow.h"
#include "qpageobserverevent.h"
#include "shellboxes.h"
#include "tagresourceitem.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

namespace {
// The kind of a dropped file: the suffix of the first file only, so one file decides.
QString droppedPath(const QMimeData *mime)
{
    if (!mime->hasUrls() || mime->urls().isEmpty())
        return QString();
    return mime->urls().constFirst().toLocalFile();
}

QString kindOf(const QString &path)
{
    const int dot = path.lastIndexOf('.');
    return dot < 0 ? QString() : path.mid(dot + 1);
}
} // namespace

QForm::QForm(MainWindow *mainWindow) : QWidget(nullptr), m_pMainWindow(mainWindow)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAcceptDrops(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    if (QScrollArea *area = m_pMainWindow ? m_pMainWindow->scrollArea() : nullptr) {
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::repaint));
        connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::repaint));
    }
}

const QStringList &QForm::imageExtensions()
{
    static const QStringList list {
        QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("png")};
    return list;
}

QRect QForm::extendLinkRect() const
{
    const int visibleWidth = visibleRegion().boundingRect().width();
    return QRect((visibleWidth - 40) / 2 - m_nLinkOffset, height() - 30, 80, 25);
}

bool QForm::canExtend() const
{
    IUpdateFacade *update = m_pDrawFacade ? m_pDrawFacade->getUpdateFacade() : nullptr;
    return update && update->isCanExtendPage();
}

void QForm::refreshTools()
{
    if (!m_pMainWindow)
        return;
    m_pMainWindow->setGeometriceImage();
    m_pMainWindow->updateToolBar();
}

void QForm::compassQuit()
{
    if (m_pDrawFacade)
        m_pDrawFacade->compassQuit();
    if (m_pMainWindow)
        m_pMainWindow->updateToolBar();
}

void QForm::terminateText()
{
    if (m_pDrawFacade)
        m_pDrawFacade->selTerminateEidtText();
}

void QForm::paintEvent(QPaintEvent *event)
{
    const QRect r = event->rect();
    QPainter painter(this);
    if (m_pDrawFacade) {
        IUpdateFacade *update = m_pDrawFacade->getUpdateFacade();
        if (update && update->isReplaying()) {
            if (const QImage *image = m_pDrawFacade->getReplayImage())
                painter.drawImage(r, *image, r);
        } else if (const QPixmap *image = m_pDrawFacade->getImage()) {
            painter.drawPixmap(r, *image, r);
        }
        m_pDrawFacade->paintEvent(&painter);
    }
    QScrollArea *area = m_pMainWindow ? m_pMainWindow->scrollArea() : nullptr;
    m_nLinkOffset = area && area->width() > width() ? 0 : x();
    QFont font = painter.font();
    font.setUnderline(true);
    painter.setFont(font);
    painter.setPen(QPen(canExtend() ? QColor(Qt::blue) : QColor(150, 150, 150), 1));
    painter.drawText(extendLinkRect(), Qt::AlignCenter, tr("Extend Page"));
}

void QForm::mousePressEvent(QMouseEvent *event)
{
    const QPointF point = event->position();
    if (event->button() == Qt::LeftButton) {
        m_bLeftDown = true;
        m_bButtonHeld = true;
        if (extendLinkRect().contains(point.toPoint()) && m_pDrawFacade && m_pDrawFacade->extendPage(-1)) {
            m_bJustExtended = true;
            setFixedSize(m_pDrawFacade->getPageSize(-1));
            if (QScrollArea *area = m_pMainWindow ? m_pMainWindow->scrollArea() : nullptr)
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            return;
        }
        if (m_pDrawFacade) {
            IUpdateFacade *update = m_pDrawFacade->getUpdateFacade();
            if (update && update->isRunCompasses())
                m_pDrawFacade->mousePressEvent(event);
            else
                m_pDrawFacade->mousePressEvent(0, point, 0);
        }
    }
    QWidget::mousePressEvent(event);
}

void QForm::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = event->position();
    const bool onLink = extendLinkRect().contains(point.toPoint()) && canExtend();
    if (m_pDrawFacade) {
        IUpdateFacade *update = m_pDrawFacade->getUpdateFacade();
        if (!onLink)
            m_pDrawFacade->mouseMoveEvent(event);
        if (!update || !update->isRunCompasses())
            m_pDrawFacade->mouseMoveEvent(0, point, 0);
        if (onLink) {
            setCursor(Qt::PointingHandCursor);
        } else if (!update
            || !(update->isSelectArrow() || update->isSelectMultiArrow()
                || update->getCurCmdType() == QLatin1String("compasses"))) {
            setCursor(m_cursor);
        }
    }
}

void QForm::mouseReleaseEvent(QMouseEvent *event)
{
    m_bButtonHeld = false;
    if (m_bLeftDown && m_pDrawFacade) {
        m_bLeftDown = false;
        IUpdateFacade *update = m_pDrawFacade->getUpdateFacade();
        if (update && update->isRunCompasses())
            m_pDrawFacade->mouseReleaseEvent(event);
        else
            m_pDrawFacade->mouseReleaseEvent(0, event->position(), 0);
    }
    m_bLeftDown = false;
    refreshTools();
}

void QForm::keyPressEvent(QKeyEvent *event)
{
    if (m_bLeftDown) {
        event->ignore();
        return;
    }
    if (m_pDrawFacade)
        m_pDrawFacade->keyPressEvent(event);
}

void QForm::keyReleaseEvent(QKeyEvent *event)
{
    if (m_pDrawFacade)
        m_pDrawFacade->keyReleaseEvent(event);
}

void QForm::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_pDrawFacade)
        return;
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QPointF point = event->pos();
        if (m_bLeftDown) {
            m_bLeftDown = false;
            m_pDrawFacade->mouseReleaseEvent(0, point, 0);
        }
        // A selection click at the pointer, whatever tool is current.
        m_pDrawFacade->mousePressEvent(0, point, 1);
        m_pDrawFacade->mouseReleaseEvent(0, point, 1);
    }
    refreshTools();
}

bool QForm::event(QEvent *event)
{
    switch (int(event->type())) {
    case PageObserverEventType: {
        auto *page = static_cast<QPageObserverEvent *>(event);
        if (page->m_subType == QPageObserverEvent::BackgroundChanged && m_pDrawFacade) {
            m_pDrawFacade->onAdjustBgColor(page->m_bgColor);
            if (m_pMainWindow)
                m_pMainWindow->setGeometriceImage();
        } else if (page->m_subType == QPageObserverEvent::CursorChanged) {
            m_cursor = page->m_curCursor;
        }
        break;
    }
    case CompassClosedEventType:
        refreshTools();
        QTimer::singleShot(3, this, &QForm::compassQuit);
        break;
    case ToolStateChangedEventType:
        refreshTools();
        break;
    case TextEditorClosedEventType:
        QTimer::singleShot(3, this, &QForm::terminateText);
        break;
    case DamagedFileEventType:
        ShellBoxes::showOk(
            m_pMainWindow, QMessageBox::Warning, tr("Saved file is corrupted, please choose other files!"), tr("OK"));
        return true;
    case QEvent::Resize:
        m_bJustExtended = false;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void QForm::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasFormat(QStringLiteral("application/karveloGallery"))
        || mime->hasFormat(QStringLiteral("application/karveloGallerytoView"))) {
        event->acceptProposedAction();
        return;
    }
    const QString kind = kindOf(droppedPath(mime));
    if (imageExtensions().contains(kind) || kind == QLatin1String("kvd"))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QForm::dragMoveEvent(QDragMoveEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasFormat(QStringLiteral("application/karveloGallery"))
        || mime->hasFormat(QStringLiteral("application/karveloGallerytoView"))) {
        event->acceptProposedAction();
        return;
    }
    if (mime->hasUrls() && kindOf(droppedPath(mime)).toLower() == QLatin1String("kvd")) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    if (!mime->hasUrls())
        event->ignore();
}

void QForm::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime->hasUrls() || !m_pDrawFacade || !m_pMainWindow)
        return;
    const QString path = droppedPath(mime);
    if (path.isEmpty())
        return;
    const QString kind = kindOf(path).toLower();
    if (kind == QLatin1String("kvd")) {
        m_pMainWindow->acceptDropFile(path);
    } else if (imageExtensions().contains(kind)) {
        m_pMainWindow->changeToCanDrawMode();
        tagResourceItem item;
        item.nType = RES_IMAGE;
        item.pos = event->position().toPoint();
        item.size = QSize(-1, -1);
        item.strSourcePath = path;
        m_pDrawFacade->insertResourceFile(&item, false);
        m_pMainWindow->updateToolBar();
    }
    event->acceptProposedAction();
}
