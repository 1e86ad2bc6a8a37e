// What each command writes into a page record, for an unloaded page (flags 0) and for a
// packaged save (0x1000), compared attribute by attribute, and what it reads back. The run sets
// a decimal-comma locale: stored numbers always use ".".

#include "commandfixture.h"
#include "ifocusgraphicsmgr.h"
#include "privateappfolder.h"
#include "qcmdparam.h"
#include "qdrawcommandnew.h"
#include "qdrawdoc.h"
#include "qeditcmdmodifypagebg.h"
#include "qfocusgraphicsmgr.h"
#include "recordpages.h"
#include "tagioparam.h"

#include <QApplication>
#include <QDomDocument>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cstdio>
#include <memory>

namespace {

// Lets a unique_ptr hold a document that is given back by release() instead of delete. clearDoc()
// runs first, while the document still exists. unique_ptr does not call the deleter on a null
// pointer, so neither call needs a check.
struct DocDeleter
{
    void operator()(QDrawDoc *doc) const
    {
        doc->clearDoc();
        doc->release();
    }
};

} // namespace

// Qt Test runs init() and cleanup() around each test function and, for functions with a _data
// partner, around each row. Every row therefore starts with a new document, page, focus manager
// and engine, while m_fixture is loaded once for the whole run.
class TestCommandRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void decimalCommaLocale();
    void roundTrip_data();
    void roundTrip();
    void builtCommands_data();
    void builtCommands();
    void templatePathsFromRecords_data();
    void templatePathsFromRecords();
    void packagedTemplateGoesIntoThePackage();
    void deleteReadBackUndoes();
    void unusableStoredRatiosAreSkipped_data();
    void unusableStoredRatiosAreSkipped();
    void unknownClassesAreSkippedOnReading();

private:
    // Saves the command into a new record page and returns its element as text.
    QString saved(ICommandBase *cmd, unsigned int flags);
    // Reads the first command element of a record text into a new command of its class.
    ICommandBase *readRecord(const QString &xml, unsigned int flags = 0);

    CommandFixture m_fixture;
    std::unique_ptr<QDrawDoc, DocDeleter> m_doc;
    // Borrowed from m_doc, which must outlive any use of it; init() fetches it again for each new
    // document.
    QDrawPage *m_page = nullptr;
    std::unique_ptr<TestEngine> m_engine;
    std::unique_ptr<QFocusGraphicsMgr> m_focus;
    // Number of the next record page. saved() and readRecord() both draw from it and it is not
    // reset between rows, so no two records in a run share a number.
    int m_nRecordPage = 100;
};

void TestCommandRecords::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
}

// The order follows the dependencies: the page comes from the document, and the engine is built
// from the page and the focus manager. The engine gets its document pointer last, as newEngine()
// is not passed one.
void TestCommandRecords::init()
{
    m_doc.reset(new QDrawDoc);
    QVERIFY(m_doc->init());
    QVERIFY(m_doc->newFile(QSize(640, 480)));
    m_page = static_cast<QDrawPage *>(m_doc->getPageByIndex(0, true));
    m_focus.reset(new QFocusGraphicsMgr(m_fixture.sombrix()));
    m_engine.reset(m_fixture.newEngine(m_page, m_focus.get()));
    m_engine->m_pDoc = m_doc.get();
}

// Takes things down in the reverse direction. The focus manager drops its objects while the page
// still exists, the engine goes before the focus manager and document it points to, and the
// document goes last because the page belongs to it.
void TestCommandRecords::cleanup()
{
    m_focus->clear();
    m_engine.reset();
    m_focus.reset();
    m_doc.reset();
}

// snprintf follows the C locale's decimal sign, so 1.5 gives "1,50" only if main() really switched
// the locale. If de_DE.UTF-8 is not installed this test fails, instead of the others passing
// without having tested anything.
void TestCommandRecords::decimalCommaLocale()
{
    // The run would prove nothing in a locale that writes "." anyway.
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    QCOMPARE(QByteArray(text), QByteArray("1,50"));
}

// The text has the form name{attribute=value;...}(children), with children separated by spaces.
// The post-increment means that a caller who needs the page number must read m_nRecordPage before
// calling. The command stays the caller's to release.
QString TestCommandRecords::saved(ICommandBase *cmd, unsigned int flags)
{
    return RecordPages::save(m_doc.get(), m_fixture.sombrix(), m_nRecordPage++, cmd, flags);
}

