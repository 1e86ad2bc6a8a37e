// A page file read through the compact tree (the way pages are opened) and through the DOM must
// give the same page: the same title and objects, and the same text once it is changed and saved.

#include "iwbobject.h"
#include "qpagesource.h"
#include "qwbfrontpage.h"
#include "xmlstream/qxmlstream.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray fileBytes(const QString &strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &strPath, const QByteArray &bytes)
{
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A page as the program writes it, with the given title text and foreground content.
QByteArray page(const QByteArray &title, const QByteArray &objects)
{
    return "<?xml version='1.0' encoding='UTF-8'?>\n"
           "<svg width=\"1024\" height=\"768\" format=\"kvd\" max-gid=\"9\">\n"
           "    <title>"
        + title
        + "</title>\n"
          "    <rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#ffeedd\"/>\n"
          "    <g class=\"foreground\">\n"
        + objects + "    </g>\n</svg>\n";
}

QByteArray textObject(int id, const QByteArray &text)
{
    return "        <g class=\"text\" gid=\"" + QByteArray::number(id) + "\"><text><tspan>" + text
        + "</tspan></text></g>\n";
}

QByteArray penObject(int id)
{
    return "        <path class=\"normalpen\" gid=\"" + QByteArray::number(id)
        + "\" note=\"pen\"><polyline points=\"1.00,2.00 3.00,4.00\"/></path>\n";
}

// The page as a reader of it sees it: what the page content and the objects ask, in their order.
// The text of a text object is taken as the object reads it, which moves it out of the element.
QString describe(QWBFrontPage &page)
{
    QString out;
    QString title;
    out += page.getPageTitle(title) ? "title[" + title + "]" : QStringLiteral("no title");
    QSize size;
    page.getPageSize(size);
    QColor background;
    page.getPageBgColor(background);
    out += QStringLiteral(" %1x%2 %3 front=%4\n")
               .arg(size.width())
               .arg(size.height())
               .arg(background.name())
               .arg(page.isFrontPage());
    for (IWBObject *object = page.getFirstWBObject(); object; object = page.getNextWBObject()) {
        QString cls, note, svg;
        int id = -1;
        object->getClass(cls);
        object->getgid(id);
        object->getWBObjectAttribute(QStringLiteral("note"), note);
        if (cls == QLatin1String("text"))
            object->getSvgText(svg);
        QList<QPointF> points;
        object->getPoints(points);
        out += QStringLiteral("%1 %2 [%3] points=%4 %5\n").arg(cls).arg(id).arg(note).arg(points.size()).arg(svg);
        object->release();
    }
    return out;
}

} // namespace

class TestPageSource : public QObject
{
    Q_OBJECT

private slots:
    void sameReadBothWays_data();
    void sameReadBothWays();
    void blankTitlesKept_data();
    void blankTitlesKept();
    void pairedWithTheDom_data();
    void pairedWithTheDom();
};

void TestPageSource::sameReadBothWays_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray objects = textObject(1, "Hello") + penObject(2) + penObject(3);
    QTest::newRow("title of one ideographic space") << page("\xe3\x80\x80", objects);
    QTest::newRow("ideographic space in an object before a text object") << page("Page",
        "<path class=\"normalpen\" gid=\"1\">\xe3\x80\x80<polyline points=\"1.00,2.00\"/></path>"
            + textObject(2, "\xe3\x80\x80") + penObject(3) + textObject(4, "x") + penObject(5));
    QTest::newRow("Unicode blanks between the objects") << page("Page",
        penObject(1) + "\xc2\xa0" + penObject(2) + "\xe2\x80\xa8\n" + textObject(3, "a") + "\xc2\x85" + penObject(4));
    QTest::newRow("leading U+FEFF in attribute values only")
        << page("Page", "<path class=\"normalpen\" gid=\"&#xFEFF;7\" note=\"\xef\xbb\xbfpen\"/>" + penObject(8));
    QTest::newRow("leading U+FEFF in values") << page("\xef\xbb\xbfPage",
        "<path class=\"normalpen\" gid=\"&#xFEFF;7\" note=\"\xef\xbb\xbfpen\"/>" + textObject(8, "\xef\xbb\xbfz")
            + penObject(9));
}

// Read compactly, a page may turn into a DOM half-way (a text object takes its text out); what it
// then answers and writes must be what a page read through the DOM from the start answers and writes.
void TestPageSource::sameReadBothWays()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString compactPath = dir.filePath(QStringLiteral("page1.svg"));
    const QString domPath = dir.filePath(QStringLiteral("page2.svg"));
    QVERIFY(writeFile(compactPath, bytes));
    QVERIFY(writeFile(domPath, bytes));

    QWBFrontPage compact;
    QVERIFY(compact.loadPageFile(compactPath));
    QWBFrontPage dom;
    QVERIFY(dom.loadPageFile(domPath));
    QVERIFY(dom.getXmlStream());

    QCOMPARE(describe(compact), describe(dom));
    for (QWBFrontPage *written : {&compact, &dom}) {
        QVERIFY(written->setPageTitle(QStringLiteral("Saved")));
        IWBObject *first = written->getFirstWBObject();
        QVERIFY(first);
        QVERIFY(first->setWBObjectAttribute(QStringLiteral("seen"), 1));
        first->release();
        QVERIFY(written->saveFile());
    }
    QCOMPARE(fileBytes(compactPath), fileBytes(domPath));
}

