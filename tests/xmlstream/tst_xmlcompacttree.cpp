/*
 * Holds the compact tree against Qt's DOM as two readers of the same bytes. describeCompact and
 * describeDom flatten both results into one notation, so a difference in nodes, names, values or
 * order becomes a difference between two strings. Two tables give the texts the tree has to take
 * and those it has to refuse. A seeded generator then adds 3000 documents, of which those the tree
 * accepts are compared with the DOM. The last test puts questions to the query methods on a small
 * tree of its own.
 */
#include "xmlstream/qxmlcompacttree.h"
#include "xmlstream/qxmlstream.h"

#include <QDomDocument>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

namespace {

// Attributes sorted by name, since the DOM keeps them in no fixed order.
QString describeDom(const QDomNode &node)
{
    // isText() is true for a CDATA section too, so the second test sends one on to the "?" form
    // below. describeCompact has no such form, so a tree that took CDATA for plain text would not
    // compare equal.
    if (node.isText() && !node.isCDATASection())
        return QStringLiteral("#text[%1]").arg(node.nodeValue());
    // Comments, CDATA sections and instructions keep their type number, so they stay visible in a
    // comparison instead of dropping out of the DOM's side.
    if (!node.isElement())
        return QStringLiteral("?%1[%2]").arg(int(node.nodeType())).arg(node.nodeValue());
    QStringList attributes;
    const QDomNamedNodeMap map = node.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
    std::sort(attributes.begin(), attributes.end());
    QString text = QLatin1Char('<') + node.nodeName() + QLatin1Char(' ') + attributes.join(QLatin1Char('|')) + '>';
    // Children follow in document order, so swapped siblings give a different text. The closing
    // mark after them tells a child from a following sibling.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        text += describeDom(child);
    return text + QStringLiteral("</>");
}

// Writes node and its subtree in the notation of describeDom and checks the tree's links on the
// way. When a lookup or a link fails, an error text takes the place of the description; it cannot
// equal the DOM's, and in sameTreeAsDom it appears in the failure message.
QString describeCompact(const QXmlCompactTree &tree, QXmlCompactTree::Node node)
{
    if (!tree.isElement(node))
        return QStringLiteral("#text[%1]").arg(tree.text(node));
    QStringList attributes;
    for (int i = 0; i < tree.attributeCount(node); ++i) {
        // The name is fetched by index and the value by that name, so both ways to an attribute
        // are used and have to agree.
        const QString name = tree.attributeName(node, i);
        QString value;
        if (!tree.attribute(node, name, value))
            return QStringLiteral("attribute %1 not found by name").arg(name);
        attributes << name + QLatin1Char('=') + value;
    }
    // Sorted just as describeDom sorts; otherwise the order of the attributes in the source would
    // count on this side alone.
    std::sort(attributes.begin(), attributes.end());
    QString text = QLatin1Char('<') + tree.name(node) + QLatin1Char(' ') + attributes.join(QLatin1Char('|')) + '>';
    for (auto child = tree.firstChild(node); child != QXmlCompactTree::kNull; child = tree.nextSibling(child)) {
        // A wrong parent would not show in the description, which is built from the child and
        // sibling links, so it is checked here.
        if (tree.parent(child) != node)
            return QStringLiteral("wrong parent");
        text += describeCompact(tree, child);
    }
    return text + QStringLiteral("</>");
}

// depth elements inside one another, the innermost empty. The tables use it for the deepest text
// allowed and for one level more.
QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// Random documents made of the pieces where two XML readers tend to differ: blanks of every kind,
// byte-order marks, references near the limits, markup the tree leaves to the DOM, and the odd
// damaged piece. Most of them are plain enough for the tree.
class DocumentGenerator
{
public:
    // The explicit seed makes each run produce the same documents, so a failure can be repeated.
    explicit DocumentGenerator(quint32 seed) : m_random(seed) { }

