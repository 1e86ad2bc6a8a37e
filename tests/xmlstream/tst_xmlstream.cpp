/*
 * Checks QXmlStream from outside: which files and texts it takes, when its document reaches the
 * disk, and what its node, attribute and number methods answer. Most tests are tables whose rows
 * hold an enum, a list of steps or a small function that the test body applies to a fresh stream.
 * File tests use a temporary folder and mostly compare its entries as well as the bytes, so a
 * leftover file shows. init() turns each unannounced warning into a failure; cleanup() resets the
 * working folder and default locale, which belong to the whole process.
 */
#include "xmlstream/qxmlstream.h"
#include "xmlstream/xmlnumbers.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/fsuid.h>
#include <sys/resource.h>

using NodeQuery = std::function<QDomNode(QXmlStream &)>;
using Edit = std::function<bool(QXmlStream &)>;
// Both function types travel through addColumn and QFETCH, which work by metatype. A lambda has
// its own type, so a row must wrap it in NodeQuery or Edit to match the column.
Q_DECLARE_METATYPE(NodeQuery)
Q_DECLARE_METATYPE(Edit)

namespace {

// A document as the stream writes it: declaration, 4-space indent, one attribute per element (attribute order in
// written files is not fixed, so byte comparisons stay with at most one).
const QByteArray kManifest = "<?xml version='1.0'?>\n<manifest>\n    <page id=\"1\"/>\n</manifest>\n";
// What a newly created document looks like on disk. In writeBack this text also shows that edits
// made after the creation did not get there.
const QByteArray kFresh = "<?xml version='1.0'?>\n<manifest/>\n";

// Siblings of every kind, values that differ only in case or by a trailing blank, and numeric attributes.
const QString kPage = QStringLiteral("<?xml version='1.0'?>\n"
                                     "<page>lead<obj id=\"1\" kind=\"pen\"/><!--note--><obj id=\"2\" kind=\"Pen\"/>"
                                     "<obj id=\"3\" kind=\"pen \"/>tail<obj id=\"7\" kind=\"pen\" w=\"0.5\"/>"
                                     "<group id=\"2\" kind=\"pen\"/></page>");

// A missing file and a directory both give a null array, which compares equal to an empty one.
// Tests that need to know whether a file exists look at entries() or the file information as well.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Replaces the old content, as WriteOnly truncates, and counts a short write as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The child of the root with that tag and id, found with the plain DOM.
QDomNode child(QXmlStream &stream, const QString &tag, const QString &id)
{
    // Looks through the plain DOM so that the stream's own search methods are not used to find the
    // start node for testing them. Texts and comments are passed over.
    for (QDomElement e = stream.getRootNode().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == tag && e.attribute(QStringLiteral("id")) == id)
            return e;
    }
    return QDomNode();
}

// Gives a node a short name that a table can hold: an obj with id 1 is "obj#1", the first text of
// kPage "text:lead", a comment "#comment" and a null node "null".
QString describe(const QDomNode &node)
{
    if (node.isNull())
        return QStringLiteral("null");
    if (node.isText())
        return QStringLiteral("text:") + node.nodeValue();
    if (node.isElement()) {
        const QDomElement element = node.toElement();
        const QString id = element.attribute(QStringLiteral("id"));
        // An element without an id is named by its tag alone, as the page root is.
        return id.isEmpty() ? element.tagName() : element.tagName() + QLatin1Char('#') + id;
    }
    return node.nodeName();
}

// Hidden and system entries are included, so a temporary file with a leading dot or a dangling
// link would show too. The order by name lets the result be compared with a fixed list.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A "manifest" root holding a chain of "g" elements, depth levels in all, as the stream writes it.
QByteArray nestedDocument(int depth)
{
    // Built by the DOM so that the bytes have the stream's own layout: fileLifeCycle loads the
    // file, lets the stream end, which may write it back, and then expects the same bytes.
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0'")));
    QDomNode parent = doc.appendChild(doc.createElement(QStringLiteral("manifest")));
    // The count starts at 1 because manifest is the first level: a depth of 256 adds 255 "g"
    // elements.
    for (int level = 1; level < depth; ++level)
        parent = parent.appendChild(doc.createElement(QStringLiteral("g")));
    return doc.toByteArray(4);
}

// The same chain as plain text, for depths that Qt's DOM could not write itself.
QByteArray deepText(int depth)
{
    // The root takes one level, so deepText(257) holds 256 "g" elements. Plain repetition needs no
    // recursion, whatever the depth.
    return "<?xml version='1.0'?>\n<manifest>" + QByteArray("<g>").repeated(depth - 1)
        + QByteArray("</g>").repeated(depth - 1) + "</manifest>\n";
}

// Writes beyond bytes fail with EFBIG while it lives, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // The soft limit alone is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
        rlimit small = m_old;
        small.rlim_cur = bytes;
        // By default SIGXFSZ ends the process. It has to be ignored before the limit applies, and
        // then the write call returns an error instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse: first the limit goes, then the signal gets its old handler back, so
        // no write can meet the limit with the default handler in place.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // The limit and the signal handler belong to the whole process, so the guard should enclose
    // little more than the call under test.
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

// Permission checks of this thread apply to an unprivileged user while it lives, so that a read-only file
// stays read-only when the tests run as root.
class Unprivileged
{
public:
    // setfsuid returns the id in force before, whether or not the change took place, so the
    // destructor restores the right one in both cases. Without privileges the call changes
    // nothing, and the missing write permission already holds for the user running the tests.
    Unprivileged() : m_old(setfsuid(65534)) { }
    ~Unprivileged() { setfsuid(m_old); }

private:
    int m_old;
};

// The compact text of an in-memory document.
QString compact(QXmlStream &stream)
{
    // Goes through the text the stream would give out. Parsing that text again drops its
    // indentation and toString(-1) adds none, so an expected text fits on one line. An empty text
    // child is lost on the way.
    QDomDocument copy;
    copy.setContent(stream.getXmlStream());
    return copy.toString(-1);
}

} // namespace

class TestXmlStream : public QObject
{
    Q_OBJECT

public:
    // The call that fileLifeCycle makes. Q_ENUM registers the enums below with the meta-object
    // system, and Qt Test can then name their values in failure messages.
    enum class Op { Create, Load, SetName };
    Q_ENUM(Op)
    enum class Target {
        // The folder is there and holds no file of that name.
        Missing,
        WellFormed,
        Damaged,
        Directory,
        // The folder part of the path is a plain file, so nothing can be opened or created beneath
        // it.
        ParentIsFile,
        NestedToTheBound,
        NestedOneTooDeep,
        NestedFarTooDeep,
        // Readable by everyone and writable by no one; the call runs under the Unprivileged guard,
        // since root would pass over the permissions.
        NotWritable,
        // No file at first, and writing stops at 16 bytes. The declaration of kFresh alone has 21,
        // so even the smallest document fails.
        DiskFull
    };
    Q_ENUM(Target)
    enum class Step { Create, Load, SetName, Edit, Grow, Shrink, Save, CloseKeep, CloseDrop, MemoryText };
    Q_ENUM(Step)
    enum class Obstacle { TargetIsDirectory, ParentIsFile, FileTooLarge };
    Q_ENUM(Obstacle)
    enum class Form { FloatAttribute, IntAttribute, FloatValue, IntValue, FixedTwo };
    Q_ENUM(Form)

private slots:
    // Qt Test calls init() and cleanup() around each row of a table, not just once for each test
    // function.
    void init();
    void cleanup();

    void fileLifeCycle_data();
    void fileLifeCycle();
    void reload();
    void writeBack_data();
    void writeBack();
    void failedSaveKeepsOldFileAndCloses_data();
    void failedSaveKeepsOldFileAndCloses();
    void saveReplacesALinkAtTheName();
    void inMemoryTexts_data();
    void inMemoryTexts();
    void emptyTextChildSurvivesOnlyUntilReload();
    void navigation_data();
    void navigation();
    void search_data();
    void search();
    void treeQueries();
    void editing_data();
    void editing();
    void readAttributes_data();
    void readAttributes();
    void writeAttributes();
    void attributesOfNonElements_data();
    void attributesOfNonElements();
    void numberForms_data();
    void numberForms();
    void nodeValues_data();
    void nodeValues();

private:
    // The working folder before the row. writeBack changes it to a temporary folder.
    QString m_savedCwd;
};

