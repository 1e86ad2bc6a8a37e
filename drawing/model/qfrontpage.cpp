/*
 * Holds a page's objects in one list ordered from bottom to top, next to a background and an
 * optional title area, and paints, searches, copies, reads and saves them. Painting goes
 * background, title area, then the list, so a later entry covers an earlier one, and the point
 * search runs the other way. The previews use the same order but also report whether the objects
 * left the painter as they found it, which decides if a thumbnail can be added to later. The page
 * owns what is in its list; ids come from one counter that has to stay above those in use. Reading
 * and saving pass one io through all parts, with its node set for each part and put back
 * afterwards.
 */
#include "qfrontpage.h"

#include "igraphicbase.h"
#include "isombrix.h"
#include "iwbfrontpage.h"
#include "iwbobject.h"
#include "qpagetopic.h"
#include "safenumbers.h"
#include "tagioparam.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPixmap>

// Static, so one flag serves all pages: startTopicEdit sets it and endPageEdit clears it,
// whichever page they are called on.
bool QFrontPage::m_bEditingTopic = false;

namespace {

QRectF roundedRect(const QRectF &r)
{
    using SafeNumbers::roundToInt;
    // The four values are rounded one by one, so the right edge is the rounded x plus the rounded
    // width, not a rounding of the true right edge.
    return QRectF(roundToInt(r.x()), roundToInt(r.y()), roundToInt(r.width()), roundToInt(r.height()));
}

double area(const QRectF &r)
{
    return r.width() * r.height();
}

// More than half of the object's rotated bound lies inside the rectangle.
bool mostlyInside(IGraphicBase *g, const QRectF &rect)
{
    const QRectF b = g->getRotateBound();
    const QRectF i = b.intersected(rect);
    // Exactly half is not enough: of a bound of 100 by 40, area 4000, more than 2000 must lie
    // inside. A bound without width or height has an empty intersection and never counts as
    // inside.
    return !i.isEmpty() && area(i) > area(b) / 2.0;
}

} // namespace

QFrontPage::QFrontPage()
{
    m_bg.setPageFormatId(PAGEFORMAT_KVD);
    // The size is held twice, here and in the background; setPageSize changes both together so
    // that they do not drift apart.
    m_bg.setPageSize(m_pageSize);
}

// The objects in the list are not released here. That is the work of release(), which then deletes
// the page, so a page is let go through release().
QFrontPage::~QFrontPage() = default;

void QFrontPage::setPageSize(QSize size)
{
    m_pageSize = size;
    m_bg.setPageSize(size);
}

void QFrontPage::setPageMargin(int left, int top, int right, int bottom)
{
    m_nLeft = left;
    m_nTop = top;
    m_nRight = right;
    m_nBottom = bottom;
}

// Puts the object on top and takes it over: the page releases it later unless it is taken out
// first. Without newId the object keeps its id and the counter does not move, so the caller
// answers for the id being unique.
void QFrontPage::addGraphic(IGraphicBase *graphic, bool newId, bool groupAware)
{
    if (!graphic)
        return;
    if (newId) {
        // A group is handed the address of the counter, not its value, so it can move the counter
        // on itself; the increment below follows in either case.
        if (groupAware && graphic->isGraphicSubType(QStringLiteral("group")))
            graphic->invoke(0x69, &m_nNextId, 0);
        else
            graphic->setGraphicID(m_nNextId);
        ++m_nNextId;
    }
    m_listGraphics.append(graphic);
}

int QFrontPage::addGraphics(QList<IGraphicBase *> &graphics, bool newId, bool groupAware)
{
    for (IGraphicBase *g : std::as_const(graphics))
        addGraphic(g, newId, groupAware);
    // The size of the list passed in, so null entries are counted although addGraphic skips them.
    return graphics.size();
}

// The result tells whether the object went in right after index, not whether it was added. With
// three objects, index 1 puts it at position 2 and gives true; index -1 puts it at the bottom and
// index 3 on top, both with false. Only a null object is left out.
bool QFrontPage::insertGraphicAfter(int index, IGraphicBase *graphic, bool newId)
{
    if (!graphic)
        return false;
    if (newId)
        graphic->setGraphicID(m_nNextId++);
    if (index < 0 || m_listGraphics.isEmpty()) {
        m_listGraphics.prepend(graphic);
        return false;
    }
    if (index >= m_listGraphics.size()) {
        m_listGraphics.append(graphic);
        return false;
    }
    m_listGraphics.insert(index + 1, graphic);
    return true;
}