    // A declaration or an odd start, one root element at depth 0, then once in four times a blank
    // piece after the root. That piece may be one that XML does not allow there, such as a
    // no-break space, which both readers then have to judge.
    QByteArray document()
    {
        static const char *const declarations[] = {"", "<?xml version=\"1.0\"?>\n",
            "<?xml version='1.0' encoding='UTF-8'?>", "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>"};
        static const char *const oddDeclarations[] = {"<?xml version=\"1.1\"?>", "\xef\xbb\xbf", "<!-- c -->"};
        QByteArray out = rarely() ? pick(oddDeclarations) : pick(declarations);
        element(out, 0);
        if (one(4))
            out += blank();
        return out;
    }

private:
    // The array is taken by reference so that its length is deduced and the index stays inside it.
    // An entry listed more than once is picked more often: "g" stands three times among the
    // thirteen names.
    template<size_t N> const char *pick(const char *const (&list)[N]) { return list[m_random.bounded(int(N))]; }
    // True once in about "in" draws: one(4) holds when bounded(4) gives 0 out of 0 to 3. The
    // argument has to be positive.
    bool one(int in) { return m_random.bounded(in) == 0; }
    // A piece that the tree leaves to the DOM or that is damaged: rare, so that most documents
    // are plain enough for the tree.
    bool rarely() { return one(40); }

    const char *blank()
    {
        // Most of these are white space to QString::trimmed, the plain ASCII ones and the Unicode
        // ones alike. The last two, U+FEFF and U+200B, look blank but are not, so a text made of
        // them alone has to be kept.
        static const char *const blanks[] = {" ", "\n", "\t", "\n    ", "\xc2\xa0", "\xe3\x80\x80", "\xe2\x80\xa8",
            "\xe2\x80\xa9", "\xc2\x85", "\xe1\x9a\x80", "\xe2\x80\x80", "\xe2\x80\x8a", "\xe2\x80\xaf", "\xe2\x81\x9f",
            "\xef\xbb\xbf", "\xe2\x80\x8b"};
        // A carriage return is legal XML that the tree refuses; vertical tab and form feed are
        // control characters that XML 1.0 does not allow at all.
        static const char *const oddBlanks[] = {"\r", "\x0b", "\x0c", "\r\n"};
        return rarely() ? pick(oddBlanks) : pick(blanks);
    }

    const char *name()
    {
        static const char *const names[]
            = {"svg", "g", "title", "rect", "text", "p", "xlink:href", "a-b", "_c.d", "x1", "g", "g", "path"};
        return pick(names);
    }

    QByteArray value()
    {
        // Several characters stand here twice, once as a reference and once as raw UTF-8, for
        // instance U+FEFF, U+3000 and U+1D11E, so both ways of reading them are met. "]]>" is an
        // ordinary piece here but an odd one in text(), because XML forbids it in character data
        // and not in values.
        static const char *const pieces[] = {"7", "word", " ", "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#xFEFF;",
            "\xef\xbb\xbf", "&#10;", "&#9;", "&#13;", "&#x3000;", "\xe3\x80\x80", "\xc2\xa0", "&#65;", "&#x1D11E;",
            "\xf0\x9d\x84\x9e", "&#x10FFFF;", "&#xFDD0;", "\xef\xb7\x90", ">", "]]>", "\xc3\xa9", "&#x0041;"};
        // Not all of these are damaged: "&#x000000041;" has nine digits, most of them zeros, and
        // is a valid "A". A limit on the number of digits would judge it differently from a limit
        // on the value.
        static const char *const oddPieces[] = {"&#x110000;", "&#x100000041;", "&#4294967361;", "&#x000000041;", "&#0;",
            "&#xFFFE;", "\t", "\n", "&nbsp;", "\xc3\x28", "&", "<"};
        QByteArray text;
        for (int i = m_random.bounded(4); i > 0; --i)
            text += rarely() ? pick(oddPieces) : pick(pieces);
        return text;
    }

    QByteArray text()
    {
        // Neighbouring pieces can join: "]" followed by "]>" makes the forbidden "]]>" although
        // neither piece is odd.
        static const char *const pieces[] = {
            "x", "Page 1", "]", ">", "]>", "\xc3\xa9", "\xf0\x9d\x84\x9e", "\xef\xb7\x90", "\xf0\x9f\xbf\xbe", "'\""};
        static const char *const oddPieces[] = {"&amp;", "&#x3000;", "]]>", "\x01"};
        QByteArray out;
        // Up to four pieces, none giving an empty text. Two ordinary pieces in three are blanks,
        // so texts of blanks alone, which the DOM drops, come up often.
        for (int i = m_random.bounded(5); i > 0; --i) {
            if (rarely())
                out += pick(oddPieces);
            else
                out += one(3) ? pick(pieces) : blank();
        }
        return out;
    }