// Stores the text as a page of its own and lets RecordPages read it back, so the command goes
// through a file as in a real load. Returns null if the page cannot be written. The caller
// releases the command.
ICommandBase *TestCommandRecords::readRecord(const QString &xml, unsigned int flags)
{
    const int id = m_nRecordPage++;
    if (!RecordPages::write(m_doc.get(), id, xml))
        return nullptr;
    tagIoParam io;
    // These are the flags for reading; saved() takes its own, so a record can be read in one mode
    // and written in another.
    io.nFlags = flags;
    io.pSombrix = m_fixture.sombrix();
    io.strTempPath = m_doc->getDocPath();
    return RecordPages::read(m_doc.get(), id, m_fixture.verrick(), io).cmd;
}

// The flags column applies to the save alone, since roundTrip() reads with 0. Coordinates and
// ratios carry two decimals and angles five, and the expected texts pin those widths as well as
// the values.
void TestCommandRecords::roundTrip_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<QString>("expected");

    const QString move = "<record class=\"translate\"><g gid=\"3,5\" points=\"10.00,20.00 55.50,20.25\"/></record>";
    const QString moved = "record{class=translate}(g{gid=3,5;points=10.00,20.00 55.50,20.25})";
    QTest::newRow("translate") << move << 0u << moved;
    QTest::newRow("translate packaged") << move << 0x1000u << moved;
    // The child is called x on purpose: it is read whatever its tag is, and written back as g.
    const QString scale = "<record class=\"scale\"><x gid=\"4,1\" scale=\"1.24,0.50 2.00,2.00\"/></record>";
    const QString scaled = "record{class=scale}(g{gid=4,1;scale=1.24,0.50 2.00,2.00})";
    QTest::newRow("scale, child of any tag") << scale << 0u << scaled;
    QTest::newRow("scale packaged") << scale << 0x1000u << scaled;
    const QString rotate = "<record class=\"rotate\"><g gid=\"7\" rotate=\"-33.25000\"/></record>";
    QTest::newRow("rotate") << rotate << 0u << "record{class=rotate}(g{gid=7;rotate=-33.25000})";
    QTest::newRow("rotate packaged") << rotate << 0x1000u << "record{class=rotate}(g{gid=7;rotate=-33.25000})";
    const QString edit = "<record class=\"edit-point\"><g gid=\"2\" order=\"1\" points=\"1.50,2.00 30.00,40.25\"/>"
                         "</record>";
    const QString edited = "record{class=edit-point}(g{gid=2;order=1;points=1.50,2.00 30.00,40.25})";
    QTest::newRow("edit-point") << edit << 0u << edited;
    QTest::newRow("edit-point packaged") << edit << 0x1000u << edited;
    const QString del = "<record class=\"delete\"><g gid=\"9,4\"/></record>";
    QTest::newRow("delete, ids only") << del << 0u << "record{class=delete}(g{gid=9,4})";
    QTest::newRow("delete packaged") << del << 0x1000u << "record{class=delete}(g{gid=9,4})";
    // bank is the background before the change and new the one after it. A packaged save leaves
    // bank out, so the same input has two expected texts.
    const QString colour = "<record class=\"modify-pagebg\"><bank fill=\"#ffffff\"/><new fill=\"#ff8000\"/></record>";
    QTest::newRow("colour") << colour << 0u << "record{class=modify-pagebg}(bank{fill=#ffffff} new{fill=#ff8000})";
    QTest::newRow("colour packaged, no bank") << colour << 0x1000u << "record{class=modify-pagebg}(new{fill=#ff8000})";
    // Not even the class attribute is written here, so the expected record element is completely
    // empty.
    QTest::newRow("clear packaged writes nothing") << "<record class=\"clear\"/>" << 0x1000u << "record{}";
    QTest::newRow("clear") << "<record class=\"clear\"/>" << 0u << "record{class=clear}";
}

void TestCommandRecords::roundTrip()
{
    QFETCH(QString, xml);
    QFETCH(uint, flags);
    QFETCH(QString, expected);
    ICommandBase *cmd = readRecord(xml);
    QVERIFY(cmd);
    QCOMPARE(saved(cmd, flags), expected);
    cmd->release();
}