void TestXmlStream::init()
{
    // Every message a case expects is announced with ignoreMessage; anything else is a fault.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Read before the test body runs, since the body may change the folder.
    m_savedCwd = QDir::currentPath();
}

void TestXmlStream::cleanup()
{
    // When writeBack returns, its temporary folder is already deleted while still being the
    // working folder; later rows need one that exists.
    QDir::setCurrent(m_savedCwd);
    // readAttributes and numberForms make German the default locale. Left in place, it would reach
    // the tests after them.
    QLocale::setDefault(QLocale::c());
}

// ---------------------------------------------------------------------------------------------------------------
// Life cycle

void TestXmlStream::fileLifeCycle_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("message");

    // ignoreMessage compares the whole text, so these must match the stream's messages letter for
    // letter, odd spelling included.
    const QString exists = QStringLiteral("XML file had exist!");
    const QString openError = QStringLiteral("open XML file error!");
    const QString parseError = QStringLiteral("cann't load the xml file!");
    // Load and SetName start from a ready stream, so "ready" also shows whether a failure left the flag alone.
    QTest::newRow("create new") << Op::Create << Target::Missing << true << true << QString();
    QTest::newRow("create existing") << Op::Create << Target::WellFormed << false << false << exists;
    QTest::newRow("create over a directory") << Op::Create << Target::Directory << false << false << exists;
    QTest::newRow("create below a file") << Op::Create << Target::ParentIsFile << false << false << openError;
    // The name was claimed before the write failed: the claim goes too.
    QTest::newRow("create, disk full") << Op::Create << Target::DiskFull << false << false << openError;
    QTest::newRow("load") << Op::Load << Target::WellFormed << true << true << QString();
    // A file that is not there leaves the stream as it was: the primed document stays and no
    // warning comes. A damaged file, two rows on, costs the stream its ready state.
    QTest::newRow("load missing") << Op::Load << Target::Missing << false << true << QString();
    QTest::newRow("load below a file") << Op::Load << Target::ParentIsFile << false << true << QString();
    QTest::newRow("load damaged") << Op::Load << Target::Damaged << false << false << parseError;
    // A directory does exist at the name, so this is not the quiet case of a missing file.
    QTest::newRow("load a directory") << Op::Load << Target::Directory << false << false << openError;
    // A file that could not be written back is refused now, not at its first save.
    QTest::newRow("load read-only") << Op::Load << Target::NotWritable << false << false << openError;
    // Deeper documents could not be written back without overflowing the stack.
    QTest::newRow("load nested 256 deep") << Op::Load << Target::NestedToTheBound << true << true << QString();
    // One level past the row above. Together the two rows fix the bound at 256 with the root
    // counted.
    QTest::newRow("load nested 257 deep") << Op::Load << Target::NestedOneTooDeep << false << false << parseError;
    QTest::newRow("load nested 10000 deep") << Op::Load << Target::NestedFarTooDeep << false << false << parseError;
    // setXmlFileName answers true in all three rows, even when nothing could be read from the new
    // name. Whether a document is there shows in isReady().
    QTest::newRow("set name") << Op::SetName << Target::WellFormed << true << true << QString();
    QTest::newRow("set name missing") << Op::SetName << Target::Missing << true << false << QString();
    QTest::newRow("set name damaged") << Op::SetName << Target::Damaged << true << false << parseError;
}

void TestXmlStream::fileLifeCycle()
{
    QFETCH(Op, op);
    QFETCH(Target, target);
    QFETCH(bool, result);
    QFETCH(bool, ready);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("doc.xml"));
    // Puts the target in place before the stream exists, so that the state recorded after the
    // switch is the one the stream meets.
    switch (target) {
    case Target::Missing:
        break;
    case Target::WellFormed:
        QVERIFY(writeFile(path, kManifest));
        break;
    case Target::Damaged:
        QVERIFY(QFile::copy(QStringLiteral(KARVELO_TEST_DATA "/xmlstream/truncated.xml"), path));
        break;
    case Target::Directory:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("doc.xml")));
        break;
    case Target::ParentIsFile:
        QVERIFY(writeFile(dir.filePath(QStringLiteral("folder")), "not a folder"));
        path = dir.filePath(QStringLiteral("folder/doc.xml"));
        break;
    case Target::NestedToTheBound:
        // The one nested case that loads, so its bytes have to be in the stream's own layout to
        // come through unchanged.
        QVERIFY(writeFile(path, nestedDocument(256)));
        break;
    case Target::NestedOneTooDeep:
        QVERIFY(writeFile(path, deepText(257)));
        break;
    case Target::NestedFarTooDeep:
        QVERIFY(writeFile(path, deepText(10000)));
        break;
    case Target::NotWritable: {
        QVERIFY(writeFile(path, kManifest));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // A QTemporaryDir belongs to its owner alone. Without these rights the other user could
        // not enter the folder, and the load would fail for a reason the row does not mean.
        QVERIFY(QFile::setPermissions(dir.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther));
        // Ends with the case block, so the state below is recorded with the normal rights again.
        Unprivileged user;
        QFile probe(path);
        // A folder further up may still bar the other user. The load would then fail even for a
        // writable file, so the row is skipped.
        if (!probe.open(QIODevice::ReadOnly))
            QSKIP("the test folder cannot be reached without privileges");
        break;
    }
    case Target::DiskFull:
        break;
    }
    // Taken after the setup and compared at the end for each row except a successful creation.
    const QStringList before = entries(dir.path());
    const QByteArray bytesBefore = readFile(path);

    {
        // The inner block ends the stream before the folder is checked, so whatever its destructor
        // writes is seen.
        QXmlStream stream;
        // Makes the stream ready beforehand with a root of another name, so that an untouched
        // document can be told from a loaded one. A created stream starts without any document.
        if (op != Op::Create)
            QVERIFY(stream.loadFromXmlStream(QStringLiteral("<primed/>")));
        if (!message.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(message));

        bool ok = false;
        {
            // Both guards end with these braces, before the comparisons: the size limit would also
            // hit a test log written to a file, and the files are read again with normal rights.
            std::optional<FileSizeLimit> limit;
            std::optional<Unprivileged> user;
            if (target == Target::DiskFull)
                limit.emplace(16);
            if (target == Target::NotWritable)
                user.emplace();
            switch (op) {
            case Op::Create:
                ok = stream.createXmlFile(path, QStringLiteral("manifest"));
                break;
            case Op::Load:
                ok = stream.loadFromXmlFile(path);
                break;
            case Op::SetName:
                ok = stream.setXmlFileName(path);
                break;
            }
        }
        QCOMPARE(ok, result);
        QCOMPARE(stream.isReady(), ready);
        // The name is taken over in each row, also when the call itself failed.
        QCOMPARE(stream.getXmlFileName(), path);
        if (op == Op::Create && result)
            QCOMPARE(stream.getRootNode().nodeName(), QStringLiteral("manifest"));
        // A row that is ready without success is the load that found nothing, and there the primed
        // document has to be still in place.
        if (op != Op::Create && ready)
            QCOMPARE(stream.getRootNode().nodeName(), QString(result ? "manifest" : "primed"));
    }

    // Whatever failed left the target as it was, also once the stream is gone.
    if (op == Op::Create && result) {
        // Here the file exists and holds the bare root, and no helper file lies beside it.
        QCOMPARE(readFile(path), kFresh);
        QCOMPARE(entries(dir.path()), QStringList {QStringLiteral("doc.xml")});
    } else {
        QCOMPARE(entries(dir.path()), before);
        QCOMPARE(readFile(path), bytesBefore);
        // The bytes read from a directory are empty like those of a missing file, so the kind of
        // the entry is checked on its own.
        QCOMPARE(QFileInfo(path).isDir(), target == Target::Directory);
    }
}