    // Appends one element with its subtree to out, calling itself with depth + 1 for child
    // elements.
    void element(QByteArray &out, int depth)
    {
        const QByteArray tag = name();
        out += '<' + tag;
        QList<QByteArray> used;
        for (int i = m_random.bounded(4); i > 0; --i) {
            const QByteArray attribute = name();
            // Now and then the same name twice, which is damaged.
            if (used.contains(attribute) && !rarely())
                continue;
            used.append(attribute);
            // No piece of value() holds a raw quote, so the value can be enclosed in either kind
            // without ending early.
            const char quote = one(3) ? '\'' : '"';
            out += (one(3) ? "\n\t" : " ") + attribute + (one(6) ? " = " : "=") + quote + value() + quote;
        }
        // An element at depth 4 is closed at once, which ends the recursion: with the root at
        // depth 0 a document has five levels at most. One in four of the others is empty too, the
        // root included.
        if (depth > 3 || one(4)) {
            out += one(5) ? " />" : "/>";
            return;
        }
        out += '>';
        for (int i = m_random.bounded(5); i > 0; --i) {
            if (rarely()) {
                static const char *const markup[] = {"<!-- c -->", "<![CDATA[\xe3\x80\x80]]>", "<?pi x?>"};
                out += pick(markup);
            } else if (one(2)) {
                element(out, depth + 1);
            } else {
                // Two texts in a row run together into one text node, so a blank piece may end up
                // beside letters and then has to be kept.
                out += text();
            }
        }
        out += "</" + tag + (one(6) ? "\n>" : ">");
    }

    // One engine feeds all the choices. Adding, dropping or moving a single draw changes the
    // documents that follow for the same seed, and with them the share the tree accepts.
    QRandomGenerator m_random;
};

// Makes a failing document readable in the log: bytes outside printable ASCII become escapes, a
// line feed \x0a for example, so blanks and broken UTF-8 can be told apart.
QString printable(const QByteArray &bytes)
{
    QString out;
    for (const char c : bytes) {
        // char may be signed; without the cast a byte such as 0xc2 would be negative, and both the
        // range test and the hex digits would go wrong.
        const auto u = static_cast<unsigned char>(c);
        out += u >= 0x20 && u < 0x7f ? QString(QChar(u)) : QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return out;
}

} // namespace

class TestXmlCompactTree : public QObject
{
    Q_OBJECT

private slots:
    void sameTreeAsDom_data();
    void sameTreeAsDom();
    void refusedTexts_data();
    void refusedTexts();
    void generatedDocuments();
    void queries();
};

// Texts the tree takes: it must give exactly the tree the DOM gives.
void TestXmlCompactTree::sameTreeAsDom_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("page as written") << QByteArray("<?xml version='1.0'?>\n<svg width=\"800\" max-gid=\"2\">\n"
                                                   "    <g class=\"foreground\">\n"
                                                   "        <path class=\"normalpen\" gid=\"1\">\n"
                                                   "            <polyline points=\"1.00,2.00 3.50,-4.25\" "
                                                   "points-width=\"1.00,2.00\"></polyline>\n"
                                                   "        </path>\n        <title>Page one</title>\n"
                                                   "    </g>\n</svg>\n");
    QTest::newRow("no declaration") << QByteArray("<a x=\"1\"/>");
    QTest::newRow("declaration, double quotes, encoding, standalone")
        << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\" standalone='yes'?><a/>");
    // The value of w has to become "&amp;": a reader that decoded its own result again would end
    // at a lone "&".
    QTest::newRow("predefined entities in values")
        << QByteArray("<a v=\"&lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;\" w='&amp;amp;'/>");
    // Written as references, line feed, tab and carriage return reach the value as they are.
    // Written raw they make the tree refuse the text, as rows of refusedTexts show.
    QTest::newRow("character references in values")
        << QByteArray("<a v=\"&#65;&#x42;&#xe9;&#x1D11E;&#10;&#9;&#13;\"/>");
    QTest::newRow("quotes inside the other quotes") << QByteArray("<a v='say \"hi\"' w=\"it's\"/>");
    QTest::newRow("greater-than in value and text") << QByteArray("<a v=\"x>y\">1 > 0</a>");
    QTest::newRow("UTF-8 in names' values and text")
        << QByteArray("<a v=\"\xc3\xa9\xe4\xb8\xad\xf0\x9d\x84\x9e\">\xc3\xa9t\xc3\xa9</a>");
    // A text with any letter in it keeps its outer blanks, as "  x  " and "lead " do.
    QTest::newRow("blanks-only text dropped, other text kept")
        << QByteArray("<a>\n  <b/>\t \n<c>  x  </c>lead <d/> tail</a>");
    QTest::newRow("blanks inside tags") << QByteArray("<a  x = \"1\"\n\ty\t=\t'2' ><b\n/></a\n>");
    // The prefix "my" is declared nowhere. The text passes because neither reader processes
    // namespaces; the xmlns entries count as ordinary attributes.
    QTest::newRow("prefixed names, namespace declarations unprocessed")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                      "<rect xlink:href=\"p.png\" "
                      "my:x=\"1\"/></svg>");
    QTest::newRow("empty element both ways, empty values") << QByteArray("<a><b></b><c/><d v=\"\" w=''/></a>");
    QTest::newRow("names with digits, dots, dashes, underscores") << QByteArray("<a_1 b.c-d=\"1\"><_x.y-z/></a_1>");
    // Holds "]]" and "]>" but nowhere the three characters "]]>" together, which would be damaged.
    QTest::newRow("control-free punctuation in text") << QByteArray("<a>]] ]> ] = ' \" / ?</a>");
    QTest::newRow("nested as deep as allowed") << nested(QXmlStream::maxDepth());
    // The DOM drops text that QString::trimmed empties: blanks beyond ASCII count too.
    QTest::newRow("texts blank only by Unicode dropped")
        << QByteArray("<a><t>\xe3\x80\x80</t><b/>\xc2\xa0\n <c>\xe2\x80\xa8\xc2\x85\t\xe1\x9a\x80</c>"
                      "\xe2\x80\x89\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\x9f<d/></a>");
    QTest::newRow("texts with Unicode blanks around a letter kept")
        << QByteArray("<a><t>\xe3\x80\x80x\xc2\xa0</t>\xc2\xa0y<b/></a>");
    QTest::newRow("zero-width no-break space is no blank") << QByteArray("<a><t>\xef\xbb\xbf</t> \xe2\x80\x8b </a>");
    // The literal is split before the 8 because a hex escape takes in every hex digit that follows
    // it.
    QTest::newRow("leading U+FEFF in values and text")
        << QByteArray("<a gid=\"&#xFEFF;7\" h=\"\xef\xbb\xbf"
                      "8\" k=\"&#xfeff;&#xFEFF;9\">\xef\xbb\xbf\xef\xbb\xbfx</a>");
}