// These commands are executed on a live page rather than read from a record, so the expected texts
// also cover what a command collects while it runs. The rectangle that builtCommands() adds first
// has id 0, hence the new stroke has id 1 and order 1.
void TestCommandRecords::builtCommands_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<QString>("expected");

    const QString made = "record{class=new;gid=1;new-graphic=1;order=1}(g{class=normalpen})";
    QTest::newRow("new") << "new" << 0u << made;
    QTest::newRow("new packaged") << "new" << 0x1000u << made;
    // An unloaded page's record must be enough for undo, so it holds the id, the stacking place
    // and the deleted object itself. The packaged one keeps the id alone.
    QTest::newRow("delete") << "delete" << 0u << "record{class=delete}(g{gid=0} g{order=0}(g{class=rectangle}))";
    QTest::newRow("delete packaged") << "delete" << 0x1000u << "record{class=delete}(g{gid=0})";
    QTest::newRow("clear") << "clear" << 0u << "record{class=clear}(g{class=rectangle} g{class=normalpen})";
    QTest::newRow("clear packaged") << "clear" << 0x1000u << "record{}";
    // The factor 1.236 is rounded to 1.24 and is written as a width,height pair for each of the
    // two objects.
    QTest::newRow("scale by a factor") << "scale" << 0u << "record{class=scale}(g{gid=0,1;scale=1.24,1.24 1.24,1.24})";
}

void TestCommandRecords::builtCommands()
{
    QFETCH(QString, kind);
    QFETCH(uint, flags);
    QFETCH(QString, expected);

    m_page->addGraphic(m_fixture.rectangle(QPointF(10, 10), QPointF(60, 40)), true, false);
    ICommandBase *cmd = nullptr;
    QCmdParam param(m_engine.get());
    if (kind == "new" || kind == "clear") {
        // Press, move and release build the stroke; execute() then puts it on the page.
        auto *stroke = new QDrawCommandNew;
        param.m_strType = "pen";
        param.m_strSubType = "normalpen";
        stroke->init(param);
        stroke->mousePress(QPointF(100, 100));
        stroke->mouseMove(QPointF(150, 120));
        stroke->mouseRelease(QPointF(160, 130));
        QVERIFY(stroke->execute(m_engine.get(), nullptr, 0));
        cmd = stroke;
        if (kind == "clear") {
            // The stroke's command is released before the clear runs, yet the expected record
            // still lists the normalpen object, so that object must not depend on the command that
            // drew it.
            stroke->release();
            cmd = m_fixture.verrick()->newEditCommand("clear");
            cmd->init(param);
            QVERIFY(cmd->execute(m_engine.get(), nullptr, 1));
        }
    } else if (kind == "delete") {
        m_focus->addFocusGraphic(m_page->getGraphic(0));
        cmd = m_fixture.verrick()->newEditCommand("delete");
        cmd->init(param);
        QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    } else if (kind == "scale") {
        m_page->addGraphic(m_fixture.rectangle(QPointF(100, 10), QPointF(160, 40)), true, false);
        m_focus->addFocusGraphic(m_page->getGraphic(0));
        m_focus->addFocusGraphic(m_page->getGraphic(1));
        cmd = m_fixture.verrick()->newDrawCommand("scale");
        // execute() receives the factor by address through its second argument. No init() or mouse
        // events are needed for this path.
        float factor = 1.236f;
        QVERIFY(cmd->execute(m_engine.get(), &factor, 0));
    }
    QVERIFY(cmd);
    QCOMPARE(saved(cmd, flags), expected);
    cmd->release();
}

// The "@" stands for the document folder, which is not known until the row runs.
// "images/../../secret.png" starts inside but resolves to one level above the folder.
// "images/a/b.png" stays inside and is still refused, because the name must lie directly in
// images.
void TestCommandRecords::templatePathsFromRecords_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("kept");
    QTest::newRow("images, plain name") << "images/board.png" << true;
    QTest::newRow("inside, absolute") << "@/images/board.png" << true;
    QTest::newRow("climbs out") << "images/../../secret.png" << false;
    QTest::newRow("absolute elsewhere") << "/etc/passwd" << false;
    QTest::newRow("nested name") << "images/a/b.png" << false;
}