IGraphicBase *QFrontPage::getGraphic(int id) const
{
    for (IGraphicBase *g : m_listGraphics)
        if (g->getGraphicID() == id)
            return g;
    return m_pTopic ? m_pTopic->getGraphic(id) : nullptr;
}

// The object leaves the page without being released, so the caller owns it from here on. The title
// area is searched when the list does not have the id.
IGraphicBase *QFrontPage::removeGraphic(int id)
{
    for (int i = 0; i < m_listGraphics.size(); ++i)
        if (m_listGraphics.at(i)->getGraphicID() == id)
            return m_listGraphics.takeAt(i);
    return m_pTopic ? m_pTopic->removeGraphic(id) : nullptr;
}

int QFrontPage::getGraphicIndex(int id) const
{
    for (int i = 0; i < m_listGraphics.size(); ++i)
        if (m_listGraphics.at(i)->getGraphicID() == id)
            return i;
    // An id that is not in the list gives 0 as well, the same as the bottom object.
    return 0;
}

int QFrontPage::getAllGraphicsWithMask(QList<IGraphicBase *> &graphics, bool skipLocked, int mask) const
{
    for (IGraphicBase *g : m_listGraphics) {
        if (skipLocked && g->isLock())
            continue;
        // One common bit is enough to pass, and a mask of 0 lets every object through.
        if (mask && !(g->getCanModifyItems() & mask))
            continue;
        graphics.append(g);
    }
    // The list is appended to, so the count includes what the caller had in it before. Objects of
    // the title area are not among those collected.
    return graphics.size();
}

int QFrontPage::getAllGraphics(QList<IGraphicBase *> &graphics, bool skipLocked) const
{
    return getAllGraphicsWithMask(graphics, skipLocked, 0);
}

int QFrontPage::getAllErasableGraphics(QList<IGraphicBase *> &graphics, bool skipLocked) const
{
    return getAllGraphicsWithMask(graphics, skipLocked, 0x40);
}

int QFrontPage::getAllScrapeGraphics(QList<IGraphicBase *> &graphics, bool skipLocked) const
{
    return getAllGraphicsWithMask(graphics, skipLocked, 0x80);
}

// Bit 1 reads ids as those to leave out, bit 2 as those to take, and bit 1 wins if both are set.
// With objects 3 and 5 on the page and ids 3 and 7, bit 1 copies 5, while bit 2 copies 3 and
// leaves 7 in ids as not found. The caller owns the copies.
int QFrontPage::cloneGraphics(QList<IGraphicBase *> &graphics, QList<int> &ids, unsigned int flags) const
{
    for (IGraphicBase *g : m_listGraphics) {
        const int id = g->getGraphicID();
        bool take = false;
        if (flags & 1)
            take = !ids.contains(id);
        else if (flags & 2)
            take = ids.removeAll(id) > 0;
        if (take)
            if (IGraphicBase *c = g->clone())
                graphics.append(c);
    }
    return graphics.size();
}

int QFrontPage::removeAllGraphics(QList<IGraphicBase *> &graphics)
{
    graphics.append(m_listGraphics);
    // Cleared without releasing: the objects now belong to the caller's list. The overload without
    // a parameter releases them instead.
    m_listGraphics.clear();
    return graphics.size();
}

int QFrontPage::removeAllGraphics()
{
    const int n = m_listGraphics.size();
    for (IGraphicBase *g : std::as_const(m_listGraphics))
        g->release();
    m_listGraphics.clear();
    return n;
}

int QFrontPage::hittest(QPointF point, IGraphicBase **graphic) const
{
    // From the top down, so the object the user sees at the point wins. Locked objects are hit
    // too, unlike in the search by rectangle, and graphic is left untouched when nothing is hit.
    for (int i = m_listGraphics.size() - 1; i >= 0; --i) {
        IGraphicBase *g = m_listGraphics.at(i);
        const int code = g->hittest(point);
        if (code) {
            if (graphic)
                *graphic = g;
            return code;
        }
    }
    return 0;
}

