// Pages exported as pictures and as a web page through the loaded drawing plug-in: the names
// the pictures get, their formats and contents, the web page's exact text, names that need
// encoding, and pages that the exports must unload again.
#include "enginefixture.h"
#include "filesfixture.h"
#include "privateappfolder.h"
#include "qdrawpage.h"

#include <QApplication>
#include <QRegularExpression>
#include <QUrl>
#include <QtTest>

using namespace FilesFixture;

namespace {

// The length is given because the constant is compared as raw bytes with the start of a file, so a
// test tells the format from the contents and not from the suffix. The hex escape ends at the P,
// which is no hex digit.
const QByteArray PngMagic("\x89PNG", 4);
const QByteArray JpegMagic("\xFF\xD8\xFF", 3);

// Paths relative to the folder, sorted because a directory walk has no fixed order; a list
// compared with this one must be sorted too. Empty folders and hidden files do not show up.
QStringList filesBelow(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(folder).relativeFilePath(it.next()));
    names.sort();
    return names;
}

// The page's fixed start, up to and including the contents anchor. The bodies in html_data()
// follow it without a gap, so a change of one character here fails all rows of html().
const char Head[] = "<html><head><meta http-equiv=\"Content-Language\" content=\"en-us\"><meta "
                    "http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"><title></title><meta "
                    "name=\"Microsoft Theme\" content=\"none\"></head><body><a id=\"contents\">Contents </a>";

} // namespace

// Qt Test calls init() and cleanup() around each data row, so a row starts from a fresh three-page
// document and cannot see pages loaded or changed by the row before.
class TestExports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void imageNames_data();
    void imageNames();
    void imageFailures_data();
    void imageFailures();
    void html_data();
    void html();
    void htmlAgainFails();
    void htmlEncodedAddresses();
    void exportsUnloadPages_data();
    void exportsUnloadPages();
    void exportsReplaceLinks_data();
    void exportsReplaceLinks();

private:
    // Owned: made in init(), deleted and set back to null in cleanup().
    EngineFixture *m_fixture = nullptr;
};

void TestExports::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    // The size matters to the picture checks: they expect 400 by 300 pixels and read pixels at the
    // page's own coordinates, without scaling.
    QCOMPARE(m_fixture->facade->newFile(QSize(400, 300)), 0);
    // Gives indexes 0 to 2. The exports of {0, 1, 2} need all three, and index 7 in
    // imageFailures_data() has to stay out of range.
    makePages(*m_fixture, 3);
}

void TestExports::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

void TestExports::imageNames_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<QStringList>("existing");
    // The whole folder after the export, files from "existing" included, in sorted order. The
    // existing ones must sort before the new ones, since imageNames() skips that many to find the
    // first new picture.
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("one page, exactly the name")
        << "a.jpg" << QList<int> {0} << QStringList() << QStringList {"a.jpg"} << JpegMagic;
    QTest::newRow("two pages numbered") << "a.png" << QList<int> {0, 1} << QStringList()
                                        << QStringList {"a~0.png", "a~1.png"} << PngMagic;
    // a~0.png is there already, so the two pages go to a~1.png and a~2.png instead of overwriting
    // it.
    QTest::newRow("taken numbers skipped") << "a.png" << QList<int> {0, 1} << QStringList {"a~0.png"}
                                           << QStringList {"a~0.png", "a~1.png", "a~2.png"} << PngMagic;
    // Numbers count the pictures from 0 and are not page indexes: pages 2 and 0 give b~0 and b~1,
    // with no b~2.
    QTest::newRow("jpeg pages") << "b.jpeg" << QList<int> {2, 0} << QStringList()
                                << QStringList {"b~0.jpeg", "b~1.jpeg"} << JpegMagic;
    // A single page gets no suffix added: the file is plain "out" and its contents are PNG. With
    // two pages, as in the next row, .png is added after the number.
    QTest::newRow("no dot, one page") << "out" << QList<int> {0} << QStringList() << QStringList {"out"} << PngMagic;
    QTest::newRow("no dot, two pages") << "docs/out" << QList<int> {0, 1} << QStringList()
                                       << QStringList {"docs/out~0.png", "docs/out~1.png"} << PngMagic;
    // The dot belongs to the folder. Splitting the whole path at its last dot would give
    // my~0.docs/out in place of my.docs/out~0.png.
    QTest::newRow("dot in a folder name") << "my.docs/out" << QList<int> {0, 1} << QStringList()
                                          << QStringList {"my.docs/out~0.png", "my.docs/out~1.png"} << PngMagic;
    // The file name also occurs inside the folder's name. Putting the number in by replacing text
    // across the whole path would change the folder as well, to a~0.png.d.
    QTest::newRow("file name inside a folder name") << "a.png.d/a.png" << QList<int> {0, 1} << QStringList()
                                                    << QStringList {"a.png.d/a~0.png", "a.png.d/a~1.png"} << PngMagic;
}

