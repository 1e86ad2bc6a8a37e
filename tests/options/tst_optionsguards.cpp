#include "ioptionsmgr.h"
#include "optionstestsupport.h"
#include "pathguard.h"
#include "privateappfolder.h"
#include "qmodulelibrary.h"
#include "shardrows.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QPasswordDigestor>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>

#include <unistd.h>

using OptionsTestSupport::md5;
using OptionsTestSupport::readAll;
using OptionsTestSupport::writeAll;

typedef std::function<void(IOptionsMgr *)> Checker;
Q_DECLARE_METATYPE(Checker)

namespace {

const qint64 kMaxFileBytes = 4 * 1024 * 1024;

QByteArray usersFile(const QByteArray &users)
{
    return "<?xml version='1.0'?>\n<users>\n" + users + "</users>\n";
}

QByteArray optionsFile(const QByteArray &sections)
{
    return "<?xml version='1.0'?>\n<options>" + sections + "</options>\n";
}

// A users file of Anna and Bob, padded by a comment to exactly size bytes.
QByteArray usersOfSize(qint64 size)
{
    const QByteArray head = "<users><user name=\"Anna\"/><user name=\"Bob\"/><!--";
    const QByteArray tail = "--></users>";
    return head + QByteArray(size - head.size() - tail.size(), ' ') + tail;
}

// A users file of Anna and count - 1 others.
QByteArray usersWithCount(int count)
{
    QByteArray users = "<users><user name=\"Anna\"/>\n";
    for (int i = 1; i < count; ++i)
        users += "<user name=\"u" + QByteArray::number(i) + "\"/>\n";
    return users + "</users>";
}

// A well-formed options file holding a replay delay of 8, nested depth elements deep.
QByteArray nestedOptions(int depth)
{
    return optionsFile(
        "<replay delay=\"8\"/>" + QByteArray("<x>").repeated(depth - 1) + QByteArray("</x>").repeated(depth - 1));
}

// A well-formed options file holding a replay delay of 8, of exactly size bytes.
QByteArray optionsOfSize(qint64 size)
{
    const QByteArray head = "<options><replay delay=\"8\"/><!--";
    const QByteArray tail = "--></options>";
    return head + QByteArray(size - head.size() - tail.size(), ' ') + tail;
}

// A well-formed options file holding a replay delay of 8, with count elements in all.
QByteArray optionsWithElements(int count)
{
    return "<options><replay delay=\"8\"/>" + QByteArray("<x/>").repeated(count - 2) + "</options>";
}

// The attributes of every user element of a users file, by name.
QHash<QString, QXmlStreamAttributes> usersOf(const QByteArray &content)
{
    QHash<QString, QXmlStreamAttributes> users;
    QXmlStreamReader reader(content);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("user")) {
            users.insert(reader.attributes().value(QLatin1String("name")).toString(), reader.attributes());
            reader.skipCurrentElement();
        }
    }
    return users;
}

QByteArray imageBytes(const char *format)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The two sides of the two-process test, run by a copy of this program started with "--writer".
// Users: each changes its own user's password count times, logging in again each time.
// Settings: each logs in as Guest once and stores its own values count times.
const char *const kWriterArgument = "--writer";

QString passwordOf(const QString &user, int change)
{
    return change == 0 ? QString() : md5(user + QString::number(change));
}