int QFrontPage::hittest(QRect rect, QList<IGraphicBase *> &graphics) const
{
    for (IGraphicBase *g : m_listGraphics)
        if (!g->isLock() && mostlyInside(g, QRectF(rect)))
            graphics.append(g);
    return 0;
}

QRectF QFrontPage::paintArea(const QRectF *rect) const
{
    const QRectF whole(0, 0, m_pageSize.width(), m_pageSize.height());
    QRectF area = rect ? roundedRect(*rect) : whole;
    if (area != whole) {
        // Stamps reaching into the area are repainted whole.
        for (IGraphicBase *g : std::as_const(m_listGraphics)) {
            if (g->isDelete() || g->getGraphicSubType() != QLatin1String("sigil"))
                continue;
            const QRectF b = g->getRotateBound();
            // An area of 0, 0, 100, 100 and a stamp at 80, 80 sized 50 by 50 give 0, 0, 130, 130;
            // the clip in paint follows this larger area.
            if (b.intersects(area))
                area = area.united(b);
        }
    }
    return area;
}

bool QFrontPage::isShownIn(IGraphicBase *graphic, const QRectF &area)
{
    return !graphic->isDelete() && roundedRect(graphic->getRotateBound()).intersects(area);
}

void QFrontPage::paint(QPainter *painter, QRectF *rect, bool bgRefresh, float zoom, bool replayMode, qsizetype first)
{
    QRectF area = paintArea(rect);
    // Set before the scaling, hence multiplied by hand: at zoom 2 an area at 10, 10 sized 100 by
    // 50 clips to 20, 20 sized 200 by 100. Neither clip nor scale is undone at the end, so the
    // painter keeps both.
    painter->setClipRect(QRectF(area.x() * zoom, area.y() * zoom, area.width() * zoom, area.height() * zoom));
    // A first above 0 means the painter already holds the page up to that object; background and
    // title area would cover it. The background is drawn before the scaling and gets the zoom as
    // an argument.
    if (first == 0)
        m_bg.drawPageBg(painter, &area, zoom, bgRefresh);
    painter->scale(zoom, zoom);
    if (m_pTopic && first == 0)
        m_pTopic->drawTopic(painter, &area);
    for (IGraphicBase *g : m_listGraphics.mid(first)) {
        if (!isShownIn(g, area))
            continue;
        // Switched on around each single draw and off again, so that the object does not stay in
        // replay mode for later paints.
        if (replayMode)
            g->setInReplayMode(true);
        g->draw(painter, &area, true);
        if (replayMode)
            g->setInReplayMode(false);
    }
}

void QFrontPage::drawPage(QPainter *painter, QRectF *rect, bool bgRefresh, float zoom)
{
    if (painter)
        paint(painter, rect, bgRefresh, zoom, true);
}

void QFrontPage::drawPage(QPixmap &pixmap, float zoom, QRectF *rect, bool bgRefresh)
{
    if (pixmap.isNull() || paintInBands(pixmap, zoom, rect, bgRefresh))
        return;
    QPainter painter(&pixmap);
    paint(&painter, rect, bgRefresh, zoom, false);
}

void QFrontPage::drawPage(QPicture &picture, float zoom, QRectF *rect, bool bgRefresh)
{
    QPainter painter(&picture);
    paint(&painter, rect, bgRefresh, zoom, false);
}

namespace {

// What a painter hands from one object's drawing to the next.
struct PainterState
{
    // Taken after the scaling to the thumbnail, so the transform compared later includes it.
    explicit PainterState(const QPainter &p)
        : transform(p.worldTransform()), clipped(p.hasClipping()), hints(p.renderHints()), mode(p.compositionMode()),
          opacity(p.opacity()), pen(p.pen()), brush(p.brush()), brushOrigin(p.brushOrigin()),
          background(p.background()), backgroundMode(p.backgroundMode()), font(p.font()), direction(p.layoutDirection())
    {
    }
    bool operator==(const PainterState &o) const
    {
        // Objects drawn later by a fresh painter match one paint of the whole page only if those
        // before them changed none of this.
        return transform == o.transform && clipped == o.clipped && hints == o.hints && mode == o.mode
            && opacity == o.opacity && pen == o.pen && brush == o.brush && brushOrigin == o.brushOrigin
            && background == o.background && backgroundMode == o.backgroundMode && font == o.font
            && direction == o.direction;
    }
    QTransform transform;
    // Whether a clip is set is compared, not its shape.
    bool clipped;
    QPainter::RenderHints hints;
    QPainter::CompositionMode mode;
    qreal opacity;
    QPen pen;
    QBrush brush;
    QPointF brushOrigin;
    QBrush background;
    Qt::BGMode backgroundMode;
    QFont font;
    Qt::LayoutDirection direction;
};

} // namespace

