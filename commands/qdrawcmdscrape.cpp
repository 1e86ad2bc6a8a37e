#include "qdrawcmdscrape.h"

#include "idrawpage.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qrepaintareas.h"
#include "qreplayparam.h"
#include "safenumbers.h"
#include "tagtoolrecords.h"
#include "xmlstream/xmlnumbers.h"

#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QtDebug>

namespace {

constexpr unsigned int RequestCopyOutlines = 86;
constexpr unsigned int RequestReplaceOutlines = 87;
constexpr unsigned int RequestAddOutline = 112;

} // namespace

QDrawCmdScrape::~QDrawCmdScrape()
{
    m_listGraphicsId.clear();
    releaseAll(m_listOldGraphics);
    m_listScrapeIds.clear();
}

bool QDrawCmdScrape::init(QCmdParam &param)
{
    QDrawCommand::init(param);
    if (!m_pPelanor)
        return false;
    tagScrape scrape;
    scrape.nSize = 10;
    m_pPelanor->getCurScrapeBrushProp(scrape);
    m_fScrapeWidth = float(scrape.nSize);
    return true;
}

ICommandBase *QDrawCmdScrape::clone()
{
    auto *copy = new QDrawCmdScrape;
    copy->m_fScrapeWidth = m_fScrapeWidth;
    copy->m_listPoints = m_listPoints;
    copy->m_listGraphicsId = m_listGraphicsId;
    for (IGraphicBase *graphic : std::as_const(m_listOldGraphics))
        copy->m_listOldGraphics.append(graphic ? graphic->clone() : nullptr);
    return copy;
}

QRectF QDrawCmdScrape::stepArea(QPointF from, QPointF to, float width)
{
    return QRectF(from, to).normalized().adjusted(-width, -width, 2 * width, 2 * width);
}

void QDrawCmdScrape::scrapeInto(
    QPointF from, QPointF to, const QList<IGraphicBase *> &covers, QList<int> &ids, QRectF &dirty)
{
    if (covers.isEmpty())
        return;
    // The band that the diagonal of a square brush sweeps from `from` to `to`.
    const float h = m_fScrapeWidth / 2;
    QPointF band[4] = {from - QPointF(h, h), to - QPointF(h, h), to + QPointF(h, h), from + QPointF(h, h)};
    for (IGraphicBase *cover : covers) {
        if (!cover)
            continue;
        if (cover->invoke(RequestAddOutline, band, 4) < 0)
            continue;
        dirty = dirty.united(cover->getRotateBound());
        const int id = cover->getGraphicID();
        if (!ids.contains(id))
            ids.append(id);
    }
}

void QDrawCmdScrape::scrape(QPointF from, QPointF to, QList<IGraphicBase *> covers, QList<int> &ids)
{
    scrapeInto(from, to, covers, ids, m_rectUpdate);
}

QList<IGraphicBase *> QDrawCmdScrape::pressCovers(IDrawPage *page) const
{
    QList<IGraphicBase *> covers;
    for (int id : m_listScrapeIds)
        covers.append(page->getGraphic(id));
    return covers;
}

void QDrawCmdScrape::mousePress(QPointF point)
{
    IDrawPage *page = m_pPelanor ? m_pPelanor->getCurPage() : nullptr;
    if (!page || !m_pMemImageEx)
        return;
    pressOn(page);
    m_listPoints.clear();
    m_listScrapeIds.clear();
    QList<IGraphicBase *> covers;
    page->getAllScrapeGraphics(covers, true);
    for (IGraphicBase *cover : std::as_const(covers)) {
        m_listScrapeIds.append(cover->getGraphicID());
        m_listOldGraphics.append(cover->clone());
    }
    if (!covers.isEmpty())
        m_listPoints.append(point);
}

void QDrawCmdScrape::mouseMove(QPointF point)
{
    if (!m_pPelanor || !m_pMemImageEx || m_listOldGraphics.isEmpty() || m_listPoints.isEmpty())
        return;
    // A drag whose page is no longer the current one touches no page.
    IDrawPage *page = dragPage();
    if (!page)
        return;
    const QPointF last = m_listPoints.last();
    scrape(last, point, pressCovers(page), m_listGraphicsId);
    m_listPoints.append(point);
    const QRectF step = stepArea(last, point, m_fScrapeWidth);
    m_rectUpdate = m_rectUpdate.united(step);
    // The view repaints the whole area scratched so far, but the page image changed only under
    // this step: the steps before drew theirs already.
    if (m_pMemImage) {
        QRepaintAreas changed;
        changed.add(step);
        changed.redraw(page, *m_pMemImage, m_fViewZoom);
    }
    m_bScraping = true;
}

