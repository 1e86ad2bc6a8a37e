/*
 * Turns the mouse, keys, drags, drops and posted events that reach a drawing view into calls on
 * the draw facade, and paints the facade's picture. A left press opens a gesture by setting
 * m_bLeftDown; moves feed it, and a release, a context menu or a drop closes it. The page-topic
 * frame and a replay can take a press before the current tool sees it. Running compasses get the
 * Qt mouse event itself, other tools a plain position. Main window slots are reached by name
 * through the shortcut table.
 */
#include "qdrawviewbase.h"

#include "copyfailure.h"
#include "dialoglock.h"
#include "followablelink.h"
#include "qpagetopiceditframe.h"

#include "idrawfacade.h"
#include "iupdatefacade.h"
#include "mainwindow.h"
#include "outsidetext.h"
#include "qpageobserverevent.h"
#include "qresourcepretoolbox.h"
#include "shellboxes.h"
#include "tagresourceitem.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

namespace {
const QString kGalleryFormat = QStringLiteral("application/karveloGallery");
const QString kGalleryToViewFormat = QStringLiteral("application/karveloGallerytoView");
} // namespace

// "2, 5, 9-12": page numbers in order, runs joined.
QString pageRuns(const QList<int> &pages)
{
    QStringList runs;
    // Takes one run per pass: j climbs while the next page is one higher, then i jumps past the
    // run. For 2, 5, 9, 10, 11, 12 the last pass starts at i = 2, reaches j = 5 and adds "9-12".
    // The pages must come in ascending order; an empty list gives an empty text.
    for (int i = 0; i < pages.size();) {
        int j = i;
        while (j + 1 < pages.size() && pages.at(j + 1) == pages.at(j) + 1)
            ++j;
        runs << (j == i ? QString::number(pages.at(i)) : QString("%1-%2").arg(pages.at(i)).arg(pages.at(j)));
        i = j + 1;
    }
    return runs.join(", ");
}

const QList<ViewShortcutRow> &viewShortcutTable()
{
    // Built once, on the first call. The row order matters, as connectShortcuts pairs shortcut i
    // with row i. Slots are written as plain signatures, the form indexOfSlot expects, without the
    // SLOT() macro.
    static const QList<ViewShortcutRow> table {
        {"Ctrl+C", "actMenuCopy", "slotCopy()"},
        {"Ctrl+X", "actCut", "slotCut()"},
        {"Ctrl+S", "actMenuSave", "slotSave()"},
        {"Ctrl+O", "actMenuOpen", "slotOpen()"},
        {"Ctrl+V", "actMenuPaste", "slotPaste()"},
        {"Del", "actMenuDelete", "slotDelete()"},
        {"Ctrl+N", "actMenuNew", "slotNew()"},
        {"Ctrl+Shift+S", "actSaveAs", "slotSaveAs()"},
        {"Ctrl+P", "actPrint", "slotPrint()"},
        {"Ctrl+Z", "actMenuUndo", "slotUndo()"},
        {"Ctrl+Y", "actMenuRedo", "slotRedo()"},
        {"Ctrl+A", "actSeleteAll", "slotSeleteAll()"},
        {"Ctrl+W", "actExit", "slotExit()"},
    };
    return table;
}

// Finds the slot by its signature at run time in the window's meta-object. A null object or an
// unknown slot gives false and connects nothing.
bool connectToWindowSlot(QObject *sender, const QMetaMethod &signal, MainWindow *window, const char *slot)
{
    if (!sender || !window)
        return false;
    const int index = window->metaObject()->indexOfSlot(slot);
    return index >= 0 && QObject::connect(sender, signal, window, window->metaObject()->method(index));
}

