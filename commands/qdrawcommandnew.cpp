/*
 * Creates a graphic from a drag and puts it on the page, or joins a finished pen stroke to the
 * current graphic. init() makes the object and gives it the tool's settings, the mouse steps feed
 * it points and draw it live, and execute() places a clone on the page while the command keeps its
 * own object for undo, redo, replay and saving. m_bNewGraphic and m_nGraphicId decide the way
 * back: a new graphic is removed whole, a joined stroke is taken off its target.
 */
#include "qdrawcommandnew.h"

#include "idrawpage.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "isombrix.h"
#include "qbrushpointf.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qfloodlinefile.h"
#include "qgparam.h"
#include "qreplayparam.h"

#include <QPainter>
#include <QPixmap>
#include <QTime>

namespace {
constexpr unsigned int RequestLineSnap = 1;
constexpr unsigned int RequestTakeLastStroke = 81;
constexpr unsigned int RequestAppendStroke = 82;
constexpr unsigned int RequestEditPoint = 83;
constexpr unsigned int RequestInitWithWidth = 84;
constexpr unsigned int RequestInitTextWithWidth = 88;
constexpr unsigned int RequestArcCentre = 102;
constexpr unsigned int RequestArcRadius = 103;
constexpr unsigned int RequestFloodEngine = 136;
constexpr unsigned int RequestArcAid = 137;

// Seconds since midnight, so 01:02:03 gives 3723 and the count starts again at 0 each day.
unsigned int wallClock()
{
    const QTime now = QTime::currentTime();
    return unsigned(now.hour() * 3600 + now.minute() * 60 + now.second());
}

QRectF integral(const QRectF &rect)
{
    return QRectF(rect.toRect());
}

// Copies the last stroke of `from` and appends it to `to`; false when `from` has none.
bool copyLastStroke(IGraphicBase *from, IGraphicBase *to)
{
    // The stroke travels through an untyped pointer, so the list type has to match the graphic:
    // brush pens fill QBrushPointF, the others QPointF. An answer of 0 means a stroke was
    // delivered.
    if (from->isGraphicSubType(QStringLiteral("brushpen"))) {
        QList<QBrushPointF> stroke;
        if (from->invoke(RequestTakeLastStroke, &stroke, 0) != 0)
            return false;
        to->invoke(RequestAppendStroke, &stroke, 0);
        return true;
    }
    QList<QPointF> stroke;
    if (from->invoke(RequestTakeLastStroke, &stroke, 0) != 0)
        return false;
    to->invoke(RequestAppendStroke, &stroke, 0);
    return true;
}

// Takes the last stroke out of the object and drops it; false when it has none.
bool dropLastStroke(IGraphicBase *graphic)
{
    if (graphic->isGraphicSubType(QStringLiteral("brushpen"))) {
        QList<QBrushPointF> stroke;
        // The last argument of 1 removes the stroke from the object, where copyLastStroke() passes
        // 0 and leaves it there.
        return graphic->invoke(RequestTakeLastStroke, &stroke, 1) == 0;
    }
    QList<QPointF> stroke;
    return graphic->invoke(RequestTakeLastStroke, &stroke, 1) == 0;
}
} // namespace

QDrawCommandNew::Clock QDrawCommandNew::s_clock = nullptr;

void QDrawCommandNew::setClock(Clock clock)
{
    s_clock = clock;
}

unsigned int QDrawCommandNew::secondsOfDay()
{
    return s_clock ? s_clock() : wallClock();
}

QDrawCommandNew::~QDrawCommandNew()
{
    if (m_pGraphic)
        m_pGraphic->release();
}

void QDrawCommandNew::release()
{
    delete this;
}

bool QDrawCommandNew::init(QCmdParam &param)
{
    QDrawCommand::init(param);
    IPelanor *engine = m_pPelanor;
    ISombrix *factory = engine ? engine->getSombrix() : nullptr;
    // The command owns its object, so one left from an earlier init() is released before the
    // factory makes the next.
    if (m_pGraphic) {
        m_pGraphic->release();
        m_pGraphic = nullptr;
    }
    m_pGraphic = factory ? factory->newGraphic(param.m_strSubType) : nullptr;
    if (m_pGraphic)
        applyProperties(engine, param);
    // The stamp is taken when the command starts, not when it executes, and is what tryJoin()
    // compares with the previous command's.
    m_nExeTime = secondsOfDay();
    return true;
}

