// A lesson holding every kind of content the program reads, opened, saved in each way a teacher
// saves and opened again, through the loaded drawing plug-in with the real object, command,
// package and zip plug-ins: what the teacher sees and uses afterwards is what the lesson held.
#include "enginefixture.h"
#include "filesfixture.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "iwbfrontpage.h"
#include "pythonprogram.h"
#include "qgparam.h"
#include "rowshard.h"
#include "savedlesson.h"
#include "tagresourceitem.h"
#include "textobject.h"

#include <QApplication>
#include <QtTest>

#include <memory>

using namespace FilesFixture;

namespace {

// What the teacher does before a save, and where the save goes.
enum class Edit { None, Stroke, Attach };
enum class Target { Itself, Elsewhere };
struct Step
{
    Edit edit;
    Target target;
};

// What a teacher sees and uses of an open lesson: the pages as they draw themselves, the
// attachments the side panel lists with their bytes, and every link with what following it opens.
struct Lesson
{
    QList<PageState> pages;
    QMap<QString, QString> attachments; // name -> hash of the bytes
    QStringList links;
};

// The resources of a package, the attachments its manifest lists and those its pages and records
// name, as Python's zip reader and a plain text search see them.
const char *const PackageScript
    = "import sys, zipfile, hashlib, re\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "for n in sorted(z.namelist()):\n"
      "    data = z.read(n)\n"
      "    if n.split('/')[0] in ('images', 'fillblocks', 'attachments') and not n.endswith('/'):\n"
      "        print('entry', n.split('/')[0], hashlib.sha1(data).hexdigest(), n)\n"
      "    if re.match(r'page\\d+\\.(svg|osrec)$', n):\n"
      "        for m in sorted(set(re.findall(rb'attachment://([^\"<]+)', data))):\n"
      "            print('named', m.decode())\n"
      "m = z.read('manifest.xml').decode()\n"
      "block = re.search(r'identifier=\"attachments\"[^>]*>(.*?)</resource>', m, re.S)\n"
      "for h in re.findall(r'href=\"([^\"]+)\"', block.group(1) if block else ''):\n"
      "    print('listed', h)\n";

QStringList packageLines(const QString &archive)
{
    QProcess python;
    python.start(pythonProgram(), {"-c", PackageScript, archive});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {"python failed: " + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Puts the files of the working folder's attachments into the package and its list, whatever the
// save that made it did with them.
bool completeAttachments(const QString &archive, const QString &workingFolder)
{
    QProcess python;
    python.start(pythonProgram(),
        {"-c",
            "import sys, os, re, zipfile\n"
            "archive, folder = sys.argv[1], os.path.join(sys.argv[2], 'attachments')\n"
            "with zipfile.ZipFile(archive) as z:\n"
            "    entries = {n: z.read(n) for n in z.namelist()}\n"
            "names = sorted(os.listdir(folder))\n"
            "for n in names:\n"
            "    entries['attachments/' + n] = open(os.path.join(folder, n), 'rb').read()\n"
            "block = '<resource identifier=\"attachments\">' + ''.join(\n"
            "    '<file href=\"attachments/%s\"/>' % n for n in names) + '</resource>'\n"
            "manifest = re.sub(r'<resource identifier=\"attachments\"\\s*/>|'\n"
            "    r'<resource identifier=\"attachments\">.*?</resource>',\n"
            "    lambda m: block, entries['manifest.xml'].decode(), count=1, flags=re.S)\n"
            "if block not in manifest:\n"
            "    sys.exit('no attachment list in the manifest')\n"
            "entries['manifest.xml'] = manifest.encode()\n"
            "with zipfile.ZipFile(archive, 'w', zipfile.ZIP_DEFLATED) as z:\n"
            "    for n, data in entries.items():\n"
            "        z.writestr(n, data)\n",
            archive, workingFolder});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("python failed: %s", python.readAllStandardError().constData());
        return false;
    }
    return true;
}

QString sha1(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// Points are stored to two decimals: a stroke drawn just now and the same stroke read back differ
// in the shading of a few edge pixels, never in what is there.
bool looksAlike(const QImage &one, const QImage &other)
{
    if (one.size() != other.size())
        return false;
    const QImage a = one.convertToFormat(QImage::Format_RGB32);
    const QImage b = other.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (qAbs(qRed(lineA[x]) - qRed(lineB[x])) > 8 || qAbs(qGreen(lineA[x]) - qGreen(lineB[x])) > 8
                || qAbs(qBlue(lineA[x]) - qBlue(lineB[x])) > 8)
                return false;
        }
    }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void savedLessonHoldsItAll_data();
    void savedLessonHoldsItAll();

private:
    IDrawFacade *f() const { return m_fixture->facade; }
    IGraphicBase *lastObject() const;
    void draw(const QString &type, const QString &kind, const QList<QPointF> &points);
    void link(int kind, const QString &target);
    QString attach(const QString &file);
    void buildLesson(const QString &folder);
    void edit(Edit what, const QString &folder);
    Lesson lesson();

    EngineFixture *m_fixture = nullptr;
    QList<QUrl> m_opened;
    // The lesson every case opens, made once.
    QTemporaryDir m_made;
    std::unique_ptr<QTemporaryDir> m_stamps;
    QString m_strLesson;
};

// The lesson is saved by the program, then given its attachments from the working folder by
// Python, so that what it holds does not depend on the save under test.
void TestRoundTrip::initTestCase()
{
    init();
    buildLesson(m_made.path());
    m_strLesson = m_made.filePath(QStringLiteral("made.kvd"));
    QCOMPARE(f()->saveFile(m_strLesson, true, nullptr), 0);
    QVERIFY(completeAttachments(m_strLesson, f()->getDocPath()));
    cleanup();
}

void TestRoundTrip::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    m_fixture->view->resize(800, 600);
    m_fixture->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
    m_opened.clear();
    QPelanor::s_openLink = [this](const QUrl &url) {
        m_opened.append(url);
        return true;
    };
}

