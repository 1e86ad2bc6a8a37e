/*
 * Drives the loaded Options plug-in through IOptionsMgr and checks what it keeps on disk between
 * runs. main() moves the run into a private application folder, initTestCase() loads the library,
 * and init() removes the stored users and secrets before each test. Tests of storing change
 * settings in one OptionsSession and read them back in another, which stands for the next run.
 * Records cross the interface as lists of pointers, so the helpers copy them into values and
 * delete what the caller owns. Tests without data rows ask shard().take() and skip themselves when
 * it refuses.
 */
#include "ioptionsmgr.h"
#include "optionstestsupport.h"
#include "pathguard.h"
#include "privateappfolder.h"
#include "qmodulelibrary.h"
#include "shardrows.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QTest>

#include <functional>

using OptionsTestSupport::md5;

// A data row of storedValuesComeBack() carries its code in these two: the setter returns whether
// every store succeeded, the checker holds the QVERIFY and QCOMPARE lines.
typedef std::function<bool(IOptionsMgr *)> Setter;
typedef std::function<void(IOptionsMgr *)> Checker;
// Without the meta type declarations QTest could not keep these functions in a data column.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(Checker)

static bool operator==(const tagPen &a, const tagPen &b)
{
    // Widths are compared exactly. The fractional ones used below, such as 15.5 and 4.5, have
    // exact binary forms, so a round trip through the file must not change them.
    return a.fWidth == b.fWidth && a.color == b.color && a.nStartCap == b.nStartCap && a.nEndCap == b.nEndCap
        && a.nPenStyle == b.nPenStyle;
}
static bool operator==(const tagPenNode &a, const tagPenNode &b)
{
    return a.strPenType == b.strPenType && a.pen == b.pen;
}
static bool operator==(const tagTexturePen &a, const tagTexturePen &b)
{
    return a.bBorder == b.bBorder && a.pen == b.pen && a.strTexture == b.strTexture;
}
static bool operator==(const tagSigil &a, const tagSigil &b)
{
    return a.size == b.size && a.strPath == b.strPath;
}
static bool operator==(const tagEraserNode &a, const tagEraserNode &b)
{
    return a.strSubType == b.strSubType && a.nSize == b.nSize;
}
static bool operator==(const tagText &a, const tagText &b)
{
    return a.strFamily == b.strFamily && a.nPointSize == b.nPointSize && a.color == b.color && a.nStyle == b.nStyle;
}