void TestXmlCompactTree::sameTreeAsDom()
{
    QFETCH(QByteArray, text);
    QXmlCompactTree tree;
    QVERIFY(tree.parse(text, QXmlStream::maxDepth()));
    // The bytes are handed over directly; the name only binds the stream to a file. The DOM is
    // described while the stream is still open.
    QXmlStream dom;
    QVERIFY(dom.loadFromXmlBytes(QStringLiteral("unused.xml"), text));
    // Closed unwritten: a stream bound to a file writes it back when it ends.
    const QString described = describeDom(dom.getRootNode());
    dom.closeFile(false);
    QCOMPARE(describeCompact(tree, tree.root()), described);
}

// Texts the tree leaves to the DOM: beyond what it reads, or damaged. damaged says whether the DOM
// refuses the text too, so the caller's fallback gives the old error.
void TestXmlCompactTree::refusedTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("damaged");

    // The rows up to the blank line are well formed: the tree declines them and the DOM still has
    // to read them, so a caller that falls back loses nothing.
    QTest::newRow("comment") << QByteArray("<a><!-- note --><b/></a>") << false;
    QTest::newRow("comment after the root") << QByteArray("<a/><!-- note -->") << false;
    QTest::newRow("CDATA") << QByteArray("<a><![CDATA[x < y]]></a>") << false;
    QTest::newRow("processing instruction") << QByteArray("<a><?pi data?></a>") << false;
    QTest::newRow("document type with an entity")
        << QByteArray("<!DOCTYPE a [<!ENTITY e \"<b/>\">]><a>&e;</a>") << false;
    QTest::newRow("entity in text") << QByteArray("<a>x &amp; y</a>") << false;
    QTest::newRow("carriage return") << QByteArray("<a>\r\n<b/></a>") << false;
    // XML has a reader turn a raw line feed or tab in a value into a space. The tree refuses such
    // a text instead of converting it.
    QTest::newRow("line feed in a value") << QByteArray("<a v=\"x\ny\"/>") << false;
    QTest::newRow("tab in a value") << QByteArray("<a v=\"x\ty\"/>") << false;
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf<a/>") << false;
    QTest::newRow("other encoding") << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?><a/>") << false;
    QTest::newRow("non-ASCII name") << QByteArray("<\xc3\xa9/>") << false;

    // From here on the DOM path refuses the text as well, and refusedTexts expects its warning.
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("name with two colons") << QByteArray("<a:b:c/>") << true;
    QTest::newRow("blanks only") << QByteArray("  \n") << true;
    QTest::newRow("undefined entity in a value") << QByteArray("<a v=\"&nbsp;\"/>") << true;
    QTest::newRow("reference to a control character") << QByteArray("<a v=\"&#1;\"/>") << true;
    QTest::newRow("unterminated reference") << QByteArray("<a v=\"&amp\"/>") << true;
    QTest::newRow("bare ampersand") << QByteArray("<a v=\"a & b\"/>") << true;
    QTest::newRow("less-than in a value") << QByteArray("<a v=\"a<b\"/>") << true;
    QTest::newRow("duplicate attribute") << QByteArray("<a v=\"1\" v=\"2\"/>") << true;
    QTest::newRow("no blank between attributes") << QByteArray("<a v=\"1\"w=\"2\"/>") << true;
    QTest::newRow("unquoted value") << QByteArray("<a v=1/>") << true;
    QTest::newRow("mismatched end tag") << QByteArray("<a><b></a></b>") << true;
    QTest::newRow("unclosed root") << QByteArray("<a><b/>") << true;
    QTest::newRow("two roots") << QByteArray("<a/><b/>") << true;
    QTest::newRow("text after the root") << QByteArray("<a/>x") << true;
    QTest::newRow("end of CDATA in text") << QByteArray("<a>x]]>y</a>") << true;
    QTest::newRow("control character in text") << QByteArray("<a>x\x01y</a>") << true;
    // 0xc3 opens a sequence of two bytes, but 0x28 is a plain "(" and cannot continue it.
    QTest::newRow("invalid UTF-8") << QByteArray("<a v=\"\xc3\x28\"/>") << true;
    // 0xc0 0xaf is "/" spread over two bytes, a form UTF-8 forbids.
    QTest::newRow("overlong UTF-8") << QByteArray("<a>\xc0\xaf</a>") << true;
    QTest::newRow("UTF-8 of a surrogate") << QByteArray("<a>\xed\xa0\x80</a>") << true;
    QTest::newRow("declaration without version") << QByteArray("<?xml encoding='UTF-8'?><a/>") << true;
    QTest::newRow("declaration not at the start") << QByteArray(" <?xml version='1.0'?><a/>") << true;
    // The text itself is well formed. It counts as damaged because the stream refuses the depth
    // too, one level above the row that sameTreeAsDom accepts.
    QTest::newRow("nested one deeper than allowed") << nested(QXmlStream::maxDepth() + 1) << true;
    // References that overflow 32 bits must not wrap round to an ordinary character (here "A").
    QTest::newRow("reference beyond U+10FFFF, nine hex digits") << QByteArray("<a v=\"&#x100000041;\"/>") << true;
    // 2^32 is 4294967296, so 4294967361 cut to 32 bits leaves 65, the code of "A".
    QTest::newRow("reference beyond U+10FFFF, ten decimal digits") << QByteArray("<a v=\"&#4294967361;\"/>") << true;
    QTest::newRow("reference just beyond U+10FFFF") << QByteArray("<a v=\"&#x110000;\"/>") << true;
}

