/*
 * Reads and writes the attributes and children of one element, either in a page's compact tree or
 * in a DOM. A wrapper starts on one of the two: reads ask compact() which one is current, while
 * changes first call useDom(), which moves the wrapper to the DOM for good. Values travel as
 * attribute text, converted by QPropertyTransfer and AttributeLists, and the read and write
 * helpers choose the right node. Child wrappers are created on the same document as their parent,
 * and the parent keeps the cursor for stepping through them. A null document pointer makes reads
 * and writes fail instead of crash, so the switch has to come before m_pXmlStream is tested.
 */
#include "qwbobject.h"

#include "attributelists.h"
#include "qpagesource.h"
#include "qpropertytransfer.h"
#include "xmlstream/qxmlstream.h"
#include "xmlstream/xmlnumbers.h"

#include <QDomDocument>
#include <QtDebug>

namespace {

const QString kPolyline = QStringLiteral("polyline");
const QString kPoints = QStringLiteral("points");
const QString kPointsWidth = QStringLiteral("points-width");
// One attribute serves several setters: setStroke writes it for a translucent pen, setOpacity
// writes it directly, and getFill reads it back as the fill's alpha. Changing it through one of
// them therefore shows in the others.
const QString kOpacity = QStringLiteral("opacity");
const QString kText = QStringLiteral("text");

} // namespace

// m_pSource keeps its null default here, so compact() answers false from the start and useDom()
// has nothing to do.
QWBObject::QWBObject(QXmlStream *pXmlStream, QDomNode node) : m_pXmlStream(pXmlStream), m_node(node) { }

// The null m_pXmlStream together with a set m_pSource is what marks the wrapper as compact;
// compact() and useDom() both test this pair.
QWBObject::QWBObject(QPageSource *pSource, QXmlCompactTree::Node node)
    : m_pXmlStream(nullptr), m_pSource(pSource), m_cNode(node)
{
}

QWBObject::~QWBObject() = default;

// False does not promise a DOM: both pointers may be null, so callers still have to test
// m_pXmlStream afterwards. Call it before touching m_cNode or m_node, because it may switch the
// wrapper from one to the other.
bool QWBObject::compact()
{
    if (!m_pSource || m_pXmlStream)
        return false;
    if (m_pSource->isCompact())
        return true;
    // The source was converted through another route, for example a write by a different wrapper
    // of the same page, so this wrapper follows before its next read.
    useDom();
    return false;
}

// Works once and in one direction: after the first switch the guard returns at once. If dom()
// yields null, the wrapper ends with neither document and its reads and writes report failure.
void QWBObject::useDom()
{
    if (!m_pSource || m_pXmlStream)
        return;
    // The DOM is requested before the nodes, since domNode() translates compact nodes into nodes
    // of that DOM.
    m_pXmlStream = m_pSource->dom();
    m_node = m_pSource->domNode(m_cNode);
    // The cursor is translated too, so a loop begun with getFirstWBObject() carries on from the
    // same child when a write converts the page halfway through.
    m_curNode = m_pSource->domNode(m_cCur);
    // Clearing the source is what makes compact() false from now on. m_cNode and m_cCur keep their
    // old values but are no longer consulted.
    m_pSource = nullptr;
}

// The pointers are dropped, not deleted, because the document belongs to someone else. The wrapper
// must have been created with new and must not be used after this call.
void QWBObject::release()
{
    m_pXmlStream = nullptr;
    m_pSource = nullptr;
    delete this;
}

// Even asking converts a compact page, so this belongs in paths that change the element or that
// have already had false from compact(). When it returns true, m_pXmlStream can be used without
// another test.
bool QWBObject::hasElement()
{
    useDom();
    return m_pXmlStream && m_node.isElement();
}

bool QWBObject::readText(const QDomNode &node, const QString &strName, QString &strText) const
{
    if (!m_pXmlStream)
        return false;
    // The call below receives an empty default for its output, so it works on a local; strText is
    // assigned only after success.
    QString strValue;
    if (!m_pXmlStream->getNodeAttribute(node, strName, strValue, QString()))
        return false;
    strText = strValue;
    return true;
}