void TestExports::imageNames()
{
    QFETCH(QString, target);
    QFETCH(QList<int>, pages);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, written);
    QFETCH(QByteArray, magic);
    QTemporaryDir tmp;
    // Rows such as docs/out need their folder first; an export into a missing folder fails, as
    // imageFailures() checks.
    QDir().mkpath(QFileInfo(tmp.filePath(target)).absolutePath());
    for (const QString &name : std::as_const(existing))
        QVERIFY(writeBytes(tmp.filePath(name), "taken"));
    QVERIFY(m_fixture->facade->exportAsImage(tmp.filePath(target), pages));
    QCOMPARE(filesBelow(tmp.path()), written);
    // The first picture written by this export: with a~0.png taken, index 1 gives a~1.png; with
    // nothing taken, index 0.
    const QString first = tmp.filePath(written.at(existing.size()));
    QVERIFY(fileBytes(first).startsWith(magic));
    // Ink where the first listed page has its stroke, from (50, 50) to (300, 200).
    const QImage image(first);
    // Also catches a picture that cannot be decoded, since a null image has size 0 by 0.
    QCOMPARE(image.size(), QSize(400, 300));
    // (175, 125) is the middle of the stroke and must be dark; (300, 60) lies well above its end
    // at (300, 200) and must be light. The wide limits leave room for JPEG losses.
    if (pages.first() == 0) {
        QVERIFY(qGray(image.pixel(175, 125)) < 100);
        QVERIFY(qGray(image.pixel(300, 60)) > 200);
    }
}

void TestExports::imageFailures_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<int>>("pages");
    // One page and two pages are separate rows because they are named differently: the exact name
    // for one, numbered names for two.
    QTest::newRow("missing folder, one page") << "missing/a.png" << QList<int> {0};
    QTest::newRow("missing folder, two pages") << "missing/a.png" << QList<int> {0, 1};
    QTest::newRow("empty list") << "a.png" << QList<int> {};
    QTest::newRow("empty path") << QString() << QList<int> {0};
    QTest::newRow("page out of range") << "a.png" << QList<int> {7};
}

void TestExports::imageFailures()
{
    QFETCH(QString, target);
    QFETCH(QList<int>, pages);
    QTemporaryDir tmp;
    // The empty path is passed on as a null string, because filePath() of an empty name would
    // answer the temporary folder itself.
    QVERIFY(!m_fixture->facade->exportAsImage(target.isEmpty() ? QString() : tmp.filePath(target), pages));
    // Checked before the web page is tried, so a file found here can only come from the picture
    // export.
    QVERIFY(filesBelow(tmp.path()).isEmpty());
    QVERIFY(!m_fixture->facade->exportAsHtml(target.isEmpty() ? QString() : tmp.filePath(target), pages, 0));
}