int runWriter(const QStringList &args)
{
    if (args.size() != 5)
        return 10;
    const QString mode = args.at(2);
    const QString side = args.at(3);
    const int count = args.at(4).toInt();
    QModuleLibrary lib(QStringLiteral("Options"));
    const OptionsGetInterface entry = lib.load() ? lib.entryPoint<OptionsGetInterface>() : nullptr;
    if (!entry)
        return 11;
    if (mode == QLatin1String("users")) {
        for (int i = 1; i <= count; ++i) {
            OptionsSession m(entry);
            if (m->load(side, passwordOf(side, i - 1)) != 0)
                return 12;
            if (!m->getUserOptions()->setPassword(passwordOf(side, i - 1), passwordOf(side, i), true))
                return 13;
        }
        return 0;
    }
    OptionsSession m(entry);
    if (m->load(QStringLiteral("Guest"), QString()) != 0)
        return 14;
    if (mode == QLatin1String("records")) {
        // A window's records: a copy kept for later starts, and its own working folder, which
        // moves at every step; the mode is stored between the steps.
        IAutoSaveOptions *autoSave = m->getAutoSaveOptions();
        if (!autoSave->changeRestorePaths({}, QStringLiteral("/kept/") + side))
            return 16;
        for (int i = 1; i <= count; ++i) {
            const QString previous = QStringLiteral("/work/%1%2").arg(side).arg(i - 1);
            if (!autoSave->changeRestorePaths({previous}, QStringLiteral("/work/%1%2").arg(side).arg(i)))
                return 17;
            autoSave->setAutoSaveMode(i % 3);
            if (!autoSave->save())
                return 18;
        }
        return 0;
    }
    for (int i = 1; i <= count; ++i) {
        IScreenToolOptions *screen = m->getScreenToolOptions();
        tagPenNode pen = *m->getPenOptions()->getPreset(side == QLatin1String("A") ? 2 : 5);
        pen.pen.fWidth = float(i);
        bool ok = false;
        if (side == QLatin1String("A")) {
            ok = m->getReplayOptions()->setReplayDelay(i, true) && screen->setFlareShape(i % 3 + 1, true)
                && m->getPenOptions()->setPreset(2, &pen, true);
        } else {
            ok = screen->setFlareSize(i, true) && screen->setFlareTransparency(float(i) / 64, true)
                && m->getPenOptions()->setPreset(5, &pen, true);
        }
        if (!ok)
            return 15;
    }
    return 0;
}

} // namespace

class TestOptionsGuards : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void damagedPasswordRecord_data();
    void damagedPasswordRecord();
    void passwordCompareCoversEveryByte_data();
    void passwordCompareCoversEveryByte();
    void freshSaltPerUserAndChange();
    void userNamesFromTheFileAreChecked_data();
    void userNamesFromTheFileAreChecked();
    void boundedUsersFile_data();
    void boundedUsersFile();
    void usersFileNeverWrittenBeyondItsBound();
    void boundedOptionsFile_data();
    void boundedOptionsFile();
    void impossibleValuesReadAsDefaults_data();
    void impossibleValuesReadAsDefaults();
    void overlongListsAreCut();
    void otherEncodingWrittenBackAsUtf8();
    void damagedWhileLoggedIn();
    void linksInTheUserFolder_data();
    void linksInTheUserFolder();
    void linkPlantedAfterLogin();
    void usersFileThatIsALink();
    void brokenDefaultPictures_data();
    void brokenDefaultPictures();
    void twoProcesses_data();
    void twoProcesses();

private:
    QString userDir(const QString &name) const { return m_strUsersDir + "/" + name; }
    QString usersPath() const { return m_strUsersDir + "/Users.xml"; }
    QString guestOptions() const { return userDir("Guest") + "/Options.xml"; }

    QModuleLibrary m_lib {QStringLiteral("Options")};
    OptionsGetInterface m_entry = nullptr;
    QString m_strAppDir;
    QString m_strUsersDir;
    QString m_strOutside; // a folder beside "Users/" that links point to
};

void TestOptionsGuards::initTestCase()
{
    m_strAppDir = QCoreApplication::applicationDirPath();
    QCOMPARE(QFileInfo(m_strAppDir).canonicalFilePath(), QFileInfo(PrivateAppFolder::folder()).canonicalFilePath());
    QVERIFY2(m_lib.load(), qPrintable(m_lib.errorString()));
    m_entry = m_lib.entryPoint<OptionsGetInterface>();
    QVERIFY(m_entry);
    m_strUsersDir = m_strAppDir + "/Users";
    m_strOutside = m_strAppDir + "/Outside";
}

// Every test starts from a program that has never run.
void TestOptionsGuards::init()
{
    QVERIFY(PathGuard::removeTreeInside(m_strAppDir, m_strUsersDir));
    QVERIFY(PathGuard::removeTreeInside(m_strAppDir, m_strOutside));
    QVERIFY(QDir().mkpath(m_strOutside));
}

