// The common part of writing an object into its element and reading it back.
#include "qgraphicbase.h"

#include "iwbobject.h"
#include "safenumbers.h"
#include "storedlink.h"
#include "tagioparam.h"

#include <QtDebug>

#include <cmath>

namespace {

// Gives null for a missing context as well as for a context without a node, so save and read need
// just one check.
IWBObject *elementOf(tagIoParam *io)
{
    return io ? static_cast<IWBObject *>(io->pNode) : nullptr;
}

// A stored factor of 0, below 0, not a number or beyond any page can only come from a damaged file.
bool isUsableFactor(qreal factor)
{
    // A NaN already fails the comparison with 0. Mirroring is no negative factor here: it is kept
    // apart, in the flip flags.
    return factor > 0 && SafeNumbers::isSane(factor);
}

bool isSaneRect(const QRectF &rect)
{
    return SafeNumbers::isSane(rect.x()) && SafeNumbers::isSane(rect.y()) && SafeNumbers::isSane(rect.width())
        && SafeNumbers::isSane(rect.height());
}

} // namespace

// Writes the fields common to every object. Without an element nothing is written and the result
// is false, so a subclass can give up before adding its own part.
bool QGraphicBase::save(tagIoParam *io)
{
    IWBObject *element = elementOf(io);
    if (!element)
        return false;

    element->setClass(getGraphicSubType());
    element->setgid(m_nGraphicID);
    element->setBound(m_rectGraphic);
    // The flips are held as 1 or -1 but go out as booleans, and the centre of the bound goes along
    // because scaling and rotation work about it.
    element->setTransform(
        m_pointTranslate, m_sizeScale, m_fRotateAngle, m_nHFlip == -1, m_nVFlip == -1, getGraphicBound().center());
    element->setScaleRule(m_bScaleRegular ? 1 : 0);
    if (m_bLock)
        element->setLocked(true);

    if (m_pHyperlink) {
        const QString text = StoredLink::text(*m_pHyperlink);
        // A link that has no stored text is left out entirely, area included.
        if (!text.isEmpty()) {
            element->setWBObjectAttribute(QStringLiteral("shortcut"), text);
            element->setWBObjectAttribute(QStringLiteral("shortcutarea"), m_pHyperlink->nArea);
        }
    }
    return true;
}

// Only a missing element makes this fail. Damaged common values are replaced by neutral ones, so
// the object stays readable; the geometry checks are left to the subclass.
bool QGraphicBase::read(tagIoParam *io)
{
    IWBObject *element = elementOf(io);
    if (!element)
        return false;

    // The id comes first because the warnings below name the object by it.
    element->getgid(m_nGraphicID);
    QRectF bound = m_rectGraphic;
    if (element->getBound(bound) && !isSaneRect(bound)) {
        qWarning("QGraphicBase::read: damaged bound in object %d, reset to empty", m_nGraphicID);
        bound = QRectF();
    }
    // A damaged bound arrives here as a null rectangle, which is the mark completeReadBound()
    // looks for once the geometry is known.
    m_rectGraphic = bound;

    QPointF translate = m_pointTranslate;
    QSizeF scale = m_sizeScale;
    float angle = m_fRotateAngle;
    bool hflip = false;
    bool vflip = false;
    // Values are repaired in locals and then taken over together. Each factor is judged alone: a
    // stored scale of (0, 2) becomes (1, 2).
    if (element->getTransform(translate, scale, angle, hflip, vflip)) {
        if (!isUsableFactor(scale.width()) || !isUsableFactor(scale.height())) {
            qWarning("QGraphicBase::read: damaged scale factor in object %d, reset to 1", m_nGraphicID);
            if (!isUsableFactor(scale.width()))
                scale.setWidth(1);
            if (!isUsableFactor(scale.height()))
                scale.setHeight(1);
        }
        if (!SafeNumbers::isSane(translate.x()) || !SafeNumbers::isSane(translate.y())) {
            qWarning("QGraphicBase::read: damaged translation in object %d, reset to 0", m_nGraphicID);
            translate = QPointF();
        }
        if (!SafeNumbers::isSane(angle)) {
            qWarning("QGraphicBase::read: damaged angle in object %d, reset to 0", m_nGraphicID);
            angle = 0.0f;
        }
        m_pointTranslate = translate;
        m_sizeScale = scale;
        m_fRotateAngle = angle;
        m_nHFlip = hflip ? -1 : 1;
        m_nVFlip = vflip ? -1 : 1;
    }

    int rule = 0;
    element->getScaleRule(rule);
    // Exactly 1 gives true and any other number false, whereas a newly made object starts with
    // true.
    m_bScaleRegular = rule == 1;

    bool locked = m_bLock;
    element->getLocked(locked);
    m_bLock = locked;

    QString text;
    if (element->getWBObjectAttribute(QStringLiteral("shortcut"), text)) {
        // A record left from before is reused, so reading twice does not leak one.
        if (!m_pHyperlink)
            m_pHyperlink = new tagHyperlink;
        const StoredLink::ReadLink stored = StoredLink::read(text, io->strTempPath, io->pResMgr);
        if (stored.refusedAttachment)
            qWarning("QGraphicBase::read: attachment link of object %d names no plain file, link not followed",
                m_nGraphicID);
        m_pHyperlink->nKind = stored.link.nKind;
        m_pHyperlink->strTarget = stored.link.strTarget;
        int area = 0;
        element->getWBObjectAttribute(QStringLiteral("shortcutarea"), area);
        m_pHyperlink->nArea = area;
    }
    return true;
}

bool QGraphicBase::isFollowableLink(const tagHyperlink &link)
{
    // The leading :: is needed: without it the name would resolve to this member, which would call
    // itself without end.
    return ::isFollowableLink(link);
}

// An empty list passes, so a caller that needs points must check for them itself. The id has to be
// read before, for the warning.
bool QGraphicBase::isReadPointListSane(const QList<QPointF> &points) const
{
    for (const QPointF &p : points) {
        if (!SafeNumbers::isSane(p.x()) || !SafeNumbers::isSane(p.y())) {
            qWarning("QGraphicBase::read: damaged point in object %d, object skipped", m_nGraphicID);
            return false;
        }
    }
    return true;
}

bool QGraphicBase::isReadPointListSane(std::initializer_list<qreal> numbers) const
{
    for (const qreal v : numbers) {
        if (!SafeNumbers::isSane(v)) {
            qWarning("QGraphicBase::read: damaged point in object %d, object skipped", m_nGraphicID);
            return false;
        }
    }
    return true;
}

void QGraphicBase::completeReadBound()
{
    // isNull() needs both width and height to be 0, so the flat bound of a horizontal line, say
    // 100 by 0, is kept. calcBound() is virtual and works from the geometry, which must be in
    // place by now.
    if (m_rectGraphic.isNull())
        calcBound();
}

float QGraphicBase::repairedReadValue(float value, float fallback, const char *what) const
{
    // A NaN fails the first comparison, while 0 passes as a valid width. With a fallback of 1, a
    // stored -3 gives 1.
    if (value >= 0 && SafeNumbers::isSane(value))
        return value;
    qWarning("QGraphicBase::read: damaged %s in object %d, reset to %g", what, m_nGraphicID, double(fallback));
    return fallback;
}