namespace {

tagPen makePen(float width, const QColor &color, int startCap, int endCap, int style)
{
    tagPen p;
    p.fWidth = width;
    p.color = color;
    p.nStartCap = startCap;
    p.nEndCap = endCap;
    // Some rows give the style as a number of Qt::PenStyle: 1 is SolidLine, 2 DashLine and 3
    // DotLine.
    p.nPenStyle = style;
    return p;
}

// Reads a preset list into values, deleting the copies as a caller must.
template<class T, class List> QList<T> presetsOf(List *list)
{
    // T is named by the caller and List is deduced, so one helper serves each interface that has
    // readPresets().
    QList<T *> copies;
    const int n = list->readPresets(copies);
    QList<T> values;
    for (const T *p : std::as_const(copies))
        values.append(*p);
    qDeleteAll(copies);
    // A returned count that disagrees with the list gives an empty result, which makes the
    // caller's comparison fail.
    return n == values.size() ? values : QList<T>();
}

// Hands values to writePresets as a list of new records, which stay ours.
template<class T, class List> bool storePresets(List *list, const QList<T> &values, bool store)
{
    QList<T *> records;
    for (const T &v : values)
        records.append(new T(v));
    const bool ok = list->writePresets(records, store);
    // The records die right after the call, so the manager must have copied them by then; a
    // pointer it kept would dangle.
    qDeleteAll(records);
    return ok;
}

QList<unsigned int> idsOf(const QList<tagFLOATBTNINFO *> &records)
{
    QList<unsigned int> ids;
    for (const tagFLOATBTNINFO *r : records)
        ids.append(r->id);
    return ids;
}

bool storeIds(IFloatBarOptions *bar, bool control, const QList<unsigned int> &ids)
{
    QList<tagFLOATBTNINFO *> records;
    for (unsigned int id : ids)
        records.append(new tagFLOATBTNINFO {id});
    // Both lists are stored at once, and they belong to the user level that is current at the time
    // of the call.
    const bool ok = control ? bar->writeControlList(records, true) : bar->writeDrawList(records, true);
    qDeleteAll(records);
    return ok;
}

QList<unsigned int> readIds(IFloatBarOptions *bar, int which)
{
    // 0 reads the control list, 1 the draw list and any other number the used buttons, most recent
    // first.
    QList<tagFLOATBTNINFO *> records;
    if (which == 0)
        bar->readControlList(records);
    else if (which == 1)
        bar->readDrawList(records);
    else
        bar->readUsedList(records, true);
    const QList<unsigned int> ids = idsOf(records);
    qDeleteAll(records);
    return ids;
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void defaultsOnFirstRun();
    void login_data();
    void login();
    void passwordChange();
    void usersFileOfAnEarlierRun_data();
    void usersFileOfAnEarlierRun();
    void storedAtOnceWithoutRelease();
    void restoreRecordsChangeEntryByEntry_data();
    void restoreRecordsChangeEntryByEntry();
    void unstoredChangesAreNeverWritten();
    void storedValuesComeBack_data();
    void storedValuesComeBack();
    void recordsOwnership();
    void secretsNeverInClear();
    void damagedUsersFileIsLeftAlone_data();
    void damagedUsersFileIsLeftAlone();
    void damagedOptionsFileIsKept();
    void failedWriteIsReported();

private:
    QString userDir(const QString &name) const { return m_strUsersDir + "/" + name; }

    // The managers' code lives in this library, so it must stay loaded longer than any
    // OptionsSession. The sessions are locals of the tests, which keeps that order.
    QModuleLibrary m_lib {QStringLiteral("Options")};
    OptionsGetInterface m_entry = nullptr;
    QString m_strAppDir;
    QString m_strUsersDir;
    QString m_strSecretDir;
};

void TestOptions::initTestCase()
{
    m_strAppDir = QCoreApplication::applicationDirPath();
    // Has to hold before init() runs, because init() deletes the "Users" tree below this folder.
    // When it fails, QTest runs none of the tests. Canonical paths are compared so that a symbolic
    // link on the way makes no difference.
    QCOMPARE(QFileInfo(m_strAppDir).canonicalFilePath(), QFileInfo(PrivateAppFolder::folder()).canonicalFilePath());
    QVERIFY2(m_lib.load(), qPrintable(m_lib.errorString()));
    m_entry = m_lib.entryPoint<OptionsGetInterface>();
    QVERIFY(m_entry);
    m_strUsersDir = m_strAppDir + "/Users";
    // The secrets lie outside the application folder, so init() has to clear them separately.
    m_strSecretDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/smtp";
}

// Every test starts from a program that has never run.
void TestOptions::init()
{
    QVERIFY(PathGuard::removeTreeInside(m_strAppDir, m_strUsersDir));
    // removeRecursively() also returns true for a folder that does not exist, as before the first
    // stored secret.
    QVERIFY(QDir(m_strSecretDir).removeRecursively());
}

void TestOptions::defaultsOnFirstRun()
{
    if (!shard().take())
        QSKIP("another shard's");
    OptionsSession m(m_entry);
    // Groups exist before a login; the user is nobody yet.
    QVERIFY(m->getUserOptions() && m->getFloatBarOptions() && m->getAutoSaveOptions());
    // The options groups can be used before load(), but no user name is set until a login
    // succeeds.
    QCOMPARE(m->getUserOptions()->getUserName(), QString());

    QCOMPARE(m->load("Guest", ""), 0);
    QVERIFY(QFileInfo::exists(m_strUsersDir + "/Users.xml"));
    QCOMPARE(m->getUserOptions()->getUserName(), QStringLiteral("Guest"));
    for (const char *sub : {"Gallery", "Image/Veins", "Image/Sigil", "Image/Shade"})
        QVERIFY2(QFileInfo(userDir("Guest") + "/" + sub).isDir(), sub);

    // These defaults are relied on further down: preset 0 black, eight pens, a recognition delay
    // of 500 and a replay delay of 32 are what later tests expect to find again.
    const QList<tagPenNode> pens = presetsOf<tagPenNode>(m->getPenOptions());
    QCOMPARE(pens.size(), 8);
    QCOMPARE(pens[0], (tagPenNode {"normalpen", makePen(2, QColor(0, 0, 0), 0, 0, Qt::SolidLine)}));
    QCOMPARE(pens[4], (tagPenNode {"transpen", makePen(20, QColor(255, 255, 0, 125), 0, 0, Qt::SolidLine)}));
    QCOMPARE(pens[6].strPenType, QStringLiteral("brushpen"));
    QCOMPARE(pens[7].strPenType, QStringLiteral("flatpen"));

    // The pictures the default presets name are there and are real images.
    const QList<tagTexturePen> textures = presetsOf<tagTexturePen>(m->getTexturePenOptions());
    const QList<tagSigil> stamps = presetsOf<tagSigil>(m->getStampOptions());
    QCOMPARE(textures.size(), 3);
    QCOMPARE(stamps.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Presets name their pictures relative to the user's folder, so the folder has to be put
        // in front to open them.
        QVERIFY(!QImage(userDir("Guest") + "/" + textures[i].strTexture).isNull());
        QVERIFY(!QImage(userDir("Guest") + "/" + stamps[i].strPath).isNull());
        QCOMPARE(stamps[i].size, QSize(40, 40));
    }

    // Erasers: small, normal and big point erasers, then the area eraser.
    const QList<tagEraserNode> erasers = presetsOf<tagEraserNode>(m->getEraserOptions());
    QCOMPARE(erasers.size(), 4);
    const int lower[] = {1, 51, 101};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(erasers[i].strSubType, QStringLiteral("erase-point"));
        // The three point erasers must fall into 1 to 50, 51 to 100 and 101 to 200; only the last
        // range is 100 wide.
        QVERIFY(erasers[i].nSize >= lower[i] && erasers[i].nSize < lower[i] + (i == 2 ? 100 : 50));
    }
    QCOMPARE(erasers[3].strSubType, QStringLiteral("erase-rect"));

    const QList<tagPen> lines = presetsOf<tagPen>(m->getBeelineOptions());
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[1], makePen(2, QColor(0, 0, 0), CAP_NONE, CAP_ARROW, Qt::SolidLine));
    QCOMPARE(lines[7], makePen(2, QColor(0, 0, 0), CAP_NONE, CAP_NONE, Qt::DashDotDotLine));
    QCOMPARE(presetsOf<tagText>(m->getTextOptions()).size(), 6);

    IDrawOptions *draw = m->getDrawOptions();
    QVERIFY(draw->isSplitByDistance() && draw->isSplitByTime());
    QCOMPARE(draw->getRecognitionDelay(), 500);
    QCOMPARE(m->getReplayOptions()->getReplayDelay(), 32);
    QCOMPARE(m->getAutoSaveOptions()->getAutoSaveMode(), 0);
    QCOMPARE(m->getAutoSaveOptions()->getRestorePath(), QString());
    QCOMPARE(m->getExtToolOptions()->getToolCount(), 0);
    QCOMPARE(m->getMailOptions()->getMailAccount()->strSmtpServer, QString());
    QCOMPARE(m->getFloatBarOptions()->getControlCount(), 0);
    QCOMPARE(m->getFloatBarOptions()->getUsedCount(), 0);
    QStringList shade;
    m->getScreenToolOptions()->getShadePicture(shade);
    // No shade picture is reported as a list holding one empty string, not as an empty list.
    QCOMPARE(shade, QStringList {QString()});
}