bool QWBObject::readText(QXmlCompactTree::Node node, const QString &strName, QString &strText) const
{
    return m_pSource && m_pSource->tree().attribute(node, strName, strText);
}

// Getters built on this leave their output as it was when the attribute is missing, unlike the
// getWBObjectAttribute overloads, which reset it first.
bool QWBObject::readOwn(const QString &strName, QString &strText)
{
    if (compact())
        return readText(m_cNode, strName, strText);
    return readText(m_node, strName, strText);
}

bool QWBObject::writeOwn(const QString &strName, const QString &strText)
{
    useDom();
    return writeText(m_node, strName, strText);
}

// Does not switch to the DOM itself: the caller must have done so, or the write fails. The node is
// taken by value, but a QDomNode is a handle, so the copy still refers to the same element.
bool QWBObject::writeText(QDomNode node, const QString &strName, const QString &strText)
{
    if (!m_pXmlStream)
        return false;
    return m_pXmlStream->setNodeAttribute(node, strName, strText);
}

bool QWBObject::setClass(const QString &strClass)
{
    return writeOwn(QStringLiteral("class"), strClass);
}

bool QWBObject::getClass(QString &strClass)
{
    return getWBObjectAttribute(QStringLiteral("class"), strClass);
}

bool QWBObject::setgid(int nId)
{
    return setWBObjectAttribute(QStringLiteral("gid"), nId);
}

bool QWBObject::getgid(int &nId)
{
    return getWBObjectAttribute(QStringLiteral("gid"), nId);
}

// color.name() yields "#rrggbb" without alpha, so translucency goes to the opacity attribute. A
// red with alpha 128 becomes stroke "#ff0000" and an opacity of about 0.502.
bool QWBObject::setStroke(const QColor &color)
{
    if (!writeOwn(QStringLiteral("stroke"), color.name()))
        return false;
    // Full alpha converts to exactly 1.0, so the exact comparison is reliable. An opaque colour
    // writes no opacity and leaves an existing one in place.
    const float fAlpha = float(color.alphaF());
    if (fAlpha != 1.0f)
        setWBObjectAttribute(kOpacity, fAlpha);
    return true;
}

bool QWBObject::getStroke(QColor &color)
{
    QString strText;
    if (!readOwn(QStringLiteral("stroke"), strText))
        return false;
    // The stroke is always read opaque; the opacity belongs to the object, not to its pen colour.
    color = QColor(strText);
    color.setAlpha(255);
    return true;
}

bool QWBObject::setStrokeWidth(float fWidth)
{
    return setWBObjectAttribute(QStringLiteral("stroke-width"), fWidth);
}

bool QWBObject::getStrokeWidth(float &fWidth)
{
    return getWBObjectAttribute(QStringLiteral("stroke-width"), fWidth);
}

bool QWBObject::setStrokeLineJoin(Qt::PenJoinStyle join)
{
    QString strText;
    QPropertyTransfer::penJoinQt2Svg(join, strText);
    return writeOwn(QStringLiteral("stroke-linejoin"), strText);
}

// False covers two cases: the attribute is missing, or penJoinSvg2Qt does not accept its text.
bool QWBObject::getStrokeLineJoin(Qt::PenJoinStyle &join)
{
    QString strText;
    if (!readOwn(QStringLiteral("stroke-linejoin"), strText))
        return false;
    return QPropertyTransfer::penJoinSvg2Qt(strText, join);
}

bool QWBObject::setStrokeLineCap(Qt::PenCapStyle cap)
{
    QString strText;
    QPropertyTransfer::penCapQt2Svg(cap, strText);
    return writeOwn(QStringLiteral("stroke-linecap"), strText);
}

bool QWBObject::getStrokeLineCap(Qt::PenCapStyle &cap)
{
    QString strText;
    if (!readOwn(QStringLiteral("stroke-linecap"), strText))
        return false;
    return QPropertyTransfer::penCapSvg2Qt(strText, cap);
}

// The dash text is built from the pen width cut to a whole number, so 2.7 is passed on as 2. The
// getter returns only the style, not the width.
bool QWBObject::setStrokeDashArray(Qt::PenStyle style, float fWidth)
{
    QString strText;
    QPropertyTransfer::dashQt2Svg(style, int(fWidth), strText);
    return writeOwn(QStringLiteral("stroke-dasharray"), strText);
}

