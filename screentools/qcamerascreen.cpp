/*
 * Runs the full-desktop overlay on which a section is drawn and carries the finished picture on to
 * the drawing core. A press starts the selection, moves extend it and the release leads to
 * finishSection(), which cuts the section out of m_pixFrozen, flashes black, brings the other
 * windows back and then writes the working file and inserts it. A whole-screen picture skips the
 * drawing and enters at acceptFullScreen(). m_pixResult is replaced just when a picture was really
 * taken. The overlay can be deleted while events or host calls run, so the long methods watch
 * themselves through a QPointer and stop once it is null.
 */
#include "qcamerascreen.h"

#include "capturegeometry.h"
#include "copyfailure.h"
#include "dialoglock.h"
#include "eventwait.h"
#include "idrawfacade.h"
#include "iextoolstorage.h"
#include "iscreentoolhost.h"
#include "iupdatefacade.h"
#include "outsidetext.h"
#include "qcamera.h"
#include "replacingsave.h"
#include "tagresourceitem.h"
#include "temproot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>

namespace {

// The black moment after a capture, and the wait for the camera window to leave the screen.
constexpr int kCaptureFlashMs = 300;

// Size of all screens joined: two 1920x1080 screens side by side give 3840x1080. Without a primary
// screen the size is invalid.
QSize cameraDesktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().size() : QSize();
}

void showPaletteOf(IScreenToolHost *host, bool withChangeSide)
{
    if (!host)
        return;
    if (QWidget *bar = host->floatBarWindow())
        bar->show();
    if (QWidget *side = host->floatBarChangeSide(); side && withChangeSide)
        side->show();
}

} // namespace

// Qt::Popup makes this a top-level window even when it has a parent.
QCameraScreen::QCameraScreen(QWidget *parent) : QWidget(parent, Qt::Popup)
{
    m_pCamera = new QCamera(this);
    // With tracking on, moves arrive before a button is down too, so mouseMoveEvent() can free the
    // mouse and activate the overlay ahead of the press.
    setMouseTracking(true);
    setRect();
    activateWindow();
    setFixedSize(cameraDesktopSize());
}

// The camera window is owned through a raw pointer. It exists from the constructor until here,
// which is why the other methods use it unchecked.
QCameraScreen::~QCameraScreen()
{
    delete m_pCamera;
}

int QCameraScreen::initialize(QWidget *, QWidget *mainWindow)
{
    m_pMainWindow = mainWindow;
    return 0;
}

// Null before initialize(), after the main window is destroyed, and when that window does not
// implement the interface. Callers ask again after each step that may run events instead of
// keeping an old pointer.
IScreenToolHost *QCameraScreen::host() const
{
    return dynamic_cast<IScreenToolHost *>(m_pMainWindow.data());
}

// The name is fixed, so each capture replaces the one before. It is joined on without a separator,
// so the root must end in one.
QString QCameraScreen::pixmapPath()
{
    return karveloTempRoot() + QStringLiteral("pixmap.png");
}

// Outside the scroll-area case the camera sits directly above the bar, right edges in line: a bar
// mapped to (1000, 700) and 300 wide puts a 200x120 camera at (1100, 580). With neither a scroll
// area nor a bar it starts from (0, 0). The clamp comes last and covers all three cases.
int QCameraScreen::run()
{
    IScreenToolHost *h = host();
    QPoint place;
    if (h && h->workMode() == 1 && h->formScrollArea()) {
        place = h->formScrollArea()->mapToGlobal(pos());
    } else if (QWidget *bar = h ? h->floatBarWindow() : nullptr) {
        const QPoint p = mapToGlobal(bar->pos());
        place = QPoint(p.x() + bar->width() - m_pCamera->width(), p.y() - m_pCamera->height());
    }
    m_pCamera->move(CaptureGeometry::clampToDesktop(place, m_pCamera->size(), cameraDesktopSize()));
    m_pCamera->show();
    return 0;
}