void TestXmlStream::reload()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.xml"));

    // The stream is ready from a text in memory but has no file to read again. The failed reload
    // also takes its ready state away.
    QXmlStream unnamed;
    QVERIFY(unnamed.loadFromXmlStream(QStringLiteral("<a/>")));
    QTest::ignoreMessage(QtWarningMsg, "No file name specified");
    QVERIFY(!unnamed.reloadFile());
    QVERIFY(!unnamed.isReady());

    // A reload drops the edits in memory and reads what is on disk now.
    QVERIFY(writeFile(path, kManifest));
    QXmlStream stream;
    QVERIFY(stream.loadFromXmlFile(path));
    // This edit is not saved. Its absence after the reload proves that the document was read anew.
    stream.setNodeAttribute(stream.getRootNode(), QStringLiteral("edited"), 1, true);
    const QByteArray changed = "<?xml version='1.0'?>\n<pages/>\n";
    // Changes the file behind the stream's back, with another root name, so that the reload can be
    // recognised.
    QVERIFY(writeFile(path, changed));
    QVERIFY(stream.reloadFile());
    QVERIFY(stream.isReady());
    QCOMPARE(stream.getRootNode().nodeName(), QStringLiteral("pages"));
    QVERIFY(!stream.isNodeAttributeExist(stream.getRootNode(), QStringLiteral("edited")));

    // Reloading a file that has gone away fails quietly.
    QVERIFY(QFile::remove(path));
    // No warning is announced, so one would fail the test. loadFromXmlFile leaves a ready stream
    // ready when the file is missing; a reload does not.
    QVERIFY(!stream.reloadFile());
    QVERIFY(!stream.isReady());
}

// ---------------------------------------------------------------------------------------------------------------
// When the document reaches the disk

void TestXmlStream::writeBack_data()
{
    QTest::addColumn<QByteArray>("initial"); // null: no file at first
    // Carried out in order on one stream, which is destroyed after the last step.
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QByteArray>("expected"); // null: no file at the end
    QTest::addColumn<QString>("warning");

    const QByteArray edited = "<?xml version='1.0'?>\n<manifest x=\"1\">\n    <page id=\"1\"/>\n</manifest>\n";
    const QByteArray freshEdited = "<?xml version='1.0'?>\n<manifest x=\"1\"/>\n";
    // The file as it lies in the test data. The failed-parse rows expect it back unchanged.
    const QByteArray damaged = readFile(QStringLiteral(KARVELO_TEST_DATA "/xmlstream/truncated.xml"));
    // Were the data file missing, the array would be empty and the failed-parse rows would test
    // something else.
    QVERIFY(!damaged.isEmpty());

    // Loading binds the stream to the file: an edit reaches the disk at the end without any
    // saveFile().
    QTest::newRow("load, edit, destroy") << kManifest << QList<Step> {Step::Load, Step::Edit} << edited << QString();
    QTest::newRow("set name, edit, destroy")
        << kManifest << QList<Step> {Step::SetName, Step::Edit} << edited << QString();
    QTest::newRow("load, edit, close keeping")
        << kManifest << QList<Step> {Step::Load, Step::Edit, Step::CloseKeep} << edited << QString();
    // closeFile(false) gives up the edit, and the destructor afterwards no longer writes it.
    QTest::newRow("load, edit, close dropping")
        << kManifest << QList<Step> {Step::Load, Step::Edit, Step::CloseDrop} << kManifest << QString();
    // The save comes before the edit, so the file gets the unedited document and the later edit is
    // dropped.
    QTest::newRow("load, save, edit, close dropping")
        << kManifest << QList<Step> {Step::Load, Step::Save, Step::Edit, Step::CloseDrop} << kManifest << QString();
    QTest::newRow("load, grow, save, shrink, destroy") // the second save rewrites from the start
        << kManifest << QList<Step> {Step::Load, Step::Grow, Step::Save, Step::Shrink} << kManifest << QString();
    // The literal is split before "bung" because b is a hex digit and would be drawn into the
    // escape.
    const QByteArray utf8 = "<?xml version='1.0' encoding='UTF-8'?>\n<manifest>\n    <page>\xc3\x9c"
                            "bung</page>\n</manifest>\n";
    const QByteArray utf8Edited = "<?xml version='1.0' encoding='UTF-8'?>\n<manifest x=\"1\">\n    <page>\xc3\x9c"
                                  "bung</page>\n</manifest>\n";
    QTest::newRow("non-ASCII text, edit, destroy")
        << utf8 << QList<Step> {Step::Load, Step::Edit} << utf8Edited << QString();
    QTest::newRow("create, destroy") << QByteArray() << QList<Step> {Step::Create} << kFresh << QString();
    // A created file keeps its bare root until saveFile() is called once: an edit before that is
    // lost when the stream ends, and closeFile(true) in the next row does not save it either.
    // After a first save, an edit is written at the end as for a loaded file.
    QTest::newRow("create, edit, destroy")
        << QByteArray() << QList<Step> {Step::Create, Step::Edit} << kFresh << QString();
    QTest::newRow("create, edit, close keeping")
        << QByteArray() << QList<Step> {Step::Create, Step::Edit, Step::CloseKeep} << kFresh << QString();
    QTest::newRow("create, save, edit, destroy")
        << QByteArray() << QList<Step> {Step::Create, Step::Save, Step::Edit} << freshEdited << QString();
    // closeFile(false) drops what came after the last save and does not undo the save itself.
    QTest::newRow("create, edit, save, close dropping")
        << QByteArray() << QList<Step> {Step::Create, Step::Edit, Step::Save, Step::CloseDrop} << freshEdited
        << QString();
    const QString parseError = QStringLiteral("cann't load the xml file!");
    // The damaged file has to survive byte for byte, though an edit is tried and the stream ends
    // while it bears that file's name.
    QTest::newRow("failed parse, edit, destroy")
        << damaged << QList<Step> {Step::Load, Step::Edit} << damaged << parseError;
    QTest::newRow("failed parse, close keeping")
        << damaged << QList<Step> {Step::Load, Step::CloseKeep} << damaged << parseError;
    // Without a file name saveFile() answers false, and neither the closing nor the end of the
    // stream may create a file.
    QTest::newRow("in-memory text, edit, save, destroy")
        << QByteArray() << QList<Step> {Step::MemoryText, Step::Edit, Step::Save, Step::CloseKeep} << QByteArray()
        << QString();
}

void TestXmlStream::writeBack()
{
    QFETCH(QByteArray, initial);
    QFETCH(QList<Step>, steps);
    QFETCH(QByteArray, expected);
    QFETCH(QString, warning);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Relative paths land in the folder too, so a stream without a file cannot write anywhere unnoticed.
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString path = dir.filePath(QStringLiteral("doc.xml"));
    // A null array means no file at all, which an empty file is not.
    if (!initial.isNull())
        QVERIFY(writeFile(path, initial));

    {
        QXmlStream stream;
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        for (Step step : std::as_const(steps)) {
            switch (step) {
            case Step::Create:
                QVERIFY(stream.createXmlFile(path, QStringLiteral("manifest")));
                break;
            case Step::Load:
                // The warning column doubles as the expected result: a row without a warning
                // expects the load to succeed.
                QCOMPARE(stream.loadFromXmlFile(path), warning.isEmpty());
                break;
            case Step::SetName:
                QVERIFY(stream.setXmlFileName(path));
                QVERIFY(stream.isReady());
                break;
            case Step::Edit:
                // The number 1 is stored as the text "1", which gives the x attribute in the
                // expected texts.
                stream.setNodeAttribute(stream.getRootNode(), QStringLiteral("x"), 1, true);
                break;
            case Step::Grow:
                // Fifty elements make the saved file far longer than kManifest. If the second save
                // did not cut the file, old bytes would stay behind the new end.
                for (int i = 0; i < 50; ++i)
                    stream.newChildNode(stream.getRootNode(), QStringLiteral("pad"), QStringLiteral("padding"));
                break;
            case Step::Shrink:
                // removeChildNode takes away the first match alone, so it is repeated until no pad
                // is left.
                while (!stream.getChildNode(stream.getRootNode(), QStringLiteral("pad")).isNull())
                    stream.removeChildNode(stream.getRootNode(), QStringLiteral("pad"));
                break;
            case Step::Save: {
                // The name is empty when the document came from a text in memory, and saveFile()
                // is then expected to refuse.
                const bool bound = !stream.getXmlFileName().isEmpty();
                QCOMPARE(stream.saveFile(), bound);
                break;
            }
            case Step::CloseKeep:
                QVERIFY(stream.closeFile(true));
                break;
            case Step::CloseDrop:
                QVERIFY(stream.closeFile(false));
                break;
            case Step::MemoryText:
                QVERIFY(stream.loadFromXmlStream(QString::fromUtf8(kManifest)));
                break;
            }
        }
    }

    // Checked after the stream has ended. A null expected value would also equal an empty file;
    // the list of entries below settles whether a file exists.
    QCOMPARE(readFile(path), expected);
    // No temporary file is left behind, and nothing else is written.
    QCOMPARE(entries(dir.path()), expected.isNull() ? QStringList() : QStringList {QStringLiteral("doc.xml")});
}