bool QWBObject::getStrokeDashArray(Qt::PenStyle &style)
{
    QString strText;
    if (!readOwn(QStringLiteral("stroke-dasharray"), strText))
        return false;
    return QPropertyTransfer::dashSvg2Qt(strText, style);
}

bool QWBObject::writeMarker(const QString &strName, LineCapStyle marker)
{
    QString strText;
    QPropertyTransfer::lineCapQt2Svg(marker, strText);
    return writeOwn(strName, strText);
}

bool QWBObject::readMarker(const QString &strName, LineCapStyle &marker)
{
    QString strText;
    if (!readOwn(strName, strText))
        return false;
    return QPropertyTransfer::lineCapSvg2Qt(strText, marker);
}

bool QWBObject::setMarkerStart(LineCapStyle marker)
{
    return writeMarker(QStringLiteral("marker-start"), marker);
}

bool QWBObject::getMarkerStart(LineCapStyle &marker)
{
    return readMarker(QStringLiteral("marker-start"), marker);
}

bool QWBObject::setMarkerEnd(LineCapStyle marker)
{
    return writeMarker(QStringLiteral("marker-end"), marker);
}

bool QWBObject::getMarkerEnd(LineCapStyle &marker)
{
    return readMarker(QStringLiteral("marker-end"), marker);
}

// Without a fill the colour is not stored at all. With one, only "#rrggbb" is stored; the alpha of
// the colour is dropped and has to be set through setOpacity.
bool QWBObject::setFill(bool bFill, QColor color)
{
    return writeOwn(QStringLiteral("fill"), bFill ? color.name() : QStringLiteral("none"));
}

bool QWBObject::getFill(bool &bFill, QColor &color)
{
    QString strText;
    if (!readOwn(QStringLiteral("fill"), strText))
        return false;
    if (strText == QLatin1String("none")) {
        bFill = false;
        return true;
    }
    color = QColor(strText);
    float fOpacity = 0;
    // The result has to be tested, because a missing opacity leaves fOpacity at 0, which would
    // make the fill invisible.
    if (getWBObjectAttribute(kOpacity, fOpacity))
        color.setAlphaF(fOpacity);
    bFill = true;
    return true;
}

bool QWBObject::setOpacity(float fOpacity)
{
    return setWBObjectAttribute(kOpacity, fOpacity);
}

bool QWBObject::getOpacity(float &fOpacity)
{
    return getWBObjectAttribute(kOpacity, fOpacity);
}

bool QWBObject::writeTextAndNumber(
    const QString &strTextName, const QString &strText, const QString &strNumberName, int nNumber)
{
    writeOwn(strTextName, strText);
    return setWBObjectAttribute(strNumberName, nNumber);
}

// A missing text leaves strText empty and nNumber untouched. A missing number also gives false,
// but by then strText has been filled and nNumber reset to 0.
bool QWBObject::readTextAndNumber(
    const QString &strTextName, QString &strText, const QString &strNumberName, int &nNumber)
{
    if (!getWBObjectAttribute(strTextName, strText))
        return false;
    return getWBObjectAttribute(strNumberName, nNumber);
}

bool QWBObject::setShortcut(const QString &strTarget, int nArea)
{
    return writeTextAndNumber(QStringLiteral("shortcut"), strTarget, QStringLiteral("shortcutarea"), nArea);
}

bool QWBObject::getShortcut(QString &strTarget, int &nArea)
{
    return readTextAndNumber(QStringLiteral("shortcut"), strTarget, QStringLiteral("shortcutarea"), nArea);
}

bool QWBObject::setSoundToken(const QString &strSound, int nLaunch)
{
    return writeTextAndNumber(QStringLiteral("soundtoken"), strSound, QStringLiteral("soundlaunch"), nLaunch);
}

bool QWBObject::getSoundToken(QString &strSound, int &nLaunch)
{
    return readTextAndNumber(QStringLiteral("soundtoken"), strSound, QStringLiteral("soundlaunch"), nLaunch);
}