void QDrawCommandNew::applyProperties(IPelanor *engine, const QCmdParam &param)
{
    const QString &type = param.m_strType;
    const QString &sub = param.m_strSubType;
    // The special cases come before their general type: a texture pen is also a "pen" and a
    // beeline also a "shape", so the reverse order would give them the wrong settings structure. A
    // type without a branch leaves the object as the factory made it.
    if (type == QLatin1String("pen") && sub == QLatin1String("Texturepen")) {
        tagTexturePen pen;
        engine->getCurTexturePenProp(pen);
        QGParam gp(&pen);
        m_pGraphic->init(gp);
    } else if (type == QLatin1String("pen")) {
        tagPen pen;
        engine->getCurPenProp(pen);
        QGParam gp(&pen);
        m_pGraphic->init(gp);
    } else if (type == QLatin1String("shape") && sub == QLatin1String("beeline")) {
        tagShap shap;
        engine->getCurBeelineProp(shap.pen);
        QGParam gp(&shap);
        m_pGraphic->init(gp);
        m_pGraphic->invoke(RequestLineSnap, nullptr, unsigned(int(engine->getDrawMetric(1))));
    } else if (type == QLatin1String("shape") || type == QLatin1String("compasses")) {
        tagShap shap;
        engine->getCurShapeProp(shap);
        QGParam gp(&shap);
        m_pGraphic->init(gp);
    } else if (type == QLatin1String("sigil")) {
        tagSigil sigil;
        engine->getCurSigilProp(sigil);
        QGParam gp(&sigil);
        m_pGraphic->init(gp);
    } else if (type == QLatin1String("flood")) {
        tagBrush brush;
        engine->getCurFloodProp(brush);
        QGParam gp(&brush);
        m_pGraphic->init(gp);
        m_pGraphic->invoke(RequestFloodEngine, engine, 0);
    } else if (type == QLatin1String("scrape-area")) {
        // Only under this type: the cover tool itself asks under "new", which applies nothing.
        tagBrush brush;
        engine->getCurScrapeAreaProp(brush);
        QGParam gp(&brush);
        m_pGraphic->init(gp);
    }
}

ICommandBase *QDrawCommandNew::clone()
{
    auto *copy = new QDrawCommandNew;
    copy->m_bNewGraphic = m_bNewGraphic;
    copy->m_nGraphicId = m_nGraphicId;
    copy->m_nOrder = m_nOrder;
    copy->m_nExeTime = m_nExeTime;
    // The object is cloned too, so each command releases its own. The copied id makes the clone's
    // execute() act as a redo when the command has already run.
    copy->m_pGraphic = m_pGraphic ? m_pGraphic->clone() : nullptr;
    return copy;
}

void QDrawCommandNew::mouseStep(Step step, QPointF point)
{
    if (!m_pGraphic)
        return;
    switch (step) {
    case Step::Press:
        m_pGraphic->mousePress(point);
        break;
    case Step::Move:
        m_pGraphic->mouseMove(point);
        break;
    case Step::Release:
        m_pGraphic->mouseRelease(point);
        break;
    }
    // The object reports what this step changed. An empty area ends the step here, after the
    // object has taken the point but before anything is drawn.
    m_rectUpdate = integral(m_pGraphic->getUpdateRect());
    if (m_rectUpdate.isEmpty() || !m_pPelanor || !m_pMemImage || !m_pMemImageEx)
        return;
    if (step == Step::Release
        && (m_pGraphic->isGraphicSubType(QStringLiteral("arc")) || m_pGraphic->isGraphicSubType(QStringLiteral("pie"))))
        m_pGraphic->invoke(RequestArcAid, nullptr, 0);
    // drawLastModify() is given view coordinates, so the page area is converted first and then
    // widened by 5 on each side.
    QRectF view = m_pPelanor->rectFromDrawPageToView(m_rectUpdate).adjusted(-5, -5, 5, 5);
    m_pGraphic->drawLastModify(*m_pMemImage, *m_pMemImageEx, &view, m_fViewZoom);
}

