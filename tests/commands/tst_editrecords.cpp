// What the clipboard, property, lock, flip, mirror, stacking, group, text and link commands write
// into a page record and read back, in a decimal-comma locale; odd records; and undo and redo
// after the page was unloaded into the working folder and loaded again.

#include "editengine.h"
#include "privateappfolder.h"
#include "qdrawpage.h"
#include "recordpages.h"
#include "shardrows.h"
#include "tagioparam.h"
#include "tagtextdata.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cstdio>
#include <memory>

namespace {
// The words go into the markup unescaped, so they must not contain characters such as < or &.
QString svgText(const QString &words)
{
    return QStringLiteral("<svg><text><tspan><tspan x=\"0.00\" y=\"0.00\" font-size=\"16\">%1</tspan></tspan>"
                          "</text></svg>")
        .arg(words);
}
} // namespace

// Records reach these tests in two ways: written by hand as XML and read through readRecord, or
// left on the page by a command that runStep executed. Both are compared as the compact text that
// saved() returns, with attributes in braces and children in parentheses.
class TestEditRecords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void decimalCommaLocale();
    void roundTrip_data();
    void roundTrip();
    void executedCommands_data();
    void executedCommands();
    void refusedRecords_data();
    void refusedRecords();
    void oddRecordsAct_data();
    void oddRecordsAct();
    void attachmentNamesFromRecords_data();
    void attachmentNamesFromRecords();
    void packagedRecordsUndo();
    void undoAfterReload_data();
    void undoAfterReload();
    void keptLinkAfterReload_data();
    void keptLinkAfterReload();

private:
    QString saved(ICommandBase *cmd, unsigned int flags);
    ICommandBase *readRecord(
        const QString &xml, bool *readOk = nullptr, const QString &tempPath = QString(), IResMgr *resMgr = nullptr);
    // Builds the page and runs the named step through the engine; the selection as the step needs it.
    bool runStep(const QString &step);

    std::unique_ptr<EditEngine> m_edit;
    // Page number for the next scratch record. Each save and each read uses up one, so a record is
    // never read from or written to the page of an earlier one.
    int m_nRecordPage = 100;
};

void TestEditRecords::init()
{
    // The paste step reads the clipboard, so content from an earlier row must not be left in it.
    QGuiApplication::clipboard()->clear();
    // QtTest calls init before each data row, so each row starts with its own document, page and
    // history, and with object ids from 0.
    m_edit.reset(new EditEngine);
    QString error;
    QVERIFY2(m_edit->open(&error), qPrintable(error));
}

void TestEditRecords::cleanup()
{
    m_edit.reset();
}

void TestEditRecords::decimalCommaLocale()
{
    // Tests without data rows ask for their share here themselves; the others add their rows
    // through newRow.
    if (!shard().take())
        QSKIP("another shard's");
    char text[16];
    // Shows that the comma locale is really in force. Without it, expected texts such as "12.50,
    // -3.00" would also match code that formats numbers by the locale, and the other tests would
    // prove less.
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    QCOMPARE(QByteArray(text), QByteArray("1,50"));
}

QString TestEditRecords::saved(ICommandBase *cmd, unsigned int flags)
{
    return RecordPages::save(m_edit->doc(), m_edit->sombrix(), m_nRecordPage++, cmd, flags);
}

// Writes the XML as a page of its own and reads a command back from it. The result is null when
// the page can't be written or no command comes out; otherwise the caller has to release it.
ICommandBase *TestEditRecords::readRecord(const QString &xml, bool *readOk, const QString &tempPath, IResMgr *resMgr)
{
    const int id = m_nRecordPage++;
    if (!RecordPages::write(m_edit->doc(), id, xml))
        return nullptr;
    tagIoParam io;
    io.pSombrix = m_edit->sombrix();
    io.pResMgr = resMgr;
    // Without a path of its own the record is read as if it came from this document's working
    // folder. The attachment test passes another folder so that files have to be fetched from
    // there.
    io.strTempPath = tempPath.isEmpty() ? m_edit->doc()->getDocPath() : tempPath;
    const RecordPages::ReadBack back = RecordPages::read(m_edit->doc(), id, m_edit->engine->getVerrick(), io);
    // readOk is left alone when there is no command, so a caller must give it a starting value and
    // check the returned pointer as well.
    if (back.cmd && readOk)
        *readOk = back.readOk;
    return back.cmd;
}