// The centre only goes into the text that is written; getTransform has no output for it.
bool QWBObject::setTransform(
    QPointF ptTranslate, QSizeF szScale, float fAngle, bool bHFlip, bool bVFlip, QPointF ptCenter)
{
    QString strText;
    QPropertyTransfer::transformQt2Svg(ptTranslate, szScale, fAngle, bHFlip, bVFlip, ptCenter, strText);
    return writeOwn(QStringLiteral("transform"), strText);
}

bool QWBObject::getTransform(QPointF &ptTranslate, QSizeF &szScale, float &fAngle, bool &bHFlip, bool &bVFlip)
{
    QString strText;
    if (!readOwn(QStringLiteral("transform"), strText))
        return false;
    return QPropertyTransfer::transformSvg2Qt(strText, ptTranslate, szScale, fAngle, bHFlip, bVFlip);
}

bool QWBObject::setScaleRule(int nRule)
{
    return setWBObjectAttribute(QStringLiteral("zoom-rule"), nRule);
}

bool QWBObject::getScaleRule(int &nRule)
{
    return getWBObjectAttribute(QStringLiteral("zoom-rule"), nRule);
}

bool QWBObject::setLocked(bool bLocked)
{
    return setWBObjectAttribute(QStringLiteral("locked"), bLocked ? 1 : 0);
}

bool QWBObject::getLocked(bool &bLocked)
{
    int nLocked = 0;
    if (!getWBObjectAttribute(QStringLiteral("locked"), nLocked))
        return false;
    // Only 1 counts as locked; another number, such as 2, reads as unlocked.
    bLocked = nLocked == 1;
    return true;
}

// With bPolyline each call creates a further polyline child, which getPolygonPoints later finds by
// index. Without it the lists go on the element itself, and a second call replaces the first.
// Empty points are rejected before hasElement(), so they do not convert a compact page.
bool QWBObject::writePoints(QList<QPointF> &points, QList<float> *pWidths, bool bPolyline)
{
    if (points.isEmpty() || !hasElement())
        return false;
    QDomNode target = m_node;
    if (bPolyline) {
        target = m_pXmlStream->newChildNode(m_node, kPolyline, QString());
        if (target.isNull())
            return false;
    }
    writeText(target, kPoints, AttributeLists::fromPoints(points));
    // Without widths there is nothing to pair with the points; readers then report the widths missing.
    if (pWidths && !pWidths->isEmpty())
        writeText(target, kPointsWidth, AttributeLists::fromWidths(*pWidths));
    return true;
}

bool QWBObject::setPoints(QList<QPointF> &points, bool bPolyline)
{
    return writePoints(points, nullptr, bPolyline);
}

// A polyline child takes precedence over points stored on the element itself, which covers both
// layouts writePoints can produce. The list is not cleared here, so the caller decides what it
// holds beforehand.
bool QWBObject::getPoints(QList<QPointF> &points)
{
    if (compact()) {
        auto source = m_pSource->childByName(m_cNode, kPolyline);
        if (source == QXmlCompactTree::kNull)
            source = m_cNode;
        QString strText;
        if (!readText(source, kPoints, strText))
            return false;
        AttributeLists::appendPoints(strText, points);
        return true;
    }
    // compact() also returns false when the wrapper has no document at all.
    if (!m_pXmlStream)
        return false;
    QDomNode source = m_pXmlStream->getChildNodeByNodename(m_node, kPolyline);
    if (source.isNull())
        source = m_node;
    QString strText;
    if (!readText(source, kPoints, strText))
        return false;
    AttributeLists::appendPoints(strText, points);
    return true;
}

// The index counts polyline elements only. With the children text, polyline, rect, polyline, index
// 1 gives the fourth child. A negative index or one past the end gives a null node.
QDomNode QWBObject::polylineAt(int nIndex) const
{
    if (!m_pXmlStream || nIndex < 0)
        return QDomNode();
    int nFound = 0;
    for (QDomNode child = m_pXmlStream->getFirstChildNode(m_node); !child.isNull();
         child = m_pXmlStream->getNextNode(child)) {
        if (child.isElement() && m_pXmlStream->getNodeName(child) == kPolyline) {
            if (nFound == nIndex)
                return child;
            ++nFound;
        }
    }
    return QDomNode();
}

