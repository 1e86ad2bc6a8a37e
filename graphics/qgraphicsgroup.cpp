#include "qgraphicsgroup.h"

#include "isombrix.h"
#include "iwbobject.h"
#include "tagioparam.h"

#include <QPainter>
#include <QtDebug>

namespace {

const QString GroupType = QStringLiteral("group");
const QString FloodType = QStringLiteral("Flood");

// How deep the group being read lies in the page (1 for a group on the page itself), and
// whether the read of the outermost group has warned about members nested too deeply. Kept in the
// static TLS block: a dynamically allocated one outlives the plug-in's unloading in the thread's
// vector, where the leak checker of the test builds trips over it.
__attribute__((tls_model("initial-exec"))) thread_local int t_nReadDepth = 0;
__attribute__((tls_model("initial-exec"))) thread_local bool t_bDepthWarned = false;

} // namespace

QGraphicsGroup::QGraphicsGroup() = default;

QGraphicsGroup::~QGraphicsGroup()
{
    m_listMembers.clear();
}

void QGraphicsGroup::release()
{
    for (IGraphicBase *member : std::as_const(m_listMembers))
        member->release();
    m_listMembers.clear();
    delete this;
}

QString QGraphicsGroup::getGraphicSubType() const
{
    return GroupType;
}

IGraphicBase *QGraphicsGroup::clone()
{
    auto *copy = new QGraphicsGroup;
    cloneBase(copy);
    for (IGraphicBase *member : std::as_const(m_listMembers))
        if (IGraphicBase *c = member->clone())
            copy->m_listMembers.append(c);
    return copy;
}

IGraphicBase *QGraphicsGroup::getSubGraphicWithPoint(QPointF point)
{
    if (QGraphicBase::hittest(point) != 0)
        return this;
    const QPointF q = LP2GP(point);
    IGraphicBase *candidate = nullptr;
    int code = 0;
    for (IGraphicBase *member : std::as_const(m_listMembers)) {
        code = member->hittest(q);
        if (code != 0) {
            candidate = member;
            break;
        }
    }
    if (!candidate)
        return this;
    if (!m_pHyperlink || !isFollowableLink(*m_pHyperlink) || m_pHyperlink->nArea != 1)
        return candidate;
    // The whole group is a link: only a click on a member's own link flag concerns the member.
    tagHyperlink link;
    if (code == 6 && candidate->getHyperlink(&link) && link.nKind != 0 && !link.strTarget.isEmpty() && link.nArea == 0)
        return candidate;
    return this;
}

QColor QGraphicsGroup::getPenColor()
{
    return QColor(Qt::black);
}

void QGraphicsGroup::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    painter->save();
    setGraphicsTransform(painter);
    for (IGraphicBase *member : std::as_const(m_listMembers))
        member->draw(painter, nullptr, antialias);
    painter->restore();
    QGraphicBase::draw(painter, clip, antialias);
}

int QGraphicsGroup::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    if (link != 0)
        return link;
    const QPointF q = LP2GP(point);
    // Members are tried in list order: of two overlapping members the first one wins the click,
    // although the last one is drawn on top.
    for (IGraphicBase *member : std::as_const(m_listMembers)) {
        int code;
        // A fill on its own lets clicks through; inside a group it is tested as if locked.
        if (member->isGraphicSubType(FloodType) && !member->isLock()) {
            member->setLock(true);
            code = member->hittest(q);
            member->setLock(false);
        } else {
            code = member->hittest(q);
        }
        if (code == 1)
            return bodyHitCode();
        if (code != 0)
            return code;
    }
    return 0;
}

int QGraphicsGroup::invoke(unsigned int id, void *data, unsigned int param)
{
    switch (id) {
    case 102:
        if (auto *graphics = static_cast<QList<IGraphicBase *> *>(data))
            addGraphics(*graphics);
        return 0;
    case 103:
        if (auto *graphics = static_cast<QList<IGraphicBase *> *>(data))
            getGraphics(*graphics, param != 0);
        return 0;
    case 104: {
        auto *ids = static_cast<QList<int> *>(data);
        if (!ids)
            return 0;
        getRecursiveIDs(this, *ids);
        return int(ids->size());
    }
    case 105:
        if (auto *counter = static_cast<int *>(data))
            setRecursiveIDs(counter);
        return 0;
    case 112:
        if (auto *ids = static_cast<QList<int> *>(data)) {
            ids->clear();
            for (IGraphicBase *member : std::as_const(m_listMembers))
                ids->append(member->getGraphicID());
        }
        return 0;
    default:
        return QGraphicBase::invoke(id, data, param);
    }
}