// Each row gives the XML, the record expected in the working folder, and the record expected in a
// package. In the expected texts the attributes are in alphabetical order, whatever their order in
// the XML.
void TestEditRecords::roundTrip_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("working");
    QTest::addColumn<QString>("packaged");

    // The old values are kept for each object in "bank", since they may differ, while the new
    // value is stored once for the id list "3,4". The package drops "bank" and with it what undo
    // needs.
    newRow("modify-prop")
        << "<record class=\"modify-prop\" attribute=\"stroke\"><bank><g gid=\"3\" val=\"5\"/><g gid=\"4\" "
           "val=\"-6\"/></bank><new><g gid=\"3,4\" val=\"7\"/></new></record>"
        << "record{attribute=stroke;class=modify-prop}(bank{}(g{gid=3;val=5} g{gid=4;val=-6}) new{}(g{gid=3,4;val=7}))"
        << "record{attribute=stroke;class=modify-prop}(new{}(g{gid=3,4;val=7}))";
    newRow("lock") << "<record class=\"lock\" locked=\"1\"><g gid=\"2,5\"/></record>"
                   << "record{class=lock;locked=1}(g{gid=2,5})"
                   << "record{class=lock;locked=1}(g{gid=2,5})";
    newRow("filp h") << "<record class=\"filp\" scale=\"-1,1\"><g gid=\"2\"/></record>"
                     << "record{class=filp;scale=-1,1}(g{gid=2})"
                     << "record{class=filp;scale=-1,1}(g{gid=2})";
    newRow("filp v") << "<record class=\"filp\" scale=\"1,-1\"><g gid=\"2\"/></record>"
                     << "record{class=filp;scale=1,-1}(g{gid=2})"
                     << "record{class=filp;scale=1,-1}(g{gid=2})";
    newRow("mirror without objects") << "<record class=\"mirror\" flip=\"1,-1\"/>"
                                     << "record{class=mirror;flip=1,-1}"
                                     << "record{class=mirror;flip=1,-1}";
    // The four stacking commands share one format. The class strings are compared as they stand,
    // odd spelling included, so changing one here would name another command.
    for (const char *order : {"toporder", "bottomorer", "prevorder", "nextorder"})
        newRow(order) << QStringLiteral("<record class=\"%1\"><g gid=\"3\" old-order=\"0\" new-order=\"4\"/>"
                                        "<g gid=\"5\" old-order=\"1\" new-order=\"3\"/></record>")
                             .arg(order)
                      << QStringLiteral("record{class=%1}(g{gid=3;new-order=4;old-order=0} "
                                        "g{gid=5;new-order=3;old-order=1})")
                             .arg(order)
                      << QStringLiteral("record{class=%1}(g{gid=3;new-order=4;old-order=0} "
                                        "g{gid=5;new-order=3;old-order=1})")
                             .arg(order);
    // The child is accepted under any tag, and its missing old-order becomes 0. The second child
    // has no gid and is dropped.
    newRow("stacking child of another tag, without old-order")
        << "<record class=\"toporder\"><x gid=\"3\" new-order=\"2\"/><g old-order=\"1\"/></record>"
        << "record{class=toporder}(g{gid=3;new-order=2;old-order=0})"
        << "record{class=toporder}(g{gid=3;new-order=2;old-order=0})";
    // The third child has no order and is dropped, so only 3 and 4 come back.
    newRow("group") << "<record class=\"group\" gid=\"9\"><g gid=\"3\" order=\"1\"/><g gid=\"4\" "
                       "order=\"2\"/><g gid=\"5\"/></record>"
                    << "record{class=group;gid=9}(g{gid=3;order=1} g{gid=4;order=2})"
                    << "record{class=group;gid=9}(g{gid=3;order=1} g{gid=4;order=2})";
    // The package keeps only the group's id; the points and the list of children are left out.
    newRow("ungroup") << "<record class=\"ungroup\" gid=\"9\" points=\"100.00, 50.50\"><g gid=\"3,4\"/></record>"
                      << "record{class=ungroup;gid=9;points=100.00, 50.50}(g{gid=3,4})"
                      << "record{class=ungroup;gid=9}";
    // Missing points are written as 0.00, 0.00, and the missing id list as a "g" without
    // attributes.
    newRow("ungroup without transform or points") << "<record class=\"ungroup\" gid=\"9\"/>"
                                                  << "record{class=ungroup;gid=9;points=0.00, 0.00}(g{})"
                                                  << "record{class=ungroup;gid=9}";
    newRow("modify-text") << "<record class=\"modify-text\" translate=\"12.50, -3.00\"/>"
                          << "record{class=modify-text;translate=12.50, -3.00}"
                          << "record{class=modify-text;translate=12.50, -3.00}";
    // A single number is taken as x, and y becomes 0.
    newRow("modify-text translate 5") << "<record class=\"modify-text\" translate=\"5\"/>"
                                      << "record{class=modify-text;translate=5.00, 0.00}"
                                      << "record{class=modify-text;translate=5.00, 0.00}";
    // The query part of the address must survive both forms. As with modify-prop, only the package
    // loses "bank".
    newRow("hyperlink")
        << "<record class=\"hyperlink\"><g gid=\"5\"><bank shortcut=\"page://2\" shortcutarea=\"1\"/><new "
           "shortcut=\"https://a.org/?q=1\" shortcutarea=\"0\"/></g></record>"
        << "record{class=hyperlink}(g{gid=5}(bank{shortcut=page://2;shortcutarea=1} "
           "new{shortcut=https://a.org/?q=1;shortcutarea=0}))"
        << "record{class=hyperlink}(g{gid=5}(new{shortcut=https://a.org/?q=1;shortcutarea=0}))";
    newRow("hyperlink file") << "<record class=\"hyperlink\"><g gid=\"5\"><new shortcut=\"file:///x/y.doc\" "
                                "shortcutarea=\"1\"/></g></record>"
                             << "record{class=hyperlink}(g{gid=5}(new{shortcut=file:///x/y.doc;shortcutarea=1}))"
                             << "record{class=hyperlink}(g{gid=5}(new{shortcut=file:///x/y.doc;shortcutarea=1}))";
    // A "new" without a shortcut is not written back at all. This differs from the executed step
    // "hyperlink empty", which writes an empty "new".
    newRow("hyperlink without new") << "<record class=\"hyperlink\"><g gid=\"5\"><new/></g></record>"
                                    << "record{class=hyperlink}(g{gid=5})"
                                    << "record{class=hyperlink}(g{gid=5})";
}