void TestOptions::login_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("digest");
    // The codes of load(): 0 is a login, 1 a name that is unknown or not acceptable, 2 a refused
    // password. A users file that cannot be used gives something above 2, see
    // damagedUsersFileIsLeftAlone().
    QTest::addColumn<int>("result");

    newRow("guest, empty") << "Guest"
                           << "" << 0;
    // An empty string and the digest of an empty text both mean "no password" and must be treated
    // alike.
    newRow("guest, digest of empty") << "Guest" << md5("") << 0;
    newRow("guest, a password") << "Guest" << md5("x") << 2;
    // The administrator's first login sets the password, so an empty one is refused in both its
    // forms, while any other is accepted and kept.
    newRow("administrator, first, empty") << "Administrator"
                                          << "" << 2;
    newRow("administrator, first, digest of empty") << "Administrator" << md5("") << 2;
    newRow("administrator, first, a password") << "Administrator" << md5("chalk") << 0;
    newRow("unknown user") << "Bob"
                           << "" << 1;
    // This path leads back to Guest's own folder, so looking at the resolved path would let it
    // pass; the name itself has to be refused.
    newRow("name with slash") << "../Users/Guest"
                              << "" << 1;
    newRow("name with backslash") << "a\\Guest"
                                  << "" << 1;
    newRow("dot dot") << ".."
                      << "" << 1;
    newRow("dot") << "."
                  << "" << 1;
    newRow("empty name") << ""
                         << "" << 1;
    // The QString has six characters, but a C string made from it would end after "Guest".
    newRow("name with NUL") << QString("Guest") + QChar(0) << "" << 1;
}

void TestOptions::login()
{
    QFETCH(QString, name);
    QFETCH(QString, digest);
    QFETCH(int, result);
    OptionsSession m(m_entry);
    QCOMPARE(m->load(name, digest), result);
    // Refused names leave no folder behind.
    const QStringList folders = QDir(m_strUsersDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // A successful login leaves exactly one folder, named after the user.
    QVERIFY(result == 0 ? folders == QStringList {name} : folders.isEmpty());
    QCOMPARE(m->getUserOptions()->getUserName(), result == 0 ? name : QString());
}

void TestOptions::passwordChange()
{
    if (!shard().take())
        QSKIP("another shard's");
    {
        OptionsSession first(m_entry);
        QCOMPARE(first->load("Administrator", md5("chalk")), 0); // sets the password
        QVERIFY(first->getUserOptions()->isAdministrator());
    }
    OptionsSession m(m_entry);
    // The password was set by a session that has already been released, so these logins are judged
    // by what was stored.
    QCOMPARE(m->load("Administrator", md5("board")), 2);
    QCOMPARE(m->load("Administrator", ""), 2);
    QCOMPARE(m->load("Administrator", md5("chalk")), 0);

    IUserOptions *user = m->getUserOptions();
    QVERIFY(user->checkPassword(md5("chalk")));
    QVERIFY(!user->checkPassword(md5("board")));
    // None of these refused changes may touch the password: the successful change below still
    // gives "chalk" as the old one.
    QVERIFY(!user->setPassword(md5("board"), md5("sponge"), true)); // wrong old password
    QVERIFY(!user->setPassword(md5("chalk"), "", true)); // empty new password
    QVERIFY(!user->setPassword(md5("chalk"), md5(""), true));
    QVERIFY(user->setPassword(md5("chalk"), md5("sponge"), true));

    // Opened while the first manager is still alive, so the new password must have reached the
    // disk with setPassword() itself.
    OptionsSession again(m_entry);
    QCOMPARE(again->load("Administrator", md5("chalk")), 2);
    QCOMPARE(again->load("Administrator", md5("sponge")), 0);
    // Guest has no password to change.
    QCOMPARE(again->load("Guest", ""), 0);
    QVERIFY(!again->getUserOptions()->setPassword("", md5("x"), true));
    QVERIFY(!again->getUserOptions()->isAdministrator());
}

void TestOptions::usersFileOfAnEarlierRun_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("digest");
    QTest::addColumn<int>("result");
    // The administrator's hash was made with 1000 iterations: the count stored with it is used.
    newRow("administrator, right") << "Administrator" << md5("chalk") << 0;
    // The digest is hexadecimal text, and its letters may come in either case.
    newRow("administrator, upper-case digest") << "Administrator" << md5("chalk").toUpper() << 0;
    newRow("administrator, wrong") << "Administrator" << md5("board") << 2;
    newRow("administrator, empty") << "Administrator"
                                   << "" << 2;
    newRow("user without password, empty") << "Anna"
                                           << "" << 0;
    // A user stored without a password follows Guest's rule: empty and digest of empty are let in,
    // anything else gives 2.
    newRow("user without password, digest of empty") << "Anna" << md5("") << 0;
    newRow("user without password, a password") << "Anna" << md5("a") << 2;
    // User names are compared with regard to case, so this one is unknown and not a wrong
    // password.
    newRow("name differs in case") << "anna"
                                   << "" << 1;
}

void TestOptions::usersFileOfAnEarlierRun()
{
    QFETCH(QString, name);
    QFETCH(QString, digest);
    QFETCH(int, result);
    QVERIFY(QDir().mkpath(m_strUsersDir));
    // QFile::copy() neither creates folders nor overwrites a file, so it relies on mkpath() above
    // and on init() having removed the old tree.
    QVERIFY(QFile::copy(KARVELO_TEST_DATA "/options/Users.xml", m_strUsersDir + "/Users.xml"));
    const QByteArray before = contentOf(m_strUsersDir + "/Users.xml");
    OptionsSession m(m_entry);
    QCOMPARE(m->load(name, digest), result);
    QCOMPARE(contentOf(m_strUsersDir + "/Users.xml"), before); // a login alone writes nothing
}

void TestOptions::restoreRecordsChangeEntryByEntry_data()
{
    // The first entry becomes the restore path and the others the kept paths; "after" is read in
    // the same order.
    QTest::addColumn<QStringList>("before"); // restore path first
    QTest::addColumn<QStringList>("drop");
    // An empty string means that nothing is added and only the drops take effect.
    QTest::addColumn<QString>("newest");
    QTest::addColumn<QStringList>("after");
    const QStringList three {"/t/a", "/t/b", "/t/c"};
    newRow("newest first, the rest after it")
        << three << QStringList() << "/t/n" << QStringList {"/t/n", "/t/a", "/t/b", "/t/c"};
    newRow("own entry moves") << three << QStringList {"/t/a"} << "/t/n" << QStringList {"/t/n", "/t/b", "/t/c"};
    newRow("restore path dropped") << three << QStringList {"/t/a"} << "" << QStringList {"/t/b", "/t/c"};
    // "/t/./b/" and "/t/b" name the same folder, so paths have to be cleaned before they are
    // compared.
    newRow("kept path dropped, spelled otherwise")
        << three << QStringList {"/t/./b/"} << "" << QStringList {"/t/a", "/t/c"};
    // A path that is already kept moves to the front and must not appear twice.
    newRow("newest already kept") << three << QStringList() << "/t/c" << QStringList {"/t/c", "/t/a", "/t/b"};
    newRow("unknown dropped") << three << QStringList {"/t/x"} << "" << three;
    newRow("last one dropped") << QStringList {"/t/a"} << QStringList {"/t/a"} << "" << QStringList();
}