void QGraphicsGroup::addGraphics(QList<IGraphicBase *> &graphics)
{
    for (IGraphicBase *graphic : std::as_const(graphics)) {
        if (!graphic)
            continue;
        m_listMembers.append(graphic);
        const QRectF bound = graphic->getRotateBound();
        if (m_rectGraphic == QRectF(0, 0, 0, 0)) {
            m_rectGraphic = bound;
            continue;
        }
        m_rectGraphic
            = QRectF(QPointF(qMin(m_rectGraphic.left(), bound.left()), qMin(m_rectGraphic.top(), bound.top())),
                QPointF(qMax(m_rectGraphic.right(), bound.right()), qMax(m_rectGraphic.bottom(), bound.bottom())));
    }
}

void QGraphicsGroup::getGraphics(QList<IGraphicBase *> &graphics, bool handOver)
{
    graphics.append(m_listMembers);
    if (handOver)
        m_listMembers.clear();
}

void QGraphicsGroup::setRecursiveIDs(int *counter)
{
    m_nGraphicID = *counter;
    for (IGraphicBase *member : std::as_const(m_listMembers)) {
        ++*counter;
        // Member groups may come from another copy of this class: ask them through invoke.
        if (member->isGraphicSubType(GroupType))
            member->invoke(105, counter, 0);
        else
            member->setGraphicID(*counter);
    }
}

void QGraphicsGroup::getRecursiveIDs(QGraphicsGroup *group, QList<int> &ids)
{
    if (!group)
        return;
    for (IGraphicBase *member : std::as_const(group->m_listMembers)) {
        if (member->isGraphicSubType(GroupType))
            member->invoke(104, &ids, 0);
        else
            ids.append(member->getGraphicID());
    }
}

bool QGraphicsGroup::save(tagIoParam *io)
{
    if (!QGraphicBase::save(io))
        return false;
    auto *element = static_cast<IWBObject *>(io->pNode);
    bool saved = true;
    for (IGraphicBase *member : std::as_const(m_listMembers)) {
        IWBObject *child = element->newWBObject(QStringLiteral("g"));
        if (!child) {
            saved = false;
            continue;
        }
        io->pNode = child;
        // A member whose file could not be copied into the package fails the group's save, so
        // that the package is not written with a reference to nothing.
        if (!member->save(io))
            saved = false;
        io->pNode = element;
        child->release();
    }
    io->pNode = element;
    return saved;
}

bool QGraphicsGroup::read(tagIoParam *io)
{
    if (!QGraphicBase::read(io))
        return false;
    auto *element = static_cast<IWBObject *>(io->pNode);
    if (t_nReadDepth == 0)
        t_bDepthWarned = false;
    ++t_nReadDepth;
    // Members of this group lie one level deeper than the group itself.
    const bool tooDeep = t_nReadDepth >= MaxReadDepth;

    for (IWBObject *child = element->getFirstWBObject(); child; child = element->getNextWBObject()) {
        QString cls;
        if (!child->getWBObjectAttribute(QStringLiteral("class"), cls)) {
            child->release();
            continue;
        }
        if (tooDeep) {
            if (!t_bDepthWarned) {
                qWarning("QGraphicsGroup::read: members nested deeper than %d levels are left out", MaxReadDepth);
                t_bDepthWarned = true;
            }
            child->release();
            break;
        }
        IGraphicBase *member = io->pSombrix ? io->pSombrix->newGraphic(cls) : nullptr;
        if (member) {
            io->pNode = child;
            if (member->read(io))
                m_listMembers.append(member);
            else
                member->release();
            io->pNode = element;
        }
        child->release();
    }

    --t_nReadDepth;
    io->pNode = element;
    return true;
}