void QDrawCmdScrape::dropDrag()
{
    releaseAll(m_listOldGraphics);
    m_listGraphicsId.clear();
    m_listPoints.clear();
    m_listScrapeIds.clear();
}

void QDrawCmdScrape::mouseRelease(QPointF)
{
    if (!m_pPelanor || !m_pMemImageEx || m_listOldGraphics.isEmpty())
        return;
    if (!dragPage()) {
        // The current page changed during the drag: what was scratched on the press page
        // stays, but nothing is recorded against another page.
        dropDrag();
        return;
    }
    for (qsizetype i = m_listOldGraphics.size() - 1; i >= 0; --i) {
        IGraphicBase *old = m_listOldGraphics.at(i);
        if (old && m_listGraphicsId.contains(old->getGraphicID()))
            continue;
        if (old)
            old->release();
        m_listOldGraphics.removeAt(i);
    }
    m_listScrapeIds.clear();
    // The brush changed the covers only under its steps, each repainted into the page image as
    // it went: the back image takes the page image over as it is. The view updates the whole
    // rectangle the drag grew.
    if (!m_rectUpdate.isEmpty()) {
        refreshImages(m_pPelanor);
        if (m_pMemImage && m_pMemImageEx)
            *m_pMemImageEx = m_pMemImage->copy();
    }
    m_bScraping = true;
}

// Every step's band lies within its step area: those are all the pixels the drag changed.
QRepaintAreas QDrawCmdScrape::stepAreas() const
{
    QRepaintAreas steps;
    for (qsizetype i = 1; i < m_listPoints.size(); ++i)
        steps.add(stepArea(m_listPoints.at(i - 1), m_listPoints.at(i), m_fScrapeWidth));
    return steps;
}

void QDrawCmdScrape::repaintChange(IPelanor *engine, QRectF area, const QRepaintAreas &changed)
{
    // The engine repaints the view over the class-wide rectangle: the change joins it.
    m_rectUpdate = m_rectUpdate.united(area);
    if (!area.isEmpty())
        updateMemImage(engine, changed);
}

bool QDrawCmdScrape::execute(IPelanor *engine, void *, unsigned int)
{
    if (!engine || m_listGraphicsId.isEmpty() || m_listOldGraphics.isEmpty())
        return false;
    m_pPelanor = engine;
    IDrawPage *page = engine->getCurPage();
    if (!page)
        return false;
    if (m_bScraping) {
        // The drag has scratched the page already.
        m_bScraping = false;
        return true;
    }
    QList<IGraphicBase *> covers;
    page->getAllScrapeGraphics(covers, true);
    if (covers.isEmpty())
        return false;
    QList<int> scratch;
    for (qsizetype i = 1; i < m_listPoints.size(); ++i)
        scrape(m_listPoints.at(i - 1), m_listPoints.at(i), covers, scratch);
    QRectF area(0, 0, 0, 0);
    for (IGraphicBase *cover : std::as_const(covers))
        area = area.united(cover->getRotateBound());
    repaintChange(engine, area, stepAreas());
    return true;
}

bool QDrawCmdScrape::unexecute(IPelanor *engine, void *, unsigned int)
{
    if (!engine || m_listGraphicsId.isEmpty())
        return false;
    m_pPelanor = engine;
    IDrawPage *page = engine->getCurPage();
    if (m_listOldGraphics.isEmpty() || !page)
        return false;
    QRectF area(0, 0, 0, 0);
    QRepaintAreas changed;
    for (IGraphicBase *old : std::as_const(m_listOldGraphics)) {
        if (!old)
            continue;
        IGraphicBase *cover = page->getGraphic(old->getGraphicID());
        if (!cover)
            continue;
        if (cover->getGraphicSubType() != old->getGraphicSubType()) {
            // Ids collide only through damage; a list of the wrong type is never handed over.
            qWarning("scrape-brush: object %d is no longer a cover; skipped", cover->getGraphicID());
            continue;
        }
        QList<QList<QPointF>> outlines;
        old->invoke(RequestCopyOutlines, &outlines, 0);
        cover->invoke(RequestReplaceOutlines, &outlines, 0);
        area = area.united(old->getRotateBound());
        changed.add(old->getRotateBound());
    }
    // The drag added its bands to the covers: giving them their outlines back changes the pixels
    // only under its steps. A record without its points repaints the whole covers.
    repaintChange(engine, area, m_listPoints.size() > 1 ? stepAreas() : changed);
    return true;
}

