// The common part of writing an object into its element and reading it back.
#include "qgraphicbase.h"

#include "followablelink.h"
#include "iresmgr.h"
#include "iwbobject.h"
#include "pathguard.h"
#include "safenumbers.h"
#include "tagioparam.h"

#include <QtDebug>

#include <cmath>

namespace {

const QString AttachmentScheme = QStringLiteral("attachment://");
const QString FileScheme = QStringLiteral("file://");

IWBObject *elementOf(tagIoParam *io)
{
    return io ? static_cast<IWBObject *>(io->pNode) : nullptr;
}

// A stored factor of 0, below 0, not a number or beyond any page can only come from a damaged file.
bool isUsableFactor(qreal factor)
{
    return factor > 0 && SafeNumbers::isSane(factor);
}

bool isSaneRect(const QRectF &rect)
{
    return SafeNumbers::isSane(rect.x()) && SafeNumbers::isSane(rect.y()) && SafeNumbers::isSane(rect.width())
        && SafeNumbers::isSane(rect.height());
}

} // namespace

bool QGraphicBase::save(tagIoParam *io)
{
    IWBObject *element = elementOf(io);
    if (!element)
        return false;

    element->setClass(getGraphicSubType());
    element->setgid(m_nGraphicID);
    element->setBound(m_rectGraphic);
    element->setTransform(
        m_pointTranslate, m_sizeScale, m_fRotateAngle, m_nHFlip == -1, m_nVFlip == -1, getGraphicBound().center());
    element->setScaleRule(m_bScaleRegular ? 1 : 0);
    if (m_bLock)
        element->setLocked(true);

    if (m_pHyperlink) {
        QString text;
        const QString &target = m_pHyperlink->strTarget;
        if (m_pHyperlink->nKind == 4)
            text = AttachmentScheme + target.mid(target.lastIndexOf('/') + 1);
        else if (m_pHyperlink->nKind == 3)
            text = target.startsWith(FileScheme) ? target : FileScheme + target;
        else
            text = target;
        if (!text.isEmpty()) {
            element->setWBObjectAttribute(QStringLiteral("shortcut"), text);
            element->setWBObjectAttribute(QStringLiteral("shortcutarea"), m_pHyperlink->nArea);
        }
    }
    return true;
}

bool QGraphicBase::read(tagIoParam *io)
{
    IWBObject *element = elementOf(io);
    if (!element)
        return false;

    element->getgid(m_nGraphicID);
    QRectF bound = m_rectGraphic;
    if (element->getBound(bound) && !isSaneRect(bound)) {
        qWarning("QGraphicBase::read: damaged bound in object %d, reset to empty", m_nGraphicID);
        bound = QRectF();
    }
    m_rectGraphic = bound;

    QPointF translate = m_pointTranslate;
    QSizeF scale = m_sizeScale;
    float angle = m_fRotateAngle;
    bool hflip = false;
    bool vflip = false;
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
    m_bScaleRegular = rule == 1;

    bool locked = m_bLock;
    element->getLocked(locked);
    m_bLock = locked;

    QString text;
    if (element->getWBObjectAttribute(QStringLiteral("shortcut"), text)) {
        if (!m_pHyperlink)
            m_pHyperlink = new tagHyperlink;
        tagHyperlink link;
        // A scheme counts only at the start, and is taken off once: whatever else the text is, it
        // stays a link of no kind below, saved back word for word.
        if (text.startsWith(AttachmentScheme)) {
            const QString name = text.mid(AttachmentScheme.size());
            // The name is joined to the working folder: a path in it could reach any file.
            if (PathGuard::isPlainName(name)) {
                const QString path = io->strTempPath + "/attachments/" + name;
                QString stored = path;
                if (io->pResMgr)
                    io->pResMgr->queryResource(path, stored, RES_ATTACHMENT);
                link.nKind = 4;
                link.strTarget = AttachmentScheme + stored;
            } else {
                qWarning("QGraphicBase::read: attachment link of object %d names no plain file, link not followed",
                    m_nGraphicID);
            }
        } else if (text.startsWith(FileScheme) && !text.mid(FileScheme.size()).contains(FileScheme)) {
            // Saved back with the scheme put before the path: a second one would come back altered.
            link.nKind = 3;
            link.strTarget = text.mid(FileScheme.size());
        } else if (text.startsWith(QLatin1String("page://"))) {
            link.nKind = 2;
            link.strTarget = text;
        } else if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"))) {
            // Secure addresses are stored as web links too.
            link.nKind = 1;
            link.strTarget = text;
        }
        if (!isFollowableLink(link)) {
            // A link this program does not follow (another scheme, a path out of the lesson) is
            // kept word for word as a link of no kind: never followed, never shown as a link, and
            // saved back as it came, so a lesson made elsewhere loses nothing.
            link.nKind = 0;
            link.strTarget = text;
        }
        m_pHyperlink->nKind = link.nKind;
        m_pHyperlink->strTarget = link.strTarget;
        int area = 0;
        element->getWBObjectAttribute(QStringLiteral("shortcutarea"), area);
        m_pHyperlink->nArea = area;
    }
    return true;
}

bool QGraphicBase::isFollowableLink(const tagHyperlink &link)
{
    return ::isFollowableLink(link);
}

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
    if (m_rectGraphic.isNull())
        calcBound();
}

float QGraphicBase::repairedReadValue(float value, float fallback, const char *what) const
{
    if (value >= 0 && SafeNumbers::isSane(value))
        return value;
    qWarning("QGraphicBase::read: damaged %s in object %d, reset to %g", what, m_nGraphicID, double(fallback));
    return fallback;
}