void TestEditRecords::roundTrip()
{
    QFETCH(QString, xml);
    QFETCH(QString, working);
    QFETCH(QString, packaged);
    ICommandBase *cmd = readRecord(xml);
    QVERIFY(cmd);
    // The same command is saved twice, first with flags 0 for the working folder and then with
    // 0x1000 for the package, so the first save must not use up anything the second one needs.
    QCOMPARE(saved(cmd, 0), working);
    QCOMPARE(saved(cmd, 0x1000), packaged);
    // The copy has to carry the undo data too, which is why it is compared with the fuller working
    // form.
    ICommandBase *copy = cmd->clone();
    QVERIFY(copy);
    QCOMPARE(saved(copy, 0), working);
    copy->release();
    cmd->release();
}

// The step column holds a name that runStep understands; the row name is only what the test report
// shows.
void TestEditRecords::executedCommands_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("working");
    QTest::addColumn<QString>("packaged");
    // Ids: the page's objects are 0 and 1 (rectangles), 2 a text object; new objects follow.
    newRow("cut") << "cut"
                  << "record{class=delete}(g{gid=0} g{order=0}(g{class=rectangle}))"
                  << "record{class=delete}(g{gid=0})";
    newRow("paste") << "paste"
                    << "record{class=paste}(g{class=rectangle} g{class=rectangle})"
                    << "record{class=paste}(g{class=rectangle} g{class=rectangle})";
    newRow("clone") << "clone"
                    << "record{class=clone}(g{class=rectangle} g{class=rectangle})"
                    << "record{class=clone}(g{class=rectangle} g{class=rectangle})";
    // Both rectangles had a width of 2, stored once for each, and the new 7 is stored once for
    // both ids.
    newRow("modify-prop") << "modify-prop"
                          << "record{attribute=stroke-width;class=modify-prop}(bank{}(g{gid=0;val=2} "
                             "g{gid=1;val=2}) new{}(g{gid=0,1;val=7}))"
                          << "record{attribute=stroke-width;class=modify-prop}(new{}(g{gid=0,1;val=7}))";
    newRow("lock") << "lock"
                   << "record{class=lock;locked=1}(g{gid=0,1})"
                   << "record{class=lock;locked=1}(g{gid=0,1})";
    newRow("h-flip") << "filp"
                     << "record{class=filp;scale=-1,1}(g{gid=0,1})"
                     << "record{class=filp;scale=-1,1}(g{gid=0,1})";
    newRow("v-mirror") << "mirror"
                       << "record{class=mirror;flip=1,-1}(g{class=rectangle} g{class=rectangle})"
                       << "record{class=mirror;flip=1,-1}(g{class=rectangle} g{class=rectangle})";
    // With three objects on the page the top place is 2, so object 0 goes from place 0 to place 2.
    newRow("toporder") << "toporder"
                       << "record{class=toporder}(g{gid=0;new-order=2;old-order=0})"
                       << "record{class=toporder}(g{gid=0;new-order=2;old-order=0})";
    // The page already uses ids 0 to 2, so the group gets 3.
    newRow("group") << "group"
                    << "record{class=group;gid=3}(g{gid=0;order=0} g{gid=1;order=1})"
                    << "record{class=group;gid=3}(g{gid=0;order=0} g{gid=1;order=1})";
    // "transform" is a marker and not an expected record: executedCommands then checks the text in
    // parts.
    newRow("ungroup") << "ungroup"
                      << "transform"
                      << "record{class=ungroup;gid=3}";
    newRow("modify-text") << "modify-text"
                          << "record{class=modify-text;translate=12.50, -3.00}(bank{}(g{class=text}) "
                             "new{}(g{class=text}))"
                          << "record{class=modify-text;translate=12.50, -3.00}(new{}(g{class=text}))";
    // The old link in "bank" is the one runStep gives the text object before any step runs.
    newRow("hyperlink web") << "hyperlink"
                            << "record{class=hyperlink}(g{gid=2}(bank{shortcut=page://1;shortcutarea=0} "
                               "new{shortcut=http://a.org;shortcutarea=1}))"
                            << "record{class=hyperlink}(g{gid=2}(new{shortcut=http://a.org;shortcutarea=1}))";
    newRow("hyperlink file") << "hyperlink file"
                             << "record{class=hyperlink}(g{gid=2}(bank{shortcut=page://1;shortcutarea=0} "
                                "new{shortcut=file:///home/t/plan.doc;shortcutarea=0}))"
                             << "record{class=hyperlink}(g{gid=2}(new{shortcut=file:///home/t/plan.doc;"
                                "shortcutarea=0}))";
    newRow("hyperlink empty new") << "hyperlink empty"
                                  << "record{class=hyperlink}(g{gid=2}(bank{shortcut=page://1;shortcutarea=0} "
                                     "new{}))"
                                  << "record{class=hyperlink}(g{gid=2}(new{}))";
    newRow("new-hyperlink") << "new-hyperlink"
                            << "record{class=new-hyperlink}(g{class=text})"
                            << "record{class=new-hyperlink}(g{class=text})";
}

