// The palette's calls of the main window. Command slots are called by name, so each one the
// main window gains is used as soon as it exists; until then its thin form here does the one
// drawing-core call it stands for, or the command is announced once as not available yet.
#include "qfloattoolbar.h"

#include "idrawfacade.h"
#include "iexttooloptions.h"
#include "ioptionsmgr.h"
#include "ipalettehost.h"
#include "iupdatefacade.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBitmap>
#include <QHash>
#include <QMetaMethod>
#include <QPainter>
#include <QPalette>

namespace {

using Thin = void (*)(QFloatToolBar *, IDrawFacade *, IUpdateFacade *);

void refreshMain(QFloatToolBar *bar)
{
    bar->m_pMainWindow->updateToolBar();
    bar->m_pMainWindow->setGeometriceImage();
}

const QHash<QByteArray, Thin> &thinSlots()
{
    static const QHash<QByteArray, Thin> table = [] {
        QHash<QByteArray, Thin> t;
        // Edit commands: each only under its guard.
        t.insert("slotUndo", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *u) {
            if (u->isCanUndo()) {
                d->doUndo();
                refreshMain(b);
            }
        });
        t.insert("slotRedo", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *u) {
            if (u->isCanRedo()) {
                d->doRedo();
                refreshMain(b);
            }
        });
        t.insert("slotClone", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *u) {
            if (u->isGraphicsInFocus()) {
                d->doClone();
                b->m_pMainWindow->updateToolBar();
            }
        });
        t.insert("slotCopy", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *u) {
            if (u->isGraphicsInFocus()) {
                d->doCopy();
                b->m_pMainWindow->updateToolBar();
            }
        });
        t.insert("slotCut", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *u) {
            if (u->isGraphicsInFocus()) {
                d->doCut();
                b->m_pMainWindow->updateToolBar();
            }
        });
        t.insert("slotDelete", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *u) {
            if (u->isGraphicsInFocus()) {
                d->doDelete();
                refreshMain(b);
            }
        });
        t.insert("slotPaste", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *u) {
            if (u->isCanPaste()) {
                d->doPaste();
                refreshMain(b);
            }
        });
        t.insert("slotSeleteAll", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *) {
            d->doSelectAll();
            refreshMain(b);
        });
        // Page commands.
        t.insert("slotDeletePage", [](QFloatToolBar *, IDrawFacade *d, IUpdateFacade *) { d->deletePage(-1); });
        t.insert("slotClearPage", [](QFloatToolBar *, IDrawFacade *d, IUpdateFacade *) { d->clearPage(); });
        t.insert("slotClonePage", [](QFloatToolBar *, IDrawFacade *d, IUpdateFacade *) { d->clonePage(-1); });
        t.insert("slotInsertPageAfter", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *) {
            d->insertPage(d->getCurPageIndex() + 1);
            b->m_pMainWindow->updateToolBar();
        });
        // Zoom: nothing when the view has that zoom already.
        t.insert("slotZoom50", [](QFloatToolBar *, IDrawFacade *d, IUpdateFacade *) {
            if (d->getViewZoom() != 0.5f)
                d->setViewZoom(0.5f);
        });
        t.insert("slotZoom75", [](QFloatToolBar *, IDrawFacade *d, IUpdateFacade *) {
            if (d->getViewZoom() != 0.75f)
                d->setViewZoom(0.75f);
        });
        t.insert("slotZoom100", [](QFloatToolBar *, IDrawFacade *d, IUpdateFacade *) {
            if (d->getViewZoom() != 1.0f)
                d->setViewZoom(1.0f);
        });
        t.insert("slotZoom150", [](QFloatToolBar *, IDrawFacade *d, IUpdateFacade *) {
            if (d->getViewZoom() != 1.5f)
                d->setViewZoom(1.5f);
        });
        t.insert("slotZoom200", [](QFloatToolBar *, IDrawFacade *d, IUpdateFacade *) {
            if (d->getViewZoom() != 2.0f)
                d->setViewZoom(2.0f);
        });
        // Tool selection.
        t.insert("slotArrow", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *) {
            d->setCurCmdType(QStringLiteral("arrow"), QStringLiteral("arrow"));
            refreshMain(b);
        });
        t.insert("slotMultiSelect", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *) {
            d->setCurCmdType(QStringLiteral("mulitarrow"), QStringLiteral("mulitarrow"));
            b->m_pMainWindow->updateToolBar();
        });
        t.insert("slotAwardCover", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *) {
            d->setCurCmdType(QStringLiteral("scrape-area"), QStringLiteral("scrape-area"));
            refreshMain(b);
        });
        t.insert("slotAwardReveal", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *) {
            d->setCurCmdType(QStringLiteral("scrape-brush"), QStringLiteral("scrape-brush"));
            refreshMain(b);
        });
        t.insert("slotSpray", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *) {
            d->selectSpray();
            refreshMain(b);
        });
        t.insert("slotGeometricesRecog", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *) {
            d->selectRecoPen();
            refreshMain(b);
        });
        t.insert("slotText", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *) {
            d->selectText(-1);
            b->m_pMainWindow->updateToolBar();
        });
        t.insert("slotMovePage", [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *) {
            d->selectMovePage();
            b->m_pMainWindow->updateToolBar();
        });