void QCameraScreen::shutDown()
{
    m_pCamera->hide();
    hide();
    IScreenToolHost *h = host();
    // A missing host counts as mode 1, so the branch for modes 2 and 3 can use h without a check
    // of its own.
    const int mode = h ? h->workMode() : 1;
    if ((mode == 2 || mode == 3) && h->fullScreenScrollArea())
        h->fullScreenScrollArea()->showFullScreen();
    if (mode != 1)
        showPaletteOf(h, false);
    const QString picture = pixmapPath();
    if (QFile::exists(picture)) {
        QFile::remove(picture);
        QFile::remove(karveloTempRoot() + QStringLiteral("anomalyPath.png"));
    }
}

// Has to run after the camera has grabbed the desktop and before setWindowPalette() or
// finishSection(), as both read m_pixFrozen.
void QCameraScreen::getPixmap()
{
    m_pixFrozen = m_pCamera->desktopPixmap();
}

void QCameraScreen::setRect()
{
    m_ptStart = QPoint(0, 0);
    m_ptEnd = QPoint(0, 0);
}

// The frozen desktop becomes the window's background brush, so paintEvent() has just the outline
// to draw. flash() puts black in its place, so the brush must be set again for the next section.
void QCameraScreen::setWindowPalette()
{
    QPalette frozen = palette();
    frozen.setBrush(QPalette::Window, QBrush(m_pixFrozen));
    setPalette(frozen);
}

void QCameraScreen::showExternTool()
{
    IExToolStorage *storage = host() ? host()->toolStorage() : nullptr;
    QWidget *spotlight = storage ? storage->spotlight() : nullptr;
    if (spotlight && spotlight->isVisible()) {
        // Shown again, the spotlight comes back above the camera window.
        spotlight->hide();
        spotlight->show();
    }
}

// Mode 1, which also stands for a missing host, needs nothing restored. The switch to window mode
// happens in mode 0 after a capture; a cancel passes false and stays in its mode.
void QCameraScreen::restoreViews(bool toWindowMode)
{
    IScreenToolHost *h = host();
    const int mode = h ? h->workMode() : 1;
    if ((mode == 2 || mode == 3) && h->fullScreenScrollArea())
        h->fullScreenScrollArea()->showFullScreen();
    if (mode != 1)
        showPaletteOf(h, true);
    if (mode == 0 && toWindowMode)
        h->slotToWindowMode();
}

// The way out without a picture, shared by Escape, the right button and a section that is too
// small. m_pixResult is left as it was. The spotlight is raised last because the camera window has
// just been shown.
void QCameraScreen::exitCameraScreem()
{
    close();
    m_pCamera->show();
    restoreViews(false);
    showExternTool();
}

void QCameraScreen::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
}

void QCameraScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        exitCameraScreem();
        return;
    }
    QWidget::keyPressEvent(event);
}

void QCameraScreen::mousePressEvent(QMouseEvent *event)
{
    // Takes back a mouse grab the camera window may still hold, so that the following moves reach
    // the overlay.
    m_pCamera->releaseMouse();
    if (event->button() != Qt::LeftButton)
        return;
    m_bSelecting = true;
    // Free-form points are kept in global coordinates, rectangle corners in the overlay's own. The
    // two agree while the overlay's top left corner is at the global origin.
    if (m_pCamera->captureMode() == 2) {
        m_path = QPainterPath();
        m_ptStart = event->globalPosition().toPoint();
        m_path.moveTo(m_ptStart);
    } else {
        m_ptStart = event->position().toPoint();
    }
    m_ptEnd = m_ptStart;
}

QRect QCameraScreen::selectionBounds() const
{
    // The pen's square caps reach a pixel past the outline.
    if (m_pCamera->captureMode() == 2)
        return m_path.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2);
    return CaptureGeometry::sectionRect(m_ptStart, m_ptEnd).adjusted(-2, -2, 2, 2);
}