bool TestEditRecords::runStep(const QString &step)
{
    // The order of creation matters: the rectangles get ids 0 and 1 and the text object 2, and the
    // expected records name these ids.
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    IGraphicBase *b = m_edit->rectangle(QPointF(100, 100), QPointF(160, 140));
    IGraphicBase *text = m_edit->sombrix()->newGraphic("text");
    QString svg = svgText("before");
    text->invoke(96, &svg, 0);
    QRectF size(0, 0, 100, 30);
    text->invoke(98, &size, 0);
    text->translate(QPointF(300, 300));
    m_edit->page()->addGraphic(text, true, false);
    tagHyperlink page1;
    // Gives the text object a link from the start, so that the link steps have an old value to
    // record and to restore.
    page1.nKind = 2;
    page1.strTarget = "page://1";
    text->setHyperlink(&page1);
    // Most steps act on both rectangles; those that need another selection replace this one.
    m_edit->select({a, b});
    if (step == "cut") {
        m_edit->select({a});
        return m_edit->run("cut");
    }
    if (step == "paste") {
        m_edit->run("copy");
        // With the selection gone, paste has only the clipboard to work from.
        m_edit->focus()->clear();
        return m_edit->run("paste");
    }
    if (step == "clone" || step == "lock" || step == "group")
        return m_edit->run(step);
    if (step == "modify-prop")
        return m_edit->run("modify-prop", "stroke-width", nullptr, 7, true);
    if (step == "filp")
        return m_edit->run("filp", "h-flip");
    if (step == "mirror")
        return m_edit->run("mirror", "v-mirror");
    if (step == "toporder" || step == "bottomorer" || step == "prevorder" || step == "nextorder") {
        // Moves b from (100, 100) to (20, 15), so it covers x 20 to 80 and y 15 to 55 and overlaps
        // a, which covers x 10 to 60 and y 10 to 40.
        b->translate(QPointF(-80, -85)); // over a
        // a lies at the bottom and b directly above it. Each command gets the one that still has
        // somewhere to go, or the step would change nothing and its undo would prove nothing.
        m_edit->select({step == "nextorder" || step == "bottomorer" ? b : a});
        return m_edit->run(step);
    }
    if (step == "ungroup") {
        if (!m_edit->run("group"))
            return false;
        // The new group is the last id on the page.
        IGraphicBase *group = m_edit->page()->getGraphic(m_edit->ids().last());
        // The shift and the flip give the group a transform of its own, so the ungroup record has
        // something to write and undo has something to restore.
        group->translate(QPointF(5, 0));
        group->setHFlip(true);
        m_edit->select({group});
        return m_edit->run("ungroup");
    }
    if (step == "modify-text") {
        // The text and link steps name their object as the current graphic; the selection still
        // holds the two rectangles.
        m_edit->engine->setCurGraphic(text);
        // The command gets the address of this data and stays in the page's history after runStep
        // returns, so the data is static and not a local that would be gone by then.
        static tagTextData data;
        data.strSvg = svgText("after");
        // The text object was moved to (300, 300), so a new corner at (312.5, 297) gives the
        // translate of 12.50, -3.00 in the expected record.
        data.rect = QRectF(312.5, 297, 120, 30);
        return m_edit->run("modify-text", "modify-text", &data);
    }
    if (step.startsWith("hyperlink")) {
        m_edit->engine->setCurGraphic(text);
        static tagHyperlink link;
        // The static object keeps the values of the previous row, so it is reset before a row
        // fills in its own. "hyperlink empty" matches neither branch below and passes the link in
        // this reset state.
        link = tagHyperlink();
        if (step == "hyperlink") {
            link.nKind = 1;
            link.strTarget = "http://a.org";
            link.nArea = 1;
        } else if (step == "hyperlink file") {
            link.nKind = 3;
            link.strTarget = "/home/t/plan.doc";
        }
        return m_edit->run("hyperlink", "hyperlink", &link);
    }
    if (step == "new-hyperlink") {
        static tagHyperlink link;
        link = tagHyperlink();
        link.nKind = 2;
        link.strTarget = "page://4";
        return m_edit->run("new-hyperlink", "new-hyperlink", &link);
    }
    // A step name that matches nothing fails the calling test instead of passing without having
    // run anything.
    return false;
}