// A window changes its own entries of the restore records against the file as it is now: a
// second manager's entries, written after the first was loaded, stay.
void TestOptions::restoreRecordsChangeEntryByEntry()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, drop);
    QFETCH(QString, newest);
    QFETCH(QStringList, after);
    // Loaded first, while no records exist yet. What the other manager writes afterwards is
    // therefore unknown to this one unless it reads the file again.
    OptionsSession mine(m_entry);
    QCOMPARE(mine->load("Guest", ""), 0);
    {
        OptionsSession other(m_entry);
        QCOMPARE(other->load("Guest", ""), 0);
        // value(0) gives an empty path and mid(1) an empty list when there is nothing to set.
        other->getAutoSaveOptions()->setRestorePath(before.value(0));
        other->getAutoSaveOptions()->setKeptPaths(before.mid(1));
        QVERIFY(other->getAutoSaveOptions()->save());
    }
    QVERIFY(mine->getAutoSaveOptions()->changeRestorePaths(drop, newest));
    OptionsSession later(m_entry);
    QCOMPARE(later->load("Guest", ""), 0);
    // The restore path goes in front of the kept ones so that the list has the shape of the
    // "after" column. It is left out when empty, as after the last entry was dropped.
    QStringList records = later->getAutoSaveOptions()->getKeptPaths();
    if (!later->getAutoSaveOptions()->getRestorePath().isEmpty())
        records.prepend(later->getAutoSaveOptions()->getRestorePath());
    QCOMPARE(records, after);
}

// What is stored with true is on disk at once: a second manager, as after a crash, sees it.
void TestOptions::storedAtOnceWithoutRelease()
{
    if (!shard().take())
        QSKIP("another shard's");
    OptionsSession m(m_entry);
    QCOMPARE(m->load("Guest", ""), 0);
    IAutoSaveOptions *autoSave = m->getAutoSaveOptions();
    // These setters take no store flag; save() writes the group. unstoredChangesAreNeverWritten()
    // shows the other side, a restore path that is set and never saved.
    autoSave->setAutoSaveMode(1);
    autoSave->setRestorePath("/work/folder");
    QVERIFY(autoSave->save());
    QVERIFY(m->getReplayOptions()->setReplayDelay(16, true));
    tagPenNode pen {"normalpen", makePen(3, QColor(10, 20, 30), 0, 0, Qt::DotLine)};
    QVERIFY(m->getPenOptions()->setPreset(2, &pen, true));

    // The first manager is still alive here, so nothing it might write in release() can help this
    // one.
    OptionsSession second(m_entry);
    QCOMPARE(second->load("Guest", ""), 0);
    QCOMPARE(second->getAutoSaveOptions()->getAutoSaveMode(), 1);
    QCOMPARE(second->getAutoSaveOptions()->getRestorePath(), QStringLiteral("/work/folder"));
    QCOMPARE(second->getReplayOptions()->getReplayDelay(), 16);
    QCOMPARE(*second->getPenOptions()->getPreset(2), pen);
}

// Contrast colours and the like are set with false: they last for the run and never reach the
// file, not at release and not when something else is stored later.
void TestOptions::unstoredChangesAreNeverWritten()
{
    if (!shard().take())
        QSKIP("another shard's");
    // The lambda ends its session before the next one starts. It returns a value, so QCOMPARE
    // cannot be used on load() inside it.
    const QList<tagPen> oldLines = [this] {
        OptionsSession m(m_entry);
        m->load("Guest", "");
        return presetsOf<tagPen>(m->getBeelineOptions());
    }();
    {
        OptionsSession m(m_entry);
        QCOMPARE(m->load("Guest", ""), 0);
        // getPreset() hands out the stored record itself, so the colour is already changed in
        // memory before setPreset() says whether to keep it.
        tagPenNode *pen0 = m->getPenOptions()->getPreset(0);
        pen0->pen.color = Qt::white;
        QVERIFY(m->getPenOptions()->setPreset(0, pen0, false));
        QList<tagPen> lines = oldLines;
        lines[0].color = Qt::white;
        QVERIFY(storePresets(m->getBeelineOptions(), lines, false));
        QVERIFY(m->getDrawOptions()->setRecognitionDelay(900, false));
        // Left without save(), which makes it a change for this run only.
        m->getAutoSaveOptions()->setRestorePath("/unsaved");
        // Seen during the run...
        QCOMPARE(m->getPenOptions()->getPreset(0)->pen.color, QColor(Qt::white));
        QCOMPARE(m->getBeelineOptions()->getPreset(0)->color, QColor(Qt::white));
        // ...while other stores go on.
        QVERIFY(m->getReplayOptions()->setReplayDelay(8, true));
        // The two stores with true write the file while four changes wait in memory. Writing out
        // the current values as a whole would take those changes along. The new record passes to
        // the manager, so it is not deleted here.
        QVERIFY(m->getFloatBarOptions()->addUsedButton(new tagFLOATBTNINFO {3377}, true));
    }
    OptionsSession m(m_entry);
    QCOMPARE(m->load("Guest", ""), 0);
    // The unstored values are back at their defaults, while the replay delay of 8 below proves
    // that the file really was written in between.
    QCOMPARE(m->getPenOptions()->getPreset(0)->pen.color, QColor(Qt::black));
    QCOMPARE(presetsOf<tagPen>(m->getBeelineOptions()), oldLines);
    QCOMPARE(m->getDrawOptions()->getRecognitionDelay(), 500);
    QCOMPARE(m->getAutoSaveOptions()->getRestorePath(), QString());
    QCOMPARE(m->getReplayOptions()->getReplayDelay(), 8);
}