void TestXmlStream::failedSaveKeepsOldFileAndCloses_data()
{
    // Each row blocks the save in another way. The first two put something else in the file's
    // place, the third stops the write partway.
    QTest::addColumn<Obstacle>("obstacle");
    QTest::newRow("target is a directory") << Obstacle::TargetIsDirectory;
    QTest::newRow("parent is a file") << Obstacle::ParentIsFile;
    QTest::newRow("disk full midway") << Obstacle::FileTooLarge;
}

void TestXmlStream::failedSaveKeepsOldFileAndCloses()
{
    QFETCH(Obstacle, obstacle);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir folder(dir.path());
    // The document lies one folder down because the second obstacle replaces that folder by a
    // file.
    QVERIFY(folder.mkdir(QStringLiteral("sub")));
    const QString path = dir.filePath(QStringLiteral("sub/doc.xml"));
    QVERIFY(writeFile(path, kManifest));

    QXmlStream stream;
    QVERIFY(stream.loadFromXmlFile(path));
    // More than the file size limit below, so the write fails in the middle.
    stream.newChildNode(stream.getRootNode(), QStringLiteral("page"), QString(64 * 1024, QLatin1Char('x')));

    // Starts as true, so a case that never reached saveFile() would fail the check after the
    // switch.
    bool saved = true;
    // Each case ends with the old file back in a normal folder. A later write would then succeed,
    // which is what gives the closing checks at the end their meaning.
    switch (obstacle) {
    case Obstacle::TargetIsDirectory:
        QVERIFY(QFile::remove(path));
        QVERIFY(folder.mkdir(QStringLiteral("sub/doc.xml")));
        saved = stream.saveFile();
        QVERIFY(folder.rmdir(QStringLiteral("sub/doc.xml")));
        QVERIFY(writeFile(path, kManifest));
        break;
    case Obstacle::ParentIsFile:
        QVERIFY(QDir(dir.filePath(QStringLiteral("sub"))).removeRecursively());
        QVERIFY(writeFile(dir.filePath(QStringLiteral("sub")), "not a folder"));
        saved = stream.saveFile();
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("sub"))));
        QVERIFY(folder.mkdir(QStringLiteral("sub")));
        QVERIFY(writeFile(path, kManifest));
        break;
    // The old file stays in place throughout this case, so here the comparison after the switch
    // shows that the broken write did not touch it.
    case Obstacle::FileTooLarge: {
        // Writing past the limit fails with EFBIG, as a full disk fails a write.
        rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        // The text added above has 65536 characters and the limit is 16384 bytes, so the write
        // begins and then fails.
        small.rlim_cur = 16 * 1024;
        // Ignored before the limit is set, since the signal's default action would end the test
        // program.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        saved = stream.saveFile();
        // Lifted as soon as the save returns, so that later writes are not cut short.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, oldHandler);
        break;
    }
    }
    QVERIFY(!saved);
    QCOMPARE(readFile(path), kManifest);

    // The failed save closed the file: neither closeFile(true) nor the destructor writes it any more.
    QVERIFY(stream.closeFile(true));
    QCOMPARE(readFile(path), kManifest);
    // A helper file from the broken write would appear in this list.
    QCOMPARE(entries(dir.filePath(QStringLiteral("sub"))), QStringList {QStringLiteral("doc.xml")});
}

// A link planted at the document's name since it was read is replaced by the document; the file
// it led to is not written.
void TestXmlStream::saveReplacesALinkAtTheName()
{
    // Declared before the stream, so the folder is still there when the stream's destructor runs.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.xml"));
    const QString outside = dir.filePath(QStringLiteral("outside.xml"));
    QVERIFY(writeFile(path, kManifest));
    QVERIFY(writeFile(outside, kFresh));

    QXmlStream stream;
    QVERIFY(stream.loadFromXmlFile(path));
    QVERIFY(QFile::remove(path));
    // The first argument is what the link leads to, the second the name of the link.
    QVERIFY(QFile::link(outside, path));
    stream.setNodeAttribute(stream.getRootNode(), QStringLiteral("x"), 1, true);
    QVERIFY(stream.saveFile());

    // Had the save written through the link, the edited document would be in this file.
    QCOMPARE(readFile(outside), kFresh);
    QVERIFY(!QFileInfo(path).isSymLink());
    QVERIFY(readFile(path).contains("<manifest x=\"1\">"));
    // Both names and nothing else: the save leaves no helper file in the folder.
    QCOMPARE(entries(dir.path()), QStringList({QStringLiteral("doc.xml"), QStringLiteral("outside.xml")}));
}

// ---------------------------------------------------------------------------------------------------------------
// In-memory texts

void TestXmlStream::inMemoryTexts_data()
{
    QTest::addColumn<QString>("text"); // null: createXmlStream("manifest")
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("serialised"); // null: not checked

    QTest::newRow("created") << QString() << true << "manifest"
                             << "<manifest/>\n";
    QTest::newRow("nested, indent of 1") << "<a><b>t</b><c/></a>" << true << "a"
                                         << "<a>\n <b>t</b>\n <c/>\n</a>\n";
    QTest::newRow("declaration first") << "<?xml version='1.0'?><a/>" << true << "a"
                                       << "<?xml version='1.0'?>\n<a/>\n";
    // The root is the first element, not the first node, so a comment before it does not count.
    QTest::newRow("comment first") << "<!--c--><a/>" << true << "a" << QString();
    QTest::newRow("white space between elements dropped") << "<a> <b>t</b>\n <c/> </a>" << true << "a"
                                                          << "<a>\n <b>t</b>\n <c/>\n</a>\n";
    // A text of blanks alone is dropped even as the sole child, so b becomes empty, while " x "
    // keeps its blanks.
    QTest::newRow("white-space-only text dropped") << "<a><b> </b><c> x </c></a>" << true << "a"
                                                   << "<a>\n <b/>\n <c> x </c>\n</a>\n";
    QTest::newRow("unclosed element") << "<a><b></a>" << false << QString() << QString();
    QTest::newRow("empty text") << "" << false << QString() << QString();
    QTest::newRow("nested 256 deep") << QString::fromUtf8(deepText(256)) << true << "manifest" << QString();
    QTest::newRow("nested 257 deep") << QString::fromUtf8(deepText(257)) << false << QString() << QString();
    // Tags inside comments, sections, instructions and quoted values do not count: a miscount would put one of
    // the innermost elements at level 257.
    const QByteArray hidden = "<!--<b>--><![CDATA[<b>]]><?pi <b>?><b x='a>'/><b/>";
    // The root and 254 "g" elements make 255 levels, so the real elements of hidden stand at level
    // 256, the last one allowed. The quoted "a>" must not end its tag early either.
    QTest::newRow("hidden tags at the bound") << QString::fromUtf8(
        "<manifest>" + QByteArray("<g>").repeated(254) + hidden + QByteArray("</g>").repeated(254) + "</manifest>")
                                              << true << "manifest" << QString();
    // A quoted "/>" neither ends a tag nor makes it empty.
    QTest::newRow("quoted tag ends, 257 deep") << QString::fromUtf8("<manifest>"
        + QByteArray("<g x=\"/>\" y='/>'>").repeated(256) + QByteArray("</g>").repeated(256) + "</manifest>")
                                               << false << QString() << QString();
    // An entity's markup counts where it is used.
    QTest::newRow("entity nesting beyond the bound")
        << QString::fromUtf8("<!DOCTYPE manifest [<!ENTITY e '<g><g/></g>'>]><manifest>"
               + QByteArray("<g>").repeated(254) + "&e;" + QByteArray("</g>").repeated(254) + "</manifest>")
        << false << QString() << QString();
}