QDrawViewBase::QDrawViewBase(MainWindow *mainWindow) : QWidget(nullptr), m_pMainWindow(mainWindow)
{
    setAcceptDrops(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

// Makes one shortcut per table row, in table order. Call it once per view: a second call would
// append shortcuts that have no row of their own in connectShortcuts.
void QDrawViewBase::createShortcuts(bool enabled)
{
    for (const ViewShortcutRow &row : viewShortcutTable()) {
        auto *shortcut = new QShortcut(QKeySequence(QLatin1String(row.key)), this);
        // Works wherever the focus is in the window. Two enabled shortcuts with the same key in
        // one window would be ambiguous, and Qt then does not emit activated.
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setEnabled(enabled);
        m_shortcuts.append(shortcut);
    }
    connectShortcuts();
}

// Qt allows the same connection twice, so calling this again without disconnectShortcuts in
// between would run each slot twice per key press.
void QDrawViewBase::connectShortcuts()
{
    if (!m_pMainWindow)
        return;
    static const QMetaMethod activated = QMetaMethod::fromSignal(&QShortcut::activated);
    for (int i = 0; i < m_shortcuts.size(); ++i)
        connectToWindowSlot(m_shortcuts.at(i), activated, m_pMainWindow, viewShortcutTable().at(i).slot);
}

// Drops every connection of the shortcuts but keeps the objects, so connectShortcuts can join them
// again.
void QDrawViewBase::disconnectShortcuts()
{
    for (QShortcut *shortcut : std::as_const(m_shortcuts))
        shortcut->disconnect();
}

// Refills the one menu on each call, so repeated calls do not double its entries. The entries are
// the window's own actions, looked up by name; a name the window does not know is left out.
void QDrawViewBase::creatMenu()
{
    if (!m_pMenu)
        m_pMenu = new QMenu(this);
    m_pMenu->clear();
    if (!m_pMainWindow)
        return;
    auto add = [this](const char *name) {
        if (QAction *action = m_pMainWindow->findAction(QLatin1String(name)))
            m_pMenu->addAction(action);
    };
    add("actMenuPaste");
    add("actSeleteAll");
    m_pMenu->addSeparator();
    add("actMenuPrevPage");
    add("actMenuNextPage");
    add("actFirstPage");
    add("actLastPage");
    m_pMenu->addSeparator();
    add("actBackground");
}

// Until endPageTopicEdit the frame is asked first about presses, and about moves and releases
// outside a left-button gesture, and it is painted over the page.
void QDrawViewBase::startPageTopicEdit(QPageTopicEditFrame *frame)
{
    m_pTopicFrame = frame;
    setMouseTracking(true);
    update();
}

void QDrawViewBase::endPageTopicEdit()
{
    m_pTopicFrame = nullptr;
    update();
}

// Measured from the visible width, not the view's whole width. With 1000 visible, an offset of 0
// and a height of 700 the link is 80 by 25 at (480, 670). Painting and hit testing both use this
// rectangle, so they agree.
QRect QDrawViewBase::extendLinkRect() const
{
    const int visibleWidth = visibleRegion().boundingRect().width();
    return QRect((visibleWidth - 40) / 2 - m_nLinkOffset, height() - 30, 80, 25);
}

// Null without a draw facade, so callers need to test only this result.
IUpdateFacade *QDrawViewBase::updateFacade() const
{
    return m_pDrawFacade ? m_pDrawFacade->getUpdateFacade() : nullptr;
}

bool QDrawViewBase::canExtend() const
{
    IUpdateFacade *update = updateFacade();
    return update && update->isCanExtendPage();
}

void QDrawViewBase::refreshTools()
{
    if (!m_pMainWindow)
        return;
    m_pMainWindow->setGeometriceImage();
    m_pMainWindow->updateToolBar();
    m_pMainWindow->updateFloatBarBtn();
}

// Passes the point to the edit frame and tells whether the frame used it, which a non-zero result
// means. Any name other than "mousePress" and "mouseMove" is treated as a release.
bool QDrawViewBase::frameTakes(const char *method, const QPoint &point)
{
    if (!m_pTopicFrame)
        return false;
    if (qstrcmp(method, "mousePress") == 0)
        return m_pTopicFrame->mousePress(point) != 0;
    if (qstrcmp(method, "mouseMove") == 0)
        return m_pTopicFrame->mouseMove(point) != 0;
    return m_pTopicFrame->mouseRelease(point) != 0;
}

// Run from a timer that event() starts, once the compasses' closing event has been handled.
void QDrawViewBase::compassQuit()
{
    if (m_pDrawFacade)
        m_pDrawFacade->compassQuit();
    if (m_pMainWindow)
        m_pMainWindow->updateToolBar();
}

void QDrawViewBase::terminateText()
{
    if (m_pDrawFacade)
        m_pDrawFacade->selTerminateEidtText();
}

namespace {

// A frame of a 60 Hz screen, in milliseconds.
constexpr int kViewFrameMs = 16;

} // namespace

// Paints pending ink in the middle of a stroke, at most once per frame time. With moves 5 ms apart
// after a paint, those at 5, 10 and 15 ms return early and the one at 20 ms paints. Skipped areas
// stay marked and come with the next paint.
void QDrawViewBase::showInkOncePerFrame()
{
    if (m_sincePaint.isValid() && m_sincePaint.elapsed() < kViewFrameMs)
        return;
    m_sincePaint.start();
    // The marked area waits as the window's update request behind the queued moves.
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
}

void QDrawViewBase::paintEvent(QPaintEvent *event)
{
    // Any paint restarts the count, so showInkOncePerFrame does not force another right after it.
    m_sincePaint.start();
    const QRect r = event->rect();
    QPainter painter(this);
    if (m_pDrawFacade) {
        IUpdateFacade *update = updateFacade();
        if (update && showsReplayFrame(update)) {
            // Source and target are the same rectangle: the image is in view coordinates and only
            // the exposed part is copied.
            if (const QImage *image = m_pDrawFacade->getReplayImage())
                painter.drawImage(r, *image, r);
        } else if (const QPixmap *image = m_pDrawFacade->getImage()) {
            painter.drawPixmap(r, *image, r);
        }
        m_pDrawFacade->paintEvent(&painter);
    }
    if (m_pTopicFrame) {
        // A copy, because drawFrame takes a pointer it may write through, while r stays as the
        // event gave it.
        QRect exposed = r;
        m_pTopicFrame->drawFrame(painter, &exposed);
    }
    // Must come before extendLinkRect(), which subtracts the offset.
    updateLinkOffset();
    QFont font = painter.font();
    font.setUnderline(true);
    painter.setFont(font);
    painter.setPen(QPen(canExtend() ? QColor(Qt::blue) : QColor(150, 150, 150), 1));
    painter.drawText(extendLinkRect(), Qt::AlignCenter, tr("Extend Page"));
}

// Starts a gesture. The pointer positions are stored before anything can return, so a press that
// goes elsewhere still leaves them current. Then come the checks that may take the press:
// pressDropped, the topic frame, the replay.
void QDrawViewBase::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    m_ptLastPointer = event->position();
    m_bDragArmed = false;
    m_ptDragOrigin = m_ptDragLast = point;
    if (pressDropped())
        return;
    if (frameTakes("mousePress", point))
        return;
    if (replayTakesPress())
        return;
    if (event->button() == Qt::LeftButton) {
        // Set before the link is tried, so even a press that ends at ExtendedStop is closed by the
        // release, which connects the slots again.
        m_bLeftDown = true;
        disconnectSlot();
        m_bButtonHeld = true;
        // Global, and kept with the view's own position: local coordinates shift when the view
        // itself is moved.
        m_ptGlobalPress = event->globalPosition().toPoint();
        m_ptPosAtPress = pos();
        const ExtendResult extended = extendByPress(point);
        if (extended == ExtendedStop)
            return;
        if (m_pDrawFacade) {
            IUpdateFacade *update = updateFacade();
            if (update && update->isRunCompasses())
                m_pDrawFacade->mousePressEvent(event);
            else if (extended == NotExtended)
                m_pDrawFacade->mousePressEvent(0, event->position(), 0);
        }
    }
    afterPress();
    QWidget::mousePressEvent(event);
}

// Brings a view back that has been moved almost out of its scroll area, so that a third of the
// viewport shows it. With a viewport 600 high and a view 1000 high showing under 200, a view above
// the top goes to y = -800 and keeps its lowest 200 visible; otherwise it goes to y = 400. The x
// position stays.
void QDrawViewBase::clampVertically(QScrollArea *area)
{
    if (!area)
        return;
    const int visibleHeight = visibleRegion().boundingRect().height();
    const int viewport = area->viewport()->height();
    if (qAbs(visibleHeight) < qAbs(viewport / 3)) {
        if (y() < 0)
            move(x(), viewport / 3 - height());
        else
            move(x(), (2 * viewport) / 3);
    }
}

// Handles hovering as well as drawing, since mouse tracking is on. The order is: a replay that
// holds the input, the compasses, the topic frame when no gesture runs, the current tool, then the
// hand tool, the drag to the gallery and the cursor.
void QDrawViewBase::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (replayHoldsInput()) {
        setCursor(Qt::ForbiddenCursor);
        return;
    }
    IUpdateFacade *update = updateFacade();
    const bool onLink = extendLinkRect().contains(point) && canExtend();
    // The compasses follow every move except over an active link.
    if (m_pDrawFacade && !onLink)
        m_pDrawFacade->mouseMoveEvent(event);
    if (!m_bLeftDown && frameTakes("mouseMove", point))
        return;
    if (m_pDrawFacade && !(update && update->isRunCompasses()))
        m_pDrawFacade->mouseMoveEvent(0, event->position(), 0);
    // Remembered so that endGesture can release where the pointer last was.
    m_ptLastPointer = event->position();
    // Comes after the tool has seen the move, so its newest ink is in this paint.
    if (m_bLeftDown)
        showInkOncePerFrame();
    afterCoreMove();
    if (m_bButtonHeld && update && update->isRunMovePage())
        moveWithHandTool(event);

    // Selected objects pulled out of the visible part go to the gallery.
    if (!m_bDragArmed) {
        if (update && update->isCanBeDragged()) {
            m_bDragArmed = true;
            m_ptDragOrigin = m_ptDragLast = point;
        }
    } else if (visibleRegion().contains(point)) {
        // The origin follows the pointer while it is inside, so the distance counts from the last
        // inside point. From (799, 300) inside to (812, 300) outside is 13, enough for a start
        // distance of 10.
        m_ptDragOrigin = m_ptDragLast = point;
    } else {
        m_ptDragLast = point;
        // exec runs its own event loop, so a further move could arrive during the drag; m_pDrag
        // being set keeps it from starting a second one.
        if ((m_ptDragLast - m_ptDragOrigin).manhattanLength() >= QApplication::startDragDistance() && !m_pDrag) {
            QByteArray data;
            QDataStream stream(&data, QIODevice::WriteOnly);
            stream << QStringLiteral("exportObjectsToGallery");
            auto *mime = new QMimeData;
            // The view's own drag carries a command text under this format; dropEvent goes by the
            // format alone and does not read it.
            mime->setData(kGalleryFormat, data);
            m_pDrag = new QDrag(this);
            m_pDrag->setMimeData(mime);
            m_pDrag->setPixmap(QPixmap(QStringLiteral(":/DragGraphicCur.png")));
            m_pDrag->setDragCursor(QPixmap(QStringLiteral(":/MoveCur.png")), Qt::MoveAction);
            {
                // The inner block ends the lock with the drag, before the release below is
                // handled.
                const DialogLock lock(this);
                m_pDrag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
            }
            // The drag swallowed the real button release, so the gesture is closed here. If the
            // drop landed on the view, dropEvent has already cleared m_bLeftDown and the tool gets
            // no second release.
            mouseReleaseEvent(event);
            m_bDragArmed = false;
            m_pDrag = nullptr;
        }
    }

    // With a select arrow or the compasses current, the cursor is left as it is here.
    if (onLink) {
        setCursor(Qt::PointingHandCursor);
    } else if ((!update
                   || !(update->isSelectArrow() || update->isSelectMultiArrow()
                       || update->getCurCmdType() == QLatin1String("compasses")))
        && cursor() != m_cursor) {
        // Setting a drawn cursor again writes to the X server: not once per move.
        setCursor(m_cursor);
    }
}

