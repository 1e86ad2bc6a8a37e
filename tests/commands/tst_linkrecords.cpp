// The records of link changes in a lesson made elsewhere, through an open and a save under
// another name with the real plug-ins: every link text, followed or not, comes back as it was.

#include "editengine.h"
#include "privateappfolder.h"
#include "storedlinktexts.h"
#include "zipfolder.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// One entry of a package, as the unzip tool reads it; empty when there is none.
QByteArray packageEntry(const QString &package, const QString &name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), package, name});
    return unzip.waitForFinished(60000) && unzip.exitCode() == 0 ? unzip.readAllStandardOutput() : QByteArray();
}

// "tag text" for every element with a "shortcut", in document order.
QStringList shortcutsIn(const QByteArray &file)
{
    QDomDocument dom;
    if (!dom.setContent(file))
        return {QStringLiteral("unreadable")};
    QStringList shortcuts;
    const std::function<void(const QDomElement &)> collect = [&](const QDomElement &e) {
        if (e.hasAttribute(QStringLiteral("shortcut")))
            shortcuts.append(e.tagName() + ' ' + e.attribute(QStringLiteral("shortcut")));
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            collect(c);
    };
    collect(dom.documentElement());
    return shortcuts;
}

} // namespace

class TestLinkRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keptThroughSaveAs_data();
    void keptThroughSaveAs();

private:
    std::unique_ptr<EditEngine> m_edit;
    // A lesson of one rectangle whose link was set once, saved and unpacked; its page record.
    QTemporaryDir m_lesson;
    QString m_recordFile;
    QByteArray m_madeRecord;
};

void TestLinkRecords::initTestCase()
{
    QVERIFY(m_lesson.isValid());
    init();
    m_edit->engine->setCurGraphic(m_edit->rectangle(QPointF(10, 10), QPointF(60, 40)));
    tagHyperlink web;
    web.nKind = 1;
    web.strTarget = "http://a.org";
    QVERIFY(m_edit->run("hyperlink", "hyperlink", &web));
    m_edit->focus()->clear();
    m_edit->engine->setCurGraphic(nullptr);
    m_recordFile = QStringLiteral("page%1.osrec").arg(m_edit->page()->getPageId());
    QCOMPARE(m_edit->engine->saveFile(m_lesson.filePath("made.kvd"), true, nullptr), 0);
    cleanup();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
        {QStringLiteral("-q"), m_lesson.filePath("made.kvd"), QStringLiteral("-d"), m_lesson.filePath("unpacked")});
    QVERIFY(unzip.waitForFinished(60000) && unzip.exitCode() == 0);
    m_madeRecord = packageEntry(m_lesson.filePath("made.kvd"), m_recordFile);
    QCOMPARE(shortcutsIn(m_madeRecord), QStringList({"new " + web.strTarget}));
    // The attachment a link may name.
    QVERIFY(QDir(m_lesson.path()).mkpath(QStringLiteral("unpacked/attachments")));
    QFile attachment(m_lesson.filePath(QStringLiteral("unpacked/attachments/worksheet.pdf")));
    QVERIFY(attachment.open(QIODevice::WriteOnly) && attachment.write("worksheet") == 9);
}

void TestLinkRecords::init()
{
    m_edit.reset(new EditEngine);
    QString error;
    QVERIFY2(m_edit->open(&error), qPrintable(error));
}

void TestLinkRecords::cleanup()
{
    m_edit.reset();
}

void TestLinkRecords::keptThroughSaveAs_data()
{
    StoredLinkTexts::addRows();
}

// A lesson whose page record holds a link change with a text before and after it, as another
// program may write it: opened and saved under another name, and that opened and saved again,
// the record keeps the text after the change as it was.
void TestLinkRecords::keptThroughSaveAs()
{
    QFETCH(QString, text);
    QFETCH(bool, warns);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    TestPelanor *engine = m_edit->engine;

    // The change given the text before and after it.
    QDomDocument dom;
    QVERIFY(dom.setContent(m_madeRecord));
    QDomElement fresh = dom.elementsByTagName(QStringLiteral("new")).at(0).toElement();
    fresh.setAttribute(QStringLiteral("shortcut"), text);
    QDomElement bank = dom.createElement(QStringLiteral("bank"));
    bank.setAttribute(QStringLiteral("shortcut"), text);
    bank.setAttribute(QStringLiteral("shortcutarea"), 1);
    fresh.parentNode().insertBefore(bank, fresh);
    const QByteArray crafted = dom.toByteArray();
    QCOMPARE(shortcutsIn(crafted), QStringList({"bank " + text, "new " + text}));
    QFile record(m_lesson.filePath("unpacked/" + m_recordFile));
    QVERIFY(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(record.write(crafted), crafted.size());
    record.close();
    QVERIFY(zipFolder(m_lesson.filePath("unpacked"), tmp.filePath("crafted.kvd")));

    if (warns)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no plain file"));
    QVERIFY(engine->openFile(tmp.filePath("crafted.kvd"), true, nullptr));
    QCOMPARE(engine->saveFile(tmp.filePath("saved.kvd"), true, nullptr), 0);
    QCOMPARE(shortcutsIn(packageEntry(tmp.filePath("saved.kvd"), m_recordFile)), QStringList({"new " + text}));

    if (warns)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no plain file"));
    QVERIFY(engine->openFile(tmp.filePath("saved.kvd"), true, nullptr));
    QCOMPARE(engine->saveFile(tmp.filePath("again.kvd"), true, nullptr), 0);
    QCOMPARE(shortcutsIn(packageEntry(tmp.filePath("again.kvd"), m_recordFile)), QStringList({"new " + text}));
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix", "Verrick", "Folvane", "Packrell"}))
        return exitCode;
    QApplication app(argc, argv);
    TestLinkRecords test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_linkrecords.moc"