void TestCommandRecords::templatePathsFromRecords()
{
    QFETCH(QString, stored);
    QFETCH(bool, kept);
    const QString folder = m_doc->getDocPath();
    // Rows without "@" pass through unchanged.
    stored.replace("@", folder);
    // The folder is created but no board.png is put in it, so a path is judged by its form and not
    // by whether the file exists.
    QDir(folder).mkpath("images");
    // arg() replaces both occurrences of %1, so bank and new carry the same path and a refused one
    // has to vanish from both.
    const QString xml = QStringLiteral("<record class=\"modify-pagebg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                                       "<bank fill=\"#ffffff\" xlink:href=\"%1\"/><new fill=\"#ffffff\" "
                                       "xlink:href=\"%1\"/></record>")
                            .arg(stored);
    // The path check must hold in each reading mode, so the same record is read under three flag
    // values but always saved with 0, which writes both bank and new.
    for (uint flags : {0u, 0x1000u, 0x2000u}) {
        ICommandBase *cmd = readRecord(xml, flags);
        QVERIFY(cmd);
        // Whatever was accepted is written back as a path inside the document; anything else is
        // gone, so a packaged save has nothing outside the document to copy.
        const QString text = saved(cmd, 0);
        // The relative and the absolute form of the accepted path both resolve to this one
        // absolute path.
        const QString resolved = QDir::cleanPath(QDir(folder).filePath("images/board.png"));
        if (kept)
            QVERIFY2(text.contains("xlink:href=" + resolved), qPrintable(text));
        else
            QVERIFY2(!text.contains("xlink:href"), qPrintable(text));
        cmd->release();
    }
}

// Starts with an image outside the document. A packaged save must copy it into the document's
// images folder and store a relative path, which keeps the package independent of the original
// location.
void TestCommandRecords::packagedTemplateGoesIntoThePackage()
{
    QTemporaryDir dir;
    QString path = dir.filePath("board.png");
    QImage(16, 16, QImage::Format_RGB32).save(path);
    ICommandBase *cmd = m_fixture.verrick()->newEditCommand("modify-pagebg");
    QCmdParam param(m_engine.get());
    param.m_strSubType = "modify-template";
    // Passes the address of the QString, so path has to stay alive and unchanged until execute()
    // has used it.
    param.setData(&path);
    cmd->init(param);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    QCOMPARE(saved(cmd, 0x1000),
        QStringLiteral("record{class=modify-pagebg;xmlns:xlink=http://www.w3.org/1999/xlink}"
                       "(new{fill=#000000;xlink:href=images/board.png})"));
    QVERIFY(QFileInfo(QDir(m_doc->getDocPath()).filePath("images/board.png")).isFile());
    // Saving again without the package flag gives the original absolute path, which shows that the
    // packaged save did not rewrite the command's own state. The bank entry has no link because
    // the page had no template before.
    QCOMPARE(saved(cmd, 0),
        QStringLiteral("record{class=modify-pagebg;xmlns:xlink=http://www.w3.org/1999/xlink}"
                       "(bank{fill=#ffffff} new{fill=#000000;xlink:href=%1})")
            .arg(path));
    cmd->release();
}