// Takes the same path as the press, the Qt event for compasses and a position for other tools. The
// caller must have checked m_pDrawFacade.
void QDrawViewBase::forwardRelease(QMouseEvent *event)
{
    IUpdateFacade *update = updateFacade();
    if (update && update->isRunCompasses())
        m_pDrawFacade->mouseReleaseEvent(event);
    else
        m_pDrawFacade->mouseReleaseEvent(0, event->position(), 0);
}

void QDrawViewBase::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before any return, so the hand tool and the gallery drag end even when the frame or
    // a replay takes the release.
    m_bButtonHeld = false;
    m_bDragArmed = false;
    if (!m_bLeftDown && frameTakes("mouseRelease", event->position().toPoint()))
        return;
    if (replayHoldsInput())
        return;
    if (m_bLeftDown && m_pDrawFacade) {
        // Cleared before the tool is told, so a call to endGesture from within finds the gesture
        // over. The tool hears of a release only when a press opened a gesture.
        m_bLeftDown = false;
        reConnectSlot();
        forwardRelease(event);
    }
    onLeftRelease(event);
    m_bButtonHeld = false;
    refreshTools();
}

// Ends a running stroke without the user letting go, by a made-up left release at the last known
// point. It goes through mouseReleaseEvent so that the flags, slots and tool bars are reset as for
// a real one; without a gesture it does nothing.
void QDrawViewBase::endGesture()
{
    if (!m_bLeftDown)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, m_ptLastPointer, mapToGlobal(m_ptLastPointer), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    mouseReleaseEvent(&release);
}