void QDrawCmdScrape::replay(QReplayParam *replay, QList<int> *)
{
    if (!replay || replay->isStop() || !replay->getTempPage() || m_listGraphicsId.isEmpty()
        || m_listOldGraphics.isEmpty() || m_listPoints.isEmpty())
        return;
    IDrawPage *page = replay->getTempPage();
    QList<IGraphicBase *> all;
    page->getAllScrapeGraphics(all, true);
    QList<IGraphicBase *> covers;
    for (IGraphicBase *cover : std::as_const(all))
        if (m_listGraphicsId.contains(cover->getGraphicID()))
            covers.append(cover);
    if (covers.isEmpty())
        return;
    // The replay thread keeps its own dirty rectangle.
    QRectF area(0, 0, 0, 0);
    QList<int> scratch;
    QPointF prev = m_listPoints.first();
    for (qsizetype i = 1; i < m_listPoints.size() && !replay->isStop(); ++i) {
        const QPointF cur = m_listPoints.at(i);
        scrapeInto(prev, cur, covers, scratch, area);
        area = area.united(stepArea(prev, cur, m_fScrapeWidth));
        prev = cur;
        QImage *frame = replay->getMemImage();
        if (frame && !frame->isNull()) {
            QMutexLocker lock(replay->frameLock());
            QPainter painter(frame);
            const float zoom = replay->getViewZoom();
            if (zoom != 1.0f)
                painter.scale(zoom, zoom);
            QRectF pageArea = area;
            page->drawPage(&painter, &pageArea, true, 1.0f);
        }
        QRectF view = m_pPelanor ? m_pPelanor->rectFromDrawPageToView(area).adjusted(-5, -5, 5, 5) : area;
        QReplayParam::requestReplayRepaint(replay, view.toRect());
        replay->delay(0);
    }
}

bool QDrawCmdScrape::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node || !QDrawCommand::save(io))
        return false;
    node->setWBCmdAttribute(QStringLiteral("width"), xmlFixed(m_fScrapeWidth, 5));
    if (m_listOldGraphics.isEmpty() || m_listPoints.isEmpty())
        return true;
    node->setListGraphicsId(m_listGraphicsId);
    node->setPointFList(QStringLiteral("points"), m_listPoints);
    IWBCmd *bank = node->newWBCmd(QStringLiteral("bank"));
    if (!bank)
        return false;
    bool ok = true;
    for (IGraphicBase *old : std::as_const(m_listOldGraphics))
        if (old)
            ok = CommandIo::saveObject(io, bank, old) && ok;
    bank->release();
    return ok;
}

bool QDrawCmdScrape::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    m_fScrapeWidth = 0.0f;
    node->getWBCmdAttribute(QStringLiteral("width"), m_fScrapeWidth);
    if (!SafeNumbers::isSane(m_fScrapeWidth)) {
        qWarning("scrape-brush: the record's brush width is damaged; read as 0");
        m_fScrapeWidth = 0.0f;
    }
    node->getIntList(QStringLiteral("gid"), m_listGraphicsId);
    QList<QPointF> points;
    node->getPointFList(QStringLiteral("points"), points);
    // A point beyond any page comes only from damage; the brush would sweep it across the page.
    for (const QPointF &p : std::as_const(points)) {
        if (SafeNumbers::isSane(p.x()) && SafeNumbers::isSane(p.y()))
            m_listPoints.append(p);
        else
            qWarning("scrape-brush: a damaged point of the record is skipped");
    }
    releaseAll(m_listOldGraphics);
    if (IWBCmd *bank = node->getWBCmd(QStringLiteral("bank"))) {
        for (IWBObject *element = bank->getFirstWBObject(); element; element = bank->getNextWBObject()) {
            // An object the factory cannot make is skipped.
            if (IGraphicBase *graphic = CommandIo::readObject(io, element))
                m_listOldGraphics.append(graphic);
            element->release();
        }
        bank->release();
    }
    return true;
}