void TestOptionsGuards::damagedPasswordRecord_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("fields");
    // Salt and hash of the administrator's password "chalk" in tests/data/options/Users.xml.
    const QByteArray salt = "salt=\"AQIDBAUGBwgJCgsMDQ4PEA==\"";
    const QByteArray hash = "hash=\"+CkyTH+YhP5vAdI5GLgqUwQyFlbQO0rIXyv7vcfoaQI=\"";
    const QByteArray algorithm = "algorithm=\"pbkdf2-sha256\" ";
    const QByteArray iterations = "iterations=\"1000\" ";
    for (const QString name : {"Administrator", "Anna"}) {
        const auto row = [&](const char *what, const QByteArray &fields) {
            addRow("%s, %s", qPrintable(name), what) << name << fields;
        };
        row("empty hash", algorithm + iterations + salt + " hash=\"\"");
        row("hash not base64", algorithm + iterations + salt + " hash=\"#not base64#\"");
        row("hash too short", algorithm + iterations + salt + " hash=\"AQIDBAUGBwgJCgsMDQ4PEA==\"");
        row("salt not base64", algorithm + iterations + "salt=\"***\" " + hash);
        row("empty salt", algorithm + iterations + "salt=\"\" " + hash);
        row("iterations not a number", algorithm + "iterations=\"many\" " + salt + " " + hash);
        row("no iterations", algorithm + salt + " " + hash);
        row("negative iterations", algorithm + "iterations=\"-1000\" " + salt + " " + hash);
        // Each login would take as long as the record asks.
        row("iterations beyond the bound", algorithm + "iterations=\"350001\" " + salt + " " + hash);
        row("unknown algorithm", "algorithm=\"md5\" " + iterations + salt + " " + hash);
        row("only an empty hash", "hash=\"\"");
        row("only a salt", salt);
    }
}

// A record that is there but does not decode never means "no password": that user cannot log
// in with any password, the record stays as it is, and Guest still works.
void TestOptionsGuards::damagedPasswordRecord()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, fields);
    const QByteArray content = usersFile(
        "<user name=\"Guest\"/>\n<user name=\"" + name.toLatin1() + "\" " + fields + "/>\n<user name=\"Bob\"/>\n");
    QVERIFY(writeAll(usersPath(), content));

    const QRegularExpression warning("Users file .* is damaged: the password record of user " + name);
    for (const QString &digest : {QString(), md5(""), md5("chalk"), md5("anything")}) {
        OptionsSession m(m_entry);
        QTest::ignoreMessage(QtWarningMsg, warning);
        QCOMPARE(m->load(name, digest), 3);
        QCOMPARE(m->getUserOptions()->getUserName(), QString());
    }
    OptionsSession m(m_entry);
    QCOMPARE(m->load("Guest", ""), 0);
    QCOMPARE(m->load("Bob", ""), 0); // the other records still work
    QCOMPARE(readAll(usersPath()), content);
    QVERIFY(!QFileInfo::exists(userDir(name)));
}

void TestOptionsGuards::passwordCompareCoversEveryByte_data()
{
    QTest::addColumn<int>("changedByte");
    newRow("none") << -1;
    newRow("first") << 0;
    newRow("middle") << 13;
    newRow("last") << 31;
}

// The stored hash of "chalk" with one byte changed must refuse "chalk", whichever byte it is.
void TestOptionsGuards::passwordCompareCoversEveryByte()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(int, changedByte);
    const QByteArray salt = QByteArray::fromHex("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    QByteArray hash
        = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, md5("chalk").toUtf8(), salt, 1000, 32);
    QCOMPARE(hash.size(), 32);
    if (changedByte >= 0)
        hash[changedByte] = char(hash.at(changedByte) ^ 0x40);
    QVERIFY(writeAll(usersPath(),
        usersFile("<user name=\"Administrator\" algorithm=\"pbkdf2-sha256\" iterations=\"1000\" salt=\""
            + salt.toBase64() + "\" hash=\"" + hash.toBase64() + "\"/>\n")));
    OptionsSession m(m_entry);
    QCOMPARE(m->load("Administrator", md5("chalk")), changedByte < 0 ? 0 : 2);
}

