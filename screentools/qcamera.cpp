/*
 * Drives the small floating camera window: dragging it, three ways of capturing and saving the
 * result. The section captures hide the window, wait, grab the desktop and bring up the camera
 * screen for the selection; the full-screen capture flashes, takes the picture at once and shows
 * the window again. Saving runs from slotsSave() through captureSave(), which writes the camera
 * screen's result(). Waits and dialogs let other events run, in which this window, the camera
 * screen or the main window may be destroyed, so guards are tested again after them.
 */
#include "qcamera.h"

#include "capturegeometry.h"
#include "dialoglock.h"
#include "eventwait.h"
#include "iextoolstorage.h"
#include "iscreentoolhost.h"
#include "iscreentooloptions.h"
#include "outsidetext.h"
#include "qcamerascreen.h"
#include "qsoftkeyboard_place.h"
#include "replacingsave.h"

#include <QBitmap>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QScrollArea>

namespace {

constexpr int kCameraWidth = 145;
constexpr int kCameraHeight = 65;
constexpr int kTitleBottom = 23;
// Long enough for the window to have left the screen before the desktop is grabbed.
constexpr int kHideMs = 450;
constexpr int kFlashMs = 300;

QSize cameraWindowDesktop()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().size() : QSize();
}

QRect closeGlyphRect(int width)
{
    // Anchored to the right end: in the 145 pixel window it starts at x = 120. The tip label, the
    // painted glyph and the release test share it, so they stay on the same spot.
    return QRect(width - 25, 4, 22, 17);
}

QPushButton *cameraButton(QWidget *parent, int x, const char *icon, const char *tip)
{
    auto *button = new QPushButton(parent);
    button->setGeometry(x, 29, 30, 30);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(QCoreApplication::translate("QCamera", tip));
    return button;
}

} // namespace

// A parentless Qt::ToolTip window has no system frame, so the title strip, its dragging and the
// close glyph are done by hand below.
QCamera::QCamera(QCameraScreen *cameraScreen) : QWidget(nullptr, Qt::ToolTip), m_pCameraScreen(cameraScreen)
{
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setMouseTracking(true);
    setAutoFillBackground(true);
    setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    setWindowTitle(QCoreApplication::translate("QCamera", "Camera"));
    setFixedSize(kCameraWidth, kCameraHeight);
    m_pBtnRect = cameraButton(this, 5, ":/rectshot.png", QT_TRANSLATE_NOOP("QCamera", "Capture Section"));
    connect(m_pBtnRect, &QPushButton::clicked, this, &QCamera::slotsRect);
    m_pBtnAnomaly = cameraButton(this, 40, ":/anomaly.png", QT_TRANSLATE_NOOP("QCamera", "Capture Anomaly Section"));
    connect(m_pBtnAnomaly, &QPushButton::clicked, this, &QCamera::slotsAnomaly);
    m_pBtnScreen = cameraButton(this, 75, ":/screenshot.png", QT_TRANSLATE_NOOP("QCamera", "Capture Screen"));
    connect(m_pBtnScreen, &QPushButton::clicked, this, &QCamera::slotsScreen);
    m_pBtnSave = cameraButton(this, 110, ":/cameraSave.png", QT_TRANSLATE_NOOP("QCamera", "Save Captured Image"));
    // There is no picture to save yet; updateSaveBtn() switches the button later.
    m_pBtnSave->setEnabled(false);
    connect(m_pBtnSave, &QPushButton::clicked, this, &QCamera::slotsSave);
    m_pCloseLabel = new QLabel(this);
    m_pCloseLabel->setGeometry(closeGlyphRect(width()));
    m_pCloseLabel->setToolTip(QCoreApplication::translate("QCamera", "Close Window"));
    // The label only carries the tip: a label passes its presses on to the window, which owns the glyph.
}

