/*
 * Builds a text object that shows a link and puts copies of it on the page. init() makes the
 * object from the link, sizes and places it, and marks it with id -1. The command keeps this
 * object for itself: execute and replay add clones, so undo can release the page's object while
 * redo still has its pattern. The first execute takes over the id the page gave its clone, and
 * undo, redo and the replay filter go by that id.
 */
#include "qeditcmdhyperlinknew.h"

#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "isombrix.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qeditcmdfocus.h"
#include "qreplayparam.h"
#include "sharedtypes.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QTextDocument>
#include <QTextEdit>

namespace {
// %1 takes the number of characters and %2 the text. The text has to go in last: arg() replaces
// the lowest marker it finds, so an address holding "%20" would otherwise offer a marker of its
// own to the next call.
const QString LinkTemplate = QStringLiteral(
    "<svg><text><tspan justification=\"left\" bullet=\"0\"><tspan><tspan x=\"0.00\" y=\"0.00\" "
    "textLength=\"%1\" font-family=\"Monospace\" font-size=\"16\" fill=\"#000000\">%2</tspan></tspan></tspan>"
    "</text></svg>");
} // namespace

QString QEditCmdHyperlinkNew::displayText(const tagHyperlink &link)
{
    switch (link.nKind) {
    case 1:
        return link.strTarget;
    case 2: {
        QString text = QString(link.strTarget).remove(QStringLiteral("//"));
        if (!text.contains(QLatin1String("page:")))
            return text;
        const int n = text.remove(QStringLiteral("page:")).toInt(nullptr, 10);
        return QStringLiteral("page%1").arg(n + 1);
    }
    case 3:
    // The label is the last part of the path, so "docs/a.pdf" shows "a.pdf".
    case 4:
        return QFileInfo(link.strTarget).fileName();
    default:
        return QString();
    }
}

// Works with a real text widget, so it has to run in the GUI thread. The first width is a guess of
// 16 per character plus 10, 90 for five characters; the font's own measure then replaces it,
// except for an empty text, which keeps the 10.
QRectF QEditCmdHyperlinkNew::measure(const QString &text)
{
    const int length = text.size();
    QRectF rect(0, 0, float(length * 16 + 10), 50);
    // Measured off screen: the edit is never shown and goes at once. The label is a name or an
    // address from outside, shown as plain text: taken as markup, a tag in a file name would
    // load a picture and size the object by it.
    QTextEdit edit;
    edit.setPlainText(text);
    edit.setFontFamily(QStringLiteral("Monospace"));
    edit.setFontPointSize(16);
    edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit.setGeometry(rect.toRect());
    edit.setLineWrapColumnOrWidth(int(rect.width()));
    edit.setLineWrapMode(QTextEdit::FixedColumnWidth);
    const QFontMetrics metrics(edit.currentFont());
    const int measured = metrics.size(Qt::TextExpandTabs, text).width();
    if (length > 1 && edit.lineWrapColumnOrWidth() >= length)
        rect.setWidth(measured + 5);
    else if (length == 1)
        rect.setWidth(measured + 10);
    // The height depends on how the text wraps, so the width is set first. With the margins below,
    // a text of several characters ends at its measured width plus 40 and the document's height
    // plus 30.
    edit.document()->setTextWidth(rect.width());
    rect.setHeight(edit.document()->size().height() + 20);
    rect.setWidth(rect.width() + 35);
    rect.setHeight(rect.height() + 10);
    return rect;
}