// Equal passwords never give equal records: every user and every change gets its own salt.
void TestOptionsGuards::freshSaltPerUserAndChange()
{
    if (!shard().take())
        QSKIP("another shard's");
    QVERIFY(writeAll(usersPath(), usersFile("<user name=\"Anna\"/>\n<user name=\"Bob\"/>\n")));
    const QString same = md5("same");
    for (const QString name : {"Anna", "Bob"}) {
        OptionsSession m(m_entry);
        QCOMPARE(m->load(name, ""), 0);
        QVERIFY(m->getUserOptions()->setPassword("", same, true));
    }
    {
        OptionsSession m(m_entry);
        QCOMPARE(m->load("Administrator", same), 0); // the first password becomes the administrator's
    }
    const QHash<QString, QXmlStreamAttributes> first = usersOf(readAll(usersPath()));
    QSet<QString> salts;
    QSet<QString> hashes;
    for (const QString name : {"Anna", "Bob", "Administrator"}) {
        const QString salt = first.value(name).value(QLatin1String("salt")).toString();
        QVERIFY2(!salt.isEmpty(), qPrintable(name));
        QVERIFY(QByteArray::fromBase64(salt.toLatin1()) != QByteArray(16, '\0'));
        salts.insert(salt);
        hashes.insert(first.value(name).value(QLatin1String("hash")).toString());
    }
    QCOMPARE(salts.size(), 3);
    QCOMPARE(hashes.size(), 3);

    // Anna goes to another password and back: the record differs from the first one.
    {
        OptionsSession m(m_entry);
        QCOMPARE(m->load("Anna", same), 0);
        QVERIFY(m->getUserOptions()->setPassword(same, md5("other"), true));
        QVERIFY(m->getUserOptions()->setPassword(md5("other"), same, true));
    }
    const QXmlStreamAttributes anna = usersOf(readAll(usersPath())).value("Anna");
    QVERIFY(anna.value(QLatin1String("salt")) != first.value("Anna").value(QLatin1String("salt")));
    QVERIFY(anna.value(QLatin1String("hash")) != first.value("Anna").value(QLatin1String("hash")));
    OptionsSession m(m_entry);
    QCOMPARE(m->load("Anna", same), 0);
}

void TestOptionsGuards::userNamesFromTheFileAreChecked_data()
{
    QTest::addColumn<QString>("name");
    newRow("parent folder") << "../Outside";
    newRow("slash") << "Guest/../../Outside";
    newRow("dot dot") << "..";
    newRow("dot") << ".";
    newRow("empty") << "";
}

// A users file may hold any name; only a plain one becomes a folder.
void TestOptionsGuards::userNamesFromTheFileAreChecked()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, name);
    QString escaped = name;
    escaped.replace("&", "&amp;").replace("\"", "&quot;");
    QVERIFY(writeAll(usersPath(), usersFile("<user name=\"" + escaped.toUtf8() + "\"/>\n")));
    OptionsSession m(m_entry);
    QCOMPARE(m->load(name, ""), 1);
    QCOMPARE(m->getUserOptions()->getUserName(), QString());
    QCOMPARE(QDir(m_strOutside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QDir(m_strUsersDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {"Users.xml"});
}

void TestOptionsGuards::boundedUsersFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("damaged");
    newRow("4 MB") << usersOfSize(kMaxFileBytes) << false;
    newRow("a byte more") << usersOfSize(kMaxFileBytes + 1) << true;
    newRow("10 MB") << usersOfSize(10 * 1024 * 1024) << true;
    newRow("10000 users") << usersWithCount(10000) << false;
    newRow("10001 users") << usersWithCount(10001) << true;
}

// A users file beyond the bounds is damaged: only Guest logs in, and the file stays as it is.
void TestOptionsGuards::boundedUsersFile()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QByteArray, content);
    QFETCH(bool, damaged);
    QVERIFY(writeAll(usersPath(), content));
    OptionsSession m(m_entry);
    if (damaged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Users file .* is damaged or unreadable"));
    QCOMPARE(m->load("Anna", ""), damaged ? 3 : 0);
    QCOMPARE(m->load("Guest", ""), 0);
    QVERIFY(readAll(usersPath()) == content);
}

// Storing the administrator's first password rewrites the file; a rewrite that would pass the
// size bound is not written, so the next login still reads every user.
void TestOptionsGuards::usersFileNeverWrittenBeyondItsBound()
{
    if (!shard().take())
        QSKIP("another shard's");
    // Elements on one line, a few hundred bytes short of the bound: the rewrite puts each on a
    // line of its own, indented.
    QByteArray content = "<users><user name=\"Anna\"/>";
    const QByteArray note(440, 'n');
    for (int i = 1; content.size() + 1000 < kMaxFileBytes; ++i)
        content += "<user name=\"u" + QByteArray::number(i) + "\" note=\"" + note + "\"/>";
    content += "</users>";
    QVERIFY(writeAll(usersPath(), content));
    {
        OptionsSession m(m_entry);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Users file .* would grow beyond 4194304 bytes"));
        QCOMPARE(m->load("Administrator", md5("chalk")), 0); // holds for this run
    }
    QVERIFY(readAll(usersPath()) == content);
    OptionsSession again(m_entry);
    QCOMPARE(again->load("Anna", ""), 0);
}