// Must count exactly as polylineAt does, so that an index keeps its meaning when the page turns
// into a DOM between two calls.
QXmlCompactTree::Node QWBObject::compactPolylineAt(int nIndex) const
{
    if (!m_pSource || nIndex < 0)
        return QXmlCompactTree::kNull;
    const QXmlCompactTree &tree = m_pSource->tree();
    int nFound = 0;
    for (auto child = tree.firstChild(m_cNode); child != QXmlCompactTree::kNull; child = tree.nextSibling(child)) {
        if (tree.nameIs(child, kPolyline)) {
            if (nFound == nIndex)
                return child;
            ++nFound;
        }
    }
    return QXmlCompactTree::kNull;
}

// Uses the same test as the two lookups by index, so 0 to count - 1 are the indexes they can find.
// Points stored on the element itself are not counted; getPoints reads those.
int QWBObject::getPolygonCount()
{
    if (compact()) {
        const QXmlCompactTree &tree = m_pSource->tree();
        int nCount = 0;
        for (auto child = tree.firstChild(m_cNode); child != QXmlCompactTree::kNull; child = tree.nextSibling(child))
            nCount += tree.nameIs(child, kPolyline) ? 1 : 0;
        return nCount;
    }
    if (!m_pXmlStream)
        return 0;
    int nCount = 0;
    for (QDomNode child = m_pXmlStream->getFirstChildNode(m_node); !child.isNull();
         child = m_pXmlStream->getNextNode(child)) {
        if (child.isElement() && m_pXmlStream->getNodeName(child) == kPolyline)
            ++nCount;
    }
    return nCount;
}

bool QWBObject::getPolygonPoints(int nIndex, QList<QPointF> &points)
{
    QString strText;
    // compact() runs before either lookup and only the chosen branch is evaluated, so the lookup
    // sees the wrapper after a possible switch.
    const bool ok = compact() ? readText(compactPolylineAt(nIndex), kPoints, strText)
                              : readText(polylineAt(nIndex), kPoints, strText);
    if (!ok)
        return false;
    AttributeLists::appendPoints(strText, points);
    return true;
}

bool QWBObject::setPoints(QList<QPointF> &points, QList<float> &widths, bool bPolyline)
{
    return writePoints(points, &widths, bPolyline);
}

bool QWBObject::getPolygonPoints(int nIndex, QList<QPointF> &points, QList<float> &widths)
{
    // The points are added before the widths are looked up. When the widths are missing the result
    // is false, yet the points are already in the list.
    if (!getPolygonPoints(nIndex, points))
        return false;
    QString strText;
    const bool ok = compact() ? readText(compactPolylineAt(nIndex), kPointsWidth, strText)
                              : readText(polylineAt(nIndex), kPointsWidth, strText);
    if (!ok)
        return false;
    AttributeLists::appendWidths(strText, widths);
    return true;
}

// Each call creates another rect child, sized in percent so that it needs no dimensions of its
// own. A solid border and an absent fill are expressed by leaving their attributes out.
bool QWBObject::setTextFrame(
    QColor borderColor, float fBorderWidth, Qt::PenStyle &penStyle, bool bFill, QColor fillColor)
{
    if (!hasElement())
        return false;
    QDomNode rect = m_pXmlStream->newChildNode(m_node, QStringLiteral("rect"), QString());
    if (rect.isNull())
        return false;
    writeText(rect, QStringLiteral("width"), QStringLiteral("100%"));
    writeText(rect, QStringLiteral("height"), QStringLiteral("100%"));
    writeText(rect, QStringLiteral("stroke"), borderColor.name());
    m_pXmlStream->setNodeAttribute(rect, QStringLiteral("stroke-width"), fBorderWidth);
    if (penStyle != Qt::SolidLine) {
        QString strDash;
        QPropertyTransfer::dashQt2Svg(penStyle, int(fBorderWidth), strDash);
        writeText(rect, QStringLiteral("stroke-dasharray"), strDash);
    }
    if (bFill)
        writeText(rect, QStringLiteral("fill"), fillColor.name());
    return true;
}