void QDrawViewBase::keyPressEvent(QKeyEvent *event)
{
    if (m_bLeftDown && ignoresKeysDuringGesture()) {
        // An ignored key goes on to the parent widget, so the tool does not change in the middle
        // of a stroke.
        event->ignore();
        return;
    }
    // Keys go to the facade the window names, not to this view's m_pDrawFacade.
    if (m_pMainWindow && m_pMainWindow->drawFacade())
        m_pMainWindow->drawFacade()->keyPressEvent(event);
}

void QDrawViewBase::keyReleaseEvent(QKeyEvent *event)
{
    if (m_pMainWindow && m_pMainWindow->drawFacade())
        m_pMainWindow->drawFacade()->keyReleaseEvent(event);
}

// Opens the page menu over empty paper and the object menu when something is selected. A menu
// asked for by keyboard skips the selection click and goes straight to the object menu.
void QDrawViewBase::contextMenuEvent(QContextMenuEvent *event)
{
    if (replayHoldsInput())
        return;
    reConnectSlot();
    if (!m_pDrawFacade)
        return;
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QPointF point = event->pos();
        // An unfinished left gesture is released first, so that its stroke does not mix with the
        // selection click below.
        if (m_bLeftDown) {
            m_bLeftDown = false;
            m_pDrawFacade->mouseReleaseEvent(0, point, 0);
        }
        // A selection click at the pointer, whatever tool is current.
        m_pDrawFacade->mousePressEvent(0, point, 1);
        m_pDrawFacade->mouseReleaseEvent(0, point, 1);
        IUpdateFacade *update = updateFacade();
        if (!update || !update->isGraphicsInFocus()) {
            if (m_pMenu)
                m_pMenu->popup(event->globalPos());
            return;
        }
        // Objects are in focus now, so the tool becomes the arrow that works on them.
        if (!update->isSelectArrow() && !update->isSelectMultiArrow()) {
            m_pDrawFacade->selectArrow(QStringLiteral("arrow"));
            if (m_pMainWindow)
                m_pMainWindow->updateToolBar();
        }
    }
    refreshTools();
    if (m_pMainWindow)
        m_pMainWindow->popupObjectMenu(event->globalPos());
}