void QCamera::resizeEvent(QResizeEvent *event)
{
    const int w = width();
    const int h = height();
    // The rectangle from (1, 1) to (w - 2, h - 2) with its corners rounded off.
    QRegion mask(6, 1, w - 12, h - 2);
    // At 145 x 65 the two bars are 133 x 63 and 143 x 53; they overlap and leave the corners to
    // the four circles. The mask also keeps mouse input outside it from the window.
    mask += QRegion(1, 6, w - 2, h - 12);
    mask += QRegion(1, 1, 10, 10, QRegion::Ellipse);
    mask += QRegion(w - 11, 1, 10, 10, QRegion::Ellipse);
    mask += QRegion(1, h - 11, 10, 10, QRegion::Ellipse);
    mask += QRegion(w - 11, h - 11, 10, 10, QRegion::Ellipse);
    setMask(mask);
    m_pCloseLabel->setGeometry(closeGlyphRect(w));
    QWidget::resizeEvent(event);
}

void QCamera::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRoundedRect(QRect(1, 1, width() - 2, height() - 2), 6, 6);
    const QPixmap title(QStringLiteral(":/floattitle.png"));
    if (!title.isNull()) {
        // A 20 x 24 piece of the picture repeats as a brush across the strip, whose rows 0 to 23
        // match its height. The close glyph is cut at the size of its target, so it is not scaled.
        painter.fillRect(QRect(QPoint(0, 0), QPoint(width() - 1, kTitleBottom)), QBrush(title.copy(10, 0, 20, 24)));
        painter.drawPixmap(closeGlyphRect(width()), title.copy(49, 4, 22, 17));
    }
    QFont font = painter.font();
    font.setPointSize(12);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawText(QRect(QPoint(0, 4), QPoint(width() - 1, kTitleBottom)), Qt::AlignCenter,
        QCoreApplication::translate("QCamera", "Camera"));
}

void QCamera::mousePressEvent(QMouseEvent *event)
{
    if (QRect(QPoint(0, 0), QPoint(width() - 1, kTitleBottom)).contains(event->position().toPoint())) {
        m_bTitleDrag = true;
        // Global, because the window moves under the pointer and local positions would shift with
        // it.
        m_ptPress = event->globalPosition().toPoint();
        m_ptOrigin = pos();
    }
}

void QCamera::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking delivers moves with no button held too.
    if (!m_bTitleDrag)
        return;
    // Reckoned from the press rather than the last move, so movement swallowed at the desktop's
    // edge does not add up: the grip is under the pointer again when it comes back.
    m_ptTarget = CaptureGeometry::clampToDesktop(
        m_ptOrigin + (event->globalPosition().toPoint() - m_ptPress), size(), cameraWindowDesktop());
    move(m_ptTarget);
}

void QCamera::mouseReleaseEvent(QMouseEvent *event)
{
    m_bTitleDrag = false;
    if (closeGlyphRect(width()).contains(event->position().toPoint()))
        close();
}

void QCamera::closeEvent(QCloseEvent *event)
{
    // The main window's toggle ends the tool through the storage.
    IScreenToolHost *host = m_pCameraScreen ? m_pCameraScreen->host() : nullptr;
    if (host)
        host->slotCamera();
    QWidget::closeEvent(event);
}

void QCamera::getPixmap()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Window 0 means the whole screen with whatever is visible on it, so callers hide this window
    // and wait first. Without a screen the pixmap is null.
    m_pixDesktop = screen ? screen->grabWindow(0) : QPixmap();
}

void QCamera::updateSaveBtn(bool enabled)
{
    m_pBtnSave->setEnabled(enabled);
}

// Hides the window, grabs the desktop for this object and for the camera screen, then hides the
// host's bars. Returns false, with nothing grabbed, if there is no camera screen or if it or this
// window went away during the wait. On success this window is left hidden.
bool QCamera::shotFullScreen()
{
    const QPointer<QCamera> self(this);
    QCameraScreen *screen = m_pCameraScreen;
    if (!screen)
        return false;
    m_bShotTaken = true;
    screen->setSelecting(false);
    const QPoint place = pos();
    hide();
    processEventsFor(kHideMs);
    // self comes first: m_pCameraScreen is a member and must not be read once this object is gone.
    if (!self || !m_pCameraScreen)
        return false;
    getPixmap();
    screen->getPixmap();
    screen->setWindowPalette();
    IScreenToolHost *host = screen->host();
    // Without a host the mode counts as 1, which skips the block below; that is why host is used
    // there unchecked.
    const int mode = host ? host->workMode() : 1;
    if (mode != 1) {
        if (QWidget *bar = host->floatBarWindow())
            bar->hide();
        if (QWidget *side = host->floatBarChangeSide())
            side->hide();
        if ((mode == 2 || mode == 3) && host->fullScreenScrollArea())
            host->fullScreenScrollArea()->hide();
    }
    move(place);
    return true;
}