#define KARVELO_PEN_SLOT(slot, index)                                                                                  \
    t.insert(slot, [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *) {                                             \
        d->selectPen(index);                                                                                           \
        refreshMain(b);                                                                                                \
    });
        KARVELO_PEN_SLOT("slotNormalPen2", 1)
        KARVELO_PEN_SLOT("slotNormalPen4", 3)
        KARVELO_PEN_SLOT("slotTransPen2", 5)
        KARVELO_PEN_SLOT("slotTexturePen1", 8)
        KARVELO_PEN_SLOT("slotTexturePen2", 9)
        KARVELO_PEN_SLOT("slotTexturePen3", 10)
#undef KARVELO_PEN_SLOT
#define KARVELO_INDEX_SLOT(slot, call, index)                                                                          \
    t.insert(slot, [](QFloatToolBar *b, IDrawFacade *d, IUpdateFacade *) {                                             \
        d->call;                                                                                                       \
        refreshMain(b);                                                                                                \
        Q_UNUSED(index)                                                                                                \
    });
        KARVELO_INDEX_SLOT("slotSigile1", selectStamp(0), 0)
        KARVELO_INDEX_SLOT("slotSigile2", selectStamp(1), 1)
        KARVELO_INDEX_SLOT("slotSigile3", selectStamp(2), 2)
        KARVELO_INDEX_SLOT("slotEraser1", selectEraser(QString(), 0), 0)
        KARVELO_INDEX_SLOT("slotEraser2", selectEraser(QString(), 1), 1)
        KARVELO_INDEX_SLOT("slotEraser3", selectEraser(QString(), 2), 2)
        KARVELO_INDEX_SLOT("slotEraser4", selectEraser(QString(), 3), 3)
        KARVELO_INDEX_SLOT("slotBeeline1", selectBeeline(0), 0)
        KARVELO_INDEX_SLOT("slotBeeline2", selectBeeline(1), 1)
        KARVELO_INDEX_SLOT("slotBeeline3", selectBeeline(2), 2)
        KARVELO_INDEX_SLOT("slotBeeline4", selectBeeline(3), 3)
        KARVELO_INDEX_SLOT("slotBeeline5", selectBeeline(4), 4)
        KARVELO_INDEX_SLOT("slotBeeline6", selectBeeline(5), 5)
        KARVELO_INDEX_SLOT("slotBeeline7", selectBeeline(6), 6)
        KARVELO_INDEX_SLOT("slotBeeline8", selectBeeline(7), 7)
        KARVELO_INDEX_SLOT("slotGeometrice1", selectShape(0), 0)
        KARVELO_INDEX_SLOT("slotGeometrice2", selectShape(1), 1)
        KARVELO_INDEX_SLOT("slotGeometrice3", selectShape(2), 2)
        KARVELO_INDEX_SLOT("slotGeometrice4", selectShape(3), 3)
        KARVELO_INDEX_SLOT("slotGeometrice5", selectShape(4), 4)
        KARVELO_INDEX_SLOT("slotGeometrice6", selectShape(5), 5)
        KARVELO_INDEX_SLOT("slotGeometrice7", selectShape(6), 6)
        KARVELO_INDEX_SLOT("slotGeometrice8", selectShape(7), 7)
#undef KARVELO_INDEX_SLOT
        // The work-mode helpers that need no window of their own.
        t.insert("showWindowNormal", [](QFloatToolBar *, IDrawFacade *, IUpdateFacade *) {});
        t.insert("cleanAllIndependenceTool", [](QFloatToolBar *, IDrawFacade *, IUpdateFacade *) {});
        t.insert("hideAllWindow",
            [](QFloatToolBar *b, IDrawFacade *, IUpdateFacade *) { b->m_pMainWindow->hostWindow()->hide(); });
        return t;
    }();
    return table;
}