void TestEditRecords::executedCommands()
{
    QFETCH(QString, step);
    QFETCH(QString, working);
    QFETCH(QString, packaged);
    QVERIFY(runStep(step));
    IDrawPage *page = m_edit->page();
    // Takes the command the step has just left off the page's history to save it. The pushCmd at
    // the end puts it back, so this test must not release it.
    ICommandBase *cmd = page->popCmd(false);
    QVERIFY(cmd);
    const QString written = saved(cmd, 0);
    if (working == "transform") {
        // The transform's own text is the package's; the rest is the command's.
        QVERIFY2(written.startsWith("record{class=ungroup;gid=3;points="), qPrintable(written));
        QVERIFY2(written.contains(";transform="), qPrintable(written));
        QVERIFY2(written.endsWith("(g{gid=0,1})"), qPrintable(written));
    } else {
        QCOMPARE(written, working);
    }
    QCOMPARE(saved(cmd, 0x1000), packaged);
    page->pushCmd(cmd, false);
}

// Each record lacks one part its command can't do without. Compare roundTrip_data, where missing
// points or a missing old-order are filled in with zeros.
void TestEditRecords::refusedRecords_data()
{
    QTest::addColumn<QString>("xml");
    newRow("lock without locked") << "<record class=\"lock\"><g gid=\"1\"/></record>";
    newRow("filp without scale") << "<record class=\"filp\"><g gid=\"1\"/></record>";
    newRow("mirror without flip") << "<record class=\"mirror\"/>";
    newRow("modify-prop without attribute")
        << "<record class=\"modify-prop\"><new><g gid=\"1\" val=\"2\"/></new></record>";
    newRow("modify-prop without new") << "<record class=\"modify-prop\" attribute=\"stroke\"/>";
    newRow("modify-prop new without val")
        << "<record class=\"modify-prop\" attribute=\"stroke\"><new><g gid=\"1\"/></new></record>";
    newRow("hyperlink without g") << "<record class=\"hyperlink\"/>";
    newRow("hyperlink without gid") << "<record class=\"hyperlink\"><g/></record>";
    newRow("group without gid") << "<record class=\"group\"/>";
    newRow("ungroup without gid") << "<record class=\"ungroup\"/>";
    newRow("new-hyperlink without object") << "<record class=\"new-hyperlink\"/>";
}

