/*
 * Serves page reads from a compact tree until something needs a DOM, then parses the same bytes
 * into one and ties the two together. Loading keeps both the raw bytes and the tree. The first
 * request for a DOM checks it against the tree node by node, records a DOM node for each compact
 * node and frees the bytes. The tree stays after the switch, since node handles, lookups and the
 * loaded state still rest on it. Reloading or clearing ends all of this, so compact nodes taken
 * earlier must not be used afterwards.
 */
#include "qpagesource.h"

#include "xmlfileopener.h"
#include "xmlstream/qxmlstream.h"

QPageSource::~QPageSource()
{
    clear();
}

bool QPageSource::load(const QString &strPath)
{
    clear();
    if (!QXmlStream::readXmlFile(strPath, m_bytes) || !m_tree.parse(m_bytes, QXmlStream::maxDepth())) {
        clear();
        return false;
    }
    m_strPath = strPath;
    return true;
}

void QPageSource::clear()
{
    m_strPath.clear();
    m_bytes.clear();
    m_tree.clear();
    m_bDom = false;
    // A DOM the page never took over holds no change anyone asked to keep: closed unwritten.
    if (!m_bTaken)
        XmlFileOpener::close(m_pDom, false);
    m_pDom = nullptr;
    m_bTaken = false;
    m_domNodes.clear();
}

bool QPageSource::isLoaded() const
{
    return !m_tree.isEmpty();
}

bool QPageSource::isCompact() const
{
    return !m_bDom && !m_tree.isEmpty();
}

const QXmlCompactTree &QPageSource::tree() const
{
    return m_tree;
}

QXmlStream *QPageSource::takeDom()
{
    // When no DOM can be made the flag stays false and the source stays compact, so a later call
    // tries again.
    QXmlStream *pXmlStream = dom();
    m_bTaken = pXmlStream != nullptr;
    return pXmlStream;
}

QXmlStream *QPageSource::takeDomEmptying(QXmlCompactTree::Node emptied)
{
    // The emptying only applies if this call makes the DOM; one that already exists is returned as
    // it is, with the element's content still in it.
    QXmlStream *pXmlStream = makeDom(emptied);
    m_bTaken = pXmlStream != nullptr;
    return pXmlStream;
}

QXmlStream *QPageSource::dom()
{
    return makeDom(QXmlCompactTree::kNull);
}

QXmlStream *QPageSource::makeDom(QXmlCompactTree::Node emptied)
{
    // Covers two cases: nothing loaded, where the pointer is null, and a DOM made earlier, which
    // is handed out again.
    if (!isCompact())
        return m_pDom;
    auto *pXmlStream = new QXmlStream;
    // Content about to be replaced is not parsed at all.
    const QByteArray bytes = emptied == QXmlCompactTree::kNull ? m_bytes : m_tree.bytesWithoutContent(emptied);
    if (!pXmlStream->loadFromXmlBytes(m_strPath, bytes)) {
        delete pXmlStream;
        return nullptr;
    }
    // Both trees hold the same nodes in the same order, so one walk over both pairs them; the
    // nodes below an emptied element have none. Objects were read from the compact tree: should the
    // DOM hold anything else, a write from it would not be what the teacher saw, so it is refused.
    QList<QDomNode> domNodes(m_tree.nodeCount());
    if (!pairNodes(pXmlStream->getRootNode(), emptied, domNodes)) {
        qWarning("The page %s reads differently through the DOM; it is not changed.", qPrintable(m_strPath));
        XmlFileOpener::close(pXmlStream, false);
        return nullptr;
    }
    // Members change only once the pairing has succeeded, so after any failure above reads go on
    // from the compact tree.
    m_bDom = true;
    m_pDom = pXmlStream;
    m_bytes.clear();
    m_domNodes = std::move(domNodes);
    return pXmlStream;
}

bool QPageSource::sameNode(QXmlCompactTree::Node node, const QDomNode &dom) const
{
    if (!m_tree.isElement(node))
        return dom.isText() && !dom.isCDATASection() && m_tree.text(node) == dom.nodeValue();
    if (!dom.isElement() || !m_tree.nameIs(node, dom.nodeName()))
        return false;
    QDomElement element = dom.toElement();
    const int count = m_tree.attributeCount(node);
    // Equal counts plus a match by name for each tree attribute make the sets equal, whatever
    // their order.
    if (element.attributes().count() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        const QDomAttr attribute = element.attributeNode(m_tree.attributeName(node, i));
        if (attribute.isNull() || attribute.value() != m_tree.attributeValue(node, i))
            return false;
    }
    return true;
}