void TestOptionsGuards::boundedOptionsFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("damaged");
    newRow("64 deep") << nestedOptions(64) << false;
    newRow("65 deep") << nestedOptions(65) << true;
    newRow("100000 deep") << nestedOptions(100000) << true;
    newRow("4 MB") << optionsOfSize(kMaxFileBytes) << false;
    newRow("a byte more") << optionsOfSize(kMaxFileBytes + 1) << true;
    newRow("20000 elements") << optionsWithElements(20000) << false;
    newRow("20001 elements") << optionsWithElements(20001) << true;
    newRow("entities") << QByteArray("<!DOCTYPE options [<!ENTITY a \"aaaaaaaa\">]>\n"
                                     "<options><replay delay=\"8\"/><x>&a;&a;&a;</x></options>")
                       << true;
}

// Files beyond the bounds are damaged like any other: kept aside, defaults used, replaced at
// the next store.
void TestOptionsGuards::boundedOptionsFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, damaged);
    QVERIFY(writeAll(guestOptions(), content));
    OptionsSession m(m_entry);
    if (damaged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Options file .* is damaged; it was copied to .*"));
    QCOMPARE(m->load("Guest", ""), 0);
    QCOMPARE(m->getReplayOptions()->getReplayDelay(), damaged ? 32 : 8);
    QVERIFY(m->getLayoutOptions()->setToolBarSide(1, true));
    const QStringList copies = QDir(userDir("Guest")).entryList({"Options.xml.damaged-*"}, QDir::Files);
    QCOMPARE(copies.size(), damaged ? 1 : 0);
    if (damaged)
        QVERIFY(readAll(userDir("Guest") + "/" + copies.first()) == content);

    OptionsSession again(m_entry);
    QCOMPARE(again->load("Guest", ""), 0);
    QCOMPARE(again->getLayoutOptions()->getToolBarSide(), 1);
    QCOMPARE(again->getReplayOptions()->getReplayDelay(), damaged ? 32 : 8);
}

void TestOptionsGuards::impossibleValuesReadAsDefaults_data()
{
    QTest::addColumn<QByteArray>("sections");
    QTest::addColumn<int>("count");
    QTest::addColumn<Checker>("check");

    newRow("transparency 7") << QByteArray("<screenTools flareTransparency=\"7\" flareSize=\"250\"/>") << 1
                             << Checker([](IOptionsMgr *m) {
                                    QCOMPARE(m->getScreenToolOptions()->getFlareTransparency(), 1.0f);
                                    QCOMPARE(m->getScreenToolOptions()->getFlareSize(), 250);
                                });
    newRow("nan and inf") << QByteArray("<draw rotationMinimum=\"nan\" minimumLine=\"inf\"/>") << 2
                          << Checker([](IOptionsMgr *m) {
                                 QCOMPARE(m->getDrawOptions()->getRotationMinimum(), 5.0f);
                                 QCOMPARE(m->getDrawOptions()->getMinimumLine(), 5.0f);
                             });
    newRow("negative sizes") << QByteArray("<screenTools flareSize=\"-100\" flareShape=\"9\"/>"
                                           "<replay delay=\"-5\"/><autoSave interval=\"0\" mode=\"2\"/>")
                             << 4 << Checker([](IOptionsMgr *m) {
                                    QCOMPARE(m->getScreenToolOptions()->getFlareSize(), 100);
                                    QCOMPARE(m->getScreenToolOptions()->getFlareShape(), 0);
                                    QCOMPARE(m->getReplayOptions()->getReplayDelay(), 32);
                                    QCOMPARE(m->getAutoSaveOptions()->getAutoSaveInterval(), 5);
                                    QCOMPARE(m->getAutoSaveOptions()->getAutoSaveMode(), 2);
                                });
    newRow("pen widths") << QByteArray("<pens><pen kind=\"normalpen\" width=\"nan\" color=\"#ffff0000\"/>"
                                       "<pen width=\"-3\"/><pen width=\"1e30\" endCap=\"17\"/></pens>")
                         << 4 << Checker([](IOptionsMgr *m) {
                                const tagPenNode *p0 = m->getPenOptions()->getPreset(0);
                                QCOMPARE(p0->pen.fWidth, 2.0f);
                                QCOMPARE(p0->pen.color, QColor(Qt::red));
                                QCOMPARE(m->getPenOptions()->getPreset(1)->pen.fWidth, 2.0f);
                                QCOMPARE(m->getPenOptions()->getPreset(2)->pen.fWidth, 2.0f);
                                QCOMPARE(m->getPenOptions()->getPreset(2)->pen.nEndCap, 0);
                            });
    newRow("preset sizes") << QByteArray("<stamps><stamp width=\"-40\" height=\"60\"/></stamps>"
                                         "<erasers><eraser size=\"-1\"/></erasers>"
                                         "<texts><text size=\"0\"/></texts><user level=\"5\"/>")
                           << 4 << Checker([](IOptionsMgr *m) {
                                  QCOMPARE(m->getStampOptions()->getPreset(0)->size, QSize(40, 60));
                                  QCOMPARE(m->getEraserOptions()->getPreset(0)->nSize, 20);
                                  QCOMPARE(m->getTextOptions()->getPreset(0)->nPointSize, 12);
                                  QCOMPARE(m->getUserOptions()->getUserLevel(), 0);
                              });
}