void TestExports::html_data()
{
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<QString>("body");
    // Titles, anchors and picture numbers follow the position in the list, so the page of index 1
    // is Page1 with image0.png. With a single page the picture's address has no quotes, unlike in
    // the rows below.
    QTest::newRow("one page") << QList<int> {1}
                              << "<a href=\"#page0\">Page1</a> <p><br><br><a id=\"page0\">Page1</a> <a "
                                 "href=\"#contents\">Contents</a> <img border=\"1\" src=x.files/image0.png "
                                 "align=\"middle\" hspace=\"1\" vspace=\"1\"></p>";
    // The first page has no Prev and the last no Next; a page between them, as in the next row,
    // has both.
    QTest::newRow("two pages")
        << QList<int> {0, 1}
        << "<a href=\"#page0\">Page1</a> <a href=\"#page1\">Page2</a> <p><br><br>"
           "<a id=\"page0\">Page1</a> <a href=\"#contents\">Contents</a> <a href=\"#page1\">Next</a> "
           "<img border=\"1\" src=\"x.files/image0.png\" align=\"middle\" hspace=\"1\" vspace=\"1\"><br><br>"
           "<a id=\"page1\">Page2</a> <a href=\"#contents\">Contents</a> <a href=\"#page0\">Prev</a> "
           "<img border=\"1\" src=\"x.files/image1.png\" align=\"middle\" hspace=\"1\" vspace=\"1\"></p>";
    QTest::newRow("three pages")
        << QList<int> {2, 0, 1}
        << "<a href=\"#page0\">Page1</a> <a href=\"#page1\">Page2</a> <a href=\"#page2\">Page3</a> <p><br><br>"
           "<a id=\"page0\">Page1</a> <a href=\"#contents\">Contents</a> <a href=\"#page1\">Next</a> "
           "<img border=\"1\" src=\"x.files/image0.png\" align=\"middle\" hspace=\"1\" vspace=\"1\"><br><br>"
           "<a id=\"page1\">Page2</a> <a href=\"#contents\">Contents</a> <a href=\"#page0\">Prev</a> "
           "<a href=\"#page2\">Next</a> "
           "<img border=\"1\" src=\"x.files/image1.png\" align=\"middle\" hspace=\"1\" vspace=\"1\"><br><br>"
           "<a id=\"page2\">Page3</a> <a href=\"#contents\">Contents</a> <a href=\"#page1\">Prev</a> "
           "<img border=\"1\" src=\"x.files/image2.png\" align=\"middle\" hspace=\"1\" vspace=\"1\"></p>";
}

void TestExports::html()
{
    QFETCH(QList<int>, pages);
    QFETCH(QString, body);
    QTemporaryDir tmp;
    QVERIFY(m_fixture->facade->exportAsHtml(tmp.filePath("x.html"), pages, 0));
    QCOMPARE(QString::fromUtf8(fileBytes(tmp.filePath("x.html"))), QString::fromLatin1(Head) + body);
    QStringList pictures;
    for (int k = 0; k < pages.size(); ++k)
        pictures.append(QString("x.files/image%1.png").arg(k));
    QStringList expected = QStringList {"x.html"} + pictures;
    // The list starts with x.html, but filesBelow() puts x.files/ first, as f sorts before h.
    expected.sort();
    QCOMPARE(filesBelow(tmp.path()), expected);
    // Pictures in list order: the page of index 0 has its stroke through (175, 125).
    const int zeroAt = pages.indexOf(0);
    // For pages {2, 0, 1} the position is 1, so image1.png must show the stroke. The row with page
    // 1 alone gives -1 and has no such picture to look at.
    if (zeroAt >= 0) {
        const QImage image(tmp.filePath(pictures.at(zeroAt)));
        QVERIFY(fileBytes(tmp.filePath(pictures.at(zeroAt))).startsWith(PngMagic));
        QVERIFY(qGray(image.pixel(175, 125)) < 100);
    }
}