void TestRoundTrip::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

IGraphicBase *TestRoundTrip::lastObject() const
{
    QList<IGraphicBase *> objects;
    m_fixture->page()->getAllGraphics(objects, false);
    return objects.value(objects.size() - 1);
}

// One object of the tool's kind, drawn as a drag through the points.
void TestRoundTrip::draw(const QString &type, const QString &kind, const QList<QPointF> &points)
{
    const int before = m_fixture->graphics();
    f()->setCurCmdType(type, kind);
    m_fixture->engine()->setLastCmdExeTime(m_fixture->engine()->getLastCmdExeTime() - 60);
    m_fixture->stroke(points);
    QVERIFY2(m_fixture->graphics() == before + 1, qPrintable(kind));
}

// The newest object of the page links to target, as the link dialog sets it.
void TestRoundTrip::link(int kind, const QString &target)
{
    m_fixture->engine()->setCurGraphic(lastObject());
    tagHyperlink hyperlink;
    hyperlink.nKind = kind;
    hyperlink.nArea = 1;
    hyperlink.strTarget = target;
    QVERIFY(f()->setGraphicHyperlink(&hyperlink));
}

// "Copy to Attachment": the file copied into the lesson; the link target to give it.
QString TestRoundTrip::attach(const QString &file)
{
    tagResourceItem item;
    item.nType = RES_ATTACHMENT;
    item.strSourcePath = file;
    f()->insertResourceFile(&item, false);
    return "attachment://" + item.strResolvedPath;
}