void TestXmlStream::inMemoryTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, result);
    QFETCH(QString, root);
    QFETCH(QString, serialised);

    QXmlStream stream;
    // A stream is not ready until it has a document.
    QVERIFY(!stream.isReady());
    // Null, and not merely empty, asks for a new document; a text without characters has to go
    // through loadFromXmlStream.
    if (text.isNull()) {
        QVERIFY(stream.createXmlStream(QStringLiteral("manifest")));
    } else {
        // The message is worded differently from the one for files, and it is announced for
        // refused texts alone.
        if (!result)
            QTest::ignoreMessage(QtWarningMsg, "cann't load the xml Stream!");
        QCOMPARE(stream.loadFromXmlStream(text), result);
    }
    QCOMPARE(stream.isReady(), result);
    // After a refusal there is no root to look at, which is why those rows leave the last two
    // columns null.
    if (!result)
        return;
    QCOMPARE(stream.getRootNode().nodeName(), root);
    QVERIFY(stream.isRootNode(stream.getRootNode()));
    if (!serialised.isNull())
        QCOMPARE(stream.getXmlStream(), serialised);
}

void TestXmlStream::emptyTextChildSurvivesOnlyUntilReload()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.xml"));
    {
        QXmlStream stream;
        QVERIFY(stream.createXmlFile(path, QStringLiteral("manifest")));
        const QDomNode file = stream.newChildNode(stream.getRootNode(), QStringLiteral("file"), QString());
        // The empty text is a real node in memory, and it counts as a child.
        QCOMPARE(stream.getChildNodesCount(file), 1);
        QVERIFY(stream.saveFile());
    }
    // That child makes the element appear with a start and an end tag.
    QCOMPARE(readFile(path), QByteArray("<?xml version='1.0'?>\n<manifest>\n    <file></file>\n</manifest>\n"));

    QXmlStream stream;
    QVERIFY(stream.loadFromXmlFile(path));
    const QDomNode file = stream.getChildNode(stream.getRootNode(), QStringLiteral("file"));
    QVERIFY(!file.isNull());
    // Reading creates no node for an empty text. Code that relies on the child, such as
    // setNodeValue, which changes nothing on an element without one, behaves differently after a
    // reload.
    QVERIFY(!stream.hadChildNodes(file));
    // Closed without writing, so the check does not rewrite the file in the short form.
    QVERIFY(stream.closeFile(false));
}

// ---------------------------------------------------------------------------------------------------------------
// Navigation and search

void TestXmlStream::navigation_data()
{
    QTest::addColumn<NodeQuery>("query");
    QTest::addColumn<QString>("expected");

    // The rows are built before any stream exists, so these helpers receive the stream when the
    // query runs. The queries copy them, since they outlive this function.
    const auto root = [](QXmlStream &s) { return s.getRootNode(); };
    const auto obj1 = [](QXmlStream &s) { return child(s, QStringLiteral("obj"), QStringLiteral("1")); };

    // The children of page in kPage are, in order: the text "lead", obj 1, the comment, obj 2, obj
    // 3, the text "tail", obj 7 and group 2.
    QTest::newRow("root after declaration") << NodeQuery(root) << "page";
    QTest::newRow("first child is text") << NodeQuery([=](QXmlStream &s) { return s.getFirstChildNode(root(s)); })
                                         << "text:lead";
    QTest::newRow("last child") << NodeQuery([=](QXmlStream &s) { return s.getLastChildNode(root(s)); }) << "group#2";
    QTest::newRow("next is a comment") << NodeQuery([=](QXmlStream &s) { return s.getNextNode(obj1(s)); })
                                       << "#comment";
    QTest::newRow("previous is text") << NodeQuery([=](QXmlStream &s) { return s.getPreviousNode(obj1(s)); })
                                      << "text:lead";
    // The search by tag looks at elements, so the leading text does not get in the way. The next
    // row asks for "lead", which is the content of a text and no tag.
    QTest::newRow("child by tag skips text")
        << NodeQuery([=](QXmlStream &s) { return s.getChildNode(root(s), QStringLiteral("obj")); }) << "obj#1";
    QTest::newRow("child by tag, none") << NodeQuery([=](QXmlStream &s) {
        return s.getChildNode(root(s), QStringLiteral("lead"));
    }) << "null";
    QTest::newRow("child by node name skips text")
        << NodeQuery([=](QXmlStream &s) { return s.getChildNodeByNodename(root(s), QStringLiteral("group")); })
        << "group#2";
    // "#text" is the DOM's node name for a text, yet this search does not return one.
    // removeChildNode does accept the name, as a row of the editing table shows.
    QTest::newRow("child by node name never a text")
        << NodeQuery([=](QXmlStream &s) { return s.getChildNodeByNodename(root(s), QStringLiteral("#text")); })
        << "null";
    QTest::newRow("parent of an element")
        << NodeQuery([=](QXmlStream &s) { return s.getParentNode(obj1(s)); }) << "page";
    QTest::newRow("parent of a text") << NodeQuery([=](QXmlStream &s) {
        return s.getParentNode(s.getFirstChildNode(root(s)));
    }) << "page";
    // In the DOM the document is the root's parent. The stream answers null instead, so a walk
    // upwards ends at the root.
    QTest::newRow("parent of the root") << NodeQuery([=](QXmlStream &s) { return s.getParentNode(root(s)); }) << "null";
    QTest::newRow("parent of a detached element") << NodeQuery([](QXmlStream &s) {
        return s.getParentNode(s.getRootNode().ownerDocument().createElement(QStringLiteral("loose")));
    }) << "null";

    // A null node answers null everywhere.
    const QString n = QStringLiteral("null");
    QTest::newRow("null: first child") << NodeQuery([](QXmlStream &s) { return s.getFirstChildNode(QDomNode()); }) << n;
    QTest::newRow("null: last child") << NodeQuery([](QXmlStream &s) { return s.getLastChildNode(QDomNode()); }) << n;
    QTest::newRow("null: next") << NodeQuery([](QXmlStream &s) { return s.getNextNode(QDomNode()); }) << n;
    QTest::newRow("null: previous") << NodeQuery([](QXmlStream &s) { return s.getPreviousNode(QDomNode()); }) << n;
    QTest::newRow("null: parent") << NodeQuery([](QXmlStream &s) { return s.getParentNode(QDomNode()); }) << n;
    QTest::newRow("null: child by tag") << NodeQuery([](QXmlStream &s) {
        return s.getChildNode(QDomNode(), QStringLiteral("obj"));
    }) << n;
    QTest::newRow("null: child by node name")
        << NodeQuery([](QXmlStream &s) { return s.getChildNodeByNodename(QDomNode(), QStringLiteral("obj")); }) << n;
}

void TestXmlStream::navigation()
{
    QFETCH(NodeQuery, query);
    QFETCH(QString, expected);

    QXmlStream stream;
    QVERIFY(stream.loadFromXmlStream(kPage));
    // The result is compared by its description, so a row can name the expected node as plain
    // text.
    QCOMPARE(describe(query(stream)), expected);
}