void TestOptions::storedValuesComeBack_data()
{
    QTest::addColumn<Setter>("set");
    // Each checker runs twice, in the session that stored the values and in a new one. It must
    // therefore leave nothing stored that the second call would trip over.
    QTest::addColumn<Checker>("check");

    newRow("split") << Setter([](IOptionsMgr *m) {
        tagSplitOptions split;
        // Only one of the two flags is cleared, so the row also shows that the other one is not
        // lost with it.
        split.bByDistance = false;
        return m->getDrawOptions()->setSplitOptions(&split, true);
    }) << Checker([](IOptionsMgr *m) {
        QVERIFY(!m->getDrawOptions()->isSplitByDistance());
        QVERIFY(m->getDrawOptions()->isSplitByTime());
    });
    newRow("angles and delay") << Setter([](IOptionsMgr *m) {
        IDrawOptions *d = m->getDrawOptions();
        return d->setRotationMinimum(7.5f, true) && d->setMinimumLine(12.25f, true)
            && d->setRecognitionDelay(1500, true);
    }) << Checker([](IOptionsMgr *m) {
        QCOMPARE(m->getDrawOptions()->getRotationMinimum(), 7.5f);
        QCOMPARE(m->getDrawOptions()->getMinimumLine(), 12.25f);
        QCOMPARE(m->getDrawOptions()->getRecognitionDelay(), 1500);
    });

    // The records are static because the lambdas capture nothing and run only after this function
    // has returned; an ordinary local would be gone by then.
    static const tagPenNode pen5 {"transpen", makePen(15.5f, QColor(1, 2, 3, 40), CAP_ROUND, CAP_DIAMOND, 3)};
    newRow("one pen preset") << Setter([](IOptionsMgr *m) { return m->getPenOptions()->setPreset(5, &pen5, true); })
                             << Checker([](IOptionsMgr *m) { QCOMPARE(*m->getPenOptions()->getPreset(5), pen5); });

    newRow("all pen presets") << Setter([](IOptionsMgr *m) {
        QList<tagPenNode> pens = presetsOf<tagPenNode>(m->getPenOptions());
        pens[7] = tagPenNode {"flatpen", makePen(6, QColor(0, 128, 0), 0, 0, Qt::SolidLine)};
        // The first and the last preset are changed, and the count must still be 8 afterwards.
        pens[0].pen.fWidth = 3.5f;
        return storePresets(m->getPenOptions(), pens, true);
    }) << Checker([](IOptionsMgr *m) {
        QCOMPARE(m->getPenOptions()->getPresetCount(), 8);
        QCOMPARE(m->getPenOptions()->getPreset(0)->pen.fWidth, 3.5f);
        QCOMPARE(*m->getPenOptions()->getPreset(7), (tagPenNode {"flatpen", makePen(6, QColor(0, 128, 0), 0, 0, 1)}));
    });

    // Covers both values of the border flag, a nearly transparent colour and a path without a
    // folder. Paths must come back exactly as they were given.
    static const QList<tagTexturePen> textures = {{false, makePen(9, QColor(9, 8, 7), 0, 0, 1), "Image/Veins/a.bmp"},
        {true, makePen(3, QColor(1, 1, 1, 1), 0, 0, 2), "Image/Veins/b.png"},
        {true, makePen(20, QColor(0, 0, 0), 0, 0, 1), "x.bmp"}};
    newRow("texture pens") << Setter([](IOptionsMgr *m) {
        return storePresets(m->getTexturePenOptions(), textures, true);
    }) << Checker([](IOptionsMgr *m) { QCOMPARE(presetsOf<tagTexturePen>(m->getTexturePenOptions()), textures); });

    // The second path begins with a slash, which must survive; the sizes are not square, so width
    // and height cannot be swapped unnoticed.
    static const QList<tagSigil> stamps = {{QSize(60, 50), "Image/Sigil/star.png"},
        {QSize(10, 100), "/Image/Sigil/b.png"}, {QSize(40, 40), "Image/Sigil/sigil2.png"}};
    newRow("stamps") << Setter([](IOptionsMgr *m) { return storePresets(m->getStampOptions(), stamps, true); })
                     << Checker([](IOptionsMgr *m) { QCOMPARE(presetsOf<tagSigil>(m->getStampOptions()), stamps); });

    // 99 and 200 are not default sizes of any kind, just values the store must not alter; 200 is
    // also the top of the range checked for the big eraser on a first run.
    static const QList<tagEraserNode> erasers
        = {{"erase-point", 5}, {"erase-point", 99}, {"erase-point", 200}, {"erase-rect", 33}};
    newRow("erasers") << Setter([](IOptionsMgr *m) {
        return storePresets(m->getEraserOptions(), erasers, true);
    }) << Checker([](IOptionsMgr *m) { QCOMPARE(presetsOf<tagEraserNode>(m->getEraserOptions()), erasers); });

    newRow("straight lines") << Setter([](IOptionsMgr *m) {
        QList<tagPen> lines = presetsOf<tagPen>(m->getBeelineOptions());
        lines[3] = makePen(4.5f, QColor(200, 0, 0, 128), CAP_SQUARE, CAP_ARROW, Qt::DotLine);
        return storePresets(m->getBeelineOptions(), lines, true);
    }) << Checker([](IOptionsMgr *m) {
        QCOMPARE(*m->getBeelineOptions()->getPreset(3),
            makePen(4.5f, QColor(200, 0, 0, 128), CAP_SQUARE, CAP_ARROW, Qt::DotLine));
        QCOMPARE(m->getBeelineOptions()->getPresetCount(), 8);
    });

    static const tagText text {"Serif", 30, QColor(255, 0, 0), 5};
    newRow("texts") << Setter([](IOptionsMgr *m) {
        QList<tagText> texts = presetsOf<tagText>(m->getTextOptions());
        // Index 5 is the last of the six default texts.
        texts[5] = text;
        return storePresets(m->getTextOptions(), texts, true);
    }) << Checker([](IOptionsMgr *m) { QCOMPARE(*m->getTextOptions()->getPreset(5), text); });

    newRow("mail") << Setter([](IOptionsMgr *m) {
        IMailOptions *mail = m->getMailOptions();
        tagMailAccount account;
        account.strSmtpServer = "smtp.school.example";
        account.bNeedUserId = true;
        account.strUser = "teacher";
        account.strPassword = "p4ss";
        account.strSenderEmail = "old@school.example";
        // The account is stored first with an old sender address, which setSenderEmail() must then
        // replace. setSenderName() is called without a store flag, and the storing call comes
        // after it; the checker expects both.
        return mail->setUseDefaultMailbox(true, true) && mail->setMailAccount(&account, true)
            && mail->setSenderName("Ms Teacher") && mail->setSenderEmail("teacher@school.example", true);
    }) << Checker([](IOptionsMgr *m) {
        const tagMailAccount *a = m->getMailOptions()->getMailAccount();
        QVERIFY(m->getMailOptions()->isUseDefaultMailbox());
        QCOMPARE(a->strSmtpServer, QStringLiteral("smtp.school.example"));
        QVERIFY(a->bNeedUserId);
        QCOMPARE(a->strUser, QStringLiteral("teacher"));
        QCOMPARE(a->strPassword, QStringLiteral("p4ss"));
        QCOMPARE(a->strSenderEmail, QStringLiteral("teacher@school.example"));
        QCOMPARE(a->strSenderName, QStringLiteral("Ms Teacher"));
    });

    newRow("replay") << Setter([](IOptionsMgr *m) { return m->getReplayOptions()->setReplayDelay(64, true); })
                     << Checker([](IOptionsMgr *m) { QCOMPARE(m->getReplayOptions()->getReplayDelay(), 64); });

    newRow("screen tools") << Setter([](IOptionsMgr *m) {
        IScreenToolOptions *s = m->getScreenToolOptions();
        // The calls are chained with &&, so the first refused store ends the setter and fails the
        // row.
        return s->setFlareSize(250, true) && s->setFlareShape(3, true) && s->setFlareTransparency(0.25f, true)
            && s->setScreenCapture(true, true) && s->setPopKeyboardOnSave(false, true)
            && s->setShadePicture({"Image/Shade/sea.png"}, true);
    }) << Checker([](IOptionsMgr *m) {
        IScreenToolOptions *s = m->getScreenToolOptions();
        QCOMPARE(s->getFlareSize(), 250);
        QCOMPARE(s->getFlareShape(), 3);
        QCOMPARE(s->getFlareTransparency(), 0.25f);
        QVERIFY(s->isScreenCapture());
        QVERIFY(!s->isPopKeyboardOnSave());
        QStringList shade;
        s->getShadePicture(shade);
        QCOMPARE(shade, QStringList {"Image/Shade/sea.png"});
    });

    newRow("layout") << Setter([](IOptionsMgr *m) {
        return m->getLayoutOptions()->setToolBarSide(1, true) && m->getLayoutOptions()->setSideAutoHide(true, true);
    }) << Checker([](IOptionsMgr *m) {
        QCOMPARE(m->getLayoutOptions()->getToolBarSide(), 1);
        QVERIFY(m->getLayoutOptions()->getSideAutoHide());
    });

    newRow("auto-save") << Setter([](IOptionsMgr *m) {
        IAutoSaveOptions *a = m->getAutoSaveOptions();
        // Three changes in memory are written together by the one save().
        a->setAutoSaveMode(2);
        a->setAutoSaveInterval(12);
        a->setRestorePath("/tmp/Temp/newDocument");
        return a->save();
    }) << Checker([](IOptionsMgr *m) {
        QCOMPARE(m->getAutoSaveOptions()->getAutoSaveMode(), 2);
        QCOMPARE(m->getAutoSaveOptions()->getAutoSaveInterval(), 12);
        QCOMPARE(m->getAutoSaveOptions()->getRestorePath(), QStringLiteral("/tmp/Temp/newDocument"));
    });

    newRow("external programs") << Setter([](IOptionsMgr *m) {
        tagLaunchToolInfo calc {true, "Calculator", "/usr/bin/calc --fast"};
        tagLaunchToolInfo sheet {false, "Sheet", "/home/t/plan.pdf"};
        // The records are locals of the setter, so writeTools() has to copy them.
        QList<tagLaunchToolInfo *> tools = {&calc, &sheet};
        return m->getExtToolOptions()->writeTools(tools, true);
    }) << Checker([](IOptionsMgr *m) {
        QList<tagLaunchToolInfo *> tools;
        QCOMPARE(m->getExtToolOptions()->readTools(tools), 2);
        QCOMPARE(m->getExtToolOptions()->getToolCount(), 2);
        // Worked out before the records are deleted and verified afterwards: a QVERIFY that
        // returned early would leak them.
        const bool same = tools[0]->bShown && tools[0]->strName == "Calculator"
            && tools[0]->strPath == "/usr/bin/calc --fast" && !tools[1]->bShown && tools[1]->strName == "Sheet"
            && tools[1]->strPath == "/home/t/plan.pdf";
        qDeleteAll(tools);
        QVERIFY(same);
    });

    newRow("palette lists per user level") << Setter([](IOptionsMgr *m) {
        IFloatBarOptions *bar = m->getFloatBarOptions();
        // Control and draw lists are stored at the starting level 0, then the level becomes 1 and
        // only a control list is stored there. The new level is stored too, so the next session
        // starts at 1.
        return storeIds(bar, true, {3377, 3318}) && storeIds(bar, false, {3375, 3362, 3349})
            && bar->setUserLevel(1, true) && storeIds(bar, true, {3341});
    }) << Checker([](IOptionsMgr *m) {
        IFloatBarOptions *bar = m->getFloatBarOptions();
        QCOMPARE(m->getUserOptions()->getUserLevel(), 1);
        QCOMPARE(readIds(bar, 0), (QList<unsigned int> {3341}));
        QCOMPARE(bar->getDrawCount(), 0); // nothing saved at this level
        // Switched with false: the level on disk stays 1, which the second run of this checker
        // expects at its beginning.
        QVERIFY(bar->setUserLevel(0, false));
        QCOMPARE(readIds(bar, 0), (QList<unsigned int> {3377, 3318}));
        QCOMPARE(readIds(bar, 1), (QList<unsigned int> {3375, 3362, 3349}));
    });

    newRow("restored palette lists") << Setter([](IOptionsMgr *m) {
        IFloatBarOptions *bar = m->getFloatBarOptions();
        // Both levels get lists, then the two resets run at level 0. Level 1 must keep its own
        // list with 3341.
        return storeIds(bar, true, {3377}) && storeIds(bar, false, {3375}) && bar->setUserLevel(1, true)
            && storeIds(bar, true, {3341}) && bar->setUserLevel(0, true) && bar->resetControlList()
            && bar->resetDrawList();
    }) << Checker([](IOptionsMgr *m) {
        IFloatBarOptions *bar = m->getFloatBarOptions();
        QCOMPARE(bar->getControlCount(), 0);
        QCOMPARE(readIds(bar, 0), QList<unsigned int>());
        QCOMPARE(readIds(bar, 1), QList<unsigned int>());
        // Only the lists of the current level were restored.
        QVERIFY(bar->setUserLevel(1, false));
        // The checker then returns to level 0, so that it leaves the session as it found it.
        QCOMPARE(readIds(bar, 0), QList<unsigned int> {3341});
        QVERIFY(bar->setUserLevel(0, false));
    });

    newRow("used buttons: recent first, once each, six at most") << Setter([](IOptionsMgr *m) {
        bool ok = true;
        // After 1, 2, 3, 2 the list is 2, 3, 1, because a repeated button moves to the front.
        // Adding 4, 5 and 6 fills the six places; 7 then pushes out 1 and 8 pushes out 3, leaving
        // 8, 7, 6, 5, 4, 2. Each call stands before "&& ok", so a failure does not stop the later
        // ones.
        for (unsigned int id : {1u, 2u, 3u, 2u, 4u, 5u, 6u, 7u, 8u})
            ok = m->getFloatBarOptions()->addUsedButton(new tagFLOATBTNINFO {id}, true) && ok;
        return ok;
    }) << Checker([](IOptionsMgr *m) {
        QCOMPARE(m->getFloatBarOptions()->getUsedCount(), 6);
        QCOMPARE(readIds(m->getFloatBarOptions(), 2), (QList<unsigned int> {8, 7, 6, 5, 4, 2}));
        QList<tagFLOATBTNINFO *> oldestFirst;
        m->getFloatBarOptions()->readUsedList(oldestFirst, false);
        const QList<unsigned int> ids = idsOf(oldestFirst);
        qDeleteAll(oldestFirst);
        QCOMPARE(ids, (QList<unsigned int> {2, 4, 5, 6, 7, 8}));
    });
}