void TestEditRecords::refusedRecords()
{
    QFETCH(QString, xml);
    // Starts as true so that the false checked below can only come from the read itself. A refused
    // record still yields a command, and that has to be released.
    bool ok = true;
    ICommandBase *cmd = readRecord(xml, &ok);
    QVERIFY(cmd);
    QVERIFY(!ok);
    cmd->release();
}

void TestEditRecords::oddRecordsAct_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("check");
    newRow("filp -1,-1 flips horizontally only") << "<record class=\"filp\" scale=\"-1,-1\"><g gid=\"0\"/></record>"
                                                 << "hflip";
    newRow("https reads back as a web link")
        << "<record class=\"hyperlink\"><g gid=\"0\"><new shortcut=\"https://a.org\"/></g></record>"
        << "web";
    newRow("http reads back as a web link")
        << "<record class=\"hyperlink\"><g gid=\"0\"><new shortcut=\"http://a.org\"/></g></record>"
        << "web";
}

void TestEditRecords::oddRecordsAct()
{
    QFETCH(QString, xml);
    QFETCH(QString, check);
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    // The records in the data rows name object 0, so the test stops here if the rectangle got
    // another id.
    QCOMPARE(a->getGraphicID(), 0);
    ICommandBase *cmd = readRecord(xml);
    // The value 2 is what these tests pass for a redo, which is how a command read from a record
    // is run.
    QVERIFY(cmd->execute(m_edit->engine, nullptr, 2));
    if (check == "hflip") {
        QVERIFY(a->isHFlip());
        QVERIFY(!a->isVFlip());
    } else {
        // Both http and https must give kind 1, the kind runStep uses for a web link.
        tagHyperlink link;
        QVERIFY(a->getHyperlink(&link));
        QCOMPARE(link.nKind, 1);
    }
    cmd->release();
}

// The name comes from the record and so from the document. Only a plain file name is accepted;
// names with folders, an absolute path, ".." or a backslash are refused.
void TestEditRecords::attachmentNamesFromRecords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    newRow("plain name") << "plan.doc" << true;
    newRow("parent folder") << "../../secret.txt" << false;
    newRow("absolute") << "/etc/passwd" << false;
    newRow("dot dot") << ".." << false;
    newRow("backslash") << "..\\x.doc" << false;
}