void TestExports::htmlAgainFails()
{
    QTemporaryDir tmp;
    QVERIFY(m_fixture->facade->exportAsHtml(tmp.filePath("x.html"), {0, 1}, 0));
    const QMap<QString, QByteArray> first = snapshot(tmp.path());
    // A different page on purpose: had the refused export written anything, x.html or image0.png
    // would differ from the snapshot.
    QVERIFY(!m_fixture->facade->exportAsHtml(tmp.filePath("x.html"), {2}, 0));
    QCOMPARE(snapshot(tmp.path()), first);
}

// A blank and a letter beyond ASCII in the name: the addresses still lead to the pictures.
void TestExports::htmlEncodedAddresses()
{
    QTemporaryDir tmp;
    const QString name = QString::fromUtf8("my lesson \xC3\xBC");
    // One page and two pages, because the address is written without quotes in the first case and
    // with them in the second. Each gets its own folder, "1" or "2", as a second export to the
    // same name is refused.
    for (const QList<int> &pages : {QList<int> {0}, QList<int> {0, 1}}) {
        const QString folder = tmp.filePath(QString::number(pages.size()));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(m_fixture->facade->exportAsHtml(folder + "/" + name + ".html", pages, 0));
        const QString text = QString::fromUtf8(fileBytes(folder + "/" + name + ".html"));
        // Takes the address with or without quotes and stops at a blank. A blank left unencoded
        // would cut the address to "my", which leads to no file below.
        const QRegularExpression src("src=\"?([^\" ]+)");
        QStringList addresses;
        for (auto it = src.globalMatch(text); it.hasNext();)
            addresses.append(it.next().captured(1));
        // Without this count, a page with no addresses would pass the loop below unchecked.
        QCOMPARE(addresses.size(), pages.size());
        for (const QString &address : std::as_const(addresses)) {
            // The two encodings agree only for pure ASCII: the letter in the name is one byte in
            // Latin-1 and two in UTF-8.
            QVERIFY2(!address.contains(' ') && address.toLatin1() == address.toUtf8(), qPrintable(address));
            const QString relative = QUrl::fromPercentEncoding(address.toLatin1());
            QVERIFY2(QFileInfo(folder + "/" + relative).isFile(), qPrintable(relative));
        }
    }
}

void TestExports::exportsUnloadPages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("images") << "images";
    QTest::newRow("web page") << "html";
    QTest::newRow("pages item") << "resitem";
}

// Every page but the one on display is unloaded again after an export, and a page changed
// afterwards reaches the working folder when it is left.
void TestExports::exportsUnloadPages()
{
    QFETCH(QString, kind);
    QTemporaryDir tmp;
    IDrawFacade *f = m_fixture->facade;
    QCOMPARE(f->getCurPageIndex(), 0);
    bool ok = false;
    if (kind == "images")
        ok = f->exportAsImage(tmp.filePath("p.png"), {0, 1, 2});
    else if (kind == "html")
        ok = f->exportAsHtml(tmp.filePath("p.html"), {0, 1, 2}, 0);
    else
        ok = f->exportPagesAsResitem(tmp.filePath("p.resitem"), {0, 1, 2});
    QVERIFY(ok);
    auto *current = static_cast<QDrawPage *>(f->getPageByIndex(0, false));
    QVERIFY(current->isContentLoaded());
    // The pages are looked up with false here: a lookup that loaded the content would spoil the
    // very state being checked.
    for (int i = 1; i < 3; ++i)
        QVERIFY2(!static_cast<QDrawPage *>(f->getPageByIndex(i, false))->isContentLoaded(), qPrintable(kind));

    QCOMPARE(f->selectPageByIndex(1), 1);
    f->selectPen("normalpen");
    m_fixture->stroke(line(QPointF(20, 20), QPointF(200, 40), 6));
    // The page's own stroke from makePages() and the one just drawn.
    QCOMPARE(m_fixture->graphics(), 2);
    QCOMPARE(f->selectPageByIndex(0), 0);
    auto *left = static_cast<QDrawPage *>(f->getPageByIndex(1, false));
    // Must hold before the page is attached again, or the count of 2 below could come from memory
    // and prove nothing about the working folder.
    QVERIFY(!left->isContentLoaded());
    // Read back from the working folder.
    QVERIFY(m_fixture->doc()->attachPage(left, 7));
    QCOMPARE(left->getGraphicsCount(), 2);
    // Pairs with the attachPage() above and passes the same number.
    m_fixture->doc()->detachPage(left, 7);
}