// Three pages. The first: background, grid, a title area, every pen, shape and cover, text, a
// picture, a fill, a stamp and a group, with a link of each kind. The second: a template, a title
// and a link to an attachment. The third: a title and a stroke. One more attachment is only listed.
void TestRoundTrip::buildLesson(const QString &folder)
{
    const QString picture = SavedLesson::writePicture(folder + "/picture.png", QColor(30, 140, 90));
    const QString notes = folder + "/notes.txt";
    QVERIFY(writeBytes(notes, "notes on the disk"));
    QVERIFY(writeBytes(folder + "/real.txt", "the attached text\n"));
    QVERIFY(writeBytes(folder + "/sheet two.csv", "a;b\n1;2\n"));
    QVERIFY(writeBytes(folder + "/listed.dat", QByteArray(3000, '\x07')));

    QVERIFY(f()->modifyPageBgColor(QColor(215, 235, 250)));
    tagPageGrid grid;
    grid.bVisible = true;
    grid.color = QColor(0, 0, 160);
    grid.nPenStyle = Qt::SolidLine;
    QVERIFY(f()->setPageGrid(&grid));
    f()->setFillColor(QColor(60, 180, 230), true);
    draw("shape", "rectangle", {QPointF(20, 10), QPointF(300, 40), QPointF(780, 60), QPointF(780, 60)});
    m_fixture->page()->addGraphic(
        textObject(m_fixture->engine()->getSombrix(), QStringLiteral("TITLE"), 20, QSizeF(200, 40), QPointF(40, 12)),
        true, false);
    f()->startPageTopicEdit();
    f()->endPageTopicEdit(0, QRect(0, 0, 800, 70));
    QVERIFY(m_fixture->page()->isHadTopic());

    qreal y = 90;
    for (const char *pen : {"normalpen", "transpen", "flatpen", "brushpen"}) {
        draw("pen", pen, line(QPointF(20, y), QPointF(200, y + 20), 6));
        y += 30;
    }
    link(1, QStringLiteral("https://example.org/lesson?page=1"));
    qreal x = 230;
    for (const char *shape : {"beeline", "rectangle", "ellipse", "circle", "triangle", "trapezia", "diamond",
             "parallelogram", "hexagon", "arc", "pie"}) {
        draw("shape", shape, {QPointF(x, 100), QPointF(x + 20, 120), QPointF(x + 40, 140), QPointF(x + 40, 140)});
        x += 50;
    }
    link(3, "file://" + notes);
    draw("scrape-area", "scrape-area", line(QPointF(120, 380), QPointF(300, 480), 8));
    const int beforePicture = m_fixture->graphics();
    tagResourceItem shown;
    shown.strSourcePath = picture;
    shown.pos = QPoint(560, 200);
    f()->insertResourceFile(&shown, false);
    QCOMPARE(m_fixture->graphics(), beforePicture + 1);
    link(4, attach(folder + "/real.txt"));
    // A fill inside a closed shape.
    draw("shape", "rectangle", {QPointF(400, 400), QPointF(450, 440), QPointF(500, 480), QPointF(500, 480)});
    const int beforeFill = m_fixture->graphics();
    f()->selectSpray();
    f()->mousePressEvent(0, QPointF(450, 440), 0);
    f()->mouseReleaseEvent(0, QPointF(450, 440), 0);
    QCOMPARE(m_fixture->graphics(), beforeFill + 1);
    m_fixture->page()->addGraphic(
        textObject(m_fixture->engine()->getSombrix(), QStringLiteral("words"), 16, QSizeF(160, 30), QPointF(80, 520)),
        true, false);
    // A stamp of the users' own, in the folders beside the program where the stamp presets are.
    const QString users = QCoreApplication::applicationDirPath() + "/Users";
    QVERIFY(QDir().mkpath(users));
    m_stamps = std::make_unique<QTemporaryDir>(users + "/roundtrip-XXXXXX");
    tagSigil stamp;
    stamp.size = QSize(50, 50);
    stamp.strPath = SavedLesson::writePicture(m_stamps->filePath("stamp.png"), QColor(200, 60, 20));
    const int beforeStamp = m_fixture->graphics();
    f()->setCurCmdType("sigil", "sigil");
    f()->setCurSigilProp(stamp);
    f()->mousePressEvent(0, QPointF(700, 500), 0);
    f()->mouseReleaseEvent(0, QPointF(700, 500), 0);
    QCOMPARE(m_fixture->graphics(), beforeStamp + 1);
    // Two shapes made one group.
    draw("shape", "ellipse", {QPointF(600, 360), QPointF(620, 370), QPointF(640, 380), QPointF(640, 380)});
    draw("shape", "circle", {QPointF(660, 360), QPointF(670, 370), QPointF(690, 390), QPointF(690, 390)});
    const int beforeGroup = m_fixture->graphics();
    f()->setCurCmdType("arrow", "arrow");
    m_fixture->engine()->setCurGraphic(nullptr);
    IFocusGraphicsMgr *focus = m_fixture->engine()->getFocusGraphicsMgr();
    QList<IGraphicBase *> objects;
    m_fixture->page()->getAllGraphics(objects, false);
    focus->clear();
    focus->addFocusGraphic(objects.at(objects.size() - 2));
    focus->addFocusGraphic(objects.at(objects.size() - 1));
    f()->doGroup();
    QCOMPARE(m_fixture->graphics(), beforeGroup - 1);

    QVERIFY(f()->insertPage(1));
    QCOMPARE(f()->selectPageByIndex(1), 1);
    QVERIFY(f()->insertTemplate(picture));
    QVERIFY(f()->renamePage(1, QStringLiteral("Second")));
    draw("pen", "normalpen", line(QPointF(100, 300), QPointF(400, 380), 8));
    link(4, attach(folder + "/sheet two.csv"));

    QVERIFY(f()->insertPage(2));
    QCOMPARE(f()->selectPageByIndex(2), 2);
    QVERIFY(f()->renamePage(2, QStringLiteral("Third")));
    draw("pen", "normalpen", line(QPointF(200, 200), QPointF(500, 260), 8));
    QCOMPARE(f()->selectPageByIndex(0), 0);
    const int second = f()->getPageByIndex(1, false)->getPageId();
    draw("pen", "normalpen", line(QPointF(40, 560), QPointF(300, 580), 6));
    link(2, QStringLiteral("page://%1").arg(second));

    tagResourceItem listed;
    listed.nType = RES_ATTACHMENT;
    listed.strSourcePath = folder + "/listed.dat";
    f()->insertResourceFile(&listed, false);
}