// An impossible value reads as the field's default; the file gets one warning, not one per value.
void TestOptionsGuards::impossibleValuesReadAsDefaults()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QByteArray, sections);
    QFETCH(int, count);
    QFETCH(Checker, check);
    QVERIFY(writeAll(guestOptions(), optionsFile(sections)));
    const QRegularExpression warning("Options file .* holds .* impossible values");
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QString("Options file .* holds %1 impossible values").arg(count)));
    QTest::failOnWarning(warning);
    OptionsSession m(m_entry);
    QCOMPARE(m->load("Guest", ""), 0);
    check(m.get());
    // Such values do not make the file damaged: it is not kept aside.
    QVERIFY(QDir(userDir("Guest")).entryList({"Options.xml.damaged-*"}).isEmpty());
}

// Lists far longer than any real one are cut short, with one warning.
void TestOptionsGuards::overlongListsAreCut()
{
    if (!shard().take())
        QSKIP("another shard's");
    const QByteArray tool = "<tool shown=\"1\" name=\"calc\" path=\"/usr/bin/calc\"/>";
    const QByteArray button = "<button id=\"3377\"/>";
    QVERIFY(writeAll(guestOptions(),
        optionsFile("<extTools>" + tool.repeated(300) + "</extTools><floatBar><control0>" + button.repeated(1000)
            + "</control0></floatBar>")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Options file .* holds 2 impossible values"));
    OptionsSession m(m_entry);
    QCOMPARE(m->load("Guest", ""), 0);
    QCOMPARE(m->getExtToolOptions()->getToolCount(), 256);
    QCOMPARE(m->getFloatBarOptions()->getControlCount(), 256);
}

// A file in another encoding reads right, and once this program stores a change it holds UTF-8
// under a declaration that says so: the next reading sees the same names.
void TestOptionsGuards::otherEncodingWrittenBackAsUtf8()
{
    if (!shard().take())
        QSKIP("another shard's");
    QVERIFY(writeAll(guestOptions(),
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<options><extTools><tool shown=\"1\" name=\"\xdc"
        "bung\" path=\"/usr/bin/calc\"/></extTools></options>\n"));
    const auto toolName = [](IOptionsMgr *m) {
        QList<tagLaunchToolInfo *> tools;
        m->getExtToolOptions()->readTools(tools);
        const QString name = tools.isEmpty() ? QString() : tools.first()->strName;
        qDeleteAll(tools);
        return name;
    };
    for (int store = 0; store < 2; ++store) {
        OptionsSession m(m_entry);
        QCOMPARE(m->load("Guest", ""), 0);
        QCOMPARE(toolName(m.get()), QString::fromUtf8("Übung"));
        QVERIFY(m->getLayoutOptions()->setToolBarSide(1 - store, true));
    }
    const QByteArray written = readAll(guestOptions());
    QVERIFY(!written.contains("ISO-8859-1"));
    QVERIFY(written.contains(QString::fromUtf8("Übung").toUtf8()));
}

// A file damaged by someone else after the login is kept aside before this run's settings replace it.
void TestOptionsGuards::damagedWhileLoggedIn()
{
    if (!shard().take())
        QSKIP("another shard's");
    OptionsSession m(m_entry);
    QCOMPARE(m->load("Guest", ""), 0);
    QVERIFY(m->getReplayOptions()->setReplayDelay(16, true));
    const QByteArray damaged = "<options><replay delay=";
    QVERIFY(writeAll(guestOptions(), damaged));
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression("Options file .* is damaged; it was copied to .* and the settings of this run are written"));
    QVERIFY(m->getLayoutOptions()->setToolBarSide(1, true));
    const QStringList copies = QDir(userDir("Guest")).entryList({"Options.xml.damaged-*"}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readAll(userDir("Guest") + "/" + copies.first()), damaged);

    OptionsSession again(m_entry);
    QCOMPARE(again->load("Guest", ""), 0);
    QCOMPARE(again->getReplayOptions()->getReplayDelay(), 16);
    QCOMPARE(again->getLayoutOptions()->getToolBarSide(), 1);
}

void TestOptionsGuards::linksInTheUserFolder_data()
{
    QTest::addColumn<QString>("link"); // below Users/Guest; "" for the folder itself
    QTest::addColumn<bool>("folder"); // the link names a folder, else a file
    QTest::addColumn<bool>("storable"); // the options file can still be used
    QTest::addColumn<QString>("warning");
    newRow("user folder") << "" << true << false << "The folder of user Guest is a link";
    newRow("options file") << "Options.xml" << false << false << "Options file .* is a link";
    newRow("picture folder") << "Image" << true << true << "Folder .*/Image/Veins is a link";
    newRow("picture") << "Image/Sigil/sigil1.png" << false << true << "Default image .* is a link";
}

// Nothing is read, made or written through a link: its target stays as it was, and settings
// that cannot be stored last for the run.
void TestOptionsGuards::linksInTheUserFolder()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, link);
    QFETCH(bool, folder);
    QFETCH(bool, storable);
    QFETCH(QString, warning);
    const QString target = m_strOutside + (folder ? "/folder" : "/file");
    const QByteArray held = optionsFile("<replay delay=\"8\"/>");
    QVERIFY(folder ? QDir().mkpath(target) : writeAll(target, held));
    const QString linkPath = link.isEmpty() ? userDir("Guest") : userDir("Guest") + "/" + link;
    QVERIFY(QDir().mkpath(QFileInfo(linkPath).absolutePath()));
    QVERIFY(QFile::link(target, linkPath));

    OptionsSession m(m_entry);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QCOMPARE(m->load("Guest", ""), 0);
    QCOMPARE(m->getUserOptions()->getUserName(), QStringLiteral("Guest"));
    QCOMPARE(m->getReplayOptions()->getReplayDelay(), 32);
    QCOMPARE(m->getReplayOptions()->setReplayDelay(16, true), storable);
    QCOMPARE(m->getReplayOptions()->getReplayDelay(), 16);

    if (folder)
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    else
        QCOMPARE(readAll(target), held);
    QVERIFY(QFileInfo(linkPath).isSymLink());
}