namespace {

// What the box says about a click on a link that opened nothing; the link is named below it.
QString linkRefusalText(LinkRefusal refusal)
{
    // A free function has no tr() of its own; this one uses the class's context, so the texts are
    // translated with the others of the view.
    const auto tr = [](const char *text) { return QCoreApplication::translate("QDrawViewBase", text); };
    QString cause;
    // Each case but NotOpened, which returns a whole sentence, gives the end of the sentence
    // completed below. There is no default, so a compiler can warn when a new value has no text.
    switch (refusal) {
    case LinkRefusal::NotOpened:
        return tr("This link could not be opened: no program of the desktop opened it.");
    case LinkRefusal::NotWebAddress:
        cause = tr("it is a web link, but not to a web address (http or https).");
        break;
    case LinkRefusal::NotFullPath:
        cause = tr("it does not name a file by its full path.");
        break;
    case LinkRefusal::NoSuchFile:
        cause = tr("there is no such file.");
        break;
    case LinkRefusal::MayRun:
        cause = tr("opening the file could run or install a program, or what it is cannot be judged (a pipe, a "
                   "device, a file that cannot be read).");
        break;
    case LinkRefusal::NotInAttachments:
        cause = tr("it leads out of this lesson's attachments.");
        break;
    case LinkRefusal::AttachmentMissing:
        cause = tr("the file is not among this lesson's attachments any more.");
        break;
    case LinkRefusal::NotPlainAttachment:
        cause = tr("among this lesson's attachments it is a link, a folder, a pipe or a device, not a plain file.");
        break;
    case LinkRefusal::PageMissing:
        cause = tr("the page it leads to is not in this lesson any more.");
        break;
    case LinkRefusal::NoKind:
    case LinkRefusal::None:
        cause = tr("it is not a link to a web address, a page, a file or an attachment.");
        break;
    }
    return tr("This link is not followed: ") + cause;
}

} // namespace

