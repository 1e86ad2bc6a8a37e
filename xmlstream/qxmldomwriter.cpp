/*
 * Serialises a DOM document straight into a QString, refusing documents it can't reproduce. The
 * entry point walks the top-level nodes, writes an XML declaration itself and hands an element to
 * an iterative tree walk, which emits tags, indentation and escaped text as it goes. Node kinds
 * are checked only when the walk reaches them, so a refusal can come after part of the output is
 * written. On false the caller must therefore discard the string and serialise another way.
 */
#include "qxmldomwriter.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QRegularExpression>

namespace {

enum class Quotes { Keep, Encode };
// Text uses OnlyCarriageReturn because parsers normalise a literal carriage return to a line feed,
// while tabs and line feeds survive in text.
enum class Breaks { Keep, Encode, OnlyCarriageReturn };

// The escapes the DOM applies to attribute values (quotes and line breaks as references) and to
// text (carriage returns only); "]]>" loses its ">" in both.
void appendEncoded(QString &out, const QString &text, Quotes quotes, Breaks breaks)
{
    const QChar *begin = text.constData();
    const QChar *const end = begin + text.size();
    // Start of the pending run that needs no escape. Runs are appended whole: for "a<b" the loop
    // appends "a" and "&lt;", and the append after it adds "b".
    const QChar *plain = begin;
    for (const QChar *p = begin; p != end; ++p) {
        const char16_t c = p->unicode();
        // Every character escaped below is at or under '>', so most letters leave here after one
        // comparison.
        if (c > u'>')
            continue;
        const char *replacement = nullptr;
        if (c == u'<')
            replacement = "&lt;";
        else if (c == u'"' && quotes == Quotes::Encode)
            replacement = "&quot;";
        else if (c == u'&')
            replacement = "&amp;";
        else if (c == u'>' && p - begin >= 2 && p[-1] == u']' && p[-2] == u']')
            replacement = "&gt;";
        else if (breaks == Breaks::Encode && c == 0x9)
            replacement = "&#x9;";
        else if (breaks == Breaks::Encode && c == 0xA)
            replacement = "&#xa;";
        else if (breaks != Breaks::Keep && c == 0xD)
            replacement = "&#xd;";
        if (!replacement)
            continue;
        out.append(plain, p - plain);
        out.append(QLatin1String(replacement));
        plain = p + 1;
    }
    out.append(plain, end - plain);
}

void appendIndent(QString &out, int depth, int indent)
{
    // An indent of 0 or -1 adds no spaces; the two differ only in line breaks, which -1
    // suppresses.
    if (indent > 0)
        out.append(QString(depth * indent, u' '));
}

bool isPlainText(const QDomNode &node)
{
    // The node type is compared because QDomNode::isText() is also true for CDATA sections.
    return node.nodeType() == QDomNode::TextNode;
}

// Only a declaration without an encoding or naming UTF-8 leaves the DOM writing UTF-8.
bool writesUtf8(const QDomNode &declaration)
{
    // Group 3 holds a double-quoted name and group 5 a single-quoted one. With version='1.0' alone
    // nothing matches, both stay empty and the declaration passes.
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*((\"([^\"]*)\")|('([^']*)'))"));
    const auto match = encoding.match(declaration.nodeValue());
    QString name = match.captured(3);
    if (name.isEmpty())
        name = match.captured(5);
    return name.isEmpty() || name.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

// Whether the writer knows every node below (and including) node; false for anything it leaves
// to the DOM.
bool writable(const QDomNode &node)
{
    switch (node.nodeType()) {
    case QDomNode::TextNode:
        return true;
    case QDomNode::ElementNode:
        return node.namespaceURI().isNull();
    default:
        return false;
    }
}

// Leaves the tag unclosed, since the caller picks ">" or "/>" by whether the element has children.
void openTag(QString &out, const QDomElement &element)
{
    out.append(u'<');
    out.append(element.tagName());
    const QDomNamedNodeMap attributes = element.attributes();
    const int count = attributes.count();
    for (int i = 0; i < count; ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        out.append(u' ');
        out.append(attribute.name());
        out.append(QLatin1String("=\""));
        appendEncoded(out, attribute.value(), Quotes::Encode, Breaks::Encode);
        out.append(u'"');
    }
}

// The element and everything below it, walked without recursion.
bool writeElement(QString &out, const QDomElement &top, int indent)
{
    QDomNode node = top;
    int depth = 0;
    // Each outer pass enters one node; depth counts the levels below top and must change with
    // every step down or up.
    while (true) {
        // Entering node.
        if (!writable(node))
            return false;
        const QDomNode previous = node.previousSibling();
        if (isPlainText(node)) {
            const bool inElement = node.parentNode().isElement();
            appendEncoded(out, node.nodeValue(), inElement ? Quotes::Keep : Quotes::Encode, Breaks::OnlyCarriageReturn);
        } else {
            // Next to text no indent or line break is added, as it would become part of the
            // content: <a>x<b/>y</a> stays on one line.
            if (!(!previous.isNull() && previous.isText()))
                appendIndent(out, depth, indent);
            openTag(out, node.toElement());
            const QDomNode first = node.firstChild();
            // Any child, even an empty text node, gives separate start and end tags; only a
            // childless element becomes "/>".
            if (!first.isNull()) {
                out.append(u'>');
                if (!first.isText() && indent != -1)
                    out.append(u'\n');
                node = first;
                ++depth;
                continue;
            }
            out.append(QLatin1String("/>"));
        }
        // Leaving node, then every parent whose last child it was.
        while (true) {
            const QDomNode next = node.nextSibling();
            if (node.isElement() && !(!next.isNull() && next.isText()) && indent != -1)
                out.append(u'\n');
            // Tested before moving to a sibling, so the walk never leaves top; its own siblings
            // belong to the loop in write().
            if (depth == 0)
                return true;
            if (!next.isNull()) {
                node = next;
                break;
            }
            // The parent's end tag is written here, and the next inner pass adds its line break.
            // With indent 4, <a><b/></a> gives "<a>", "    <b/>" and "</a>" on three lines.
            node = node.parentNode();
            --depth;
            if (!node.lastChild().isText())
                appendIndent(out, depth, indent);
            out.append(QLatin1String("</"));
            out.append(node.toElement().tagName());
            out.append(u'>');
        }
    }
}

} // namespace

namespace QXmlDomWriter {

bool write(const QDomDocument &doc, int indent, QString &out)
{
    out.clear();
    if (!doc.doctype().name().isEmpty())
        return false;
    for (QDomNode node = doc.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isProcessingInstruction()) {
            if (node.nodeName() != QLatin1String("xml") || !writesUtf8(node))
                return false;
            out.append(QLatin1String("<?"));
            out.append(node.nodeName());
            out.append(u' ');
            out.append(node.nodeValue());
            out.append(QLatin1String("?>\n"));
        } else if (!node.isElement() || !writeElement(out, node.toElement(), indent)) {
            return false;
        }
    }
    return true;
}

} // namespace QXmlDomWriter