void QDrawCommandNew::mousePress(QPointF point)
{
    mouseStep(Step::Press, point);
    // Set only when there is an object to draw; execute() clears it once the result has a
    // non-empty area.
    if (m_pGraphic)
        m_bDrawing = true;
}

void QDrawCommandNew::mouseMove(QPointF point)
{
    mouseStep(Step::Move, point);
}

void QDrawCommandNew::mouseRelease(QPointF point)
{
    mouseStep(Step::Release, point);
}

bool QDrawCommandNew::tryJoin(IPelanor *engine, const QString &subType)
{
    // Joining needs a current graphic of the same subtype, near enough and recent enough. The
    // checks come before the copy, so a refusal leaves that graphic unchanged.
    IGraphicBase *current = engine->getCurGraphic();
    if (!current || !current->isGraphicSubType(subType))
        return false;
    const int distance = int(engine->getDrawMetric(2));
    // A distance of 0 or less turns this check off. With 10, a new stroke covering x 100 to 119 is
    // tested as 90 to 129, so a graphic ending at x 95 passes on that axis.
    if (distance > 0) {
        const QRect grown = m_pGraphic->getGraphicBound().toRect().adjusted(-distance, -distance, distance, distance);
        if (!grown.intersects(current->getGraphicBound().toRect()))
            return false;
    }
    const int seconds = int(engine->getDrawMetric(3));
    if (seconds > 0) {
        // Unsigned on purpose: a stamp earlier than the last one (after midnight) never joins.
        const quint32 elapsed = quint32(m_nExeTime) - quint32(engine->getLastCmdExeTime());
        // With a limit of 5, stamps 100 and 103 differ by 3 and may join. Stamps 86390 and 10 wrap
        // round to 4294880916 and do not.
        if (elapsed >= quint32(seconds))
            return false;
    }
    if (!copyLastStroke(m_pGraphic, current))
        return false;
    // The command takes over the target's id, which is how undo and redo find the graphic holding
    // the stroke.
    m_nGraphicId = current->getGraphicID();
    m_pGraphic->setGraphicID(m_nGraphicId);
    return true;
}

