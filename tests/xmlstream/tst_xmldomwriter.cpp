// The document writer against the DOM's own save: the same characters for every document our
// files hold, and a refusal for what it leaves to the DOM.
#include "xmlstream/qxmldomwriter.h"
#include "xmlstream/qxmlstream.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

// A page as the program writes it: declaration, page attributes, title, background, grid and a
// foreground group of strokes, shapes, a text and a group, elements made with an empty text child.
QDomDocument builtPage()
{
    QDomDocument doc;
    // Qt's DOM holds the XML declaration as a processing instruction named xml; without this node
    // no declaration would be written.
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0'")));
    QDomElement root = doc.createElement(QStringLiteral("svg"));
    doc.appendChild(root);
    // The DOM keeps attributes in no fixed order, so with six of them on one element the texts can
    // match only if the writer goes through them in the order save() does.
    for (const char *name : {"width", "height", "format", "max-gid", "left-margin", "top-margin"})
        root.setAttribute(QLatin1String(name), QStringLiteral("12"));
    // Adds a text node even when text is empty. An element with such a child is written with a
    // start and an end tag, not in the short form.
    const auto child = [&doc](QDomElement parent, const QString &name, const QString &text) {
        QDomElement element = doc.createElement(name);
        element.appendChild(doc.createTextNode(text));
        parent.appendChild(element);
        // A QDomElement is a handle to a shared node, so attributes set later on the returned copy
        // reach the document.
        return element;
    };
    // Characters that matter for escaping in text, with quotes, a carriage return and a tab beside
    // them. The note attribute further down has tab, line feed and carriage return in a value,
    // where escaping follows other rules.
    child(root, QStringLiteral("title"), QStringLiteral("Fractions & <decimals> \"today\" ]]> \r\n\tdone"));
    QDomElement rect = child(root, QStringLiteral("rect"), QString());
    rect.setAttribute(QStringLiteral("fill"), QStringLiteral("#ffffff"));
    rect.setAttribute(QStringLiteral("xlink:href"), QStringLiteral("images/a b&c<d>\"e'.png"));
    QDomElement group = child(root, QStringLiteral("g"), QString());
    group.setAttribute(QStringLiteral("class"), QStringLiteral("foreground"));
    for (int i = 0; i < 3; ++i) {
        QDomElement stroke = child(group, QStringLiteral("g"), QString());
        stroke.setAttribute(QStringLiteral("class"), QStringLiteral("normalpen"));
        stroke.setAttribute(QStringLiteral("gid"), QString::number(i + 1));
        stroke.setAttribute(QStringLiteral("stroke-width"), QStringLiteral("2.5"));
        stroke.setAttribute(QStringLiteral("transform"), QStringLiteral("translate(1.00,2.00) rotate(0.00)"));
        QDomElement line = child(stroke, QStringLiteral("polyline"), QString());
        line.setAttribute(QStringLiteral("points"), QStringLiteral("1.00,2.00 3.00,4.00 -5.25,6.50"));
        line.setAttribute(QStringLiteral("points-width"), QStringLiteral("1.00,2.00,3.00"));
    }
    QDomElement shapes = child(group, QStringLiteral("g"), QString());
    shapes.setAttribute(QStringLiteral("class"), QStringLiteral("group"));
    QDomElement inner = child(shapes, QStringLiteral("g"), QString());
    inner.setAttribute(QStringLiteral("class"), QStringLiteral("rectangle"));
    // Made without the child lambda, so it has no text child and is written in the short form.
    QDomElement frame = doc.createElement(QStringLiteral("rect"));
    frame.setAttribute(QStringLiteral("note"), QStringLiteral("tab\there\nline\rreturn"));
    inner.appendChild(frame);
    QDomElement text = child(group, QStringLiteral("g"), QString());
    text.setAttribute(QStringLiteral("class"), QStringLiteral("text"));
    // Characters of one to four UTF-8 bytes; the last one is a surrogate pair in a QString, which
    // a writer going unit by unit must not split.
    QDomElement span = child(text, QStringLiteral("text"), QStringLiteral("Größe 中文 \U0001F600 a<b"));
    span.setAttribute(QStringLiteral("font-family"), QStringLiteral("Sans \"Serif\""));
    // Mixed content: text beside elements.
    QDomElement mixed = doc.createElement(QStringLiteral("p"));
    text.appendChild(mixed);
    mixed.appendChild(doc.createTextNode(QStringLiteral("before ")));
    mixed.appendChild(doc.createElement(QStringLiteral("b")));
    mixed.appendChild(doc.createTextNode(QStringLiteral(" after")));
    mixed.appendChild(doc.createElement(QStringLiteral("i")));
    return doc;
}

// Namespace processing is off, so a prefixed name such as xlink:href stays whole, as in the built
// page.
QDomDocument parsed(const QString &text)
{
    QDomDocument doc;
    doc.setContent(text, false);
    return doc;
}

// The reference text. The DOM saves into a string, so no file encoding plays a part in the
// comparison.
QString domText(const QDomDocument &doc, int indent)
{
    QString text;
    QTextStream stream(&text);
    doc.save(stream, indent);
    stream.flush();
    return text;
}

} // namespace

class TestXmlDomWriter : public QObject
{
    Q_OBJECT

private slots:
    void sameAsTheDom_data();
    void sameAsTheDom();
    void leftToTheDom_data();
    void leftToTheDom();
    void savedFileBytes();
};