void TestXmlCompactTree::refusedTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, damaged);
    QXmlCompactTree tree;
    QVERIFY(!tree.parse(text, QXmlStream::maxDepth()));
    // A refusal has to leave no half-built tree that a caller could take for a document.
    QVERIFY(tree.isEmpty());
    QCOMPARE(tree.root(), QXmlCompactTree::kNull);
    // The announcement must come before the load that warns. Qt Test also fails the row when an
    // announced message does not come.
    if (damaged)
        QTest::ignoreMessage(QtWarningMsg, "cann't load the xml file!");
    QXmlStream dom;
    QCOMPARE(dom.loadFromXmlBytes(QStringLiteral("unused.xml"), text), !damaged);
    dom.closeFile(false);
}

// The tree against the DOM over many generated documents: whatever the tree accepts, the DOM reads
// to the same nodes, names, values and texts.
void TestXmlCompactTree::generatedDocuments()
{
    DocumentGenerator generator(20261215);
    int accepted = 0;
    // The last check asks for more than 750 accepted documents; with few of them the comparison
    // would show little.
    const int documents = 3000;
    for (int i = 0; i < documents; ++i) {
        const QByteArray text = generator.document();
        QXmlCompactTree tree;
        // Declining a text is no failure here, since the DOM stands behind the tree. What counts
        // is a text the tree accepts and the DOM refuses or reads differently.
        if (!tree.parse(text, QXmlStream::maxDepth()))
            continue;
        ++accepted;
        QDomDocument dom;
        QVERIFY2(dom.setContent(text, false), qPrintable(QStringLiteral("only the tree reads ") + printable(text)));
        // The declaration is itself a child of the document, so the first child need not be the
        // root element.
        QDomNode root = dom.firstChild();
        while (!root.isNull() && !root.isElement())
            root = root.nextSibling();
        QVERIFY2(describeCompact(tree, tree.root()) == describeDom(root),
            qPrintable(QStringLiteral("read differently: ") + printable(text)));
    }
    // The pieces are chosen so that the tree takes a fair share; a generator gone wrong shows here.
    QVERIFY2(accepted > documents / 4, qPrintable(QString::number(accepted)));
}