// Deletes the middle one of three objects, since that shows whether undo restores the stacking
// place: putting the object back on top would give 0, 2, 1 instead of 0, 1, 2.
void TestCommandRecords::deleteReadBackUndoes()
{
    m_page->addGraphic(m_fixture.rectangle(QPointF(10, 10), QPointF(60, 40)), true, false);
    m_page->addGraphic(m_fixture.rectangle(QPointF(70, 10), QPointF(90, 40)), true, false);
    m_page->addGraphic(m_fixture.rectangle(QPointF(100, 10), QPointF(120, 40)), true, false);
    m_focus->addFocusGraphic(m_page->getGraphic(1));
    QCmdParam param(m_engine.get());
    ICommandBase *cmd = m_fixture.verrick()->newEditCommand("delete");
    cmd->init(param);
    QVERIFY(cmd->execute(m_engine.get(), nullptr, 0));
    QCOMPARE(idsOf(m_page), (QList<int> {0, 2}));

    // The page is unloaded and loaded again: the command comes back from its record.
    const int id = m_nRecordPage;
    saved(cmd, 0);
    // Released before the record is read, so the new command can rely on nothing but the stored
    // text.
    cmd->release();
    QFile file(QDir(m_doc->getDocPath()).filePath(QStringLiteral("page%1.osrec").arg(id)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument dom;
    QVERIFY(dom.setContent(&file));
    QString xml;
    QTextStream stream(&xml);
    // The page's root element wraps the record; readRecord() wants the record element alone and
    // wraps it in a new page.
    dom.documentElement().firstChildElement().save(stream, 0);
    ICommandBase *back = readRecord(xml);
    QVERIFY(back);
    QVERIFY(back->unexecute(m_engine.get(), nullptr, 0));
    QCOMPARE(idsOf(m_page), (QList<int> {0, 1, 2}));
    // Redo after the undo must remove the same object again, working from the ids in the record.
    QVERIFY(back->execute(m_engine.get(), nullptr, 2));
    QCOMPARE(idsOf(m_page), (QList<int> {0, 2}));
    back->release();
}

// Ratios are stored with two decimals, so a factor such as 0.004 comes back as 0.00. A zero ratio
// has no inverse that could restore the size, and a negative one is refused too.
void TestCommandRecords::unusableStoredRatiosAreSkipped_data()
{
    QTest::addColumn<QString>("ratio");
    QTest::newRow("below 0.005, stored as zero") << "0.00,0.00";
    QTest::newRow("zero width") << "0.00,1.50";
    QTest::newRow("negative") << "-2.00,2.00";
}

// The first object gets the unusable ratio and the second a good one, so skipping must be decided
// per object: b goes to 2,2 and back to 1,1 while a keeps its size and position.
void TestCommandRecords::unusableStoredRatiosAreSkipped()
{
    QFETCH(QString, ratio);
    IGraphicBase *a = m_fixture.rectangle(QPointF(10, 10), QPointF(60, 40));
    IGraphicBase *b = m_fixture.rectangle(QPointF(100, 10), QPointF(160, 40));
    m_page->addGraphic(a, true, false);
    m_page->addGraphic(b, true, false);
    ICommandBase *cmd = readRecord(
        QStringLiteral("<record class=\"scale\"><g gid=\"0,1\" scale=\"%1 2.00,2.00\"/></record>").arg(ratio));
    QVERIFY(cmd);
    const QSizeF before = a->getScaleRate();
    const QPointF moved = a->getTranslate();
    // The second round would expose a size or offset that builds up over repeated redo and undo.
    for (int round = 0; round < 2; ++round) {
        // Must come before the call that warns. Qt Test also fails the test if the announced
        // message never arrives, so this checks that execute() and, below, unexecute() both report
        // the skipped ratio.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("scale: ratio .* cannot be applied"));
        QVERIFY(cmd->execute(m_engine.get(), nullptr, 2));
        QCOMPARE(a->getScaleRate(), before);
        QCOMPARE(b->getScaleRate(), QSizeF(2, 2));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("scale: ratio .* cannot be applied"));
        QVERIFY(cmd->unexecute(m_engine.get(), nullptr, 0));
        QCOMPARE(a->getScaleRate(), before);
        QCOMPARE(a->getTranslate(), moved);
        QCOMPARE(b->getScaleRate(), QSizeF(1, 1));
    }
    cmd->release();
}

// Two different outcomes: a known class with too few points still gives a command, one that does
// nothing, whereas a class name the factory does not know gives null, which callers have to check
// for.
void TestCommandRecords::unknownClassesAreSkippedOnReading()
{
    ICommandBase *cmd = readRecord("<record class=\"translate\"><g gid=\"1\" points=\"5.00,5.00\"/></record>");
    QVERIFY(cmd);
    // One point only: the command keeps (0,0) for both and moves nothing.
    QCOMPARE(cmd->invoke(0, nullptr, 0), 0);
    cmd->release();
    QVERIFY(!m_fixture.verrick()->newCommand("record"));
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // When this returns true the process ends with the exit code it filled in, and no test is run
    // from here.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix", "Folvane"}))
        return exitCode;
    // Set before QApplication is constructed, because on Unix Qt takes the C locale from the
    // environment at that point. The setlocale() call afterwards sets it explicitly.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    TestCommandRecords test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandrecords.moc"