bool QEditCmdHyperlinkNew::init(QCmdParam &param)
{
    QEditCommand::init(param);
    auto *link = static_cast<tagHyperlink *>(param.getData());
    if (!link)
        return false;
    const QString text = displayText(*link);
    ISombrix *sombrix = m_pPelanor ? m_pPelanor->getSombrix() : nullptr;
    IGraphicBase *graphic = sombrix ? sombrix->newGraphic(QStringLiteral("text")) : nullptr;
    if (!graphic)
        return false;
    // An object from an earlier init() is let go only once its successor exists.
    if (m_pGraphic)
        m_pGraphic->release();
    m_pGraphic = graphic;
    // A web address often holds "&": the text is escaped so that the SVG stays well formed,
    // while textLength keeps counting the characters shown.
    QString svg = LinkTemplate.arg(text.size()).arg(text.toHtmlEscaped());
    m_pGraphic->invoke(96, &svg, 0);
    QRectF rect = measure(text);
    m_pGraphic->invoke(98, &rect, 0);
    const QRectF bound = m_pGraphic->getGraphicBound();
    // A position of (0, 0) means that none was given: the object is centred in the visible part of
    // the view, and the centre is written back into the caller's link. With 800 visible from 0 and
    // an object 200 wide, it moves 300 to the right.
    if (link->pos == QPoint(0, 0)) {
        // Widget pixels taken as page coordinates, as the view shows the page at its origin.
        const QRect visible = EditFocus::visibleRect(m_pPelanor->getViewWidget());
        m_pGraphic->translate(QPointF(visible.x() + (visible.width() - bound.width()) / 2,
            visible.y() + (visible.height() - bound.height()) / 2));
        link->pos = m_pGraphic->getGraphicBound().center().toPoint();
    } else {
        // The given position is the centre of the object: for (100, 80) and a size of 60 by 40 it
        // moves by (70, 60).
        m_pGraphic->translate(QPointF(link->pos.x() - bound.width() / 2, link->pos.y() - bound.height() / 2));
    }
    if (!m_pGraphic->setHyperlink(link)) {
        m_pGraphic->release();
        m_pGraphic = nullptr;
        return false;
    }
    // The id -1 tells execute that the page has not numbered the object yet.
    m_pGraphic->setGraphicID(-1);
    return true;
}

void QEditCmdHyperlinkNew::release()
{
    if (m_pGraphic)
        m_pGraphic->release();
    m_pGraphic = nullptr;
    delete this;
}

ICommandBase *QEditCmdHyperlinkNew::clone()
{
    auto *copy = new QEditCmdHyperlinkNew;
    copy->m_pGraphic = m_pGraphic ? m_pGraphic->clone() : nullptr;
    return copy;
}

bool QEditCmdHyperlinkNew::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page || !m_pGraphic)
        return false;
    IGraphicBase *twin = m_pGraphic->clone();
    if (!twin)
        return false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr();
    const bool first = m_pGraphic->getGraphicID() == -1;
    if (first) {
        page->addGraphic(twin, true, false);
        engine->setCurGraphic(twin);
        if (focus) {
            // The old frames are measured before they are cleared, so that the repaint covers them
            // as well as the new one.
            m_rectUpdate = focus->getGraphicsBound(true);
            focus->clear();
            focus->addFocusGraphic(twin);
        }
        // The kept object takes the page's id, which also ends the first-run state.
        m_pGraphic->setGraphicID(twin->getGraphicID());
        m_rectUpdate = m_rectUpdate.united(focus ? focus->getGraphicsBound(true) : twin->getRotateBound());
    } else {
        page->addGraphic(twin, false, false);
        m_rectUpdate = twin->getRotateBound();
    }
    repaintUpdate(engine, first ? focus : nullptr);
    return true;
}

bool QEditCmdHyperlinkNew::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page || !m_pGraphic)
        return false;
    const int id = m_pGraphic->getGraphicID();
    IGraphicBase *twin = page->removeGraphic(id);
    if (!twin)
        return false;
    // The frame and the engine's pointer to the object go before the object itself is released.
    if (IFocusGraphicsMgr *focus = engine->getFocusGraphicsMgr())
        focus->removeFocusGraphic(id);
    if (engine->getCurGraphic() == twin)
        engine->setCurGraphic(nullptr);
    // The area has to be read while the object still exists.
    m_rectUpdate = twin->getRotateBound();
    twin->release();
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    return true;
}

void QEditCmdHyperlinkNew::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!replay || replay->isStop() || !replay->getTempPage() || !m_pGraphic)
        return;
    if (ids && !ids->contains(m_pGraphic->getGraphicID()))
        return;
    IGraphicBase *twin = m_pGraphic->clone();
    if (!twin)
        return;
    replay->getTempPage()->addGraphic(twin, false, false);
    replayRepaint(replay, twin->getRotateBound(), 500);
}

bool QEditCmdHyperlinkNew::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    if (m_pGraphic && !CommandIo::saveObject(io, node, m_pGraphic))
        return false;
    return true;
}

bool QEditCmdHyperlinkNew::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    IWBObject *element = node->getFirstWBObject();
    if (!element)
        return false;
    // The element is released whether or not an object came out of it, and the object held so far
    // is replaced only after a successful read.
    IGraphicBase *graphic = CommandIo::readObject(io, element);
    element->release();
    if (!graphic)
        return false;
    if (m_pGraphic)
        m_pGraphic->release();
    m_pGraphic = graphic;
    return true;
}