void TestRoundTrip::edit(Edit what, const QString &folder)
{
    switch (what) {
    case Edit::None:
        break;
    case Edit::Stroke:
        f()->selectPen(QStringLiteral("normalpen"));
        m_fixture->stroke(line(QPointF(320, 300), QPointF(520, 340), 7));
        break;
    case Edit::Attach: {
        const QString file = folder + "/added later.txt";
        QVERIFY(writeBytes(file, "attached after the open"));
        QCOMPARE(f()->selectPageByIndex(2), 2);
        link(4, attach(file));
        QCOMPARE(f()->selectPageByIndex(0), 0);
        break;
    }
    }
}

Lesson TestRoundTrip::lesson()
{
    Lesson seen;
    seen.pages = pageStates(*m_fixture);
    const QDir attachments(f()->getDocPath() + "/attachments");
    for (const QFileInfo &file : attachments.entryInfoList(QDir::Files, QDir::Name))
        seen.attachments.insert(file.fileName(), sha1(fileBytes(file.filePath())));
    IDrawDoc *doc = m_fixture->engine()->getDrawDoc();
    IDrawPage *current = f()->getCurPage();
    for (int i = 0; IDrawPage *page = doc->getPageByIndex(i, false); ++i) {
        if (page != current)
            doc->attachPage(page, 7);
        QList<IGraphicBase *> objects;
        page->getAllGraphics(objects, false);
        for (IGraphicBase *object : std::as_const(objects)) {
            tagHyperlink link;
            if (!object->getHyperlink(&link))
                continue;
            QString opens;
            if (link.nKind == 2) {
                IDrawPage *target = doc->getPageById(link.strTarget.mid(7).toInt(), false);
                opens = "page " + QString::number(f()->getPagesList().indexOf(target));
            } else {
                m_opened.clear();
                static_cast<QPelanor *>(m_fixture->engine())->activeHyperlink(object);
                const QUrl url = m_opened.value(0);
                // An attachment is known by its name and its bytes, wherever the working folder is.
                opens = link.nKind == 4 ? url.fileName() + " holding " + sha1(fileBytes(url.toLocalFile()))
                                        : url.toString();
            }
            seen.links.append(QStringLiteral("page %1, kind %2: %3").arg(i).arg(link.nKind).arg(opens));
        }
        if (page != current)
            doc->detachPage(page, 7);
    }
    return seen;
}

