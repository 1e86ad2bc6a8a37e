#include "qextoolstorage.h"

#include "eventwait.h"
#include "idrawfacade.h"
#include "iscreentoolhost.h"
#include "qcamera.h"
#include "qcamerascreen.h"
#include "qcustlabel.h"
#include "qextendtool.h"
#include "qmagnifier.h"
#include "qmagnifierscreen.h"
#include "qscreenshade.h"
#include "qsearchlight.h"
#include "qsoftkeyboard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>

#include <functional>
#include <utility>

namespace {

const QString kShadeName = QStringLiteral("ScreenShade");
const QString kMagnifierName = QStringLiteral("Magnifier");
const QString kSpotlightName = QStringLiteral("SpotLight");
const QString kCameraName = QStringLiteral("Camera");
const QString kKeyboardName = QStringLiteral("SoftKeyboard");

// Under a compositing manager the palette fades out: the magnifier waits for it before it takes
// its picture of the desktop.
constexpr int kCompositorFadeMs = 250;

IExtendTool *extendToolOf(QWidget *tool)
{
    return dynamic_cast<IExtendTool *>(tool);
}

QSize desktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().size() : QSize();
}

// Tells once when a dialog is done: hidden by its own close, or gone. A child of the dialog, so
// that it never outlives what it watches.
class KeyboardDialogWatch : public QObject
{
public:
    KeyboardDialogWatch(QWidget *dialog, std::function<void()> ended) : QObject(dialog), m_ended(std::move(ended))
    {
        dialog->installEventFilter(this);
    }
    ~KeyboardDialogWatch() override { tell(); }
    KeyboardDialogWatch(const KeyboardDialogWatch &) = delete;
    KeyboardDialogWatch &operator=(const KeyboardDialogWatch &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A hide by the window manager (a minimise) is no end of the dialog.
        if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous()) {
            watched->removeEventFilter(this);
            tell();
            deleteLater();
        }
        return false;
    }

private:
    void tell()
    {
        if (std::function<void()> ended = std::exchange(m_ended, nullptr))
            ended();
    }

    std::function<void()> m_ended;
};

} // namespace

QExToolStorage::QExToolStorage(QWidget *mainWindow) : m_pMainWindow(mainWindow)
{
    Q_INIT_RESOURCE(screentools);
}

QExToolStorage::~QExToolStorage()
{
    *m_alive = false;
    destroyTool(m_pScreenShade);
    destroyTool(m_pSearchlight);
    destroyTool(m_pSoftKeyboard);
    destroyTool(m_pCameraScreen);
    destroyTool(m_pDesktopKeyboard);
    // A magnifier screen inside a view goes with that view; one over the desktop has nobody else.
    if (m_pMagnifierScreen && !m_pMagnifierScreen->parentWidget())
        destroyTool(m_pMagnifierScreen);
}

IScreenToolHost *QExToolStorage::host() const
{
    return dynamic_cast<IScreenToolHost *>(m_pMainWindow.data());
}

QWidget *QExToolStorage::createTool(const QString &name, QWidget *parent)
{
    if (name == kSpotlightName)
        return new QSearchlight();
    if (name == kShadeName)
        return new QScreenShade(parent);
    if (name == kKeyboardName)
        return new QSoftKeyboard(parent, Qt::WindowFlags());
    if (name == kCameraName)
        return new QCameraScreen(parent);
    if (name == kMagnifierName)
        return new QMagnifierScreen(parent);
    return nullptr;
}

QWidget *QExToolStorage::cameraControlOf(QWidget *cameraScreen) const
{
    auto *screen = qobject_cast<QCameraScreen *>(cameraScreen);
    return screen ? screen->camera() : nullptr;
}

QWidget *QExToolStorage::cameraControl() const
{
    return m_pCameraScreen ? cameraControlOf(m_pCameraScreen) : nullptr;
}

QPointer<QWidget> *QExToolStorage::slotOf(const QString &name)
{
    if (name == kShadeName)
        return &m_pScreenShade;
    if (name == kMagnifierName)
        return &m_pMagnifierScreen;
    if (name == kSpotlightName)
        return &m_pSearchlight;
    if (name == kCameraName)
        return &m_pCameraScreen;
    if (name == kKeyboardName)
        return &m_pSoftKeyboard;
    return nullptr;
}

void QExToolStorage::shutDownTool(QWidget *tool)
{
    if (IExtendTool *extend = extendToolOf(tool))
        extend->shutDown();
}

void QExToolStorage::runTool(QWidget *tool)
{
    if (IExtendTool *extend = extendToolOf(tool))
        extend->run();
}