void TestXmlStream::search_data()
{
    QTest::addColumn<NodeQuery>("query");
    QTest::addColumn<QString>("expected");

    const QString kind = QStringLiteral("kind");
    const QString pen = QStringLiteral("pen");
    const QString id = QStringLiteral("id");
    const auto root = [](QXmlStream &s) { return s.getRootNode(); };
    const auto obj1 = [](QXmlStream &s) { return child(s, QStringLiteral("obj"), QStringLiteral("1")); };
    const auto obj7 = [](QXmlStream &s) { return child(s, QStringLiteral("obj"), QStringLiteral("7")); };
    const auto group = [](QXmlStream &s) { return child(s, QStringLiteral("group"), QStringLiteral("2")); };

    QTest::newRow("first child") << NodeQuery([=](QXmlStream &s) { return s.getFirstChildNode(root(s), kind, pen); })
                                 << "obj#1";
    QTest::newRow("last child") << NodeQuery([=](QXmlStream &s) { return s.getLastChildNode(root(s), kind, pen); })
                                << "group#2";
    // From obj 1 the search passes the comment, obj 2 with "Pen", obj 3 with "pen " and the text,
    // and stops at obj 7, the first exact match.
    QTest::newRow("next skips case and trailing blank")
        << NodeQuery([=](QXmlStream &s) { return s.getNextNode(obj1(s), kind, pen); }) << "obj#7";
    QTest::newRow("previous skips case and trailing blank")
        << NodeQuery([=](QXmlStream &s) { return s.getPreviousNode(obj7(s), kind, pen); }) << "obj#1";
    QTest::newRow("previous, none before")
        << NodeQuery([=](QXmlStream &s) { return s.getPreviousNode(obj1(s), kind, pen); }) << "null";
    // Both attributes have to match: obj 2 has the id but is a "Pen", so the answer is the group
    // with id 2.
    QTest::newRow("next with two attributes")
        << NodeQuery([=](QXmlStream &s) { return s.getNextNode(obj1(s), id, QStringLiteral("2"), kind, pen); })
        << "group#2";
    QTest::newRow("previous with two attributes")
        << NodeQuery([=](QXmlStream &s) { return s.getPreviousNode(group(s), id, QStringLiteral("1"), kind, pen); })
        << "obj#1";
    // obj 3 has the id, but its kind ends in a blank, so no node fits both conditions.
    QTest::newRow("previous with two attributes, none")
        << NodeQuery([=](QXmlStream &s) { return s.getPreviousNode(group(s), id, QStringLiteral("3"), kind, pen); })
        << "null";
    QTest::newRow("by text value") << NodeQuery([=](QXmlStream &s) {
        return s.getChildNodeByAttribute(root(s), kind, QStringLiteral("pen "));
    }) << "obj#3";
    QTest::newRow("by int value") << NodeQuery([=](QXmlStream &s) { return s.getChildNodeByAttribute(root(s), id, 7); })
                                  << "obj#7";
    QTest::newRow("by float value") << NodeQuery([=](QXmlStream &s) {
        // 0.5 is exact as a float, so no rounding can disturb the match.
        return s.getChildNodeByAttribute(root(s), QStringLiteral("w"), 0.5f);
    }) << "obj#7";
    QTest::newRow("by int value, none") << NodeQuery([=](QXmlStream &s) {
        return s.getChildNodeByAttribute(root(s), id, 4);
    }) << "null";
    QTest::newRow("exact case only") << NodeQuery([=](QXmlStream &s) {
        return s.getFirstChildNode(root(s), kind, QStringLiteral("PEN"));
    }) << "null";
    // A missing attribute reads as an empty string in the DOM. The search has to ask whether it is
    // present, or the first element without "w" would match.
    QTest::newRow("attribute present but empty value wanted")
        << NodeQuery([=](QXmlStream &s) { return s.getFirstChildNode(root(s), QStringLiteral("w"), QString()); })
        << "null";
    QTest::newRow("node without children")
        << NodeQuery([=](QXmlStream &s) { return s.getFirstChildNode(obj1(s), kind, pen); }) << "null";
    QTest::newRow("null: first child") << NodeQuery([=](QXmlStream &s) {
        return s.getFirstChildNode(QDomNode(), kind, pen);
    }) << "null";
    QTest::newRow("null: next") << NodeQuery([=](QXmlStream &s) {
        return s.getNextNode(QDomNode(), id, QStringLiteral("1"), kind, pen);
    }) << "null";
    QTest::newRow("null: by int") << NodeQuery([=](QXmlStream &s) {
        return s.getChildNodeByAttribute(QDomNode(), id, 1);
    }) << "null";
}

void TestXmlStream::search()
{
    navigation(); // same fixture and check, its own table
}

void TestXmlStream::treeQueries()
{
    QXmlStream stream;
    QVERIFY(stream.loadFromXmlStream(kPage));
    const QDomNode root = stream.getRootNode();
    const QDomNode leaf = child(stream, QStringLiteral("obj"), QStringLiteral("1"));

    QCOMPARE(stream.getChildNodesCount(root), 8); // the two texts and the comment count too
    QVERIFY(stream.hadChildNodes(root));
    // A leaf gives 0 and so does the null node below; hadChildNodes agrees with the count in both
    // cases.
    QCOMPARE(stream.getChildNodesCount(leaf), 0);
    QVERIFY(!stream.hadChildNodes(leaf));
    QVERIFY(stream.isRootNode(root));
    QVERIFY(!stream.isRootNode(leaf));
    QCOMPARE(stream.getNodeName(root), QStringLiteral("page"));
    // A text goes by its DOM name here, while a null node further down has an empty name.
    QCOMPARE(stream.getNodeName(stream.getFirstChildNode(root)), QStringLiteral("#text"));

    QCOMPARE(stream.getChildNodesCount(QDomNode()), 0);
    QVERIFY(!stream.hadChildNodes(QDomNode()));
    QVERIFY(stream.isNullNode(QDomNode()));
    QVERIFY(!stream.isNullNode(root));
    QVERIFY(!stream.isRootNode(QDomNode()));
    QCOMPARE(stream.getNodeName(QDomNode()), QString());
}

// ---------------------------------------------------------------------------------------------------------------
// Editing

void TestXmlStream::editing_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("after");

    // At most one attribute per element, so the compact text is fixed.
    const auto root = [](QXmlStream &s) { return s.getRootNode(); };
    // The first element, b with i equal to 1; the text "t" before it is skipped.
    const auto first = [](QXmlStream &s) { return s.getRootNode().firstChildElement(); };
    const QString unchanged = QStringLiteral("<a>t<b i=\"1\"/><c>v</c><b i=\"2\"/></a>");

    // The column wants a bool, so the new node is reduced to whether it is null. It is appended
    // after the existing children.
    QTest::newRow("new child") << Edit([=](QXmlStream &s) {
        return !s.newChildNode(root(s), QStringLiteral("d"), QStringLiteral("w")).isNull();
    }) << true << "<a>t<b i=\"1\"/><c>v</c><b i=\"2\"/><d>w</d></a>";
    QTest::newRow("new child of null") << Edit([](QXmlStream &s) {
        return !s.newChildNode(QDomNode(), QStringLiteral("d"), QStringLiteral("w")).isNull();
    }) << false << unchanged;
    QTest::newRow("remove a node") << Edit([=](QXmlStream &s) { return s.removeNode(first(s)); }) << true
                                   << "<a>t<c>v</c><b i=\"2\"/></a>";
    // The answer is true although the root stays, and the same goes for a null node in the next
    // row. The result does not tell whether anything was removed.
    QTest::newRow("remove the root") << Edit([=](QXmlStream &s) { return s.removeNode(root(s)); }) << true << unchanged;
    QTest::newRow("remove null") << Edit([](QXmlStream &s) { return s.removeNode(QDomNode()); }) << true << unchanged;
    QTest::newRow("remove first child by name")
        << Edit([=](QXmlStream &s) { return s.removeChildNode(root(s), QStringLiteral("b")); }) << true
        << "<a>t<c>v</c><b i=\"2\"/></a>";
    // Names are compared for nodes of any kind here, so "#text" removes the leading text.
    QTest::newRow("remove first child by name, a text")
        << Edit([=](QXmlStream &s) { return s.removeChildNode(root(s), QStringLiteral("#text")); }) << true
        << "<a><b i=\"1\"/><c>v</c><b i=\"2\"/></a>";
    // A name that matches no child still gives true, whereas the next row, a node without
    // children, gives false.
    QTest::newRow("remove child by name, none of that name")
        << Edit([=](QXmlStream &s) { return s.removeChildNode(root(s), QStringLiteral("z")); }) << true << unchanged;
    QTest::newRow("remove child by name, no children")
        << Edit([=](QXmlStream &s) { return s.removeChildNode(first(s), QStringLiteral("b")); }) << false << unchanged;
    QTest::newRow("remove all children") << Edit([=](QXmlStream &s) { return s.removeAllChildNotes(root(s)); }) << true
                                         << "<a/>";
    // With nothing to remove the answer is false, unlike removeNode on a null node, which gives
    // true.
    QTest::newRow("remove all children, none")
        << Edit([=](QXmlStream &s) { return s.removeAllChildNotes(first(s)); }) << false << unchanged;
    QTest::newRow("remove all children of null")
        << Edit([](QXmlStream &s) { return s.removeAllChildNotes(QDomNode()); }) << false << unchanged;
    QTest::newRow("set value") << Edit([=](QXmlStream &s) {
        return s.setNodeValue(s.getChildNode(root(s), QStringLiteral("c")), QStringLiteral("new"));
    }) << true << "<a>t<b i=\"1\"/><c>new</c><b i=\"2\"/></a>";
    // The value lives in a text child, and none is made when it is missing: the answer is true,
    // yet the document stays the same. A node meant to take a value later needs a text child from
    // the start.
    QTest::newRow("set value, no child") << Edit([=](QXmlStream &s) {
        return s.setNodeValue(first(s), QStringLiteral("new"));
    }) << true << unchanged;
    // Asked of the text node itself the call fails; the value has to be set through the element
    // around it.
    QTest::newRow("set value of a text") << Edit([=](QXmlStream &s) {
        return s.setNodeValue(s.getFirstChildNode(root(s)), QStringLiteral("new"));
    }) << false << unchanged;
    QTest::newRow("set value of null") << Edit([](QXmlStream &s) {
        return s.setNodeValue(QDomNode(), QStringLiteral("new"));
    }) << false << unchanged;
    // Removing the value takes the text child away, so a later setNodeValue finds nothing to
    // change.
    QTest::newRow("remove value") << Edit([=](QXmlStream &s) {
        return s.removeNodeValue(s.getChildNode(root(s), QStringLiteral("c")));
    }) << true << "<a>t<b i=\"1\"/><c/><b i=\"2\"/></a>";
    QTest::newRow("remove value, none") << Edit([=](QXmlStream &s) { return s.removeNodeValue(first(s)); }) << false
                                        << unchanged;
}

