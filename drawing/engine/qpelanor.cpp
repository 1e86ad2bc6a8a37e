/*
 * Sets up and tears down the drawing engine, and holds the pen records and the event paths to its
 * view and observer. The constructor only fills in tool defaults; initialize() loads the two
 * factory plug-ins and then builds the document, focus and clipboard managers. release() undoes
 * this with the users of a plug-in going before the plug-in, and the destructor runs it too. The
 * create... methods are virtual, so a derived engine can supply its own parts.
 */
#include "qpelanor.h"

#include "iclipboardmgr.h"
#include "icommandbase.h"
#include "ifocusgraphicsmgr.h"
#include "isombrix.h"
#include "iverrick.h"
#include "qclipboardmgr.h"
#include "qcompasses.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "qfocusgraphicsmgr.h"
#include "qmodulelibrary.h"
#include "qpageobserverevent.h"
#include "qrecopen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <dlfcn.h>

std::function<bool(const QUrl &)> QPelanor::s_openLink = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

namespace {

tagPen makePen(float width, QColor color)
{
    tagPen pen;
    pen.fWidth = width;
    pen.color = color;
    return pen;
}

// Opens a factory plug-in beside the program; the library stays loaded for the process.
void *openFactory(const char *file, const char *message)
{
    const QByteArray path = (QCoreApplication::applicationDirPath() + "/" + file).toUtf8();
    void *handle = dlopen(path.constData(), RTLD_LAZY);
    if (!handle) {
        // The message is a printf format whose one %s receives dlerror()'s text.
        qWarning(message, dlerror());
        return nullptr;
    }
    using Entry = void *(*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "get_interface"));
    // A library without the get_interface symbol gives null as well, but with no warning.
    return entry ? entry() : nullptr;
}

} // namespace

// Stands outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside one. The
// static local runs the registration once per process, however many engines are made.
static void initResources()
{
    // The cursor pictures are built into the static core, which the plug-in links.
    static const bool done = [] {
        Q_INIT_RESOURCE(pelanor);
        return true;
    }();
    Q_UNUSED(done);
}

QPelanor::QPelanor()
    : m_strCmdType("arrow"), m_strCmdSubType("arrow"), m_cursor(Qt::ArrowCursor),
      m_nObserverEventType(QEvent::registerEventType(PageObserverEventType)), m_sizePagePreview(100, 75)
{
    // Only one engine registers the number per process; later ones get another number, but
    // every sender and receiver of page events agrees on 1001.
    m_nObserverEventType = PageObserverEventType;
    initResources();
    m_penNormal = makePen(2.0f, QColor(0, 0, 0, 255));
    // Alpha 125 of 255 lets roughly half of what lies beneath show through.
    m_penTrans = makePen(20.0f, QColor(255, 255, 0, 125));
    m_penBrush = makePen(4.0f, QColor(0, 0, 0, 255));
    m_penFlat = makePen(4.0f, QColor(0, 0, 0, 255));
    m_penBeeline = makePen(2.0f, Qt::black);
    m_shapProp.pen = makePen(2.0f, QColor(0, 0, 0, 255));
    m_shapProp.brush.bFill = false;
    // Copied only after the pen and the fill flag are set, so the recognition shape starts with
    // the same black 2-unit pen and no fill.
    m_shapReco = m_shapProp;
    m_shapReco.brush.fillColor = Qt::transparent;
    m_brushFlood.bFill = true;
    m_brushFlood.color = Qt::green;
    m_brushFlood.fillColor = Qt::green;
    m_eraser.nSize = 50;
    m_text.strFamily = "Monospace";
    m_text.nPointSize = 24;
    m_text.color = Qt::black;
    m_text.nStyle = 0;
    m_brushScrapeArea.bFill = true;
    m_brushScrapeArea.color = Qt::gray;
    m_brushScrapeArea.fillColor = Qt::lightGray;
    m_scrapeBrush.nSize = 10;
}

QPelanor::~QPelanor()
{
    release();
}

IDrawDoc *QPelanor::getDrawDoc()
{
    return m_pDrawDoc;
}

ISombrix *QPelanor::createSombrix()
{
    return static_cast<ISombrix *>(openFactory("Sombrix.so", "createSombrix: dlopen(): %s\n"));
}

IVerrick *QPelanor::createVerrick()
{
    return static_cast<IVerrick *>(openFactory("Verrick.so", "createVerrick: dlopen(): %s\n"));
}

void *QPelanor::createObserverMgr()
{
    return nullptr;
}

IFocusGraphicsMgr *QPelanor::createFocusGraphicsMgr()
{
    return new QFocusGraphicsMgr(m_pSombrix);
}

IClipboardMgr *QPelanor::createClipboardMgr()
{
    return new QClipboardMgr;
}

IDrawDoc *QPelanor::createDrawDoc()
{
    return new QDrawDoc;
}

// The order matters: QDrawPage's static factory pointers are set before the document is created
// and initialised, and the focus manager copies m_pSombrix when constructed. The result is true in
// every case; a plug-in that did not load shows only as a null factory pointer.
bool QPelanor::initialize()
{
    m_pSombrix = createSombrix();
    m_pVerrick = createVerrick();
    QDrawPage::m_pSombrix = m_pSombrix;
    QDrawPage::m_pVerrick = m_pVerrick;
    m_pObserverMgr = createObserverMgr();
    // The downcast is unchecked, so an override of createDrawDoc() must return a QDrawDoc or null.
    m_pDrawDoc = static_cast<QDrawDoc *>(createDrawDoc());
    if (m_pDrawDoc)
        m_pDrawDoc->init();
    m_pFocusGraphicsMgr = createFocusGraphicsMgr();
    m_pClipboardMgr = createClipboardMgr();
    return true;
}