void QExToolStorage::destroyTool(QPointer<QWidget> &slot)
{
    QWidget *tool = slot;
    slot = nullptr;
    if (!tool)
        return;
    const auto *own = dynamic_cast<QExtendTool *>(tool);
    if (own && own->isBusy()) {
        tool->hide();
        tool->deleteLater();
    } else {
        delete tool;
    }
}

QWidget *QExToolStorage::ensureTool(QPointer<QWidget> &slot, const QString &name, QWidget *parent, QWidget *mainWindow)
{
    if (!slot) {
        // The spotlight is always a window of its own.
        slot = createTool(name, name == kSpotlightName ? nullptr : parent);
        if (IExtendTool *extend = extendToolOf(slot))
            extend->initialize(parent, mainWindow);
    }
    return slot;
}

void QExToolStorage::pushOut(QPointer<QWidget> &slot, const QString &name)
{
    if (!slot)
        return;
    shutDownTool(slot);
    m_listRunTool.removeAll(name);
}

QString QExToolStorage::launchExtendTool(const QString &name, QWidget *parent, QWidget *mainWindow)
{
    if (m_pSoftKeyboard && parent && name != kShadeName && name != kMagnifierName && name != kSpotlightName) {
        // A keyboard for a dialog is built afresh with that dialog as its parent. The teacher's
        // own keyboard on the desktop waits aside, as it is, until that dialog is done.
        if (name == kKeyboardName && !m_bDialogKeyboard && !m_pDesktopKeyboard
            && m_listRunTool.contains(kKeyboardName)) {
            m_bDesktopKeyboardVisible = m_pSoftKeyboard->isVisible();
            m_pSoftKeyboard->hide();
            m_pDesktopKeyboard = m_pSoftKeyboard;
            m_pSoftKeyboard = nullptr;
        } else {
            m_pSoftKeyboard->close();
            destroyTool(m_pSoftKeyboard);
        }
        m_bDialogKeyboard = false;
        if (IScreenToolHost *h = host())
            h->setKeyboardShown(false);
        m_listRunTool.removeAll(kKeyboardName);
    }

    if (m_listRunTool.contains(name)) {
        if (QPointer<QWidget> *slot = slotOf(name); slot && *slot)
            shutDownTool(*slot);
        m_listRunTool.removeOne(name);
        if (name == kKeyboardName)
            syncKeyboardShown();
        return QString();
    }
    if (name == kKeyboardName && !parent && m_pSoftKeyboard && m_pSoftKeyboard->isVisible()) {
        // On the screen without being listed: the toggle (its own close mark too) ends it, rather
        // than starting it once more.
        shutDownTool(m_pSoftKeyboard);
        syncKeyboardShown();
        return QString();
    }

    if (name == kShadeName) {
        launchShade(parent, mainWindow);
    } else if (name == kMagnifierName) {
        const std::weak_ptr<bool> alive = m_alive;
        launchMagnifier(parent, mainWindow);
        if (alive.expired())
            return QString();
    } else if (name == kSpotlightName) {
        QWidget *spotlight = ensureTool(m_pSearchlight, name, parent, mainWindow);
        pushOut(m_pMagnifierScreen, kMagnifierName);
        runTool(spotlight);
    } else if (name == kCameraName) {
        runTool(ensureTool(m_pCameraScreen, name, parent, mainWindow));
    } else if (name == kKeyboardName) {
        launchKeyboard(parent, mainWindow);
    }
    // A launch made inside this one's wait may have listed the name already.
    if (!m_listRunTool.contains(name))
        m_listRunTool.append(name);
    if (name == kKeyboardName)
        syncKeyboardShown();
    return QString();
}

void QExToolStorage::launchKeyboard(QWidget *parent, QWidget *mainWindow)
{
    const bool fresh = !m_pSoftKeyboard;
    QWidget *keyboard = ensureTool(m_pSoftKeyboard, kKeyboardName, parent, mainWindow);
    if (fresh)
        m_bDialogKeyboard = keyboard && parent;
    if (fresh && keyboard && parent) {
        const std::weak_ptr<bool> alive = m_alive;
        const QPointer<QWidget> made(keyboard);
        new KeyboardDialogWatch(parent->window(), [this, alive, made] {
            if (!alive.expired())
                dialogKeyboardEnded(made);
        });
    }
    runTool(keyboard);
}

void QExToolStorage::dialogKeyboardEnded(QWidget *keyboard)
{
    if (keyboard && keyboard == m_pSoftKeyboard) {
        m_listRunTool.removeAll(kKeyboardName);
        // Closed first: what it left locked would type capitals in the next window.
        m_pSoftKeyboard->close();
        destroyTool(m_pSoftKeyboard);
        m_bDialogKeyboard = false;
    }
    // Another keyboard started meanwhile stays; the desktop's then waits no longer.
    if (!m_pSoftKeyboard && m_pDesktopKeyboard) {
        m_pSoftKeyboard = m_pDesktopKeyboard;
        m_pDesktopKeyboard = nullptr;
        if (m_bDesktopKeyboardVisible)
            m_pSoftKeyboard->show();
        if (!m_listRunTool.contains(kKeyboardName))
            m_listRunTool.append(kKeyboardName);
    } else if (m_pDesktopKeyboard) {
        destroyTool(m_pDesktopKeyboard);
    }
    syncKeyboardShown();
}