void TestXmlStream::editing()
{
    QFETCH(Edit, edit);
    QFETCH(bool, result);
    QFETCH(QString, after);

    QXmlStream stream;
    QVERIFY(stream.loadFromXmlStream(QStringLiteral("<a>t<b i=\"1\"/><c>v</c><b i=\"2\"/></a>")));
    // The edit runs here, inside the comparison; the text after it is taken in the next line.
    QCOMPARE(edit(stream), result);
    QCOMPARE(compact(stream), after);
}

// ---------------------------------------------------------------------------------------------------------------
// Attributes

void TestXmlStream::readAttributes_data()
{
    QTest::addColumn<QString>("stored"); // null: no such attribute
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<float>("asFloat");
    QTest::addColumn<QString>("asText");

    // The defaults differ from 0, the result for a text that is no number, so the two cases cannot
    // be confused.
    QTest::newRow("missing") << QString() << false << -1 << -1.5f << "default";
    QTest::newRow("integer") << "7" << true << 7 << 7.0f << "7";
    QTest::newRow("negative") << "-12" << true << -12 << -12.0f << "-12";
    QTest::newRow("fraction") << "0.392157" << true << 0 << 0.392157f << "0.392157";
    // The int reader takes whole numbers only: "1.23457e+06" gives 0 and not 1234570, while the
    // float reader understands it.
    QTest::newRow("exponent") << "1.23457e+06" << true << 0 << 1234570.0f << "1.23457e+06";
    // The attribute counts as found although its text is no number, and the result is 0 rather
    // than the default. The comma stays wrong even under the German locale set in the test.
    QTest::newRow("decimal comma is no number") << "0,5" << true << 0 << 0.0f << "0,5";
    QTest::newRow("not a number") << "abc" << true << 0 << 0.0f << "abc";
    QTest::newRow("empty") << "" << true << 0 << 0.0f << "";
}

void TestXmlStream::readAttributes()
{
    QFETCH(QString, stored);
    QFETCH(bool, found);
    QFETCH(int, asInt);
    QFETCH(float, asFloat);
    QFETCH(QString, asText);

    // Reading never depends on the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QXmlStream stream;
    QVERIFY(stream.createXmlStream(QStringLiteral("e")));
    const QDomNode node = stream.getRootNode();
    // Stored through the DOM and not through the stream's setter, so a mistake in writing cannot
    // hide one in reading.
    if (!stored.isNull())
        node.toElement().setAttribute(QStringLiteral("a"), stored);

    int i = 0;
    float f = 0;
    QString s;
    // The type of the third argument chooses between the int, float and text readers.
    QCOMPARE(stream.getNodeAttribute(node, QStringLiteral("a"), i, -1), found);
    QCOMPARE(stream.getNodeAttribute(node, QStringLiteral("a"), f, -1.5f), found);
    QCOMPARE(stream.getNodeAttribute(node, QStringLiteral("a"), s, QStringLiteral("default")), found);
    QCOMPARE(i, asInt);
    QCOMPARE(f, asFloat);
    QCOMPARE(s, asText);
    QCOMPARE(stream.isNodeAttributeExist(node, QStringLiteral("a")), found);
}