void QCamera::beginSection(int mode, Qt::CursorShape cursor)
{
    grabMouse();
    if (!shotFullScreen())
        return;
    QCameraScreen *screen = m_pCameraScreen;
    screen->showFullScreen();
    screen->setRect();
    screen->setCursor(cursor);
    // Set last, so a failed shot leaves the previous mode in place.
    m_nCaptureMode = mode;
}

void QCamera::slotsRect()
{
    beginSection(1, Qt::CrossCursor);
}

void QCamera::slotsAnomaly()
{
    beginSection(2, Qt::PointingHandCursor);
}

void QCamera::slotsScreen()
{
    const QPointer<QCamera> self(this);
    m_nCaptureMode = 3;
    const QPoint place = pos();
    hide();
    processEventsFor(kFlashMs);
    if (!self || !m_pCameraScreen)
        return;
    getPixmap();
    const QPixmap desktop = m_pixDesktop;
    QCameraScreen *screen = m_pCameraScreen;
    if (!screen->flash())
        return;
    screen->hide();
    move(place);
    // The guard is tested after this call and again after restoreViews(), since show() below
    // touches this object.
    if (!screen->acceptFullScreen(desktop) || !self)
        return;
    screen->restoreViews(true);
    if (!self || !m_pCameraScreen)
        return;
    show();
    screen->showExternTool();
}

void QCamera::slotsSave()
{
    if (m_bSaving)
        return;
    // Blocks a second save while the dialog runs its own event loop; captureSave() clears it once
    // the dialog has closed.
    m_bSaving = true;
    captureSave(QString());
}

// Picks the save dialog's parent by work mode: in mode 0 the float bar, unless getIsOpenCompiz()
// holds or there is no bar; in mode 1 the main window; otherwise the full-screen view. The main
// window is the fallback, and the result is null without a camera screen.
QWidget *QCamera::saveDialogParent()
{
    IScreenToolHost *host = m_pCameraScreen ? m_pCameraScreen->host() : nullptr;
    QWidget *mainWindow = m_pCameraScreen ? m_pCameraScreen->mainWindow() : nullptr;
    if (!host)
        return mainWindow;
    QWidget *bar = host->floatBarWindow();
    switch (host->workMode()) {
    case 0:
        if (host->getIsOpenCompiz(QString()) || !bar)
            return mainWindow;
        bar->activateWindow();
        return bar;
    case 1:
        return mainWindow;
    default:
        if (bar)
            bar->activateWindow();
        return host->fullScreenView() ? host->fullScreenView() : mainWindow;
    }
}