void TestRoundTrip::savedLessonHoldsItAll_data()
{
    QTest::addColumn<QList<Step>>("steps");
    RowShard shard;
    const auto row = [&shard](const char *name, const QList<Step> &steps) {
        if (shard.take())
            QTest::newRow(name) << steps;
    };
    row("unchanged, over itself", {{Edit::None, Target::Itself}});
    row("unchanged, elsewhere", {{Edit::None, Target::Elsewhere}});
    row("stroke, over itself", {{Edit::Stroke, Target::Itself}});
    row("stroke, elsewhere", {{Edit::Stroke, Target::Elsewhere}});
    row("attachment added, over itself", {{Edit::Attach, Target::Itself}});
    row("attachment added, elsewhere", {{Edit::Attach, Target::Elsewhere}});
    // The second save starts from the package the first one kept.
    row("saved again after a stroke", {{Edit::None, Target::Itself}, {Edit::Stroke, Target::Itself}});
    row("saved again after an attachment", {{Edit::Stroke, Target::Elsewhere}, {Edit::Attach, Target::Elsewhere}});
}

// Every save is opened again and compared with the lesson as it was just before that save.
void TestRoundTrip::savedLessonHoldsItAll()
{
    QFETCH(QList<Step>, steps);
    QTemporaryDir tmp;
    const QString lessonPath = tmp.filePath(QStringLiteral("lesson.kvd"));
    QVERIFY(QFile::copy(m_strLesson, lessonPath));
    QVERIFY(m_fixture->openAllRead(lessonPath));
    const Lesson opened = lesson();
    QCOMPARE(opened.pages.size(), 3);
    QCOMPARE(opened.attachments.keys(), QStringList({"listed.dat", "real.txt", "sheet two.csv"}));
    QCOMPARE(opened.links.size(), 5);
    const QStringList packed = packageLines(lessonPath);

    QString saved = lessonPath;
    Lesson last;
    for (const Step &step : std::as_const(steps)) {
        edit(step.edit, tmp.path());
        if (step.target == Target::Elsewhere)
            saved = tmp.filePath(QStringLiteral("elsewhere %1.kvd").arg(saved.size()));
        const Lesson before = lesson();
        QCOMPARE(f()->saveFile(saved, true, nullptr), 0);
        QCOMPARE(f()->newFile(QSize(800, 600)), 0);
        QVERIFY(m_fixture->openAllRead(saved));
        const Lesson after = lesson();
        QCOMPARE(after.attachments, before.attachments);
        QCOMPARE(after.links, before.links);
        QCOMPARE(after.pages.size(), before.pages.size());
        for (int i = 0; i < before.pages.size(); ++i) {
            QCOMPARE(after.pages.at(i).title, before.pages.at(i).title);
            QCOMPARE(after.pages.at(i).graphics, before.pages.at(i).graphics);
            QVERIFY2(
                looksAlike(after.pages.at(i).image, before.pages.at(i).image), qPrintable(QString("page %1").arg(i)));
        }
        last = after;
    }

    // The package: the pictures and fill blocks as the lesson had them, every attachment under
    // the name its links use, each one listed, and every name that a page or a record gives found.
    const QStringList lines = packageLines(saved);
    const auto only = [](const QStringList &all, const QString &kind) {
        QStringList some = all.filter(QRegularExpression("^" + kind + " "));
        some.sort();
        return some;
    };
    const auto hashes = [&only](const QStringList &all, const QString &folder) {
        QStringList some;
        for (const QString &l : only(all, "entry " + folder))
            some.append(l.section(' ', 2, 2));
        some.sort();
        return some;
    };
    QCOMPARE(hashes(lines, "images"), hashes(packed, "images"));
    QCOMPARE(hashes(lines, "fillblocks"), hashes(packed, "fillblocks"));
    QStringList attachments;
    QStringList listed;
    for (auto it = last.attachments.cbegin(); it != last.attachments.cend(); ++it) {
        attachments.append("entry attachments " + it.value() + " attachments/" + it.key());
        listed.append("listed attachments/" + it.key());
    }
    attachments.sort();
    listed.sort();
    QCOMPARE(only(lines, "entry attachments"), attachments);
    QCOMPARE(only(lines, "listed"), listed);
    for (const QString &named : only(lines, "named"))
        QVERIFY2(last.attachments.contains(named.mid(6)), qPrintable(named));
}

QTEST_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