void QPelanor::release()
{
    // The tools that outlive a call end first: a replay thread still reads the document and the
    // plug-ins, a waiting recognition would call back into a deleted engine.
    disposeReplay();
    delete m_pPageReader;
    m_pPageReader = nullptr;
    releaseRecoPen();
    // The guarded pointer clears itself when the pen is deleted, so it needs no reset here.
    delete m_pEndingRecoPen.data();
    delete m_pCompasses.data();
    m_pCompasses = nullptr;
    closeExclusiveTool();
    if (m_pDrawCmd) {
        m_pDrawCmd->release();
        m_pDrawCmd = nullptr;
    }
    // The current page and graphic are forgotten together with the document, leaving index -1 for
    // no page.
    if (m_pDrawDoc) {
        m_pDrawDoc->release();
        m_pDrawDoc = nullptr;
        m_pCurPage = nullptr;
        m_nCurPageIndex = -1;
        m_pCurGraphic = nullptr;
    }
    // The focus caps were made by the Sombrix factory, so they are released while it still exists.
    if (m_pFocusGraphicsMgr) {
        m_pFocusGraphicsMgr->release();
        m_pFocusGraphicsMgr = nullptr;
    }
    m_pObserverMgr = nullptr;
    if (m_pClipboardMgr) {
        m_pClipboardMgr->release();
        m_pClipboardMgr = nullptr;
    }
    if (m_pVerrick) {
        // The statics are shared by all engines; they are cleared only while they still hold this
        // engine's factory, so one set by a later engine survives.
        if (QDrawPage::m_pVerrick == m_pVerrick)
            QDrawPage::m_pVerrick = nullptr;
        m_pVerrick->release();
        m_pVerrick = nullptr;
    }
    if (m_pSombrix) {
        if (QDrawPage::m_pSombrix == m_pSombrix)
            QDrawPage::m_pSombrix = nullptr;
        m_pSombrix->release();
        m_pSombrix = nullptr;
    }
    if (m_hSombrixLib) {
        dlclose(m_hSombrixLib);
        m_hSombrixLib = nullptr;
    }
    if (m_hVerrickLib) {
        dlclose(m_hVerrickLib);
        m_hVerrickLib = nullptr;
    }
    releaseLettrova();
    // The editor is released first because its code lives in this library.
    delete m_hLettrovaLib;
    m_hLettrovaLib = nullptr;
    delete m_hMorvishLib;
    m_hMorvishLib = nullptr;
}

void QPelanor::setViewWidget(QWidget *widget)
{
    m_pViewWidget = widget;
    if (m_pViewWidget)
        m_pViewWidget->setCursor(m_cursor);
    // A null view leaves the compasses with their present parent.
    if (m_pCompasses && widget && m_pCompasses->parentWidget() != widget) {
        // QWidget::setParent() hides the widget, so its visibility is noted first and restored
        // afterwards.
        const bool shown = m_pCompasses->isVisible();
        m_pCompasses->setParent(widget);
        if (shown)
            m_pCompasses->show();
    }
}

// Never null, so callers dereference it unchecked: any other name, such as the initial "arrow",
// gives the normal pen.
tagPen *QPelanor::penByName(const QString &name)
{
    if (name == "transpen")
        return &m_penTrans;
    if (name == "brushpen")
        return &m_penBrush;
    if (name == "flatpen")
        return &m_penFlat;
    return &m_penNormal;
}

void QPelanor::setCurPenProp(const tagPen &pen)
{
    *penByName(m_strCmdSubType) = pen;
}

void QPelanor::getCurPenProp(tagPen &pen)
{
    pen = *penByName(m_strCmdSubType);
}

void QPelanor::setSpecialPenProp(const QString &name, const tagPen &pen)
{
    *penByName(name) = pen;
}

void QPelanor::getSpecialPenProp(const QString &name, tagPen &pen)
{
    pen = *penByName(name);
}

// Indexes 0 to 3 are valid. Writing index 4 is ignored and reading it gives 0; a negative argument
// turns into a huge unsigned value and is treated the same way.
void QPelanor::setDrawMetric(unsigned int index, float value)
{
    if (index < 4)
        m_fDrawMetric[index] = value;
}

float QPelanor::getDrawMetric(unsigned int index)
{
    return index < 4 ? m_fDrawMetric[index] : 0.0f;
}

// Delivery is synchronous and the event stays the caller's, so it may live on the stack. Without a
// view it is dropped.
void QPelanor::sendToView(QEvent *event)
{
    if (m_pViewWidget)
        QCoreApplication::sendEvent(m_pViewWidget, event);
}

void QPelanor::sendToObserver(QEvent *event)
{
    if (m_pPageObserver)
        QCoreApplication::sendEvent(m_pPageObserver, event);
}

// Ends an open text edit, the one tool handled here. The result is false even when an edit was
// ended, so it tells the caller nothing.
bool QPelanor::closeExclusiveTool()
{
    if (isTextEditting())
        endTextEdit();
    return false;
}