// Paints the lowest count objects, or all of them for a negative count. False does not have to
// mean that nothing was painted: it also says that an object changed the painter, and QDrawPage
// then does not build on this thumbnail.
bool QFrontPage::drawPreview(QPixmap &pixmap, QSize size, QRectF *rect, qsizetype count)
{
    if (pixmap.isNull() || m_pageSize.width() <= 0 || m_pageSize.height() <= 0)
        return false;
    QPainter painter(&pixmap);
    return paintPreview(painter, size, rect, count, nullptr);
}

// Paints into a QImage because a QPixmap belongs to the GUI thread, while this runs on the worker
// that QDrawPage starts.
bool QFrontPage::drawPreview(QImage &image, QSize size, const std::atomic<bool> *cancelled)
{
    if (image.isNull() || m_pageSize.width() <= 0 || m_pageSize.height() <= 0)
        return false;
    QPainter painter(&image);
    return paintPreview(painter, size, nullptr, -1, cancelled);
}

bool QFrontPage::paintPreview(
    QPainter &painter, QSize size, QRectF *rect, qsizetype count, const std::atomic<bool> *cancelled)
{
    // The same float quotients as in drawPreviewTop; if the two differed, objects added later
    // would not line up with those already in the thumbnail.
    painter.scale(float(size.width()) / float(m_pageSize.width()), float(size.height()) / float(m_pageSize.height()));
    const PainterState start(painter);
    m_bg.drawPreview(&painter, size, rect);
    if (m_pTopic)
        m_pTopic->drawTopic(&painter, rect);
    const qsizetype end = count < 0 ? m_listGraphics.size() : qMin(count, m_listGraphics.size());
    for (qsizetype i = 0; i < end; ++i) {
        // Looked at before each object, so an object being drawn is finished first and the image
        // is left half painted. Relaxed order is enough, as the flag hands over no other data.
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            return false;
        m_listGraphics.at(i)->draw(&painter, nullptr, true);
    }
    return PainterState(painter) == start;
}

// Adds the objects from first upwards to a thumbnail that holds the ones below, without background
// or title area. With 12 objects and 10 already painted, first is 10 and the last two are drawn;
// first equal to the size draws nothing and gives true.
bool QFrontPage::drawPreviewTop(QPixmap &pixmap, QSize size, qsizetype first)
{
    if (pixmap.isNull() || m_pageSize.width() <= 0 || m_pageSize.height() <= 0 || first < 0
        || first > m_listGraphics.size())
        return false;
    QPainter painter(&pixmap);
    painter.scale(float(size.width()) / float(m_pageSize.width()), float(size.height()) / float(m_pageSize.height()));
    const PainterState start(painter);
    for (qsizetype i = first; i < m_listGraphics.size(); ++i)
        m_listGraphics.at(i)->draw(&painter, nullptr, true);
    return PainterState(painter) == start;
}

bool QFrontPage::calcPageSize(QSize base)
{
    if (m_bg.isHadTemplate())
        return false;
    const QSize cur = m_bg.getPageSize();
    if (cur.width() < base.width() && cur.height() < base.height())
        return false;
    // An empty start does not count in united, so the result is the bound of the objects alone,
    // and its bottom stays 0 on a page without any.
    QRectF united(0, 0, 0, 0);
    for (IGraphicBase *g : std::as_const(m_listGraphics))
        united = united.united(g->getGraphicBound());
    const double bottom = united.top() + united.height();
    if (cur.height() > bottom) {
        // Ten units are left below the lowest object, but never less than the base height. For a
        // page 3000 high and a base of 800, objects down to 1200 give 1210, and no objects at all
        // give 800.
        const int height = qMax(SafeNumbers::toInt(united.top() + united.height() + 10.0), base.height());
        // Only a lengthening is taken back: the width stays, so nothing beyond the base's width is cut off.
        const QSize size(cur.width(), height);
        if (size != cur) {
            setPageSize(size);
            return true;
        }
    }
    return false;
}