// Whatever is stored with true comes back in the next run.
void TestOptions::storedValuesComeBack()
{
    QFETCH(Setter, set);
    QFETCH(Checker, check);
    {
        OptionsSession m(m_entry);
        QCOMPARE(m->load("Guest", ""), 0);
        QVERIFY(set(m.get()));
        // Checks the values in memory first. A failing QVERIFY inside the checker returns from the
        // checker only, but the failure still counts for this test.
        check(m.get());
    }
    // The first session has been released at the end of its block, so these values come from the
    // file.
    OptionsSession m(m_entry);
    QCOMPARE(m->load("Guest", ""), 0);
    check(m.get());
}

// Who owns what, checked by the sanitizers: a double delete or a leak fails the run.
void TestOptions::recordsOwnership()
{
    if (!shard().take())
        QSKIP("another shard's");
    OptionsSession m(m_entry);
    QCOMPARE(m->load("Guest", ""), 0);

    // The stored presets keep their addresses while a list of the same length is written.
    tagPenNode *held = m->getPenOptions()->getPreset(1);
    QList<tagPenNode *> copies;
    QCOMPARE(m->getPenOptions()->readPresets(copies), 8);
    // Changes the caller's copy only; the stored preset follows when the list is written.
    copies[1]->pen.fWidth = 7;
    QVERIFY(m->getPenOptions()->writePresets(copies, true));
    qDeleteAll(copies);
    // Read through the old pointer: a list of the same length is written into the existing
    // records, so pointers from getPreset() stay valid.
    QCOMPARE(held->pen.fWidth, 7.0f);
    // With eight presets the valid indexes are 0 to 7; both neighbours give nullptr.
    QCOMPARE(m->getPenOptions()->getPreset(8), nullptr);
    QCOMPARE(m->getPenOptions()->getPreset(-1), nullptr);

    // A preset changed in place and handed back.
    held->pen.color = Qt::red;
    // The argument is the stored record itself, so setPreset() must cope with source and target
    // being the same object.
    QVERIFY(m->getPenOptions()->setPreset(1, held, true));

    // The mail dialogs edit the stored account in place and hand it back.
    tagMailAccount *account = m->getMailOptions()->getMailAccount();
    account->strSmtpServer = "mail.example";
    QVERIFY(m->getMailOptions()->setMailAccount(account, true));
    QCOMPARE(m->getMailOptions()->getMailAccount(), account);

    // The used-button record is the manager's from now on.
    QVERIFY(m->getFloatBarOptions()->addUsedButton(new tagFLOATBTNINFO {3380}, true));
    // A null record is refused and reported as false.
    QVERIFY(!m->getFloatBarOptions()->addUsedButton(nullptr, true));

    OptionsSession again(m_entry);
    QCOMPARE(again->load("Guest", ""), 0);
    QCOMPARE(again->getPenOptions()->getPreset(1)->pen.color, QColor(Qt::red));
    QCOMPARE(again->getMailOptions()->getMailAccount()->strSmtpServer, QStringLiteral("mail.example"));
}

