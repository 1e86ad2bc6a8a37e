/*
 * Reads and writes one XML element through a QXmlStream it does not own. The list and transform
 * getters fetch the attribute's text with readText() and let AttributeLists or QPropertyTransfer
 * parse it; the matching setters build the text first and end in setWBCmdAttribute(). Children are
 * handed out as new QWBCmd or QWBObject wrappers on the same stream. Walks over them keep their
 * position in m_curNode, so a getFirst call has to come before the getNext calls. Without a stream
 * the calls give false or a null pointer.
 */
#include "qwbcmd.h"

#include "attributelists.h"
#include "qpropertytransfer.h"
#include "qwbobject.h"
#include "xmlstream/qxmlstream.h"

namespace {

const QString kGid = QStringLiteral("gid");
const QString kTransform = QStringLiteral("transform");

} // namespace

QWBCmd::QWBCmd(QXmlStream *pXmlStream, QDomNode node) : m_pXmlStream(pXmlStream), m_node(node) { }

QWBCmd::~QWBCmd() = default;

// The object deletes itself, so it has to come from new, as the wrappers made further down do.
// Only the wrapper goes; the stream and the XML element stay.
void QWBCmd::release()
{
    delete this;
}

// isElement() is false for a null node too, so one test covers a missing node as well as text or
// comment nodes.
bool QWBCmd::hasElement() const
{
    return m_pXmlStream && m_node.isElement();
}

bool QWBCmd::readText(const QString &strName, QString &strText) const
{
    if (!m_pXmlStream)
        return false;
    // The lookup writes into a local, so whatever it stores on failure never reaches the caller.
    QString strValue;
    if (!m_pXmlStream->getNodeAttribute(m_node, strName, strValue, QString()))
        return false;
    strText = strValue;
    return true;
}

bool QWBCmd::setClass(const QString &strClass)
{
    return setWBCmdAttribute(QStringLiteral("class"), strClass);
}

bool QWBCmd::getClass(QString &strClass)
{
    return getWBCmdAttribute(QStringLiteral("class"), strClass);
}

// An empty list is refused and ids written earlier stay in place, so this call cannot be used to
// clear them.
bool QWBCmd::setListGraphicsId(const QList<int> &ids)
{
    if (ids.isEmpty())
        return false;
    return setWBCmdAttribute(kGid, AttributeLists::fromInts(ids));
}

// The ids found are added behind those already in the list. True says only that the attribute
// exists, not that it held an id.
bool QWBCmd::getListGraphicsId(QList<int> &ids)
{
    QString strText;
    if (!readText(kGid, strText))
        return false;
    AttributeLists::appendInts(strText, ids);
    return true;
}

bool QWBCmd::setSizeFList(const QString &strName, const QList<QSizeF> &sizes)
{
    if (sizes.isEmpty())
        return false;
    return setWBCmdAttribute(strName, AttributeLists::fromSizes(sizes));
}

bool QWBCmd::getSizeFList(const QString &strName, QList<QSizeF> &sizes)
{
    QString strText;
    if (!readText(strName, strText))
        return false;
    AttributeLists::appendSizes(strText, sizes);
    return true;
}

bool QWBCmd::setPointFList(const QString &strName, const QList<QPointF> &points)
{
    if (points.isEmpty())
        return false;
    return setWBCmdAttribute(strName, AttributeLists::fromPoints(points));
}

bool QWBCmd::getPointFList(const QString &strName, QList<QPointF> &points)
{
    QString strText;
    if (!readText(strName, strText))
        return false;
    AttributeLists::appendPoints(strText, points);
    // Stricter than getSizeFList(): an attribute that is present but adds no point to an empty
    // list gives false.
    return !points.isEmpty();
}

bool QWBCmd::getIntList(const QString &strName, QList<int> &values)
{
    // These tests come before clear(): a bad name or node leaves values as it was, while a missing
    // attribute leaves it empty.
    if (!hasElement() || strName.isEmpty())
        return false;
    // Unlike the other list readers this one replaces what the list held.
    values.clear();
    QString strText;
    if (!readText(strName, strText))
        return false;
    AttributeLists::appendInts(strText, values);
    return true;
}

bool QWBCmd::setIntList(const QString &strName, QList<int> &values)
{
    if (!hasElement() || strName.isEmpty() || values.isEmpty())
        return false;
    return setWBCmdAttribute(strName, AttributeLists::fromInts(values));
}

// Everything is folded into one attribute text. getTransform() has no parameter for the centre, so
// a caller who needs ptCenter again has to keep it elsewhere.
bool QWBCmd::setTransform(QPointF ptTranslate, QSizeF szScale, float fAngle, bool bHFlip, bool bVFlip, QPointF ptCenter)
{
    QString strText;
    QPropertyTransfer::transformQt2Svg(ptTranslate, szScale, fAngle, bHFlip, bVFlip, ptCenter, strText);
    return setWBCmdAttribute(kTransform, strText);
}