void QFrontPage::releaseTopic()
{
    if (m_pTopic)
        m_pTopic->release();
    m_pTopic = nullptr;
}

// The page takes the title area over and lets go of the former one; null just removes it. The cast
// is unchecked, so the topic has to be a QPageTopic.
void QFrontPage::setTopic(IPageTopic *topic)
{
    releaseTopic();
    m_pTopic = static_cast<QPageTopic *>(topic);
    // Ids stay unique within the page: a title area from another page may carry ids this
    // page would hand out next.
    if (m_pTopic)
        m_nNextId = qMax(m_nNextId, m_pTopic->maxGraphicId() + 1);
}

IPageTopic *QFrontPage::cloneTopic() const
{
    return m_pTopic ? m_pTopic->clone() : nullptr;
}

bool QFrontPage::isTopicGraphic(int id) const
{
    return m_pTopic && m_pTopic->contains(id);
}

void QFrontPage::startTopicEdit()
{
    m_bEditingTopic = true;
    if (!m_pTopic)
        return;
    QList<IGraphicBase *> moved;
    m_pTopic->removeAllGraphics(moved);
    // Put below the page's own objects and in their old order, so they look as before but can now
    // be edited like the rest. The emptied title area stays until endPageEdit.
    m_listGraphics = moved + m_listGraphics;
}

// Relies on startTopicEdit having moved the title objects into the list, as this is where it looks
// for them. Flags other than 0 end the editing without forming a title area.
void QFrontPage::endPageEdit(unsigned int flags, QRect rect)
{
    m_bEditingTopic = false;
    if (flags != 0)
        return;
    QList<IGraphicBase *> moved;
    for (int i = 0; i < m_listGraphics.size();) {
        IGraphicBase *g = m_listGraphics.at(i);
        if (mostlyInside(g, QRectF(rect))) {
            // No step forward here: the next object has moved into position i.
            moved.append(m_listGraphics.takeAt(i));
        } else {
            ++i;
        }
    }
    if (moved.isEmpty()) {
        releaseTopic();
        return;
    }
    if (!m_pTopic)
        m_pTopic = new QPageTopic;
    m_pTopic->addGraphics(moved);
}

bool QFrontPage::deleteTopic()
{
    if (!m_pTopic)
        return true;
    QList<IGraphicBase *> moved;
    m_pTopic->removeAllGraphics(moved);
    for (IGraphicBase *g : std::as_const(moved))
        m_listGraphics.prepend(g);
    // Comes after the move, so that the title objects stay on the page and only their container
    // goes.
    releaseTopic();
    return true;
}

