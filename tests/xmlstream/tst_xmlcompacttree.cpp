#include "xmlstream/qxmlcompacttree.h"
#include "xmlstream/qxmlstream.h"

#include <QtTest>

#include <algorithm>

namespace {

// Attributes sorted by name, since the DOM keeps them in no fixed order.
QString describeDom(const QDomNode &node)
{
    if (node.isText() && !node.isCDATASection())
        return QStringLiteral("#text[%1]").arg(node.nodeValue());
    if (!node.isElement())
        return QStringLiteral("?%1[%2]").arg(int(node.nodeType())).arg(node.nodeValue());
    QStringList attributes;
    const QDomNamedNodeMap map = node.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
    std::sort(attributes.begin(), attributes.end());
    QString text = QLatin1Char('<') + node.nodeName() + QLatin1Char(' ') + attributes.join(QLatin1Char('|')) + '>';
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        text += describeDom(child);
    return text + QStringLiteral("</>");
}

QString describeCompact(const QXmlCompactTree &tree, QXmlCompactTree::Node node)
{
    if (!tree.isElement(node))
        return QStringLiteral("#text[%1]").arg(tree.text(node));
    QStringList attributes;
    for (int i = 0; i < tree.attributeCount(node); ++i) {
        const QString name = tree.attributeName(node, i);
        QString value;
        if (!tree.attribute(node, name, value))
            return QStringLiteral("attribute %1 not found by name").arg(name);
        attributes << name + QLatin1Char('=') + value;
    }
    std::sort(attributes.begin(), attributes.end());
    QString text = QLatin1Char('<') + tree.name(node) + QLatin1Char(' ') + attributes.join(QLatin1Char('|')) + '>';
    for (auto child = tree.firstChild(node); child != QXmlCompactTree::kNull; child = tree.nextSibling(child)) {
        if (tree.parent(child) != node)
            return QStringLiteral("wrong parent");
        text += describeCompact(tree, child);
    }
    return text + QStringLiteral("</>");
}

QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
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
    QTest::newRow("predefined entities in values")
        << QByteArray("<a v=\"&lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;\" w='&amp;amp;'/>");
    QTest::newRow("character references in values")
        << QByteArray("<a v=\"&#65;&#x42;&#xe9;&#x1D11E;&#10;&#9;&#13;\"/>");
    QTest::newRow("quotes inside the other quotes") << QByteArray("<a v='say \"hi\"' w=\"it's\"/>");
    QTest::newRow("greater-than in value and text") << QByteArray("<a v=\"x>y\">1 > 0</a>");
    QTest::newRow("UTF-8 in names' values and text")
        << QByteArray("<a v=\"\xc3\xa9\xe4\xb8\xad\xf0\x9d\x84\x9e\">\xc3\xa9t\xc3\xa9</a>");
    QTest::newRow("blanks-only text dropped, other text kept")
        << QByteArray("<a>\n  <b/>\t \n<c>  x  </c>lead <d/> tail</a>");
    QTest::newRow("blanks inside tags") << QByteArray("<a  x = \"1\"\n\ty\t=\t'2' ><b\n/></a\n>");
    QTest::newRow("prefixed names, namespace declarations unprocessed")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                      "<rect xlink:href=\"p.png\" "
                      "my:x=\"1\"/></svg>");
    QTest::newRow("empty element both ways, empty values") << QByteArray("<a><b></b><c/><d v=\"\" w=''/></a>");
    QTest::newRow("names with digits, dots, dashes, underscores") << QByteArray("<a_1 b.c-d=\"1\"><_x.y-z/></a_1>");
    QTest::newRow("control-free punctuation in text") << QByteArray("<a>]] ]> ] = ' \" / ?</a>");
    QTest::newRow("nested as deep as allowed") << nested(QXmlStream::maxDepth());
}

void TestXmlCompactTree::sameTreeAsDom()
{
    QFETCH(QByteArray, text);
    QXmlCompactTree tree;
    QVERIFY(tree.parse(text, QXmlStream::maxDepth()));
    QXmlStream dom;
    QVERIFY(dom.loadFromXmlBytes(QStringLiteral("unused.xml"), text));
    QCOMPARE(describeCompact(tree, tree.root()), describeDom(dom.getRootNode()));
}