bool QDrawCommandNew::execute(IPelanor *engine, void *, unsigned int flags)
{
    if (!m_pGraphic || !engine)
        return false;
    IDrawPage *page = engine->getCurPage();
    if (!page)
        return false;
    bool joined = false;
    bool paint = true;
    // An id of -1 means the command has not yet been placed on a page; any other value makes this
    // run a redo.
    const bool first = m_nGraphicId == -1;

    if (m_pGraphic->isGraphicType(QStringLiteral("pen"))) {
        const QString subType = m_pGraphic->getGraphicSubType();
        if (first) {
            // The drag has already shown the stroke, so a first run leaves plain painting off and
            // goes to the clean-up branch below instead.
            paint = false;
            if (tryJoin(engine, subType)) {
                joined = true;
            } else {
                QList<QPointF> probe;
                QList<QBrushPointF> brushProbe;
                const bool hasStroke = subType == QLatin1String("brushpen")
                    ? m_pGraphic->invoke(RequestTakeLastStroke, &brushProbe, 0) == 0
                    : m_pGraphic->invoke(RequestTakeLastStroke, &probe, 0) == 0;
                // The stroke is only looked at, not taken. A pen object without one ends the
                // command before the page is touched.
                if (!hasStroke)
                    return false;
            }
        } else if (!m_bNewGraphic) {
            // Redo of a joined stroke appends it to its target again. If the target is no longer
            // on the page, joined stays false and the stroke goes on as a graphic of its own.
            if (IGraphicBase *target = page->getGraphic(m_nGraphicId)) {
                if (!copyLastStroke(m_pGraphic, target))
                    return false;
                joined = true;
            }
        }
    } else if (m_pGraphic->isGraphicType(QStringLiteral("shape"))) {
        paint = false;
    }
    // This must succeed before the graphic is added, so a failure leaves the page's list of
    // graphics as it was.
    if (m_pGraphic->isGraphicSubType(QStringLiteral("Flood"))) {
        if (!FloodLineFile::writeAndRegister(engine, m_pGraphic))
            return false;
    }

    if (!joined) {
        if (m_pGraphic->getGraphicBound().isEmpty())
            return false;
        m_bNewGraphic = true;
        // The page receives a clone, so later changes to the graphic on the page do not reach the
        // object kept here for redo and replay.
        IGraphicBase *copy = m_pGraphic->clone();
        if (!copy)
            return false;
        // A first run reads the id from the added copy and stores it in both the command and its
        // object. A redo keeps the id it already has, so undo can still find the graphic.
        if (first) {
            page->addGraphic(copy, true, false);
            m_nGraphicId = copy->getGraphicID();
            m_pGraphic->setGraphicID(m_nGraphicId);
        } else {
            page->addGraphic(copy, false, false);
        }
        engine->setCurGraphic(copy);
    }
    // Index of the last graphic on the page, which replay() uses to find the place for its copy.
    m_nOrder = page->getGraphicsCount() - 1;
    engine->setLastCmdExeTime(m_nExeTime);

    m_rectUpdate = integral(m_pGraphic->getRotateBound());
    if (!m_rectUpdate.isEmpty()) {
        m_bDrawing = false;
        refreshImages(engine);
        // This flag asks for painting even where the drag is taken to have drawn the object
        // already.
        if (flags & 2)
            paint = true;
        if (paint && m_pMemImage && !m_pMemImage->isNull()) {
            QPainter painter(m_pMemImage);
            // The object draws in page units, so the painter carries the zoom.
            painter.scale(m_fViewZoom, m_fViewZoom);
            m_pGraphic->draw(&painter, nullptr, true);
        } else if (first && m_pGraphic->isGraphicType(QStringLiteral("pen")) && m_pMemImage && m_pMemImageEx
            && !m_pMemImage->isNull() && m_pMemImage->size() == m_pMemImageEx->size()) {
            // The live ink was laid down segment by segment, and its antialiased joins differ from
            // one drawing of the finished stroke. The back image never received it, so the area
            // is taken back from there and the stroke drawn once on top, as the page would draw
            // it, at a cost that does not grow with what the page already holds.
            const QRectF bound = m_rectUpdate;
            // At zoom 1.5 a bound of (10, 10, 20, 5) becomes (15, 15, 30, 7.5), is aligned
            // outwards to 30 by 8 pixels, and with the margin of 3 ends as (12, 12, 36, 14).
            const QRect pixels = QRectF(bound.x() * m_fViewZoom, bound.y() * m_fViewZoom, bound.width() * m_fViewZoom,
                bound.height() * m_fViewZoom)
                                     .toAlignedRect()
                                     .adjusted(-3, -3, 3, 3);
            QPainter painter(m_pMemImage);
            // Source mode replaces the live ink instead of blending over it, and the copy is done
            // before scaling because its rectangle is in pixels. The normal mode has to return
            // before the stroke is drawn, or its transparent parts would overwrite the page.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawPixmap(pixels, *m_pMemImageEx, pixels);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.scale(m_fViewZoom, m_fViewZoom);
            m_pGraphic->draw(&painter, nullptr, true);
        }
        // Painting used the rotated bound; the area reported through getUpdateRect() afterwards is
        // the plain one.
        m_rectUpdate = integral(m_pGraphic->getGraphicBound());
        if (m_pMemImage && m_pMemImageEx)
            *m_pMemImageEx = m_pMemImage->copy();
    }
    return true;
}

bool QDrawCommandNew::unexecute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!m_pGraphic || !page)
        return false;
    if (m_bNewGraphic) {
        // The removed graphic is released here, as the page no longer holds it. The command's own
        // object stays for a redo.
        if (IGraphicBase *added = page->removeGraphic(m_pGraphic->getGraphicID()))
            added->release();
    } else if (IGraphicBase *target = page->getGraphic(m_nGraphicId)) {
        // The target gives up whichever stroke is last, so joined strokes have to be undone in the
        // reverse of the order they were added.
        if (!dropLastStroke(target))
            return false;
    }
    m_rectUpdate = integral(m_pGraphic->getRotateBound());
    if (!m_rectUpdate.isEmpty()) {
        refreshImages(engine);
        redrawPage(page, m_rectUpdate);
        if (m_pMemImage && m_pMemImageEx)
            *m_pMemImageEx = m_pMemImage->copy();
    }
    return true;
}