bool QFrontPage::read(tagIoParam *io)
{
    auto *node = io ? static_cast<IWBFrontPage *>(io->pNode) : nullptr;
    if (!node)
        return false;
    // Asked first: later calls on the node may add an object group of its own.
    m_bFrontPage = node->isFrontPage();
    if (m_bFrontPage && !(io->nFlags & IO_OBJECTS_ONLY)) {
        // Read into locals and checked first, so a failure here leaves the page's format, size,
        // margins and title as they were.
        PageFormat format = PAGEFORMAT_NONE;
        QSize size;
        int left = 0, top = 0, right = 0, bottom = 0;
        QString title;
        if (!node->getPageFormat(format) || !node->getPageSize(size) || !node->getPageMargin(left, top, right, bottom)
            || !node->getPageTitle(title))
            return false;
        if (size.width() <= 0 || size.height() <= 0 || !SafeNumbers::isSane(size.width())
            || !SafeNumbers::isSane(size.height()))
            return false;
        m_format = format;
        m_pageSize = size;
        setPageMargin(left, top, right, bottom);
        m_strTitle = title;
        int maxId = 0;
        node->getMaxGraphicId(maxId);
        // Only a starting value: with 5 stored and an object of id 9 read below, the counter ends
        // at 10.
        m_nNextId = qMax(0, maxId);
        m_bg.read(io);
        io->pNode = node;
        // Set after the background's own read, so that the page's values are the ones that hold.
        m_bg.setPageSize(size);
        m_bg.setPageFormatId(format);
        m_bg.setPageMargin(left, top, right, bottom);
    }
    if (IWBObject *topic = node->getWBObjectByName(QStringLiteral("topic"))) {
        releaseTopic();
        m_pTopic = new QPageTopic;
        io->pNode = topic;
        m_pTopic->read(io);
        topic->release();
        io->pNode = node;
    }
    // Objects are added to those already in the list. One whose class gives no object or whose
    // read fails is skipped, and the page still counts as read.
    for (IWBObject *element = node->getFirstWBObject(); element; element = node->getNextWBObject()) {
        QString cls;
        element->getClass(cls);
        IGraphicBase *g = io->pSombrix && !cls.isEmpty() ? io->pSombrix->newGraphic(cls) : nullptr;
        if (g) {
            io->pNode = element;
            if (g->read(io)) {
                m_listGraphics.append(g);
                // A stored counter below the ids in use would hand them out again.
                m_nNextId = qMax(m_nNextId, g->getGraphicID() + 1);
            } else {
                g->release();
            }
        }
        element->release();
    }
    io->pNode = node;
    return true;
}

bool QFrontPage::save(tagIoParam *io)
{
    auto *node = io ? static_cast<IWBFrontPage *>(io->pNode) : nullptr;
    if (!node)
        return false;
    const bool packaged = io->nFlags & IO_PACKAGED;
    if (!(io->nFlags & IO_OBJECTS_ONLY)) {
        node->setPageFormat(m_format);
        node->setPageSize(m_pageSize);
        node->setPageMargin(m_nLeft, m_nTop, m_nRight, m_nBottom);
        node->setPageTitle(m_strTitle);
        node->setMaxGraphicId(m_nNextId);
        // Outside a package a background that fails to save does not stop the page from being
        // saved.
        if (!m_bg.save(io) && packaged)
            return false;
        io->pNode = node;
        node->setForeground(true);
    } else {
        node->setForeground(false);
    }
    bool ok = true;
    if (m_pTopic) {
        IWBObject *topic = node->newWBObject(QStringLiteral("topic"));
        if (!topic)
            return false;
        io->pNode = topic;
        ok = m_pTopic->save(io);
        topic->release();
    }
    for (IGraphicBase *g : std::as_const(m_listGraphics)) {
        IWBObject *element = node->newWBObject(QStringLiteral("g"));
        if (!element)
            continue;
        io->pNode = element;
        // Into a new package an object that cannot copy its files makes the save fail.
        if (!g->save(io) && packaged)
            ok = false;
        element->release();
    }
    io->pNode = node;
    return ok;
}

QFrontPage *QFrontPage::cloneForThread() const
{
    QFrontPage *copy = clone();
    // The one difference from clone(). The copy is let go with release(), like any page.
    copy->m_bg.keepWorkingFolder();
    return copy;
}

QFrontPage *QFrontPage::clone() const
{
    auto *copy = new QFrontPage;
    copy->m_pageSize = m_pageSize;
    // Copied along with the objects, which keep their ids, so new objects on the copy do not
    // repeat one.
    copy->m_nNextId = m_nNextId;
    copy->m_format = m_format;
    copy->m_bFrontPage = m_bFrontPage;
    copy->setPageMargin(m_nLeft, m_nTop, m_nRight, m_nBottom);
    copy->m_strTitle = m_strTitle;
    copy->m_bg.copyFrom(m_bg);
    if (m_pTopic)
        copy->m_pTopic = m_pTopic->clone();
    for (IGraphicBase *g : m_listGraphics)
        if (IGraphicBase *c = g->clone())
            copy->m_listGraphics.append(c);
    return copy;
}

void QFrontPage::release()
{
    for (IGraphicBase *g : std::as_const(m_listGraphics))
        g->release();
    m_listGraphics.clear();
    m_bg.clear();
    releaseTopic();
    // The page is gone after this call; no pointer to it may be used any more.
    delete this;
}