void TestExports::exportsReplaceLinks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name"); // the chosen name, in out/
    QTest::addColumn<QString>("link"); // the link's name in out/
    QTest::addColumn<QString>("linkTo");
    QTest::addColumn<QString>("written"); // the file the export writes, in out/
    // Relative targets are resolved from the link's folder, out/, so both lead into outside/.
    // keep.txt is there; "none" is not, which makes that link dangle.
    for (const QString &to : {QString("../outside/keep.txt"), QString("../outside/none")}) {
        const QString what = to.endsWith("keep.txt") ? " over a link" : " over a dangling link";
        QTest::newRow(qPrintable("picture" + what)) << "picture"
                                                    << "lesson.png"
                                                    << "lesson.png" << to << "lesson.png";
        QTest::newRow(qPrintable("web page" + what)) << "html"
                                                     << "lesson.html"
                                                     << "lesson.html" << to << "lesson.html";
        QTest::newRow(qPrintable("pages item" + what)) << "resitem"
                                                       << "lesson.resitem"
                                                       << "lesson.resitem" << to << "lesson.resitem";
        // A link holds the first number: the pages take the next ones and the link stays.
        QTest::newRow(qPrintable("numbered pictures" + what)) << "pictures"
                                                              << "lesson.png"
                                                              << "lesson~0.png" << to << "lesson~1.png";
    }
}

// A link under the name an export writes is replaced by the file, never written through: the
// file it points to keeps its bytes and nothing is made where a dangling one points.
void TestExports::exportsReplaceLinks()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, link);
    QFETCH(QString, linkTo);
    QFETCH(QString, written);
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkpath("out") && QDir(tmp.path()).mkpath("outside"));
    const QString keep = tmp.filePath("outside/keep.txt");
    QVERIFY(writeBytes(keep, "the teacher's"));
    const QString linkPath = tmp.filePath("out/" + link);
    QVERIFY(QFile::link(linkTo, linkPath));
    const QString target = tmp.filePath("out/" + name);
    IDrawFacade *f = m_fixture->facade;
    // One page takes the exact name and meets the link there. Two pages are numbered, and
    // lesson~0.png must count as taken even when its link dangles, a case in which QFile::exists()
    // answers false.
    if (kind == "picture")
        QVERIFY(f->exportAsImage(target, {0}));
    else if (kind == "pictures")
        QVERIFY(f->exportAsImage(target, {0, 1}));
    else if (kind == "html")
        QVERIFY(f->exportAsHtml(target, {0}, 0));
    else
        QVERIFY(f->exportPagesAsResitem(target, {0}));
    QCOMPARE(fileBytes(keep), QByteArray("the teacher's"));
    // Hidden entries are listed too. In the dangling rows a write through the link would show up
    // here as "none".
    QCOMPARE(QDir(tmp.filePath("outside")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"keep.txt"}));
    const QFileInfo result(tmp.filePath("out/" + written));
    // isFile() follows links, so a link left pointing at keep.txt would pass it; isSymLink() rules
    // that out.
    QVERIFY(result.isFile() && !result.isSymLink());
    QVERIFY(result.size() > 0);
    // The numbered pictures leave the link where it was.
    QCOMPARE(QFileInfo(linkPath).isSymLink(), link != written);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // Comes before the QApplication is made. An answer of true means the run is over and exitCode
    // holds its result; otherwise the tests run in this process.
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    TestExports test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exports.moc"