void QCameraScreen::mouseMoveEvent(QMouseEvent *event)
{
    m_pCamera->releaseMouse();
    activateWindow();
    if (!m_bSelecting)
        return;
    // Only the old and the new outline need painting again.
    QRect dirty = selectionBounds();
    // In free-form mode the two points hold the outline's running bounds, not its ends: a press at
    // (50, 50) and moves to (30, 80) and (90, 60) leave (30, 50) and (90, 80). For a rectangle the
    // start stays at the press and the end may lie on any side of it.
    if (m_pCamera->captureMode() == 2) {
        const QPoint at = event->globalPosition().toPoint();
        m_path.lineTo(at);
        m_ptStart = QPoint(qMin(m_ptStart.x(), at.x()), qMin(m_ptStart.y(), at.y()));
        m_ptEnd = QPoint(qMax(m_ptEnd.x(), at.x()), qMax(m_ptEnd.y(), at.y()));
    } else {
        m_ptEnd = event->position().toPoint();
    }
    dirty |= selectionBounds();
    update(dirty);
}

void QCameraScreen::paintEvent(QPaintEvent *)
{
    if (!m_bSelecting || !m_pCamera->isShotTaken())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::blue, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // A QRect made from two corners includes both, so the end is moved back by one: x from 10 to
    // 20 gives a width of 10, not 11.
    if (m_pCamera->captureMode() == 2)
        painter.drawPath(m_path);
    else
        painter.drawRect(QRect(m_ptStart, m_ptEnd - QPoint(1, 1)));
}

void QCameraScreen::mouseReleaseEvent(QMouseEvent *event)
{
    m_pCamera->clearTitleDrag();
    if (event->button() == Qt::RightButton) {
        m_bSelecting = false;
        exitCameraScreem();
        return;
    }
    // A release counts only for a selection begun here on a desktop that is already frozen; other
    // releases are ignored.
    if (event->button() != Qt::LeftButton || !m_bSelecting || !m_pCamera->isShotTaken())
        return;
    finishSection();
}

void QCameraScreen::finishSection()
{
    const BusyGuard busy(this);
    const QPointer<QCameraScreen> self(this);
    // Both flags drop before the flash runs events, so a second release arriving meanwhile is
    // turned away by mouseReleaseEvent().
    m_bSelecting = false;
    m_pCamera->setShotTaken(false);
    QPixmap taken;
    if (m_pCamera->captureMode() == 2) {
        m_path.closeSubpath();
        // The image is as large as the overlay, so the brush, whose texture starts at (0, 0),
        // leaves each frozen pixel in its place. What lies outside the outline stays transparent.
        // The inner block ends the painter before the image is copied.
        QImage filled(size(), QImage::Format_ARGB32_Premultiplied);
        filled.fill(Qt::transparent);
        {
            QPainter painter(&filled);
            painter.fillPath(m_path, QBrush(m_pixFrozen));
        }
        // An empty rectangle would copy the whole picture: it takes nothing.
        const QRect cut = CaptureGeometry::freeFormRect(m_ptStart, m_ptEnd);
        if (!cut.isEmpty())
            taken = QPixmap::fromImage(filled.copy(cut));
        m_path = QPainterPath();
    } else {
        const QRect cut = CaptureGeometry::sectionRect(m_ptStart, m_ptEnd);
        if (!cut.isEmpty())
            taken = m_pixFrozen.copy(cut);
    }
    if (CaptureGeometry::isTooSmall(m_ptStart, m_ptEnd)) {
        // A click is no section: the last good picture stays the one Save writes.
        setRect();
        exitCameraScreem();
        return;
    }
    // The corners may be cleared now because the cut is already held in taken.
    setRect();
    if (!flash())
        return;
    hide();
    restoreViews(true);
    if (!self)
        return;
    // A null picture skips the insert and keeps the earlier m_pixResult, but the camera window
    // still comes back below.
    if (!taken.isNull()) {
        m_pixResult = taken;
        m_pCamera->updateSaveBtn(true);
        if (IScreenToolHost *h = host())
            h->changeToCanDrawMode();
        if (!self)
            return;
        // The drawing core takes the picture from the file, so the insert is tried only after a
        // successful write.
        if (writePixmapFile()) {
            IDrawFacade *facade = host() ? host()->drawFacade() : nullptr;
            if (facade) {
                tagResourceItem item;
                item.nType = RES_IMAGE;
                item.strSourcePath = pixmapPath();
                facade->insertResourceFile(&item, false);
                // A picture is inserted from its copy in the working folder: with none, nothing was.
                if (!QFileInfo(item.strResolvedPath).isFile())
                    CopyFailure::tell(m_pMainWindow,
                        QCoreApplication::translate("QCamera", "The captured picture could not be inserted: "),
                        item.strSourcePath, facade->getDocPath(), item.copyFault);
            }
        }
        if (!self)
            return;
    }
    showExternTool();
    m_pCamera->show();
}

