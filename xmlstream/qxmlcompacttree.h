#ifndef KARVELO_XMLSTREAM_QXMLCOMPACTTREE_H
#define KARVELO_XMLSTREAM_QXMLCOMPACTTREE_H

#include <QByteArray>
#include <QList>
#include <QString>

// A read-only tree of a plain XML text, held as arrays of offsets into the text's own bytes.
//
// Reading a page into a DOM costs about twice what a plain parse does, most of it in making one heap
// node per element and attribute. Pages that are only read (opening a document reads every page once)
// take this tree instead. It accepts only what our own files hold: an optional UTF-8 declaration and
// one root element with elements, attributes and text. Anything else (comments, CDATA, processing
// instructions, a document type, entities in text, carriage returns, names beyond ASCII, malformed
// or too deeply nested markup) is refused, and the caller reads the text through the DOM instead,
// which then gives its own answer or error. Where it accepts a text, every answer (node order,
// names, attribute values, text) is the one the DOM gives: text of nothing but blanks is dropped as
// the DOM parser drops it, by QChar::isSpace (so U+00A0 and U+3000 count as blanks too), and a
// value's leading U+FEFF is a character, not a byte-order mark.
class QXmlCompactTree
{
public:
    using Node = int;
    static constexpr Node kNull = -1;

    // False, leaving the tree empty, when the text is not plain or is nested deeper than maxDepth.
    bool parse(const QByteArray &bytes, int maxDepth);
    void clear();
    bool isEmpty() const;
    // Nodes are numbered from 0 (the root) in document order.
    int nodeCount() const;

    Node root() const;
    Node parent(Node node) const;
    Node firstChild(Node node) const;
    Node nextSibling(Node node) const;
    // The position of node among its parent's children, as the DOM counts them.
    int childIndex(Node node) const;
    bool isElement(Node node) const;
    bool hasChildren(Node node) const;

    // The tag name of an element, "#text" for a text node, as QDomNode::nodeName gives them.
    QString name(Node node) const;
    bool nameIs(Node node, const QString &name) const;
    bool hasAttribute(Node node, const QString &name) const;
    // The value of the attribute; false leaves value alone when the element has no such attribute.
    bool attribute(Node node, const QString &name, QString &value) const;
    int attributeCount(Node node) const;
    QString attributeName(Node node, int index) const;
    QString attributeValue(Node node, int index) const;
    // The text of a text node; a null string for an element, as QDomNode::nodeValue gives it.
    QString text(Node node) const;
    // The parsed text with everything between the start and the end tag of the element node cut
    // out, so that a parse of it gives the element empty: for a writer that replaces its content.
    QByteArray bytesWithoutContent(Node node) const;

private:
    // An offset below 0 counts from the start of m_decoded: -1 is its first byte.
    struct Span
    {
        int offset = 0;
        int size = 0;
    };
    struct Attribute
    {
        Span name;
        Span value;
    };
    struct Item
    {
        Node parent = kNull;
        Node firstChild = kNull;
        Node lastChild = kNull;
        Node next = kNull;
        // The tag name of an element, the text of a text node.
        Span span;
        int firstAttribute = 0;
        int attributeCount = 0;
        // Of an element with an end tag: the offsets of its content's first byte and of its end tag.
        int contentBegin = -1;
        int contentEnd = -1;
        bool element = false;
    };
    class Parser;

    bool valid(Node node) const;
    const Attribute *findAttribute(Node node, const QString &name) const;
    QString string(Span span) const;
    Node append(Node parent, const Item &item);

    // The text's own bytes, shared with the caller's copy, and the values of attributes that held
    // references, with the references replaced.
    QByteArray m_bytes;
    QByteArray m_decoded;
    QList<Item> m_items;
    QList<Attribute> m_attributes;
};

#endif // KARVELO_XMLSTREAM_QXMLCOMPACTTREE_H