// Hides the tools, asks for a name, confirms a replacement if needed, writes the picture and
// brings the tools back; the argument is ignored. Cancelling, refusing or a failed write still
// reach the restoring steps at the end. The early returns are for windows that went away
// meanwhile.
void QCamera::captureSave(const QString &)
{
    const QPointer<QCamera> self(this);
    IScreenToolHost *host = m_pCameraScreen ? m_pCameraScreen->host() : nullptr;
    const QPointer<QWidget> mainWindow = m_pCameraScreen ? m_pCameraScreen->mainWindow() : nullptr;
    // Held until the tools are back: a lesson handed over meanwhile would raise the window over
    // the dialog, which without a window manager nothing brings back.
    const DialogLock lock(mainWindow);
    if (host)
        host->hideTheExtool();
    IScreenToolOptions *options = host ? host->screenToolOptions() : nullptr;
    const bool popKeyboard = options && options->isPopKeyboardOnSave();

    // Held by a guard: the dialog's parent may go away while it runs.
    const QPointer<QFileDialog> dialog = new QFileDialog(saveDialogParent(), QString(), QString(), QString());
    dialog->setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    dialog->setDirectory(QDir::homePath());
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (popKeyboard && host) {
        host->slotKeyboard(dialog);
        dialog->setWindowModality(Qt::WindowModal);
    }
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // saveTarget() looks for the extension inside the chosen filter's text, so an entry must spell
    // it out: "lesson" under the BMP filter becomes "lesson.bmp".
    dialog->setNameFilter(QCoreApplication::translate("QCamera",
        "The PNG image format(*.png);;The BMP image format(*.bmp);;The JPG image format(*.jpg);;The JPEG image "
        "format(*.jpeg)"));
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setMaximumSize(555, 385);
    const QSize desktop = cameraWindowDesktop();
    dialog->move((desktop.width() - dialog->width()) / 2, (desktop.height() - dialog->height()) / 2);
    IExToolStorage *storage = host ? host->toolStorage() : nullptr;
    // Looked up after slotKeyboard(), which may have changed it. A keyboard found here implies a
    // host, so host needs no test.
    if (QWidget *keyboard = storage ? storage->softKeyboard() : nullptr)
        SoftKeys::placeBesideDialog(keyboard, dialog, desktop, host->getIsOpenCompiz(QStringLiteral("save")));
    if (host)
        host->setFloatBarParent();
    const int outcome = dialog->exec();
    QString name;
    QString filter;
    // Null when the parent was destroyed and took the dialog along; otherwise the answers are
    // copied out before the delete.
    if (dialog) {
        name = dialog->selectedFiles().value(0);
        filter = dialog->selectedNameFilter();
        delete dialog.data();
    }
    // The window (and with it this tool) may have gone while the dialog ran.
    if (!self || !mainWindow)
        return;
    // Fetched anew, because the old pointer may be stale after the dialog's event loop.
    host = m_pCameraScreen ? m_pCameraScreen->host() : nullptr;
    // The keyboard that came up with the dialog went with it, and the storage put back the one
    // the teacher had open on the desktop: there is nothing to toggle here.
    if (host)
        host->setKeyboardClosedByUser(false);
    m_bSaving = false;
    if (outcome == QDialog::Accepted && !name.isEmpty() && m_pCameraScreen) {
        QString format;
        const QString target = CaptureGeometry::saveTarget(name, filter, &format);
        // The dialog asked about the name typed; an added extension may name another file.
        bool replace = true;
        if (target != name && ReplacingSave::wouldReplace(target)) {
            const QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Warning, QStringLiteral("KARVELO"),
                ReplacingSave::replaceQuestion(target), QMessageBox::No | QMessageBox::Yes, mainWindow);
            box->setObjectName(QStringLiteral("replaceQuestion"));
            box->setDefaultButton(QMessageBox::Yes);
            OutsideText::makePlain(box);
            const int answer = box->exec();
            delete box.data();
            // The question ran another event loop, so the guards are tested again.
            if (!self || !mainWindow || !m_pCameraScreen)
                return;
            replace = answer == QMessageBox::Yes;
        }
        if (replace) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            const QPixmap picture = m_pCameraScreen->result();
            // Encoding goes to memory first, so a picture that cannot be encoded leaves an
            // existing file untouched; writeReplacing() runs only with complete bytes.
            if (buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, format.toLatin1().constData())
                && ReplacingSave::writeReplacing(target, bytes)) {
                updateSaveBtn(true);
            } else {
                qWarning("The picture could not be saved to %s", qPrintable(target));
                OutsideText::warning(mainWindow, QStringLiteral("KARVELO"),
                    QCoreApplication::translate("QCamera", "The picture could not be saved!"));
                if (!self || !mainWindow)
                    return;
            }
        }
    }
    // The counterpart of hideTheExtool() and setFloatBarParent() above, run whether or not a
    // picture was written.
    if (host) {
        host->getIsOpenCompiz(QString());
        host->showTheExtool();
        host->setFloatBarParentNull();
    }
}