void TestOptions::secretsNeverInClear()
{
    if (!shard().take())
        QSKIP("another shard's");
    const QString typed = "Chalk-Board-17";
    const QString changed = "Sponge-Bucket-42";
    const QString smtp = "Smtp-Secret-99";
    {
        OptionsSession m(m_entry);
        QCOMPARE(m->load("Administrator", md5(typed)), 0);
        QVERIFY(m->getUserOptions()->setPassword(md5(typed), md5(changed), true));
        tagMailAccount account;
        account.strSmtpServer = "smtp.example";
        account.strPassword = smtp;
        QVERIFY(m->getMailOptions()->setMailAccount(&account, true));
    }
    // The changed password is the one that logs in.
    {
        OptionsSession m(m_entry);
        QCOMPARE(m->load("Administrator", md5(changed)), 0);
    }
    // The digests are searched for in both letter cases as well as the typed texts, because load()
    // accepts the digest: whoever read it from a file could log in with it.
    const QList<QByteArray> secrets = {typed.toUtf8(), changed.toUtf8(), smtp.toUtf8(), md5(typed).toLatin1(),
        md5(changed).toLatin1(), md5(typed).toUpper().toLatin1(), md5(changed).toUpper().toLatin1()};
    int files = 0;
    QDirIterator it(m_strAppDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Programs and libraries are passed over: this test program has the typed texts compiled
        // into it and would be reported itself.
        if (path.endsWith(".so") || QFileInfo(path).isExecutable())
            continue;
        ++files;
        const QByteArray content = contentOf(path);
        for (const QByteArray &secret : secrets)
            QVERIFY2(!content.contains(secret), qPrintable(path));
    }
    // Guards against a search that passes because it found hardly any files to look into.
    QVERIFY(files > 2);
    QVERIFY(contentOf(m_strUsersDir + "/Users.xml").contains("pbkdf2-sha256"));

    // The SMTP password is kept apart, for its owner only.
    const QDir secretDir(m_strSecretDir);
    const QStringList kept = secretDir.entryList(QDir::Files);
    QCOMPARE(kept, QStringList {"Administrator"});
    const QString secretFile = secretDir.filePath(kept.first());
    // The password is kept as typed, so the file's permissions and its place are what shields it;
    // the checks below cover both.
    QCOMPARE(contentOf(secretFile), smtp.toUtf8());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions mode = QFileInfo(secretFile).permissions();
    QVERIFY(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Together with the line above this means reading and writing for the owner and nothing else,
    // 0600. Flags are tested one by one because Qt may also report the rights of the current user
    // in the same value.
    QVERIFY(!(mode & (others | QFileDevice::ExeOwner)));
    QVERIFY(!QFileInfo(secretFile).canonicalFilePath().startsWith(QFileInfo(m_strAppDir).canonicalFilePath()));
}

void TestOptions::damagedUsersFileIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    // When true, a folder takes the place of the users file, which cannot be read as a file
    // whatever the user's rights are.
    QTest::addColumn<bool>("directory");
    newRow("not XML") << QByteArray("<users><user name=\"Administrator\" hash=") << false;
    newRow("another document") << QByteArray("<?xml version='1.0'?>\n<people/>\n") << false;
    newRow("unreadable") << QByteArray() << true;
    // Far beyond any real users file: refused before it is parsed.
    newRow("larger than 4 MB") << "<users><!--" + QByteArray(4 * 1024 * 1024, ' ') + "--></users>" << false;
    // The root and 64 nested elements make 65 levels.
    newRow("65 deep") << "<users>" + QByteArray("<x>").repeated(64) + QByteArray("</x>").repeated(64) + "</users>"
                      << false;
}