// Texts the tree leaves to the DOM: beyond what it reads, or damaged. damaged says whether the DOM
// refuses the text too, so the caller's fallback gives the old error.
void TestXmlCompactTree::refusedTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("damaged");

    QTest::newRow("comment") << QByteArray("<a><!-- note --><b/></a>") << false;
    QTest::newRow("comment after the root") << QByteArray("<a/><!-- note -->") << false;
    QTest::newRow("CDATA") << QByteArray("<a><![CDATA[x < y]]></a>") << false;
    QTest::newRow("processing instruction") << QByteArray("<a><?pi data?></a>") << false;
    QTest::newRow("document type with an entity")
        << QByteArray("<!DOCTYPE a [<!ENTITY e \"<b/>\">]><a>&e;</a>") << false;
    QTest::newRow("entity in text") << QByteArray("<a>x &amp; y</a>") << false;
    QTest::newRow("carriage return") << QByteArray("<a>\r\n<b/></a>") << false;
    QTest::newRow("line feed in a value") << QByteArray("<a v=\"x\ny\"/>") << false;
    QTest::newRow("tab in a value") << QByteArray("<a v=\"x\ty\"/>") << false;
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf<a/>") << false;
    QTest::newRow("other encoding") << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?><a/>") << false;
    QTest::newRow("non-ASCII name") << QByteArray("<\xc3\xa9/>") << false;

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
    QTest::newRow("invalid UTF-8") << QByteArray("<a v=\"\xc3\x28\"/>") << true;
    QTest::newRow("overlong UTF-8") << QByteArray("<a>\xc0\xaf</a>") << true;
    QTest::newRow("UTF-8 of a surrogate") << QByteArray("<a>\xed\xa0\x80</a>") << true;
    QTest::newRow("declaration without version") << QByteArray("<?xml encoding='UTF-8'?><a/>") << true;
    QTest::newRow("declaration not at the start") << QByteArray(" <?xml version='1.0'?><a/>") << true;
    QTest::newRow("nested one deeper than allowed") << nested(QXmlStream::maxDepth() + 1) << true;
}

void TestXmlCompactTree::refusedTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, damaged);
    QXmlCompactTree tree;
    QVERIFY(!tree.parse(text, QXmlStream::maxDepth()));
    QVERIFY(tree.isEmpty());
    QCOMPARE(tree.root(), QXmlCompactTree::kNull);
    if (damaged)
        QTest::ignoreMessage(QtWarningMsg, "cann't load the xml file!");
    QXmlStream dom;
    QCOMPARE(dom.loadFromXmlBytes(QStringLiteral("unused.xml"), text), !damaged);
}

// What callers ask beyond the tree's shape: names by QString, missing attributes, positions.
void TestXmlCompactTree::queries()
{
    QXmlCompactTree tree;
    QVERIFY(tree.parse("<svg w=\"1\" s='&lt;'><g/>text<rect fill=\"red\"/></svg>", 8));
    const auto root = tree.root();
    QCOMPARE(tree.nodeCount(), 4);
    QVERIFY(tree.nameIs(root, QStringLiteral("svg")));
    QVERIFY(!tree.nameIs(root, QStringLiteral("sv")));
    QVERIFY(!tree.nameIs(root, QStringLiteral("svgx")));
    QVERIFY(tree.hasAttribute(root, QStringLiteral("s")));
    QVERIFY(!tree.hasAttribute(root, QStringLiteral("S")));
    QString value = QStringLiteral("kept");
    QVERIFY(!tree.attribute(root, QStringLiteral("missing"), value));
    QCOMPARE(value, QStringLiteral("kept"));
    QVERIFY(tree.attribute(root, QStringLiteral("s"), value));
    QCOMPARE(value, QStringLiteral("<"));

    const auto g = tree.firstChild(root);
    const auto text = tree.nextSibling(g);
    const auto rect = tree.nextSibling(text);
    QCOMPARE(tree.nextSibling(rect), QXmlCompactTree::kNull);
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

QTEST_GUILESS_MAIN(TestXmlCompactTree)
#include "tst_xmlcompacttree.moc"