bool QWBObject::setBound(QRectF rect)
{
    // The only blank stands between the two pairs, and getBound splits there. A blank added
    // elsewhere would shift the parts it reads.
    const QString strText = xmlFixed(rect.left(), 2) + QLatin1Char(',') + xmlFixed(rect.top(), 2) + QStringLiteral(", ")
        + xmlFixed(rect.width(), 2) + QLatin1Char(',') + xmlFixed(rect.height(), 2);
    return writeOwn(QStringLiteral("bound"), strText);
}

// A missing attribute counts as success with a zero rectangle, so the result cannot tell the two
// apart.
bool QWBObject::getBound(QRectF &rect)
{
    QString strText;
    if (!readOwn(QStringLiteral("bound"), strText)) {
        rect = QRectF(0, 0, 0, 0);
        return true;
    }
    // "left,top, width,height": the blank parts the two pairs.
    const QString strOrigin = strText.section(QLatin1Char(' '), 0, 0);
    // For "10,20, 300,200" the parts are "10,20," and "300,200". The comma left at the end of the
    // first only adds an empty third section, which is not read. A number that is missing or
    // malformed becomes 0.
    const QString strSize = strText.section(QLatin1Char(' '), 1, 1);
    rect = QRectF(strOrigin.section(QLatin1Char(','), 0, 0).toFloat(),
        strOrigin.section(QLatin1Char(','), 1, 1).toFloat(), strSize.section(QLatin1Char(','), 0, 0).toFloat(),
        strSize.section(QLatin1Char(','), 1, 1).toFloat());
    return true;
}

bool QWBObject::setSvgText(const QString &strSvg)
{
    if (strSvg.isEmpty() || !hasElement())
        return false;
    // The markup is parsed in a temporary document first, so bad input returns before the element
    // is changed.
    QXmlStream svg;
    if (!svg.loadFromXmlStream(strSvg)) {
        qWarning("setSvgText: loadFromXmlStream failed!");
        return false;
    }
    const QDomNode text = svg.getChildNodeByNodename(svg.getRootNode(), kText);
    if (text.isNull()) {
        qWarning("setSvgText: get text node failed!");
        return false;
    }
    // The node belongs to the temporary document, so a deep copy is made for the page's document
    // before it is appended; the copy outlives svg.
    const QDomNode imported = m_node.ownerDocument().importNode(text, true);
    return !m_node.appendChild(imported).isNull();
}

bool QWBObject::getSvgText(QString &strSvg)
{
    // The text moves out of the element below, which is a change of the page.
    useDom();
    // Every step that can return false comes before the removal below, so a failed call leaves the
    // text in the element.
    QXmlStream svg;
    if (!svg.createXmlStream(QStringLiteral("svg"))) {
        qWarning("getSvgText: createXmlStream failed!");
        return false;
    }
    const QDomNode text = m_pXmlStream ? m_pXmlStream->getChildNodeByNodename(m_node, kText) : QDomNode();
    if (text.isNull()) {
        qWarning("getSvgText: get text node failed!");
        return false;
    }
    QDomNode root = svg.getRootNode();
    // importNode copies, so the original is still in the page until removeChild takes it out.
    root.appendChild(root.ownerDocument().importNode(text, true));
    // The text moves out: every reader takes an element's text once, while the page is being read.
    m_node.removeChild(text);
    strSvg = svg.getXmlStream();
    return true;
}

// The caller gets a new wrapper and gives it back with release(). It is on the DOM from the start,
// because adding the child has already converted the page.
IWBObject *QWBObject::newWBObject(const QString &strTag)
{
    if (!hasElement())
        return nullptr;
    const QDomNode child = m_pXmlStream->newChildNode(m_node, strTag, QString());
    return child.isNull() ? nullptr : new QWBObject(m_pXmlStream, child);
}

IWBObject *QWBObject::getWBObject(const QString &strTag)
{
    if (compact()) {
        // The compact counterpart of hasElement(), which cannot be used here because it would
        // convert the page merely for a lookup.
        if (!m_pSource->tree().isElement(m_cNode))
            return nullptr;
        const auto child = m_pSource->childByName(m_cNode, strTag);
        return child == QXmlCompactTree::kNull ? nullptr : new QWBObject(m_pSource, child);
    }
    if (!hasElement())
        return nullptr;
    const QDomNode child = m_pXmlStream->getChildNodeByNodename(m_node, strTag);
    return child.isNull() ? nullptr : new QWBObject(m_pXmlStream, child);
}

