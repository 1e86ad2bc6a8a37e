// The palette's calls of the main window. The work-mode steps and the commands with an argument
// go through IPaletteHost; the command slots without arguments are called by name, and only the
// names listed in hostSlotSignatures(), which the tests resolve against the real window.
#include "qfloattoolbar.h"

#include "idrawfacade.h"
#include "iexttooloptions.h"
#include "ioptionsmgr.h"
#include "ipalettehost.h"

#include <QAbstractButton>
#include <QMetaMethod>
#include <QSet>

bool QFloatToolBar::mainHas(const char *signature) const
{
    return m_pMainWindow
        && m_pMainWindow->hostWindow()->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}

bool QFloatToolBar::callMain(const char *slot)
{
    if (!m_pMainWindow)
        return false;
    static const QSet<QByteArray> listed = [] {
        const QList<QByteArray> list = hostSlotSignatures();
        return QSet<QByteArray>(list.cbegin(), list.cend());
    }();
    const QByteArray signature = QByteArray(slot).append("()");
    // A name outside the list would escape the tests that resolve every listed one.
    if (!listed.contains(signature) || !mainHas(signature.constData())) {
        mainLacks(signature);
        return false;
    }
    return QMetaObject::invokeMethod(m_pMainWindow->hostWindow(), slot, Qt::DirectConnection);
}

void QFloatToolBar::mainLacks(const QByteArray &signature)
{
    if (m_setAnnounced.contains(signature))
        return;
    m_setAnnounced.insert(signature);
    qWarning("QFloatToolBar: the main window has no command %s", signature.constData());
}

bool QFloatToolBar::pickBgColor() const
{
    return m_pMainWindow && m_pMainWindow->isPickBgColor();
}

void QFloatToolBar::setPickBgColor(bool on)
{
    if (m_pMainWindow)
        m_pMainWindow->setPickBgColor(on);
}

QAbstractButton *QFloatToolBar::penButton() const
{
    return m_pMainWindow ? m_pMainWindow->penToolButton() : nullptr;
}

IExtToolOptions *QFloatToolBar::extToolOptions() const
{
    IOptionsMgr *options = m_pDrawFacade ? m_pDrawFacade->getOptionsMgr() : nullptr;
    return options ? options->getExtToolOptions() : nullptr;
}

int QFloatToolBar::extToolCount() const
{
    IExtToolOptions *tools = extToolOptions();
    return tools ? tools->getToolCount() : 0;
}

bool QFloatToolBar::mainFlag(const char *name) const
{
    // Read by name from hostFlagNames(); a host without the flag shows the tool as off.
    const QVariant value = m_pMainWindow ? m_pMainWindow->hostWindow()->property(name) : QVariant();
    return value.isValid() && value.toBool();
}

int QFloatToolBar::pageStripCount() const
{
    // The window's strip decides; a palette without a window (tests, early start) asks the engine.
    if (m_pMainWindow)
        return m_pMainWindow->pageStripCount();
    return m_pDrawFacade ? m_pDrawFacade->getPagesCount() : 0;
}

QWidget *QFloatToolBar::fullScreenView() const
{
    return m_pMainWindow ? m_pMainWindow->fullScreenView() : nullptr;
}

bool QFloatToolBar::sidePreview() const
{
    return m_pMainWindow && m_pMainWindow->isSidePreview();
}

QList<QByteArray> QFloatToolBar::hostFlagNames()
{
    return {"m_bShadeOn", "m_bSpotlightOn", "m_bCameraOn", "m_bKeyboardShown", "m_bRulerShown", "m_bProtractorShown",
        "m_bClockShown"};
}