// viewEvent gets each event first and may settle it. In the switch, a case that returns true ends
// the event, while one that breaks passes it on to QWidget::event.
bool QDrawViewBase::event(QEvent *event)
{
    bool consumed = false;
    if (viewEvent(event, &consumed))
        return consumed ? true : QWidget::event(event);
    // Cast to int because the program's own event types are not values of the QEvent::Type
    // enumeration.
    switch (int(event->type())) {
    case PageObserverEventType: {
        auto *page = static_cast<QPageObserverEvent *>(event);
        if (page->m_subType == QPageObserverEvent::BackgroundChanged && m_pDrawFacade) {
            m_pDrawFacade->onAdjustBgColor(page->m_bgColor);
            if (m_pMainWindow)
                m_pMainWindow->setGeometriceImage();
        } else if (page->m_subType == QPageObserverEvent::CursorChanged) {
            m_cursor = page->m_curCursor;
            if (m_pMainWindow)
                m_pMainWindow->setViewCursor(m_cursor, otherViewForCursor());
        }
        break;
    }
    case CompassClosedEventType:
        if (m_pMainWindow) {
            m_pMainWindow->setGeometriceImage();
            m_pMainWindow->updateToolBar();
        }
        // The short wait lets the event finish first; with this view as the timer's context the
        // call is dropped if the view is gone by then.
        QTimer::singleShot(3, this, &QDrawViewBase::compassQuit);
        break;
    case ToolStateChangedEventType:
        refreshTools();
        break;
    case TextEditorClosedEventType:
        QTimer::singleShot(3, this, &QDrawViewBase::terminateText);
        break;
    case UnreadablePagesEventType: {
        const auto *pages = static_cast<QUnreadablePagesEvent *>(event);
        QStringList lines;
        // Pages a restore could not take from a lesson file that changed since the open are not
        // damaged: the teacher is told what happened to them.
        const QList<int> changed = pages->restored ? pages->changedSinceOpen : QList<int>();
        QList<int> damaged;
        // Each page is named under one cause. On a restore with 2, 3, 4 and 7 unreadable, 4
        // changed and 7 unsavable, this leaves 2 and 3, shown as "2-3". On a plain open 4 stays in
        // the list, as changed is empty then.
        for (int page : pages->unreadable)
            if (!changed.contains(page) && !pages->unsavable.contains(page))
                damaged.append(page);
        const bool one = damaged.size() == 1;
        if (!damaged.isEmpty() && pages->restored)
            lines << (one ? tr("Page %1 could not be restored: its file is missing or damaged. It keeps its place and "
                               "is saved as it is; paging skips it.")
                          : tr("Pages %1 could not be restored: their files are missing or damaged. They keep their "
                               "place and are saved as they are; paging skips them."))
                         .arg(pageRuns(damaged));
        else if (!damaged.isEmpty())
            lines << (one ? tr("Page %1 of this lesson cannot be read. It keeps its place and is saved as it is in "
                               "the file; paging skips it.")
                          : tr("Pages %1 of this lesson cannot be read. They keep their place and are saved as they "
                               "are in the file; paging skips them."))
                         .arg(pageRuns(damaged));
        if (!changed.isEmpty())
            lines << (changed.size() == 1
                    ? tr("Page %1 could not be restored: it was still to be taken from the lesson file, which was "
                         "changed or removed since it was opened. It keeps its place, but what it held is not in "
                         "this lesson and no save brings it back; paging skips it.")
                    : tr("Pages %1 could not be restored: they were still to be taken from the lesson file, which "
                         "was changed or removed since it was opened. They keep their place, but what they held is "
                         "not in this lesson and no save brings it back; paging skips them."))
                         .arg(pageRuns(changed));
        if (!pages->unsavable.isEmpty())
            lines << (pages->unsavable.size() == 1
                    ? tr("Page %1 of this lesson cannot be read, neither here nor from the lesson file. It keeps its "
                         "place, but the lesson cannot be saved with it: delete it to save the others.")
                    : tr("Pages %1 of this lesson cannot be read, neither here nor from the lesson file. They keep "
                         "their place, but the lesson cannot be saved with them: delete them to save the others."))
                         .arg(pageRuns(pages->unsavable));
        // Left out when changed pages were listed, because that text already says the lesson file
        // changed.
        if (pages->lessonFileChanged && changed.isEmpty())
            lines << tr("The lesson file this lesson was last opened from or saved to was changed or removed "
                        "since. The restored pages are those of the version worked on then; saving over that file "
                        "replaces what it holds now.");
        // The working folder is named after the lesson, a name from outside.
        if (!pages->heldBack.isEmpty())
            lines << (pages->heldBack.size() == 1
                    ? tr("Page %1 could not be opened: there is not enough space in %2. It stays in the lesson "
                         "file and is opened when needed once there is room. Saves take it from the lesson file as "
                         "it is; printing or exporting it needs that room.")
                    : tr("Pages %1 could not be opened: there is not enough space in %2. They stay in the lesson "
                         "file and are opened when needed once there is room. Saves take them from the lesson file "
                         "as they are; printing or exporting them needs that room."))
                         .arg(pageRuns(pages->heldBack), OutsideText::shown(QDir::toNativeSeparators(pages->folder)));
        // One paragraph per cause. The finished text is copied into the timer's call, as the event
        // no longer exists when that runs.
        const QString text = lines.join("\n\n");
        // Shown once the open has returned: the document must not change under an open box.
        QTimer::singleShot(0, this,
            [this, text] { ShellBoxes::showOk(damagedFileBoxParent(), QMessageBox::Warning, text, tr("OK")); });
        return true;
    }
    case AutoSaveWrittenEventType: {
        const auto *written = static_cast<QAutoSaveWrittenEvent *>(event);
        if (m_pMainWindow)
            m_pMainWindow->autoSaveFinished(written->written, written->page, written->folder);
        return true;
    }
    case LinkRefusedEventType: {
        const auto *refused = static_cast<QLinkRefusedEvent *>(event);
        const QString text = linkRefusalText(LinkRefusal(refused->refusal));
        // Shown once the click that followed the link is over.
        QTimer::singleShot(0, this, [this, text, target = refused->target] {
            // The target is passed apart from the text, to be shown below it; both are copies,
            // since the event is gone by then.
            ShellBoxes::showOkAboutFile(damagedFileBoxParent(), QMessageBox::Information, text, target, tr("OK"),
                QStringLiteral("linkRefusedBox"));
        });
        return true;
    }
    case PasteNotInsertedEventType: {
        const auto *refused = static_cast<QPasteNotInsertedEvent *>(event);
        // The cause the paste's write or copy met; shown once the paste is over.
        const QString text
            = tr("The pasted picture could not be inserted: ") + CopyFailure::cause(refused->fault, refused->folder);
        QTimer::singleShot(0, this, [this, text] {
            ShellBoxes::showOkAboutFile(damagedFileBoxParent(), QMessageBox::Warning, text, QString(), tr("OK"),
                QStringLiteral("copyFailedBox"));
        });
        return true;
    }
    case DamagedFileEventType:
        // Named below the text: the title of the window no longer names the file.
        ShellBoxes::showOkAboutFile(damagedFileBoxParent(), QMessageBox::Warning,
            tr("Saved file is corrupted, please choose other files!"),
            m_pMainWindow ? m_pMainWindow->openingDocument() : QString(), tr("OK"), QStringLiteral("damagedFileBox"));
        return true;
    case QEvent::Resize:
        // A running shade follows the view; an extension never refits it.
        if (!m_bJustExtended && m_pMainWindow)
            m_pMainWindow->shadeFollowsViewResize(this);
        // Good for one resize only: the next one moves the shade again.
        m_bJustExtended = false;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Gives an empty path when nothing was dropped or the first address is not a local file, such as a
// web link.
QString QDrawViewBase::droppedPath(const QMimeData *mime)
{
    // Only the first dropped file counts: one file decides what the drop does.
    if (!mime->hasUrls() || mime->urls().isEmpty())
        return QString();
    return mime->urls().constFirst().toLocalFile();
}

// The text after the last dot, without it: "/home/a/plan.tar.gz" gives "gz", a path without a dot
// gives an empty text. Upper case is kept, so code that compares with "kvd" lowers it first.
QString QDrawViewBase::kindOf(const QString &path)
{
    const int dot = path.lastIndexOf('.');
    return dot < 0 ? QString() : path.mid(dot + 1);
}

void QDrawViewBase::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasFormat(kGalleryFormat) || mime->hasFormat(kGalleryToViewFormat)) {
        if (event->source() == this) {
            // A drag from this view is taken as a move; from elsewhere, the action the source
            // proposes is accepted.
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->acceptProposedAction();
        }
        return;
    }
    if (acceptsDroppedKind(kindOf(droppedPath(mime))))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QDrawViewBase::dragMoveEvent(QDragMoveEvent *event)
{
    const QMimeData *mime = event->mimeData();
    const QPoint point = event->position().toPoint();
    if (mime->hasFormat(kGalleryFormat) && event->source() == this) {
        // Back inside the visible part, the origin follows the pointer again as in mouseMoveEvent.
        if (visibleRegion().contains(point))
            m_ptDragOrigin = m_ptDragLast = point;
        if (!m_bLeftDown && frameTakes("mouseMove", point))
            return;
        // During a drag the pointer arrives as drag events instead of mouse moves, so the tool is
        // fed from here to keep the objects following.
        IUpdateFacade *update = updateFacade();
        if (m_pDrawFacade && !(update && update->isRunCompasses()))
            m_pDrawFacade->mouseMoveEvent(0, event->position(), 0);
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    if (mime->hasFormat(kGalleryFormat) || mime->hasFormat(kGalleryToViewFormat)) {
        if (event->source() == this) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->acceptProposedAction();
        }
        return;
    }
    if (mime->hasUrls()) {
        if (kindOf(droppedPath(mime)).toLower() == QLatin1String("kvd")) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        }
        return;
    }
    event->ignore();
}