void TestEditRecords::attachmentNamesFromRecords()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    // Another working folder than the one the record was written in.
    QTemporaryDir other;
    QVERIFY(QDir(other.path()).mkpath("attachments"));
    // Gives the accepted row a real file to fetch. It exists only in the other folder, so finding
    // it later under the document's name shows that it was brought over.
    QFile plan(other.filePath("attachments/plan.doc"));
    QVERIFY(plan.open(QIODevice::WriteOnly));
    plan.write("plan");
    plan.close();
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    // The name goes into an XML attribute, so it is escaped to keep the record well-formed
    // whatever the row holds.
    const QString xml = QStringLiteral("<record class=\"hyperlink\"><g gid=\"0\"><new shortcut=\"attachment://%1\" "
                                       "shortcutarea=\"1\"/></g></record>")
                            .arg(name.toHtmlEscaped());
    // Taken before the record is read, since the read could already copy a file.
    const QStringList before = QDir(m_edit->doc()->getDocPath() + "/attachments").entryList(QDir::Files);
    // QtTest fails the test if an announced message never comes, so this line also requires the
    // warning for each refused name.
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no plain file"));
    // The only test that passes a resource manager and a folder other than the document's.
    ICommandBase *cmd = readRecord(xml, nullptr, other.path(), QDrawPage::m_pResMgr);
    QVERIFY(cmd->execute(m_edit->engine, nullptr, 2));
    tagHyperlink link;
    QVERIFY(a->getHyperlink(&link));
    if (accepted) {
        QCOMPARE(link.nKind, 4);
        // After the scheme comes the path of the stored copy, not the bare name from the record.
        // The copy keeps the file name plan.doc and has to exist.
        const QString stored = link.strTarget.mid(QStringLiteral("attachment://").size());
        QVERIFY2(QFileInfo(stored).fileName() == "plan.doc" && QFileInfo::exists(stored), qPrintable(stored));
    } else {
        // Never followed, nothing copied, but the text is kept as the object itself keeps it.
        QCOMPARE(link.nKind, 0);
        QCOMPARE(link.strTarget, "attachment://" + name);
        QCOMPARE(QDir(m_edit->doc()->getDocPath() + "/attachments").entryList(QDir::Files), before);
    }
    cmd->release();
}

void TestEditRecords::packagedRecordsUndo()
{
    if (!shard().take())
        QSKIP("another shard's");
    IGraphicBase *text = m_edit->sombrix()->newGraphic("text");
    QString svg = svgText("before");
    text->invoke(96, &svg, 0);
    m_edit->page()->addGraphic(text, true, false);
    tagHyperlink old;
    old.nKind = 2;
    old.strTarget = "page://1";
    // This old link is known to the object but not to the record read below, so undo has nothing
    // from which to bring it back.
    text->setHyperlink(&old);
    // A packaged record has no "bank": undo of a text edit fails, undo of a link removes it.
    ICommandBase *link = readRecord(
        "<record class=\"hyperlink\"><g gid=\"0\"><new shortcut=\"http://a.org\" shortcutarea=\"1\"/></g></record>");
    QVERIFY(link->execute(m_edit->engine, nullptr, 2));
    QVERIFY(link->unexecute(m_edit->engine, nullptr, 0));
    tagHyperlink now;
    QVERIFY(text->getHyperlink(&now));
    QCOMPARE(now.nKind, 0);
    link->release();
    ICommandBase *edit = readRecord(
        "<record class=\"modify-text\" translate=\"5.00, 0.00\"><new><g class=\"text\" gid=\"0\"/></new></record>");
    // Undo is tried without a redo before it, and it has to report failure, because the record has
    // only the new text.
    QVERIFY(!edit->unexecute(m_edit->engine, nullptr, 0));
    edit->release();
}

void TestEditRecords::undoAfterReload_data()
{
    QTest::addColumn<QString>("step");
    // The steps of executedCommands together with the three other stacking commands, since each
    // kind of record has its own way to find its objects again after a reload.
    for (const char *step : {"cut", "paste", "clone", "modify-prop", "lock", "filp", "mirror", "toporder", "bottomorer",
             "prevorder", "nextorder", "group", "ungroup", "modify-text", "hyperlink", "hyperlink file",
             "hyperlink empty", "new-hyperlink"})
        newRow(step) << step;
}

void TestEditRecords::undoAfterReload()
{
    QFETCH(QString, step);
    QVERIFY(runStep(step));
    // Split into lines so that a failed comparison names the first line that differs instead of
    // printing two whole states.
    const QStringList done = m_edit->state().split('\n');
    m_edit->engine->doUndo();
    // runStep creates the objects and runs the command in one go, so the state before the command
    // can only be had by undoing it. The redo then has to lead back to the first state.
    const QStringList before = m_edit->state().split('\n');
    m_edit->engine->doRedo();
    QCOMPARE(m_edit->state().split('\n'), done);
    // Another page becomes current and this one comes back: its objects and record are read again.
    m_edit->focus()->clear();
    // The reload replaces the page's objects, so neither the selection nor the current graphic may
    // still point to the old ones.
    m_edit->engine->setCurGraphic(nullptr);
    QVERIFY(m_edit->reload());
    QCOMPARE(m_edit->state().split('\n'), done);
    // The undo now works from the record alone. Undo, redo and undo again show that a command read
    // back can go both ways more than once.
    m_edit->engine->doUndo();
    QCOMPARE(m_edit->state().split('\n'), before);
    m_edit->engine->doRedo();
    QCOMPARE(m_edit->state().split('\n'), done);
    m_edit->engine->doUndo();
    QCOMPARE(m_edit->state().split('\n'), before);
}