// False can mean a missing attribute, which leaves the outputs untouched, or text that
// transformSvg2Qt() turns down.
bool QWBCmd::getTransform(QPointF &ptTranslate, QSizeF &szScale, float &fAngle, bool &bHFlip, bool &bVFlip)
{
    QString strText;
    if (!readText(kTransform, strText))
        return false;
    return QPropertyTransfer::transformSvg2Qt(strText, ptTranslate, szScale, fAngle, bHFlip, bVFlip);
}

bool QWBCmd::setWBCmdAttribute(const QString &strName, int nValue)
{
    return m_pXmlStream && m_pXmlStream->setNodeAttribute(m_node, strName, nValue);
}

bool QWBCmd::setWBCmdAttribute(const QString &strName, float fValue)
{
    return m_pXmlStream && m_pXmlStream->setNodeAttribute(m_node, strName, fValue);
}

bool QWBCmd::setWBCmdAttribute(const QString &strName, const QString &strValue)
{
    return m_pXmlStream && m_pXmlStream->setNodeAttribute(m_node, strName, strValue);
}

// The output is reset before the stream is tested, so it holds 0 even without a stream. The
// getters built on readText() leave theirs alone instead.
bool QWBCmd::getWBCmdAttribute(const QString &strName, int &nValue)
{
    nValue = 0;
    return m_pXmlStream && m_pXmlStream->getNodeAttribute(m_node, strName, nValue, 0);
}

bool QWBCmd::getWBCmdAttribute(const QString &strName, float &fValue)
{
    fValue = 0.0f;
    return m_pXmlStream && m_pXmlStream->getNodeAttribute(m_node, strName, fValue, 0.0f);
}

bool QWBCmd::getWBCmdAttribute(const QString &strName, QString &strValue)
{
    strValue.clear();
    return m_pXmlStream && m_pXmlStream->getNodeAttribute(m_node, strName, strValue, QString());
}

QDomNode QWBCmd::firstChild()
{
    if (!m_pXmlStream)
        return QDomNode();
    m_curNode = m_pXmlStream->getFirstChildNode(m_node);
    return m_curNode;
}

QDomNode QWBCmd::nextChild()
{
    // A null position means a walk that was never started or has run out, so calls past the end
    // keep giving null until firstChild() is called.
    if (!m_pXmlStream || m_curNode.isNull())
        return QDomNode();
    m_curNode = m_pXmlStream->getNextNode(m_curNode);
    return m_curNode;
}

// Leaves m_curNode alone, so children can be added in the middle of a walk without losing the
// place.
QDomNode QWBCmd::newChild(const QString &strName)
{
    if (!hasElement())
        return QDomNode();
    return m_pXmlStream->newChildNode(m_node, strName, QString());
}

IWBCmd *QWBCmd::newWBCmd(const QString &strName)
{
    const QDomNode child = newChild(strName);
    return child.isNull() ? nullptr : new QWBCmd(m_pXmlStream, child);
}

IWBCmd *QWBCmd::getFirstWBCmd()
{
    const QDomNode child = firstChild();
    return child.isNull() ? nullptr : new QWBCmd(m_pXmlStream, child);
}

// The position is kept in m_curNode and not in the returned wrapper, so the previous wrapper may
// be released before this call.
IWBCmd *QWBCmd::getNextWBCmd()
{
    const QDomNode child = nextChild();
    return child.isNull() ? nullptr : new QWBCmd(m_pXmlStream, child);
}

bool QWBCmd::clearAllWBCmd()
{
    if (!m_pXmlStream)
        return false;
    // The position is forgotten along with the children; otherwise nextChild() would step on from
    // a removed node.
    m_curNode = QDomNode();
    return m_pXmlStream->removeAllChildNotes(m_node);
}

IWBCmd *QWBCmd::getWBCmd(const QString &strName)
{
    if (!m_pXmlStream)
        return nullptr;
    const QDomNode child = m_pXmlStream->getChildNodeByNodename(m_node, strName);
    return child.isNull() ? nullptr : new QWBCmd(m_pXmlStream, child);
}

IWBObject *QWBCmd::newWBObject(const QString &strName)
{
    const QDomNode child = newChild(strName);
    return child.isNull() ? nullptr : new QWBObject(m_pXmlStream, child);
}

IWBObject *QWBCmd::getFirstWBObject()
{
    const QDomNode child = firstChild();
    return child.isNull() ? nullptr : new QWBObject(m_pXmlStream, child);
}

// Moves the same position as getNextWBCmd(). With children a, b and c, getFirstWBCmd() takes a,
// this call then takes b, and neither walk sees them all.
IWBObject *QWBCmd::getNextWBObject()
{
    const QDomNode child = nextChild();
    return child.isNull() ? nullptr : new QWBObject(m_pXmlStream, child);
}

// Commands and objects are both plain children of the element, so nested commands go as well.
bool QWBCmd::clearAllWBObjects()
{
    return clearAllWBCmd();
}