// Leaves the palette black on return. After a false result the object is gone, and the caller must
// not touch a member.
bool QCameraScreen::flash()
{
    const QPointer<QCameraScreen> self(this);
    QPalette black = palette();
    black.setBrush(QPalette::Window, Qt::black);
    setPalette(black);
    if (!isVisible())
        showFullScreen();
    processEventsFor(kCaptureFlashMs);
    if (!self)
        return false;
    repaint();
    return true;
}

// Encodes m_pixResult, so callers set that first. A failed write leaves it in memory, where
// result() still returns it.
bool QCameraScreen::writePixmapFile()
{
    QString error;
    if (ReplacingSave::writeThrough(
            pixmapPath(), [this](QIODevice &device) { return m_pixResult.save(&device, "png"); },
            ReplacingSave::File::Permissions::KeepReplaced, DiskSync::Wait, ReplacingSave::File::Placement::Replace,
            &error))
        return true;
    qWarning("The captured picture could not be written to %s", qPrintable(pixmapPath()));
    const DialogLock lock(m_pMainWindow);
    OutsideText::warning(m_pMainWindow, QStringLiteral("KARVELO"),
        QCoreApplication::translate("QCamera",
            "The captured picture could not be inserted: it could not be written "
            "to %1 (%2).")
            .arg(OutsideText::shown(QDir::toNativeSeparators(pixmapPath())), error));
    return false;
}

// The result tells whether this object is still alive, not whether the picture reached the page: a
// null desktop, a failed write and a missing facade can all give true.
bool QCameraScreen::acceptFullScreen(const QPixmap &desktop)
{
    if (desktop.isNull())
        return true;
    const QPointer<QCameraScreen> self(this);
    m_pixResult = desktop;
    m_pCamera->updateSaveBtn(true);
    if (IScreenToolHost *h = host())
        h->changeToCanDrawMode();
    if (!self)
        return false;
    if (!writePixmapFile())
        return bool(self);
    IDrawFacade *facade = host() ? host()->drawFacade() : nullptr;
    if (!facade)
        return true;
    // A page with something on it keeps it: the picture goes onto a new page after it.
    IUpdateFacade *update = facade->getUpdateFacade();
    // With page index 2 current, the new page is asked for at index 3.
    if (update && !update->isPageEmpty())
        facade->insertPage(facade->getCurPageIndex() + 1);
    // The page's template is the picture's copy in the working folder: with none, nothing changed.
    tagCopyFault fault;
    if (!facade->insertTemplate(pixmapPath(), &fault)) {
        CopyFailure::tell(m_pMainWindow,
            QCoreApplication::translate("QCamera", "The captured screen could not be put on the page: "), pixmapPath(),
            facade->getDocPath(), fault);
    }
    return bool(self);
}