int QDrawCommandNew::invoke(unsigned int id, void *data, unsigned int param)
{
    if (!m_pGraphic)
        return 0;
    switch (id) {
    case RequestEditPoint: {
        // The caller hands an integer point; the object takes page points.
        const QPoint *point = static_cast<const QPoint *>(data);
        if (!point)
            return 0;
        m_pGraphic->editPointF(int(param), QPointF(*point));
        // United with the earlier area, so several edits in a row are all covered by the update
        // rectangle.
        m_rectUpdate = m_rectUpdate.united(m_pGraphic->getRotateBound());
        return 0;
    }
    case RequestInitWithWidth:
    case RequestInitTextWithWidth: {
        // For these requests the parameter is the pen width and data holds the settings; the width
        // is set before init() reads them.
        m_pGraphic->setPenWidth(float(param));
        QGParam gp(data);
        return m_pGraphic->init(gp) ? 1 : 0;
    }
    case RequestArcCentre:
    case RequestArcRadius:
        return m_pGraphic->invoke(id, data, param);
    default:
        return 0;
    }
}

void QDrawCommandNew::replay(QReplayParam *replay, QList<int> *ids)
{
    if (!m_pGraphic || !replay)
        return;
    IDrawPage *page = replay->getTempPage();
    // A given id list limits the replay to the graphics it names; a null list sets no limit.
    if (!page || page->isTopicGraphic(m_nGraphicId) || (ids && !ids->contains(m_nGraphicId)))
        return;
    QImage *frame = replay->getMemImage();
    // A missing frame skips only the drawing. The temporary page still receives the stroke or
    // graphic below, so later steps find it there.
    if (frame && !frame->isNull()) {
        QPainter painter(frame);
        const float zoom = replay->getViewZoom();
        if (zoom != 1.0f)
            painter.scale(zoom, zoom);
        m_pGraphic->replay(&painter, replay);
    }
    if (!m_bNewGraphic) {
        if (m_pGraphic->isGraphicType(QStringLiteral("pen")))
            if (IGraphicBase *target = page->getGraphic(m_nGraphicId))
                copyLastStroke(m_pGraphic, target);
        return;
    }
    // Adding to a page of 4 graphics stored an order of 4, so the copy is asked to go after
    // position 3, the same place in the stack.
    if (IGraphicBase *copy = m_pGraphic->clone())
        page->insertGraphicAfter(m_nOrder - 1, copy, false);
}

bool QDrawCommandNew::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    node->setWBCmdAttribute(QStringLiteral("new-graphic"), m_bNewGraphic ? 1 : 0);
    node->setWBCmdAttribute(QStringLiteral("order"), m_nOrder);
    node->setWBCmdAttribute(QStringLiteral("gid"), m_nGraphicId);
    // Without an object the attributes alone are written, and that counts as a success.
    if (!m_pGraphic)
        return true;
    return CommandIo::saveObject(io, node, m_pGraphic);
}

bool QDrawCommandNew::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    int value = 0;
    node->getWBCmdAttribute(QStringLiteral("new-graphic"), value);
    m_bNewGraphic = value == 1;
    node->getWBCmdAttribute(QStringLiteral("order"), m_nOrder);
    node->getWBCmdAttribute(QStringLiteral("gid"), m_nGraphicId);
    IWBObject *element = node->getFirstWBObject();
    if (!element)
        return false;
    QString type;
    IGraphicBase *graphic = nullptr;
    if (io->pSombrix && element->getClass(type))
        graphic = io->pSombrix->newGraphic(type);
    if (graphic) {
        // The object reads from the node in io, so its own element is put there for the call. The
        // command's node is put back afterwards for the caller.
        void *saved = io->pNode;
        io->pNode = element;
        graphic->read(io);
        io->pNode = saved;
        // The old object goes only once a new one has been made, so an unknown type leaves the
        // command with the object it had.
        if (m_pGraphic)
            m_pGraphic->release();
        m_pGraphic = graphic;
    }
    // The element is released whether or not a graphic could be made from it.
    element->release();
    return graphic != nullptr;
}