void QExToolStorage::syncKeyboardShown()
{
    if (IScreenToolHost *h = host())
        h->setKeyboardShown(m_listRunTool.contains(kKeyboardName));
}

void QExToolStorage::launchShade(QWidget *parent, QWidget *mainWindow)
{
    QWidget *shade = ensureTool(m_pScreenShade, kShadeName, parent, mainWindow);
    IScreenToolHost *h = host();
    IDrawFacade *facade = h ? h->drawFacade() : nullptr;
    const float zoom = facade ? facade->getViewZoom() : 1.0f;
    if (shade && zoom < 1.0f && parent)
        shade->resize(parent->size());
    runTool(shade);
    // Laying the window out again fits its views around a shade inside them. A shade over the
    // desktop or the full-screen view has nothing to fit there, and a resize would bring a
    // minimised window back on the screen behind it.
    if (m_pMainWindow && parent && m_pMainWindow->isAncestorOf(parent) && !m_pMainWindow->isMinimized()) {
        const QSize size = m_pMainWindow->size();
        QWidget *side = h ? h->sideWidget() : nullptr;
        const int sideWidth = side ? side->width() : 0;
        m_pMainWindow->resize(size.width() - 10, size.height() - 10);
        m_pMainWindow->resize(size);
        if (h)
            h->setSideWidgetWidht(sideWidth);
    }
    if (shade && h && zoom >= 1.0f && parent) {
        QWidget *view = nullptr;
        if (parent == h->formScrollArea())
            view = h->formView();
        else if (parent == h->fullScreenScrollArea())
            view = h->fullScreenView();
        if (view)
            shade->resize(view->visibleRegion().boundingRect().size());
    }
    // The shade puts its curtain back over the whole area it now covers.
    if (auto *screenShade = qobject_cast<QScreenShade *>(m_pScreenShade))
        screenShade->slotReset();
    pushOut(m_pMagnifierScreen, kMagnifierName);
}

void QExToolStorage::launchMagnifier(QWidget *parent, QWidget *mainWindow)
{
    pushOut(m_pScreenShade, kShadeName);
    if (m_pSearchlight) {
        shutDownTool(m_pSearchlight);
        if (IScreenToolHost *h = host())
            h->setSpotlightOn(false);
        m_listRunTool.removeAll(kSpotlightName);
    }
    IScreenToolHost *h = host();
    if (h && h->workMode() == 0 && h->getIsOpenCompiz(QString())) {
        const std::weak_ptr<bool> alive = m_alive;
        const QPointer<QWidget> within = parent;
        processEventsFor(kCompositorFadeMs);
        // The wait may have closed the window, this storage, the view or started the magnifier.
        if (alive.expired() || (parent && !within) || m_listRunTool.contains(kMagnifierName))
            return;
    }
    QWidget *magnifier = ensureTool(m_pMagnifierScreen, kMagnifierName, parent, mainWindow);
    if (!magnifier)
        return;
    magnifier->setFixedSize(parent ? parent->size() : desktopSize());
    if (auto *screen = qobject_cast<QMagnifierScreen *>(magnifier)) {
        // A new frozen picture at every launch, then the lens reads it.
        screen->copyPixmap();
        if (screen->magnifier())
            screen->magnifier()->getPixmap();
        if (QCustLabel *close = screen->closeButton())
            close->show();
    }
    runTool(magnifier);
    if (auto *screen = qobject_cast<QMagnifierScreen *>(magnifier))
        screen->moveCloseBtn();
}

void QExToolStorage::changeToCanDrawMode()
{
    if (!m_listRunTool.contains(kMagnifierName))
        return;
    m_listRunTool.removeAll(kMagnifierName);
    if (m_pMagnifierScreen) {
        m_pMagnifierScreen->close();
        destroyTool(m_pMagnifierScreen);
    }
}

void QExToolStorage::releaseAllExtool()
{
    destroyTool(m_pScreenShade);
    destroyTool(m_pMagnifierScreen);
}

void QExToolStorage::cleanAllIndependenceTool()
{
    m_listRunTool.clear();
}

void QExToolStorage::shutdownExtendTool(QString)
{
    if (m_pScreenShade && m_pScreenShade->isHidden())
        m_listRunTool.removeAll(kShadeName);
    if (m_pMagnifierScreen && m_pMagnifierScreen->isHidden())
        m_listRunTool.removeAll(kMagnifierName);
}