void TestXmlDomWriter::sameAsTheDom_data()
{
    QTest::addColumn<QDomDocument>("doc");
    QTest::addColumn<int>("indent");
    const QDomDocument page = builtPage();
    // Files are saved with 4 and getXmlStream uses 1, as savedFileBytes shows; 0 breaks lines
    // without indenting and -1 adds no white space.
    for (int indent : {4, 1, 0, -1}) {
        QTest::addRow("built page, indent %d", indent) << page << indent;
        // Reading makes no node for an empty text, so elements that the built page writes with two
        // tags come back without a child and take the short form.
        QTest::addRow("page read back, indent %d", indent) << parsed(page.toString(4)) << indent;
    }
    QTest::newRow("declaration with UTF-8")
        << parsed(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><record class=\"page\"><record "
                                 "class=\"pen\" gid=\"1,2\"/></record>"))
        << 4;
    QTest::newRow("no declaration") << parsed(QStringLiteral("<a><b x=\"1\">t</b><c/></a>")) << 4;
    // The reader turns the references into the characters themselves, "&#xa;" into a line feed, so
    // the writer has to escape them again by its own rules.
    QTest::newRow("references read back")
        << parsed(QStringLiteral("<a x=\"&lt;&amp;&quot;&#xa;&#x9;&#xd;\">&lt;&amp;&gt;&#xd;\"</a>")) << 4;
    QTest::newRow("empty document") << QDomDocument() << 4;
}

// Every document our files hold is written as the DOM writes it, character for character.
void TestXmlDomWriter::sameAsTheDom()
{
    QFETCH(QDomDocument, doc);
    QFETCH(int, indent);
    QString text;
    QVERIFY(QXmlDomWriter::write(doc, indent, text));
    QCOMPARE(text, domText(doc, indent));
}

void TestXmlDomWriter::leftToTheDom_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("comment") << QStringLiteral("<a><!-- note --><b/></a>");
    QTest::newRow("CDATA") << QStringLiteral("<a><![CDATA[x < y]]></a>");
    QTest::newRow("document type") << QStringLiteral("<!DOCTYPE a><a/>");
    // The letter é takes one byte in ISO-8859-1 and two in UTF-8, so the saved bytes tell which
    // encoding was used.
    QTest::newRow("other encoding") << QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\u00e9</a>");
    QTest::newRow("processing instruction inside") << QStringLiteral("<a><?do it?></a>");
}

// What the writer does not know it refuses, and the saved file is still what the DOM writes.
void TestXmlDomWriter::leftToTheDom()
{
    QFETCH(QString, text);
    const QDomDocument doc = parsed(text);
    QVERIFY(!doc.isNull());
    QString written;
    QVERIFY(!QXmlDomWriter::write(doc, 4, written));

    QTemporaryDir dir;
    const QString path = dir.filePath("doc.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes in the encoding the declaration names.
    file.write(text.contains(QLatin1String("ISO-8859-1")) ? text.toLatin1() : text.toUtf8());
    file.close();
    {
        // The stream lives in a block of its own so that its destructor has run, and can write no
        // more, before the file is read back.
        QXmlStream stream;
        QVERIFY(stream.loadFromXmlFile(path));
        QVERIFY(stream.saveFile());
    }
    // Saving into a byte array brings in the encoding: save() takes it from the document's
    // declaration. The comparison is therefore one of bytes.
    QByteArray expected;
    QTextStream out(&expected);
    parsed(text).save(out, 4);
    out.flush();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);
}

// A saved file holds the DOM's text in UTF-8, and the in-memory text is the DOM's too.
void TestXmlDomWriter::savedFileBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.svg");
    QXmlStream stream;
    QVERIFY(stream.createXmlFile(path, QStringLiteral("svg")));
    QDomNode root = stream.getRootNode();
    const QDomNode title = stream.newChildNode(root, QStringLiteral("title"), QStringLiteral("Größe <1> & \U0001F600"));
    stream.setNodeAttribute(title, QStringLiteral("lang"), QStringLiteral("de \"x\""));
    // The empty text gives the new element an empty text child, hence the two tags expected below.
    stream.setNodeAttribute(stream.newChildNode(root, QStringLiteral("g"), QString()), QStringLiteral("gid"), 7);
    QVERIFY(stream.saveFile());

    QXmlStream reread;
    QVERIFY(reread.loadFromXmlFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // In text, less-than and ampersand are escaped and greater-than is left as it is. The literal
    // is split before the e, which the hex escape would otherwise take in as a digit.
    QVERIFY(bytes.contains("Gr\xc3\xb6\xc3\x9f"
                           "e &lt;1> &amp; \xf0\x9f\x98\x80</title>"));
    QVERIFY(bytes.contains("<g gid=\"7\"></g>\n"));
    QVERIFY(bytes.startsWith("<?xml version='1.0'?>\n<svg>\n    <title lang=\"de &quot;x&quot;\">"));
    // The same document with an indent of 1, where the file has 4.
    QCOMPARE(stream.getXmlStream(),
        QStringLiteral(
            "<?xml version='1.0'?>\n<svg>\n <title lang=\"de &quot;x&quot;\">Größe &lt;1> &amp; \U0001F600</title>\n"
            " <g gid=\"7\"></g>\n</svg>\n"));
}

QTEST_GUILESS_MAIN(TestXmlDomWriter)
#include "tst_xmldomwriter.moc"