// What callers ask beyond the tree's shape: names by QString, missing attributes, positions.
void TestXmlCompactTree::queries()
{
    QXmlCompactTree tree;
    QVERIFY(tree.parse("<svg w=\"1\" s='&lt;'><g/>text<rect fill=\"red\"/></svg>", 8));
    const auto root = tree.root();
    // svg, g, the text and rect; attributes are not counted as nodes.
    QCOMPARE(tree.nodeCount(), 4);
    QVERIFY(tree.nameIs(root, QStringLiteral("svg")));
    // A part of the name and the name with one letter more would both match in a comparison that
    // stops at the shorter length.
    QVERIFY(!tree.nameIs(root, QStringLiteral("sv")));
    QVERIFY(!tree.nameIs(root, QStringLiteral("svgx")));
    QVERIFY(tree.hasAttribute(root, QStringLiteral("s")));
    QVERIFY(!tree.hasAttribute(root, QStringLiteral("S")));
    // A failed lookup leaves the caller's string alone. QXmlStream::getNodeAttribute differs: it
    // stores a default given by the caller.
    QString value = QStringLiteral("kept");
    QVERIFY(!tree.attribute(root, QStringLiteral("missing"), value));
    QCOMPARE(value, QStringLiteral("kept"));
    QVERIFY(tree.attribute(root, QStringLiteral("s"), value));
    QCOMPARE(value, QStringLiteral("<"));
    // Positions follow the source, w before s, and the position after the last attribute gives a
    // null string.
    QCOMPARE(tree.attributeValue(root, 0), QStringLiteral("1"));
    QCOMPARE(tree.attributeValue(root, 1), QStringLiteral("<"));
    QVERIFY(tree.attributeValue(root, 2).isNull());

    const auto g = tree.firstChild(root);
    const auto text = tree.nextSibling(g);
    const auto rect = tree.nextSibling(text);
    QCOMPARE(tree.nextSibling(rect), QXmlCompactTree::kNull);
    // Counted from 0 with the text included: g is 0, the text 1 and rect 2.
    QCOMPARE(tree.childIndex(rect), 2);
    QCOMPARE(tree.name(text), QStringLiteral("#text"));
    QVERIFY(!tree.isElement(text));
    QVERIFY(!tree.hasAttribute(text, QStringLiteral("fill")));
    QVERIFY(tree.text(rect).isNull());
    QVERIFY(!tree.hasChildren(g));
    QCOMPARE(tree.parent(root), QXmlCompactTree::kNull);
    // Nodes out of range answer as null nodes do.
    QCOMPARE(tree.firstChild(QXmlCompactTree::kNull), QXmlCompactTree::kNull);
    QCOMPARE(tree.nextSibling(99), QXmlCompactTree::kNull);
    QVERIFY(tree.name(99).isNull());
}

// The class with Q_OBJECT is defined in this .cpp, so its generated meta-object code has to be
// included after it.
QTEST_GUILESS_MAIN(TestXmlCompactTree)
#include "tst_xmlcompacttree.moc"