void QDrawViewBase::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasFormat(kGalleryFormat)) {
        // The view's own object drag ends as a release at the drop point.
        if (m_bLeftDown && m_pDrawFacade) {
            // Cleared here so that the release mouseMoveEvent sends once the drag ends does not
            // reach the tool again.
            m_bLeftDown = false;
            reConnectSlot();
            m_pDrawFacade->mouseReleaseEvent(0, event->position(), 0);
        }
        m_bButtonHeld = false;
        refreshTools();
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    if (mime->hasFormat(kGalleryToViewFormat)) {
        // The item index of the gallery's shown category, as its lists write it.
        QByteArray bytes = mime->data(kGalleryToViewFormat);
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        // Must match the version the gallery's lists write with, or the text could be read
        // wrongly.
        stream.setVersion(QDataStream::Qt_4_4);
        QString text;
        stream >> text;
        bool number = false;
        const int index = text.toInt(&number, 10);
        QResourcePreToolBox *box = m_pMainWindow ? m_pMainWindow->resourceBox() : nullptr;
        // Tested from left to right: the resource is inserted only after the text was read, is a
        // number and a box exists. If any step fails, the drop is refused.
        if (stream.status() != QDataStream::Ok || !number || !box
            || !box->insertResourceAt(index, event->position().toPoint())) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        return;
    }
    if (!mime->hasUrls() || !m_pDrawFacade || !m_pMainWindow)
        return;
    const QString path = droppedPath(mime);
    if (path.isEmpty())
        return;
    const QString kind = kindOf(path).toLower();
    // A lesson file is handed to the window to open; a picture goes onto the page at the drop
    // point, where the view takes pictures.
    if (kind == QLatin1String("kvd")) {
        m_pMainWindow->acceptDropFile(path);
    } else if (insertsDroppedImages() && acceptsDroppedKind(kind)) {
        m_pMainWindow->changeToCanDrawMode();
        tagResourceItem item;
        item.nType = RES_IMAGE;
        item.pos = event->position().toPoint();
        // An invalid size, so the item names none of its own.
        item.size = QSize(-1, -1);
        item.strSourcePath = path;
        // The call also fills the item: strResolvedPath and copyFault are read from it below.
        m_pDrawFacade->insertResourceFile(&item, false);
        m_pMainWindow->updateToolBar();
        // A picture is inserted from its copy in the working folder: with none, nothing was.
        // Told once the drop is over: the dragging program waits for it.
        if (!QFileInfo(item.strResolvedPath).isFile())
            QTimer::singleShot(0, this, [this, path, folder = m_pDrawFacade->getDocPath(), fault = item.copyFault] {
                CopyFailure::tell(
                    damagedFileBoxParent(), tr("The picture could not be inserted: "), path, folder, fault);
            });
    }
    event->acceptProposedAction();
}
