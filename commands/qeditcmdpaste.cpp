/*
 * Puts clipboard contents or given objects on the current page and keeps copies of them for redo.
 * What execute does depends on m_listGraphics: empty, it reads the clipboard through paste; filled
 * with m_bFromParam set, placeFromParam positions the objects from init; filled without the flag,
 * the copies go to putTwins as a redo. Copies and page twins share ids, which is how a twin is
 * found again. Each path leaves the touched area in the class-wide m_rectUpdate, from which finish
 * redraws. An image takes another way: the engine inserts it from a temporary file and paste
 * reports false.
 */
#include "qeditcmdpaste.h"

#include "iclipboardmgr.h"
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "isombrix.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qeditcmdfocus.h"
#include "qpageobserverevent.h"
#include "qreplayframe.h"
#include "qreplayparam.h"
#include "tagresourceitem.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryFile>
#include <QWidget>

#include <cerrno>

namespace {
// The marker a copy of this program leaves on the system clipboard.
const QString PrivateFormat = QStringLiteral("Orvekt-Formate");
} // namespace

bool QEditCmdPaste::init(QCmdParam &param)
{
    QEditCommand::init(param);
    m_bFromParam = false;
    auto *given = static_cast<QList<IGraphicBase *> *>(param.getData());
    if (given && !given->isEmpty()) {
        releaseGraphics();
        // Null entries and failed clones are skipped, so the list holds no null pointers and the
        // later loops need no check.
        for (IGraphicBase *graphic : std::as_const(*given))
            if (IGraphicBase *copy = graphic ? graphic->clone() : nullptr)
                m_listGraphics.append(copy);
        m_bFromParam = true;
    }
    return true;
}

ICommandBase *QEditCmdPaste::clone()
{
    auto *copy = new QEditCmdPaste;
    copy->m_bFromParam = m_bFromParam;
    cloneGraphicsInto(copy);
    return copy;
}

// Works out how far new objects are shifted. With a selection at (100, 50) and clipboard objects
// at (30, 10) the result is (90, 100), so they land at (120, 110): 20 right of the selection's
// corner and 60 below it. Without a selection, clipboard objects move by (20, 20) from where they
// were copied.
QPointF QEditCmdPaste::calcTranslate(IPelanor *engine, IGraphicBase *graphic)
{
    IFocusGraphicsMgr *focus = engine ? engine->getFocusGraphicsMgr() : nullptr;
    IClipboardMgr *clipboard = engine ? engine->getClipboardMgr() : nullptr;
    const bool clipboardEmpty = !clipboard || clipboard->isEmpty();
    if (focus && !focus->isEmpty()) {
        const QPointF p0 = focus->getGraphicsBound(true).topLeft();
        if (clipboardEmpty)
            return QPointF(p0.x() + 40, p0.y() + 60);
        const QPointF p1 = clipboard->getGraphicsBound().topLeft();
        return QPointF(p0.x() - p1.x() + 20, p0.y() - p1.y() + 60);
    }
    if (!clipboardEmpty)
        return QPointF(20, 20);
    // Widget pixels, as the view shows the page at its origin.
    const QRect visible = EditFocus::visibleRect(engine ? engine->getViewWidget() : nullptr);
    const QRectF bound = graphic ? graphic->getRotateBound() : QRectF();
    const qreal w = graphic ? bound.width() : 0;
    const qreal h = graphic ? bound.height() : 0;
    // Centres the object in the view: 800 pixels of view and a width of 200 give 300. An object
    // larger than the view would give a negative shift, which becomes 0.
    return QPointF(qMax<qreal>(0, (visible.width() - w) / 2), qMax<qreal>(0, (visible.height() - h) / 2));
}

bool QEditCmdPaste::pasteOwnObjects(IPelanor *engine)
{
    IDrawPage *page = engine->getCurPage();
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    IClipboardMgr *clipboard = engine->getClipboardMgr();
    // Must come before the selection is cleared, because calcTranslate measures from the
    // selection's bound.
    const QPointF offset = calcTranslate(engine, nullptr);
    if (focus) {
        m_rectUpdate = focus->getGraphicsBound(true);
        focus->clear();
    }
    clipboard->cloneGraphics(m_listGraphics);
    if (m_listGraphics.isEmpty())
        return false;
    // The private copy is shifted before it is cloned, so both stand in the same place. The ids
    // are taken over once the twin is on the page, so the copy holds the ids used there.
    for (IGraphicBase *graphic : std::as_const(m_listGraphics)) {
        graphic->translate(offset);
        IGraphicBase *twin = graphic->clone();
        if (!twin)
            continue;
        page->addGraphic(twin, true, true);
        if (focus)
            focus->addFocusGraphic(twin);
        EditFocus::takeIds(graphic, twin);
    }
    if (focus)
        m_rectUpdate = m_rectUpdate.united(focus->getGraphicsBound(true));
    return true;
}