void TestXmlStream::writeAttributes()
{
    QXmlStream stream;
    QVERIFY(stream.createXmlStream(QStringLiteral("e")));
    const QDomNode node = stream.getRootNode();
    // A second handle to the same node, which shows directly what the stream's calls did.
    const QDomElement element = node.toElement();

    QVERIFY(stream.setNodeAttribute(node, QStringLiteral("a"), QStringLiteral("one"), true));
    QVERIFY(stream.setNodeAttribute(node, QStringLiteral("a"), QStringLiteral("two"), false)); // still replaces
    QCOMPARE(element.attribute(QStringLiteral("a")), QStringLiteral("two"));
    // Despite its name, newNodeAttribute replaces an existing value: the second call leaves "y".
    QVERIFY(stream.newNodeAttribute(node, QStringLiteral("b"), QStringLiteral("x")));
    QVERIFY(stream.newNodeAttribute(node, QStringLiteral("b"), QStringLiteral("y")));
    QCOMPARE(element.attribute(QStringLiteral("b")), QStringLiteral("y"));
    QVERIFY(stream.setNodeAttribute(node, QStringLiteral("c"), 3, true));

    // The attribute map has no fixed order: compare the names it lists as a set.
    QSet<QString> names;
    // Valid positions are 0 to 2. Checked below, 3 and -1 give an empty name.
    for (int index = 0; index < 3; ++index)
        names.insert(stream.getNodeAttributeName(node, index));
    QCOMPARE(names, (QSet<QString> {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    QVERIFY(stream.getNodeAttributeName(node, 3).isEmpty());
    QVERIFY(stream.getNodeAttributeName(node, -1).isEmpty());

    QVERIFY(stream.removeAttribute(node, QStringLiteral("b")));
    // Removing an attribute that is not there succeeds as well.
    QVERIFY(stream.removeAttribute(node, QStringLiteral("never")));
    QVERIFY(!stream.isNodeAttributeExist(node, QStringLiteral("b")));
    QVERIFY(stream.isNodeAttributeExist(node, QStringLiteral("c")));
    // a and c are left; b is gone, and failed lookups added nothing.
    QCOMPARE(element.attributes().count(), 2);
}

void TestXmlStream::attributesOfNonElements_data()
{
    QTest::addColumn<NodeQuery>("query");
    QTest::newRow("null") << NodeQuery([](QXmlStream &) { return QDomNode(); });
    QTest::newRow("text") << NodeQuery([](QXmlStream &s) { return s.getFirstChildNode(s.getRootNode()); });
    QTest::newRow("comment") << NodeQuery([](QXmlStream &s) { return s.getLastChildNode(s.getRootNode()); });
    // The document is reached through the DOM because the stream's getParentNode answers null for
    // the root.
    QTest::newRow("document") << NodeQuery([](QXmlStream &s) { return s.getRootNode().parentNode(); });
}

void TestXmlStream::attributesOfNonElements()
{
    QFETCH(NodeQuery, query);

    QXmlStream stream;
    QVERIFY(stream.loadFromXmlStream(QStringLiteral("<a>text<!--c--></a>")));
    // Taken before the calls, so the comparison after them shows any change they made to the
    // document.
    const QString before = compact(stream);
    const QDomNode node = query(stream);
    const QString name = QStringLiteral("n");

    // The setters and removeAttribute answer true for such nodes although nothing is stored, so a
    // caller cannot tell from the result.
    QVERIFY(stream.setNodeAttribute(node, name, 1.5f, true));
    QVERIFY(stream.setNodeAttribute(node, name, 2, true));
    QVERIFY(stream.setNodeAttribute(node, name, QStringLiteral("v"), true));
    QVERIFY(stream.newNodeAttribute(node, name, QStringLiteral("v")));
    QVERIFY(stream.removeAttribute(node, name));
    QCOMPARE(compact(stream), before);

    int i = 0;
    QString s;
    // Reading is stricter: the answer is false and the variable, which held 0, receives the
    // default 9.
    QVERIFY(!stream.getNodeAttribute(node, name, i, 9));
    QCOMPARE(i, 9);
    QVERIFY(!stream.getNodeAttribute(node, name, s, QStringLiteral("d")));
    QCOMPARE(s, QStringLiteral("d"));
    QVERIFY(!stream.isNodeAttributeExist(node, name));
    QVERIFY(stream.getNodeAttributeName(node, 0).isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// Number forms

void TestXmlStream::numberForms_data()
{
    QTest::addColumn<Form>("form");
    // A double carries the number for all forms; the test body casts it to float or int where the
    // form asks for that.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("float attribute 2") << Form::FloatAttribute << 2.0 << "2";
    QTest::newRow("float attribute 1.5") << Form::FloatAttribute << 1.5 << "1.5";
    QTest::newRow("float attribute 1024") << Form::FloatAttribute << 1024.0 << "1024";
    QTest::newRow("float attribute 0.1") << Form::FloatAttribute << 0.1 << "0.1";
    // A float attribute keeps six significant digits: 0.39215686 becomes 0.392157.
    QTest::newRow("float attribute 100/255") << Form::FloatAttribute << 100.0 / 255.0 << "0.392157";
    // Seven digits do not fit into six, so the exponent form appears and the last digit is lost:
    // read back, the text means 1234570. An int attribute, two rows on, keeps all its digits.
    QTest::newRow("float attribute 1234567") << Form::FloatAttribute << 1234567.0 << "1.23457e+06";
    QTest::newRow("float attribute -0.25") << Form::FloatAttribute << -0.25 << "-0.25";
    QTest::newRow("int attribute") << Form::IntAttribute << -1234567.0 << "-1234567";
    // A float as node value has five fixed decimals, unlike the same number as an attribute.
    QTest::newRow("float value 2") << Form::FloatValue << 2.0 << "2.00000";
    QTest::newRow("float value 1.5") << Form::FloatValue << 1.5 << "1.50000";
    QTest::newRow("float value -0.125") << Form::FloatValue << -0.125 << "-0.12500";
    QTest::newRow("int value") << Form::IntValue << 42.0 << "42";
    // Point lists are written as printf's "%.2f" writes them: exact ties go to the even digit, -0 keeps its sign.
    QTest::newRow("two decimals 20.5") << Form::FixedTwo << 20.5 << "20.50";
    // 0.125 is exact in binary and so lies just between 0.12 and 0.13; the even last digit, 2,
    // wins. For 0.375 it is the 8 of 0.38.
    QTest::newRow("two decimals tie 0.125") << Form::FixedTwo << 0.125 << "0.12";
    QTest::newRow("two decimals tie 10.125") << Form::FixedTwo << 10.125 << "10.12";
    QTest::newRow("two decimals tie 0.375") << Form::FixedTwo << 0.375 << "0.38";
    // Not a tie: the double nearest to 0.005 lies slightly above it, so it is rounded up.
    QTest::newRow("two decimals 0.005") << Form::FixedTwo << 0.005 << "0.01";
    QTest::newRow("two decimals -0") << Form::FixedTwo << -0.0 << "-0.00";
    // Beyond the range of a 64-bit integer, so a way through scaled integers would overflow here.
    QTest::newRow("two decimals large") << Form::FixedTwo << 1e20 << "100000000000000000000.00";
}

void TestXmlStream::numberForms()
{
    QFETCH(Form, form);
    QFETCH(double, value);
    QFETCH(QString, text);

    // Stored numbers use "." whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QXmlStream stream;
    QVERIFY(stream.createXmlStream(QStringLiteral("e")));
    // The node gets a text to begin with because setNodeValue changes an existing text child and
    // makes none.
    const QDomNode node = stream.newChildNode(stream.getRootNode(), QStringLiteral("v"), QStringLiteral("0"));
    const QString name = QStringLiteral("n");
    switch (form) {
    case Form::FloatAttribute:
        // The cast chooses the overload, and with it the written form.
        QVERIFY(stream.setNodeAttribute(node, name, float(value), true));
        QCOMPARE(node.toElement().attribute(name), text);
        break;
    case Form::IntAttribute:
        QVERIFY(stream.setNodeAttribute(node, name, int(value), true));
        QCOMPARE(node.toElement().attribute(name), text);
        break;
    case Form::FloatValue:
        QVERIFY(stream.setNodeValue(node, float(value)));
        QCOMPARE(stream.getNodeStringValue(node), text);
        // The values in the table are exact in binary and fit into five decimals, so reading them
        // back gives the same float.
        QCOMPARE(stream.getNodeFloatValue(node), float(value));
        break;
    case Form::IntValue:
        QVERIFY(stream.setNodeValue(node, int(value)));
        QCOMPARE(stream.getNodeStringValue(node), text);
        QCOMPARE(stream.getNodeIntValue(node), int(value));
        break;
    case Form::FixedTwo:
        QCOMPARE(xmlFixed(value, 2), text);
        {
            char printed[64];
            // Asks printf itself, so the expected text is checked along with xmlFixed. The longest
            // result, for 1e20, has 24 characters and fits.
            std::snprintf(printed, sizeof printed, "%.2f", value);
            // printf follows the C library's locale, which may write a comma; that is evened out
            // before the comparison.
            QCOMPARE(QString::fromLatin1(printed).replace(',', '.'), text);
        }
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Node values

void TestXmlStream::nodeValues_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<float>("asFloat");

    QTest::newRow("integer") << "<v>12</v>" << true << "12" << 12 << 12.0f;
    // As an int the text "2.50000" gives 0 and not 2, for it is not a whole number.
    QTest::newRow("fraction") << "<v>2.50000</v>" << true << "2.50000" << 0 << 2.5f;
    QTest::newRow("not a number") << "<v>abc</v>" << true << "abc" << 0 << 0.0f;
    QTest::newRow("no child") << "<v/>" << false << "" << 0 << 0.0f;
    // The value is looked for in the first child alone. That is the element w here, so the text
    // "2" after it does not count.
    QTest::newRow("first child an element") << "<v><w>1</w>2</v>" << false << "" << 0 << 0.0f;
}

void TestXmlStream::nodeValues()
{
    QFETCH(QString, xml);
    QFETCH(bool, hasValue);
    QFETCH(QString, text);
    QFETCH(int, asInt);
    QFETCH(float, asFloat);

    QXmlStream stream;
    QVERIFY(stream.loadFromXmlStream(xml));
    const QDomNode node = stream.getRootNode();
    // hadNodeValue tells a missing value from a 0 that was stored or could not be read; the number
    // readers give 0 in each of these cases.
    QCOMPARE(stream.hadNodeValue(node), hasValue);
    QCOMPARE(stream.getNodeStringValue(node), text);
    QCOMPARE(stream.getNodeIntValue(node), asInt);
    QCOMPARE(stream.getNodeFloatValue(node), asFloat);

    // The same questions asked of a null node, or of the text node itself, find no value.
    QList<QDomNode> others {QDomNode()};
    // Joins the list in the rows whose root starts with a text. That text is the value of the
    // element around it but has no child of its own, and so no value.
    if (node.firstChild().isText())
        others.append(node.firstChild());
    for (const QDomNode &other : std::as_const(others)) {
        QVERIFY(stream.getNodeStringValue(other).isEmpty());
        QCOMPARE(stream.getNodeIntValue(other), 0);
        QCOMPARE(stream.getNodeFloatValue(other), 0.0f);
        // Nothing is removed and the answer is false, so the text node stays with its element.
        QVERIFY(!stream.removeNodeValue(other));
    }
}

QTEST_GUILESS_MAIN(TestXmlStream)
#include "tst_xmlstream.moc"