// A link put in place of the options file while the user works is not written through.
void TestOptionsGuards::linkPlantedAfterLogin()
{
    if (!shard().take())
        QSKIP("another shard's");
    OptionsSession m(m_entry);
    QCOMPARE(m->load("Guest", ""), 0);
    QVERIFY(m->getReplayOptions()->setReplayDelay(16, true));
    const QString target = m_strOutside + "/file";
    QVERIFY(writeAll(target, "kept"));
    QVERIFY(QFile::remove(guestOptions()));
    QVERIFY(QFile::link(target, guestOptions()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Options file .* is a link .* it is not written"));
    QVERIFY(!m->getReplayOptions()->setReplayDelay(4, true));
    QCOMPARE(readAll(target), QByteArray("kept"));
}

// A users file that is a link is neither trusted nor written: only Guest logs in.
void TestOptionsGuards::usersFileThatIsALink()
{
    if (!shard().take())
        QSKIP("another shard's");
    const QString target = m_strOutside + "/Users.xml";
    const QByteArray content = readAll(KARVELO_TEST_DATA "/options/Users.xml");
    QVERIFY(writeAll(target, content));
    QVERIFY(QDir().mkpath(m_strUsersDir));
    QVERIFY(QFile::link(target, usersPath()));
    OptionsSession m(m_entry);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Users file .* only Guest can log in"));
    QCOMPARE(m->load("Administrator", md5("chalk")), 3);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Users file .* only Guest can log in"));
    QCOMPARE(m->load("Guest", ""), 0);
    QCOMPARE(readAll(target), content);
}

void TestOptionsGuards::brokenDefaultPictures_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("rewritten");
    const QByteArray bmp = imageBytes("BMP");
    const QByteArray png = imageBytes("PNG");
    newRow("texture cut short") << "Image/Veins/veins0.bmp" << bmp.left(60) << true;
    newRow("stamp cut short") << "Image/Sigil/sigil2.png" << png.left(40) << true;
    newRow("empty stamp") << "Image/Sigil/sigil0.png" << QByteArray() << true;
    newRow("a picture of the user's own") << "Image/Sigil/sigil1.png" << png << false;
}

// A default picture that does not load is written anew, through a new file renamed into place:
// a hard link to the old file keeps the old bytes.
void TestOptionsGuards::brokenDefaultPictures()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, picture);
    QFETCH(QByteArray, content);
    QFETCH(bool, rewritten);
    const QString path = userDir("Guest") + "/" + picture;
    const QString other = userDir("Guest") + "/hardlink";
    QVERIFY(writeAll(path, content));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);

    OptionsSession m(m_entry);
    QCOMPARE(m->load("Guest", ""), 0);
    QVERIFY(!QImage(path).isNull());
    QCOMPARE(readAll(path) == content, !rewritten);
    QCOMPARE(readAll(other), content);
    const QStringList left = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left.size(), 3); // no temporary file stays behind
}