bool QEditCmdPaste::pasteText(IPelanor *engine)
{
    IDrawPage *page = engine->getCurPage();
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    QString text;
    QRect rect;
    // Without the rich-text editor nothing is converted: an empty object would be a step that
    // shows nothing.
    if (!engine->getClipFormatText(text, rect) || text.isEmpty())
        return false;
    ISombrix *sombrix = engine->getSombrix();
    IGraphicBase *graphic = sombrix ? sombrix->newGraphic(QStringLiteral("text")) : nullptr;
    if (!graphic)
        return false;
    graphic->invoke(96, &text, 0);
    QRectF size(rect);
    graphic->invoke(98, &size, 0);
    // Shifted only after text and size are set, since centring needs the object's bound, and
    // before the selection is cleared, since that may be the reference point.
    graphic->translate(calcTranslate(engine, graphic));
    if (focus) {
        m_rectUpdate = focus->getGraphicsBound(true);
        focus->clear();
    }
    page->addGraphic(graphic, true, false);
    engine->setCurGraphic(graphic);
    if (focus) {
        focus->addFocusGraphic(graphic);
        m_rectUpdate = m_rectUpdate.united(focus->getGraphicsBound(true));
    } else {
        m_rectUpdate = m_rectUpdate.united(graphic->getRotateBound());
    }
    // Copied last, with text, size and place in effect. A filled list is also what turns the next
    // execution into a redo.
    if (IGraphicBase *copy = graphic->clone())
        m_listGraphics.append(copy);
    return true;
}

bool QEditCmdPaste::pasteImage(IPelanor *engine, const QImage &image)
{
    const QString folder = engine->getDocPath();
    if (folder.isEmpty() || image.isNull())
        return false;
    // A name of its own, made anew (O_EXCL): never a name a package entry holds, nor a link
    // planted in the working folder.
    QTemporaryFile file(folder + QStringLiteral("/pasted-XXXXXX.png"));
    tagResourceItem item;
    item.nType = RES_IMAGE;
    item.pos = QPoint(-1, -1);
    item.size = QSize(-1, -1);
    // Encoded first, so that a failed write below is the working folder's, with its errno.
    QByteArray png;
    QBuffer buffer(&png);
    // If encoding fails, fault keeps its default value and no file is opened.
    const bool encoded = buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG", -1);
    tagCopyFault fault;
    bool written = false;
    if (encoded) {
        // Successful calls need not reset errno, so an older value could pass for the cause of
        // this failure. It is cleared before each attempt, and EIO stands in below when none was
        // set.
        errno = 0;
        written = file.open();
        if (written) {
            errno = 0;
            // Writes are buffered, so a full disk may show only at the flush. A short write counts
            // as failure too.
            written = file.write(png) == png.size() && file.flush();
        }
        if (!written) {
            fault.kind = tagCopyFault::CopyNotWritten;
            fault.error = errno ? errno : EIO;
        }
    }
    // Closing keeps the temporary file on disk, so the engine can open it by name.
    file.close();
    if (written) {
        item.strSourcePath = file.fileName();
        // The insertion is a step of its own; the document keeps its own copy of the file.
        engine->insertResourceFile(&item, false);
        // Success is read from the item after the call: it must still be an image, and its
        // resolved path must name an existing file.
        written = item.nType == RES_IMAGE && QFileInfo(item.strResolvedPath).isFile();
        fault = item.copyFault;
    }
    file.remove();
    if (!written) {
        // The command opens no boxes: the window tells the teacher why nothing came.
        QPasteNotInsertedEvent event(folder, fault);
        // sendEvent returns after the event is handled, so an event on the stack is enough.
        if (QWidget *view = engine->getViewWidget())
            QCoreApplication::sendEvent(view, &event);
        return false;
    }
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    if (focus && engine->getCurGraphic())
        focus->addFocusGraphic(engine->getCurGraphic());
    // False after a successful insertion as well: this command holds no copies, so it has nothing
    // to undo or redo.
    return false;
}