// Texts that look close to a known link but must be kept as they are, including cases where
// careless prefix handling would alter them.
void TestEditRecords::keptLinkAfterReload_data()
{
    QTest::addColumn<QString>("text");
    newRow("another scheme") << "ftp://school.example/plan.doc";
    newRow("attachment with a path") << "attachment://../../secret.txt";
    newRow("attachment with an absolute path") << "attachment:///etc/passwd";
    newRow("attachment without a name") << "attachment://";
    newRow("relative file") << "file://notes/plan.doc";
    newRow("doubled file scheme") << "fifile://le://";
    // Contains a web address but does not start with one, so it must not become a web link.
    newRow("web scheme inside another") << "xhttp://a.org";
}

// A link an object read from a page keeps without following it comes back word for word when the
// link is changed, the page is loaded again with its history, and the change is undone.
void TestEditRecords::keptLinkAfterReload()
{
    QFETCH(QString, text);
    const int id = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40))->getGraphicID();
    tagHyperlink kept;
    // The kind keeps its default of 0, which marks a link that is stored but not followed.
    kept.strTarget = text;
    kept.nArea = 1;
    m_edit->page()->getGraphic(id)->setHyperlink(&kept);
    const auto linkNow = [this, id] {
        tagHyperlink link;
        IGraphicBase *g = m_edit->page()->getGraphic(id);
        return g && g->getHyperlink(&link)
            ? QStringLiteral("%1:%2:%3").arg(link.nKind).arg(link.strTarget).arg(link.nArea)
            : QStringLiteral("none");
    };
    // The object as a page of a package gives it: read from the page file.
    QVERIFY(m_edit->reload());
    const QString original = "0:" + text + ":1";
    QCOMPARE(linkNow(), original);

    m_edit->engine->setCurGraphic(m_edit->page()->getGraphic(id));
    tagHyperlink web;
    web.nKind = 1;
    web.strTarget = "http://a.org";
    QVERIFY(m_edit->run("hyperlink", "hyperlink", &web));
    m_edit->focus()->clear();
    m_edit->engine->setCurGraphic(nullptr);
    QVERIFY(m_edit->reload());
    // The area is now 0, because the new link replaces the old one as a whole and not only its
    // target.
    QCOMPARE(linkNow(), QStringLiteral("1:http://a.org:0"));
    m_edit->engine->doUndo();
    QCOMPARE(linkNow(), original);

    // Saved: the page file carries the text as it came.
    QVERIFY(m_edit->reload());
    // The reload after the undo shows that the restored text survives being written and read once
    // more, not just that it is right in memory.
    QCOMPARE(linkNow(), original);
    QFile file(
        QDir(m_edit->doc()->getDocPath()).filePath(QStringLiteral("page%1.svg").arg(m_edit->page()->getPageId())));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument dom;
    QVERIFY(dom.setContent(&file));
    QStringList shortcuts;
    // Looks through "g" elements at any depth. The comparison below expects exactly one of them to
    // have a shortcut, with the text unchanged.
    const QDomNodeList all = dom.elementsByTagName(QStringLiteral("g"));
    for (int i = 0; i < all.size(); ++i) {
        const QDomElement e = all.at(i).toElement();
        if (e.hasAttribute(QStringLiteral("shortcut")))
            shortcuts.append(e.attribute(QStringLiteral("shortcut")));
    }
    QCOMPARE(shortcuts, QStringList {text});

    // Redo after a further reload still sets the new link.
    m_edit->engine->doRedo();
    QCOMPARE(linkNow(), QStringLiteral("1:http://a.org:0"));
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix", "Verrick", "Folvane"}))
        return exitCode;
    // Set before QApplication is created, because on Unix Qt takes the C locale from the
    // environment at that point. LC_ALL overrides LANG and the single LC_ variables.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    QApplication app(argc, argv);
    // Set once more after Qt's own start-up. If the system lacks this locale, setlocale returns
    // null and changes nothing, and decimalCommaLocale is the test that shows it.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    TestEditRecords test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editrecords.moc"