void TestOptions::damagedUsersFileIsLeftAlone()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, directory);
    const QString path = m_strUsersDir + "/Users.xml";
    // Creates either the folder that stands in for the file or only the one that holds it.
    QVERIFY(QDir().mkpath(directory ? path : m_strUsersDir));
    if (!directory) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    OptionsSession m(m_entry);
    // Every load() reads the file and warns again, so the message is announced before each of the
    // two calls. QTest also fails the test when an announced message does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Users file .* only Guest can log in"));
    // Above 2, so that the caller can tell a damaged file from an unknown name or a wrong
    // password.
    QVERIFY(m->load("Administrator", md5("anything")) > 2);
    QCOMPARE(m->getUserOptions()->getUserName(), QString());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Users file .* only Guest can log in"));
    QCOMPARE(m->load("Guest", ""), 0);
    QVERIFY(m->getReplayOptions()->setReplayDelay(4, true)); // Guest's own settings still work
    // Checked after a refused login, Guest's login and a store: none of them may replace or repair
    // the users file.
    QCOMPARE(QFileInfo(path).isDir(), directory);
    if (!directory)
        QCOMPARE(contentOf(path), content);
}

void TestOptions::damagedOptionsFileIsKept()
{
    if (!shard().take())
        QSKIP("another shard's");
    // Cut off in the middle of a tag. The delay of 8 in it can still be read by eye, but the test
    // expects the default of 32 and no value saved from the wreck.
    const QByteArray damaged = "<options><replay delay=\"8\"";
    QVERIFY(QDir().mkpath(userDir("Guest")));
    {
        QFile f(userDir("Guest") + "/Options.xml");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    OptionsSession m(m_entry);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Options file .* is damaged; it was copied to .*"));
    QCOMPARE(m->load("Guest", ""), 0);
    QCOMPARE(m->getReplayOptions()->getReplayDelay(), 32);
    QVERIFY(m->getReplayOptions()->setReplayDelay(16, true));
    // Looked up after a new value was stored, which replaces Options.xml; by then the damaged text
    // must exist in its copy, and in one copy only.
    const QStringList copies = QDir(userDir("Guest")).entryList({"Options.xml.damaged-*"}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(contentOf(userDir("Guest") + "/" + copies.first()), damaged);
}

// A store that cannot be written says so; what was on disk stays.
void TestOptions::failedWriteIsReported()
{
    if (!shard().take())
        QSKIP("another shard's");
    OptionsSession m(m_entry);
    QCOMPARE(m->load("Guest", ""), 0);
    // Stored while the folder is still in place, so that there is a good file to compare with
    // later.
    QVERIFY(m->getReplayOptions()->setReplayDelay(16, true));
    const QString file = userDir("Guest") + "/Options.xml";
    const QByteArray before = contentOf(file);
    // The file's folder turns into a file: nothing can be written below it.
    QVERIFY(QDir().rename(userDir("Guest"), userDir("Guest.moved")));
    {
        // An ordinary file with the folder's name blocks each path below it, even for a user whom
        // permissions would not stop.
        QFile blocker(userDir("Guest"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Options file .* cannot be written.*"));
    QVERIFY(!m->getReplayOptions()->setReplayDelay(4, true));
    // The earlier file went along with the renamed folder and must still hold the delay of 16.
    QCOMPARE(contentOf(userDir("Guest.moved") + "/Options.xml"), before);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // Comes before QGuiApplication and initTestCase(), since the plug-in keeps "Users" beside the
    // running program. When it returns true, the exit code is final and nothing more runs here.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {QStringLiteral("Options")}))
        return exitCode;
    QGuiApplication app(argc, argv);
    // Declared after the application object, so the test and the library it holds are gone before
    // the application is.
    TestOptions test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_options.moc"