bool QEditCmdPaste::paste(IPelanor *engine)
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime)
        return false;
    IClipboardMgr *clipboard = engine->getClipboardMgr();
    // The marker alone is not enough: with the engine's clipboard empty, the text or image on the
    // system clipboard is used instead.
    if (mime->hasFormat(PrivateFormat) && clipboard && !clipboard->isEmpty())
        return pasteOwnObjects(engine);
    // Text goes before an image when both are offered, and a failed text paste does not fall back
    // to the image.
    if (mime->hasText())
        return pasteText(engine);
    if (mime->hasImage())
        return pasteImage(engine, qvariant_cast<QImage>(mime->imageData()));
    return false;
}

// Adds the objects where they are, measures them together, then moves them as a whole. With the
// bound's centre at (50, 25) and a target of (300, 200), everything shifts by (250, 175) and keeps
// its relative layout.
bool QEditCmdPaste::placeFromParam(IPelanor *engine, void *data)
{
    IDrawPage *page = engine->getCurPage();
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    m_rectUpdate = QRectF(0, 0, 0, 0);
    if (focus)
        focus->clear();
    for (IGraphicBase *graphic : std::as_const(m_listGraphics)) {
        IGraphicBase *twin = graphic->clone();
        if (!twin)
            continue;
        page->addGraphic(twin, true, true);
        if (focus)
            focus->addFocusGraphic(twin);
        EditFocus::takeIds(graphic, twin);
    }
    if (focus)
        m_rectUpdate = focus->getGraphicsBound(true);
    const QRectF bound = m_rectUpdate;
    QPointF offset;
    const auto *target = static_cast<const QPointF *>(data);
    // A null pointer, or a coordinate that truncates to -1 on either axis, means no target; the
    // objects then go to the centre of the visible part of the page.
    if (target && int(target->x()) != -1 && int(target->y()) != -1) {
        offset = *target - bound.center();
    } else {
        const QRectF visible = engine->rectFromViewToDrawPage(QRectF(EditFocus::visibleRect(engine->getViewWidget())));
        offset = visible.center() - bound.center();
    }
    for (IGraphicBase *graphic : std::as_const(m_listGraphics)) {
        // Twin and copy shift by the same offset, so a later redo puts the objects where this
        // placement left them.
        if (IGraphicBase *twin = page->getGraphic(graphic->getGraphicID()))
            twin->translate(offset);
        graphic->translate(offset);
    }
    if (focus)
        m_rectUpdate = m_rectUpdate.united(focus->getGraphicsBound(true));
    // Placing happens once; from now on execute takes the redo path and does not centre again.
    m_bFromParam = false;
    return true;
}

void QEditCmdPaste::finish(IPelanor *engine, bool show)
{
    if (m_rectUpdate.isEmpty())
        return;
    // The full redraw of the area runs only when drawTwinsOnTop reports false. Frames come after
    // either one, or the refreshed image would cover them.
    if (!drawTwinsOnTop(engine))
        updateMemImage(engine);
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    if (show && focus && !focus->isEmpty()) {
        engine->setCurGraphic(focus->getFirstFocusGraphic());
        EditFocus::drawFrames(focus, engine->getImage(), m_fViewZoom, nullptr);
    }
}

bool QEditCmdPaste::execute(IPelanor *engine, void *data, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    // The rectangle is shared by all edit commands, so the area of an earlier one has to be
    // dropped first.
    m_rectUpdate = QRectF(0, 0, 0, 0);
    bool show = false;
    if (m_listGraphics.isEmpty()) {
        show = true;
        if (!paste(engine))
            return false;
    } else if (m_bFromParam) {
        show = true;
        placeFromParam(engine, data);
    } else {
        putTwins(page, engine->getFocusGraphicsMgr());
    }
    finish(engine, show);
    return true;
}

bool QEditCmdPaste::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    saveGraphics(io, node);
    return true;
}

bool QEditCmdPaste::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    readGraphics(io, node);
    // Objects that were read in already have their place, so execute must treat them as a redo and
    // not centre them.
    m_bFromParam = false;
    return true;
}