void TestOptionsGuards::twoProcesses_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("count");
    newRow("passwords of two users") << "users" << 6;
    newRow("settings of one user") << "settings" << 40; // transparency count / 64 stays below 1
    newRow("restore records of two windows") << "records" << 20;
}

// Two programs change different records of the same files at once, many times: the last change
// of each survives.
void TestOptionsGuards::twoProcesses()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, mode);
    QFETCH(int, count);
    const bool users = mode == QLatin1String("users");
    QVERIFY(writeAll(usersPath(), usersFile("<user name=\"Guest\"/>\n<user name=\"Anna\"/>\n<user name=\"Bob\"/>\n")));
    const QStringList sides = users ? QStringList {"Anna", "Bob"} : QStringList {"A", "B"};
    if (!users) {
        OptionsSession m(m_entry);
        QCOMPARE(m->load("Guest", ""), 0); // the folder and pictures are there before both start
    }
    QList<QProcess *> writers;
    for (const QString &side : sides) {
        QProcess *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(),
            {QLatin1String(kWriterArgument), mode, side, QString::number(count)});
        writers.append(p);
    }
    for (QProcess *p : std::as_const(writers)) {
        QVERIFY(p->waitForFinished(240000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        delete p;
    }

    OptionsSession m(m_entry);
    if (users) {
        for (const QString &side : sides) {
            QCOMPARE(m->load(side, passwordOf(side, count)), 0);
            QCOMPARE(m->load(side, passwordOf(side, count - 1)), 2);
            QCOMPARE(m->load(side, ""), 2);
        }
        return;
    }
    QCOMPARE(m->load("Guest", ""), 0);
    if (mode == QLatin1String("records")) {
        // Each window's own entries, and only those, whoever wrote last.
        IAutoSaveOptions *autoSave = m->getAutoSaveOptions();
        QStringList records = autoSave->getKeptPaths();
        records.prepend(autoSave->getRestorePath());
        records.sort();
        QStringList expected;
        for (const QString &side : sides)
            expected << QStringLiteral("/kept/") + side << QStringLiteral("/work/%1%2").arg(side).arg(count);
        expected.sort();
        QCOMPARE(records, expected);
        QCOMPARE(autoSave->getAutoSaveMode(), count % 3);
        return;
    }
    QCOMPARE(m->getReplayOptions()->getReplayDelay(), count);
    QCOMPARE(m->getScreenToolOptions()->getFlareShape(), count % 3 + 1);
    QCOMPARE(m->getScreenToolOptions()->getFlareSize(), count);
    QCOMPARE(m->getScreenToolOptions()->getFlareTransparency(), float(count) / 64);
    QCOMPARE(m->getPenOptions()->getPreset(2)->pen.fWidth, float(count));
    QCOMPARE(m->getPenOptions()->getPreset(5)->pen.fWidth, float(count));
    QCOMPARE(m->getPenOptions()->getPresetCount(), 8);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {QStringLiteral("Options")}))
        return exitCode;
    QGuiApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kWriterArgument) == 0)
        return runWriter(app.arguments());
    TestOptionsGuards test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_optionsguards.moc"