// Walks both trees in document order without recursion. For <a><b/>t</a> it pairs a, goes down to
// b, across to t, then climbs to a and past it, which ends the walk.
bool QPageSource::pairNodes(QDomNode dom, QXmlCompactTree::Node emptied, QList<QDomNode> &domNodes) const
{
    QXmlCompactTree::Node node = m_tree.root();
    for (;;) {
        if (!sameNode(node, dom))
            return false;
        domNodes[node] = dom;
        if (node == emptied) {
            if (!dom.firstChild().isNull())
                return false;
        } else if (m_tree.firstChild(node) != QXmlCompactTree::kNull) {
            node = m_tree.firstChild(node);
            // If the DOM has no child here, dom becomes null and sameNode refuses it on the next
            // round.
            dom = dom.firstChild();
            continue;
        } else if (!dom.firstChild().isNull()) {
            return false;
        }
        // Up to the nearest node with a next sibling; the DOM must have none where the tree has none.
        while (m_tree.nextSibling(node) == QXmlCompactTree::kNull) {
            // This also tests the root on the way out, so a comment after the root element in the
            // DOM makes the pairing fail.
            if (!dom.nextSibling().isNull())
                return false;
            node = m_tree.parent(node);
            dom = dom.parentNode();
            if (node == QXmlCompactTree::kNull)
                return true;
        }
        node = m_tree.nextSibling(node);
        dom = dom.nextSibling();
    }
}

bool QPageSource::pairsWith(const QDomNode &root, QXmlCompactTree::Node emptied) const
{
    if (m_tree.isEmpty())
        return false;
    QList<QDomNode> domNodes(m_tree.nodeCount());
    return pairNodes(root, emptied, domNodes);
}

QDomNode QPageSource::domNode(QXmlCompactTree::Node node) const
{
    // Gives a null node before the DOM is made and for nodes below an emptied element.
    return m_domNodes.value(node);
}

bool QPageSource::attribute(
    QXmlCompactTree::Node node, const QString &name, QString &out, const QString &defaultValue) const
{
    out = defaultValue;
    return m_tree.attribute(node, name, out);
}

bool QPageSource::attribute(QXmlCompactTree::Node node, const QString &name, int &out, int defaultValue) const
{
    out = defaultValue;
    QString text;
    if (!m_tree.attribute(node, name, text))
        return false;
    // Text that is not a whole number, such as "12.5", gives 0 and true; the default stands only
    // for a missing attribute.
    out = text.toInt();
    return true;
}

bool QPageSource::attribute(QXmlCompactTree::Node node, const QString &name, float &out, float defaultValue) const
{
    out = defaultValue;
    QString text;
    if (!m_tree.attribute(node, name, text))
        return false;
    out = text.toFloat();
    return true;
}

QXmlCompactTree::Node QPageSource::childByName(QXmlCompactTree::Node node, const QString &name) const
{
    for (auto child = m_tree.firstChild(node); child != QXmlCompactTree::kNull; child = m_tree.nextSibling(child)) {
        if (m_tree.nameIs(child, name))
            return child;
    }
    return QXmlCompactTree::kNull;
}

QXmlCompactTree::Node QPageSource::childByAttribute(
    QXmlCompactTree::Node node, const QString &attr, const QString &value) const
{
    for (auto child = m_tree.firstChild(node); child != QXmlCompactTree::kNull; child = m_tree.nextSibling(child)) {
        QString text;
        // An empty value matches only a child that has the attribute and has it empty, not one
        // that lacks it.
        if (m_tree.attribute(child, attr, text) && text == value)
            return child;
    }
    return QXmlCompactTree::kNull;
}

QString QPageSource::stringValue(QXmlCompactTree::Node node) const
{
    if (!m_tree.isElement(node))
        return QString();
    const QString text = m_tree.text(m_tree.firstChild(node));
    // Empty text is turned into a null string, so callers testing isNull see no difference between
    // empty and absent.
    return text.isEmpty() ? QString() : text;
}