void TestPageSource::blankTitlesKept_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("ideographic space") << QStringLiteral("\u3000");
    QTest::newRow("spaces") << QStringLiteral("  ");
    QTest::newRow("no-break space and line separator") << QStringLiteral("\u00a0\u2028");
    QTest::newRow("letters") << QStringLiteral(" Page ");
}

// Readers drop text of blanks only; a title of blanks written by the page still reads back, both
// ways, and a later ordinary title is written as plain text again.
void TestPageSource::blankTitlesKept()
{
    QFETCH(QString, title);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page1.svg"));
    auto *written = new QWBFrontPage(path);
    QVERIFY(written->setPageTitle(QStringLiteral("first")));
    QVERIFY(written->setPageTitle(title));
    QVERIFY(written->saveFile());
    written->release();

    for (const bool viaDom : {false, true}) {
        QWBFrontPage read;
        QVERIFY(read.loadPageFile(path));
        if (viaDom)
            QVERIFY(read.getXmlStream());
        QString readTitle;
        QVERIFY(read.getPageTitle(readTitle));
        QCOMPARE(readTitle, title);
    }

    QWBFrontPage retitled;
    QVERIFY(retitled.loadPageFile(path));
    QVERIFY(retitled.setPageTitle(QStringLiteral("Page 2")));
    QVERIFY(retitled.saveFile());
    QVERIFY(fileBytes(path).contains("<title>Page 2</title>"));
}

void TestPageSource::pairedWithTheDom_data()
{
    QTest::addColumn<QByteArray>("dom"); // the page's bytes read again through the DOM
    QTest::addColumn<bool>("emptyTitle"); // the title's content left out of the DOM
    QTest::addColumn<bool>("paired");
    const QByteArray same = R"(<svg a="1"><title>T</title><g class="f"><p/></g></svg>)";
    QTest::newRow("the same bytes") << same << false << true;
    QTest::newRow("an attribute's value")
        << QByteArray(R"(<svg a="2"><title>T</title><g class="f"><p/></g></svg>)") << false << false;
    QTest::newRow("an attribute more") << QByteArray(R"(<svg a="1" b="1"><title>T</title><g class="f"><p/></g></svg>)")
                                       << false << false;
    QTest::newRow("an element's name") << QByteArray(R"(<svg a="1"><name>T</name><g class="f"><p/></g></svg>)") << false
                                       << false;
    QTest::newRow("a text") << QByteArray(R"(<svg a="1"><title>U</title><g class="f"><p/></g></svg>)") << false
                            << false;
    QTest::newRow("a child where the tree has none")
        << QByteArray(R"(<svg a="1"><title>T</title><g class="f"><p><q/></p></g></svg>)") << false << false;
    QTest::newRow("a sibling more") << QByteArray(R"(<svg a="1"><title>T</title><g class="f"><p/></g><h/></svg>)")
                                    << false << false;
    QTest::newRow("a sibling less") << QByteArray(R"(<svg a="1"><title>T</title></svg>)") << false << false;
    QTest::newRow("emptied, and empty") << QByteArray(R"(<svg a="1"><title/><g class="f"><p/></g></svg>)") << true
                                        << true;
    QTest::newRow("emptied, with content") << same << true << false;
}

// A DOM made from the page's bytes is used only when it holds exactly what the compact tree read;
// whatever differs refuses it.
void TestPageSource::pairedWithTheDom()
{
    QFETCH(QByteArray, dom);
    QFETCH(bool, emptyTitle);
    QFETCH(bool, paired);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page1.svg"));
    QVERIFY(writeFile(path, R"(<svg a="1"><title>T</title><g class="f"><p/></g></svg>)"));
    QPageSource source;
    QVERIFY(source.load(path));
    QXmlStream other;
    QVERIFY(other.loadFromXmlBytes(path, dom));
    const QXmlCompactTree &tree = source.tree();
    const QXmlCompactTree::Node title = tree.firstChild(tree.root());
    QVERIFY(tree.nameIs(title, QStringLiteral("title")));
    QCOMPARE(source.pairsWith(other.getRootNode(), emptyTitle ? title : QXmlCompactTree::kNull), paired);
}

QTEST_GUILESS_MAIN(TestPageSource)
#include "tst_pagesource.moc"