// The cursor lives in this wrapper, so two loops over the same wrapper disturb each other, while a
// returned child has a cursor of its own. Each returned wrapper has to be released by the caller.
IWBObject *QWBObject::getFirstWBObject()
{
    if (compact()) {
        m_cCur = m_pSource->tree().firstChild(m_cNode);
        return m_cCur == QXmlCompactTree::kNull ? nullptr : new QWBObject(m_pSource, m_cCur);
    }
    if (!m_pXmlStream || m_node.isNull())
        return nullptr;
    m_curNode = m_pXmlStream->getFirstChildNode(m_node);
    return m_curNode.isNull() ? nullptr : new QWBObject(m_pXmlStream, m_curNode);
}

// Moves on from the child returned last. Before getFirstWBObject(), or once the end is reached,
// the cursor is null and the result stays null until the loop is started again.
IWBObject *QWBObject::getNextWBObject()
{
    if (compact()) {
        if (m_cCur == QXmlCompactTree::kNull)
            return nullptr;
        m_cCur = m_pSource->tree().nextSibling(m_cCur);
        return m_cCur == QXmlCompactTree::kNull ? nullptr : new QWBObject(m_pSource, m_cCur);
    }
    if (!m_pXmlStream || m_curNode.isNull())
        return nullptr;
    m_curNode = m_pXmlStream->getNextNode(m_curNode);
    return m_curNode.isNull() ? nullptr : new QWBObject(m_pXmlStream, m_curNode);
}

// The number goes to the stream as a number, so its formatting is left to setNodeAttribute; only
// the text overload goes through writeOwn.
bool QWBObject::setWBObjectAttribute(const QString &strName, int nValue)
{
    useDom();
    return m_pXmlStream && m_pXmlStream->setNodeAttribute(m_node, strName, nValue);
}

bool QWBObject::setWBObjectAttribute(const QString &strName, float fValue)
{
    useDom();
    return m_pXmlStream && m_pXmlStream->setNodeAttribute(m_node, strName, fValue);
}

bool QWBObject::setWBObjectAttribute(const QString &strName, const QString &strValue)
{
    return writeOwn(strName, strValue);
}

// The output is reset before the lookup, so a wrapper without a document still hands back 0 with
// its false.
bool QWBObject::getWBObjectAttribute(const QString &strName, int &nValue)
{
    nValue = 0;
    if (compact())
        return m_pSource->attribute(m_cNode, strName, nValue, 0);
    return m_pXmlStream && m_pXmlStream->getNodeAttribute(m_node, strName, nValue, 0);
}

bool QWBObject::getWBObjectAttribute(const QString &strName, float &fValue)
{
    fValue = 0.0f;
    if (compact())
        return m_pSource->attribute(m_cNode, strName, fValue, 0.0f);
    return m_pXmlStream && m_pXmlStream->getNodeAttribute(m_node, strName, fValue, 0.0f);
}

// Clears strValue first, so a caller's preset text does not survive a missing attribute; readOwn
// is the variant that keeps it.
bool QWBObject::getWBObjectAttribute(const QString &strName, QString &strValue)
{
    strValue.clear();
    if (compact())
        return m_pSource->attribute(m_cNode, strName, strValue, QString());
    return m_pXmlStream && m_pXmlStream->getNodeAttribute(m_node, strName, strValue, QString());
}

// The results of the reads are ignored on purpose of the reset to 0: a missing coordinate counts
// as 0. An element with only x2 set to 50 adds (0,0) and (50,0). Two points are added on each
// call, and the result is true even without any of the attributes.
bool QWBObject::getBeelinePoints(QList<QPointF> &points)
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    getWBObjectAttribute(QStringLiteral("x1"), x1);
    getWBObjectAttribute(QStringLiteral("y1"), y1);
    getWBObjectAttribute(QStringLiteral("x2"), x2);
    getWBObjectAttribute(QStringLiteral("y2"), y2);
    points << QPointF(x1, y1) << QPointF(x2, y2);
    return true;
}
