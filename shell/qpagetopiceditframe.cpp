#include "qpagetopiceditframe.h"

#include "idrawfacade.h"
#include "qreplaypage.h"
#include "shellboxes.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace {
// The state while the bottom edge is dragged.
constexpr int kDragBottom = 4;
} // namespace

namespace {
constexpr Qt::WindowFlags kToolWindowFlags = Qt::Tool | Qt::FramelessWindowHint;

// Moves rect into area where it fits there.
QRect keptIn(QRect rect, const QRect &area)
{
    if (area.width() < rect.width() || area.height() < rect.height())
        return rect;
    rect.moveLeft(qBound(area.left(), rect.left(), area.right() - rect.width() + 1));
    rect.moveTop(qBound(area.top(), rect.top(), area.bottom() - rect.height() + 1));
    return rect;
}

// Just below the band's bottom edge at its right end: it covers neither the band nor the handle
// in the middle of that edge. It stays on the part of the view that shows, so it never covers the
// menus and tool bars above the page, and on the screen.
QPoint besideBand(const QWidget *view, QRect band, QSize size)
{
    constexpr int kGap = 8;
    QRect shown(view->mapToGlobal(QPoint(0, 0)), view->size());
    for (const QWidget *w = view; !w->isWindow() && w->parentWidget();) {
        w = w->parentWidget();
        shown &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    const QPoint corner = view->mapToGlobal(band.bottomRight());
    QRect placed(QPoint(corner.x() - kGap - size.width() + 1, corner.y() + kGap), size);
    placed = keptIn(placed, shown);
    if (const QScreen *screen = view->screen())
        placed = keptIn(placed, screen->availableGeometry());
    return placed.topLeft();
}
} // namespace

QTopicWidget::QTopicWidget(QWidget *mainWindow) : QDialog(nullptr, kToolWindowFlags)
{
    Q_UNUSED(mainWindow)
    // A tool tip window stayed above every later dialog, even the ones it waited for; a tool
    // window of the window showing the page (followWindow) stays above that page only. The
    // page keeps the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QCoreApplication::translate("QTopicWidget", "Page Topic"));
    setObjectName(QStringLiteral("topicWidget"));
    setFixedSize(150, 44);
    m_pBtnCreate = new QPushButton(QCoreApplication::translate("QTopicWidget", "Create"), this);
    m_pBtnCreate->setObjectName(QStringLiteral("btnCreate"));
    m_pBtnCreate->setGeometry(QRect(QPoint(10, 10), QPoint(69, 33)));
    m_pBtnRemove = new QPushButton(QCoreApplication::translate("QTopicWidget", "Remove"), this);
    m_pBtnRemove->setObjectName(QStringLiteral("btnRemove"));
    m_pBtnRemove->setGeometry(QRect(QPoint(80, 10), QPoint(139, 33)));
}

void QTopicWidget::followWindow(QWidget *owner)
{
    // A hidden owner (the main window behind the full-screen view) would take it out of sight.
    if (owner && !owner->isVisible())
        owner = nullptr;
    if (parentWidget() == owner)
        return;
    const QPoint at = pos();
    // A new native window, not the old one withdrawn and mapped again at once: a window manager
    // still withdrawing it may never show it again.
    hide();
    destroy();
    setParent(owner, kToolWindowFlags);
    move(at);
}

void QTopicWidget::reject()
{
    // Through the button, so the main window ends the edit and deletes the frame that owns this.
    if (m_pBtnRemove)
        m_pBtnRemove->click();
}

void QTopicWidget::mousePressEvent(QMouseEvent *event)
{
    m_bDragging = true;
    m_ptPressGlobal = event->globalPosition().toPoint();
    m_ptNewPos = event->position().toPoint();
    m_ptOffset = m_ptPressGlobal - m_ptNewPos;
    QDialog::mousePressEvent(event);
}

void QTopicWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_bDragging = false;
    QDialog::mouseReleaseEvent(event);
}

void QTopicWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bDragging) {
        m_bPlacedByTeacher = true;
        move(QReplayPage::clampedPosition(
            event->globalPosition().toPoint() - m_ptNewPos, size(), ShellBoxes::desktopSize()));
    }
    QDialog::mouseMoveEvent(event);
}

void QTopicWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Dark), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(QRect(QPoint(1, 1), QPoint(width() - 2, height() - 2)));
}

QPageTopicEditFrame::QPageTopicEditFrame(QWidget *parent, IDrawFacade *facade, QRect rect)
    : m_rect(rect), m_pParent(parent), m_pDrawFacade(facade)
{
    m_pTopicWidget = new QTopicWidget(parent);
    if (parent) {
        QObject::connect(m_pTopicWidget->m_pBtnCreate, SIGNAL(clicked()), parent, SLOT(slotCreatePagetTopic()));
        QObject::connect(m_pTopicWidget->m_pBtnRemove, SIGNAL(clicked()), parent, SLOT(slotRemovePageTopic()));
    }
}

void QPageTopicEditFrame::setView(QWidget *view)
{
    m_pView = view;
    QWidget *owner = view ? view->window() : m_pParent;
    // Shown only once it belongs to its window: a window manager still mapping the window it
    // was a moment ago may never show the new one.
    if (m_pTopicWidget) {
        m_pTopicWidget->followWindow(owner);
        // Beside the band of the view it now serves, unless the teacher put it somewhere.
        if (view && !m_pTopicWidget->isPlacedByTeacher())
            m_pTopicWidget->move(besideBand(view, m_rect, m_pTopicWidget->size()));
        m_pTopicWidget->show();
    }
    delete m_pEscape;
    if (!owner || !m_pTopicWidget)
        return;
    m_pEscape = new QShortcut(QKeySequence(Qt::Key_Escape), owner);
    m_pEscape->setContext(Qt::WindowShortcut);
    QObject::connect(m_pEscape, &QShortcut::activated, m_pTopicWidget, &QTopicWidget::reject);
}

QPageTopicEditFrame::~QPageTopicEditFrame()
{
    if (m_pEscape) {
        // Escape itself may be what ends the edit: the shortcut goes once its signal is done.
        m_pEscape->setEnabled(false);
        m_pEscape->deleteLater();
    }
    if (m_pTopicWidget) {
        // hide(), not close(): closing is the teacher's "Remove", and this is the end of the edit already.
        m_pTopicWidget->hide();
        // The frame, not the window it belongs to, owns the tool window.
        m_pTopicWidget->deleteLater();
    }
    m_pView = nullptr;
    m_pDrawFacade = nullptr;
}

QRect QPageTopicEditFrame::handle() const
{
    const int w = m_rect.right() + 1 - m_rect.left();
    return QRect(QPoint(w / 2 - 5, m_rect.bottom() - 5), QPoint(w / 2 + 4, m_rect.bottom() + 4));
}

unsigned int QPageTopicEditFrame::mousePress(QPointF point)
{
    m_nState = handle().contains(point.toPoint()) ? kDragBottom : 0;
    return unsigned(m_nState);
}

unsigned int QPageTopicEditFrame::mouseMove(QPointF point)
{
    if (m_nState == kDragBottom) {
        m_rect.setBottom(int(point.y()));
        if (m_pView)
            m_pView->update();
        return kDragBottom;
    }
    if (handle().contains(point.toPoint())) {
        if (m_pView)
            m_pView->setCursor(Qt::SizeVerCursor);
        return kDragBottom;
    }
    if (m_pView && m_pDrawFacade)
        m_pView->setCursor(m_pDrawFacade->getCursor());
    return 0;
}

unsigned int QPageTopicEditFrame::mouseRelease(QPointF point)
{
    Q_UNUSED(point)
    const int state = m_nState;
    m_nState = 0;
    if (m_pView)
        m_pView->setCursor(Qt::ArrowCursor);
    return unsigned(state);
}

void QPageTopicEditFrame::drawFrame(QPainter &painter, QRect *clip)
{
    Q_UNUSED(clip)
    painter.save();
    painter.setPen(QPen(QBrush(Qt::black, Qt::BDiagPattern), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_rect);
    const int w = m_rect.right() + 1 - m_rect.left();
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(QPoint(w / 2 - 3, m_rect.bottom() - 3), QPoint(w / 2 + 4, m_rect.bottom() + 4)));
    painter.restore();
}