QByteArray signatureOf(const char *slot, const char *arguments)
{
    return QMetaObject::normalizedSignature(QByteArray(slot).append('(').append(arguments).append(')'));
}

} // namespace

bool QFloatToolBar::mainHas(const char *signature) const
{
    return m_pMainWindow
        && m_pMainWindow->hostWindow()->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}

bool QFloatToolBar::callMain(const char *slot)
{
    if (!m_pMainWindow)
        return false;
    if (mainHas(signatureOf(slot, "").constData()))
        return QMetaObject::invokeMethod(m_pMainWindow->hostWindow(), slot, Qt::DirectConnection);
    return runThinSlot(slot);
}

bool QFloatToolBar::callMainWithBool(const char *slot, bool argument)
{
    if (!m_pMainWindow)
        return false;
    if (mainHas(signatureOf(slot, "bool").constData()))
        return QMetaObject::invokeMethod(
            m_pMainWindow->hostWindow(), slot, Qt::DirectConnection, Q_ARG(bool, argument));
    if (qstrcmp(slot, "slotToAnnotationMode") == 0) {
        thinToAnnotationMode(argument);
        return true;
    }
    notAvailable(slot);
    return false;
}

bool QFloatToolBar::callMainWithInt(const char *slot, int argument)
{
    if (!m_pMainWindow)
        return false;
    if (mainHas(signatureOf(slot, "int").constData()))
        return QMetaObject::invokeMethod(m_pMainWindow->hostWindow(), slot, Qt::DirectConnection, Q_ARG(int, argument));
    notAvailable(slot);
    return false;
}

bool QFloatToolBar::callMainWithString(const char *slot, const QString &argument)
{
    if (!m_pMainWindow)
        return false;
    if (mainHas(signatureOf(slot, "QString").constData()))
        return QMetaObject::invokeMethod(
            m_pMainWindow->hostWindow(), slot, Qt::DirectConnection, Q_ARG(QString, argument));
    if (qstrcmp(slot, "selectPen") == 0 && m_pDrawFacade) {
        m_pDrawFacade->selectPen(argument);
        return true;
    }
    notAvailable(slot);
    return false;
}

bool QFloatToolBar::runThinSlot(const QByteArray &slot)
{
    if (slot == "slotToFullscreenMode") {
        thinToFullscreenMode();
        return true;
    }
    const Thin thin = thinSlots().value(slot);
    if (!thin || !m_pDrawFacade || !m_pUpdateFacade) {
        notAvailable(slot);
        return false;
    }
    thin(this, m_pDrawFacade, m_pUpdateFacade);
    return true;
}

void QFloatToolBar::notAvailable(const QByteArray &slot)
{
    if (m_setAnnounced.contains(slot))
        return;
    m_setAnnounced.insert(slot);
    qInfo("%s: not available yet", slot.constData());
}

// Until the main window has its full-screen view, full-screen mode is the palette's draw
// buttons over the desktop, with the main window out of the way.
void QFloatToolBar::thinToFullscreenMode()
{
    if (m_pDrawFacade)
        m_pDrawFacade->closeExclusiveTool();
    m_pMainWindow->hostWindow()->hide();
    toFullscreenMode();
}

void QFloatToolBar::thinToAnnotationMode(bool flag)
{
    if (!m_pDrawFacade || !m_pUpdateFacade)
        return;
    m_pDrawFacade->closeExclusiveTool();
    m_pDrawFacade->startAnnotation(flag);
    toAnnotationMode(flag);
    if (m_pUpdateFacade->isSelectArrow())
        m_pDrawFacade->selectPen(QStringLiteral("normalpen"));
    else if (m_pUpdateFacade->isSelectFloodFill())
        m_pDrawFacade->setCurCmdType(QStringLiteral("arrow"), QStringLiteral("arrow"));
    m_pMainWindow->showTheExtool();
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
    // The screen tools' shown-flags arrive with the screen tools; none is shown before.
    const QVariant value = m_pMainWindow ? m_pMainWindow->hostWindow()->property(name) : QVariant();
    return value.isValid() && value.toBool();
}

int QFloatToolBar::pageStripCount() const
{
    // The page strip comes with the side panel's pages; until then the engine's count.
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

bool QFloatToolBar::hasThinForm(const QByteArray &signature)
{
    if (signature == "slotToFullscreenMode()" || signature == "slotToAnnotationMode(bool)"
        || signature == "selectPen(QString)")
        return true;
    return signature.endsWith("()") && thinSlots().contains(signature.left(signature.size() - 2));
}
