// Links to attachments keep the names they were written with, through the loaded drawing plug-in
// with the real object, command, package and zip plug-ins: two attachments with the same bytes
// (two empty ones among them) stay two, each named by its own link, and a link whose attachment
// is no plain file keeps its text across saves and opens, never renamed to a file that is nowhere.
#include "enginefixture.h"
#include "filesfixture.h"
#include "igraphicbase.h"
#include "privateappfolder.h"
#include "savedlesson.h"
#include "tagresourceitem.h"

#include <QApplication>
#include <QtTest>

using namespace FilesFixture;

class TestAttachLinks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void linksKeepTheirNames_data();
    void linksKeepTheirNames();

private:
    // "Copy to Attachment": the file copied into the lesson; the link target to give it.
    QString attach(const QString &file);
    // A rectangle that links to target, as the link dialog sets it.
    void linkedShape(qreal y, const QString &target);
    // Each linked object's attachment name, in page order.
    QStringList linkedNames();

    EngineFixture *m_fixture = nullptr;
};

void TestAttachLinks::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestAttachLinks::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

QString TestAttachLinks::attach(const QString &file)
{
    tagResourceItem item;
    item.nType = RES_ATTACHMENT;
    item.strSourcePath = file;
    m_fixture->facade->insertResourceFile(&item, false);
    return "attachment://" + item.strResolvedPath;
}

void TestAttachLinks::linkedShape(qreal y, const QString &target)
{
    const int before = m_fixture->graphics();
    m_fixture->facade->setCurCmdType("shape", "rectangle");
    m_fixture->engine()->setLastCmdExeTime(m_fixture->engine()->getLastCmdExeTime() - 60);
    m_fixture->stroke({QPointF(20, y), QPointF(100, y + 20), QPointF(200, y + 40), QPointF(200, y + 40)});
    QCOMPARE(m_fixture->graphics(), before + 1);
    QList<IGraphicBase *> objects;
    m_fixture->page()->getAllGraphics(objects, false);
    m_fixture->engine()->setCurGraphic(objects.last());
    tagHyperlink link;
    link.nKind = 4;
    link.nArea = 1;
    link.strTarget = target;
    QVERIFY(m_fixture->facade->setGraphicHyperlink(&link));
}

QStringList TestAttachLinks::linkedNames()
{
    QStringList names;
    QList<IGraphicBase *> objects;
    m_fixture->page()->getAllGraphics(objects, false);
    for (IGraphicBase *object : std::as_const(objects)) {
        tagHyperlink link;
        if (object->getHyperlink(&link) && link.nKind == 4)
            names.append(link.strTarget.mid(link.strTarget.lastIndexOf('/') + 1));
    }
    return names;
}

void TestAttachLinks::linksKeepTheirNames_data()
{
    QTest::addColumn<bool>("elsewhere");
    QTest::newRow("saved over itself") << false;
    QTest::newRow("saved elsewhere") << true;
}

void TestAttachLinks::linksKeepTheirNames()
{
    QFETCH(bool, elsewhere);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QMap<QString, QByteArray> files = {{"real.txt", "the same bytes\n"}, {"same.txt", "the same bytes\n"},
        {"empty.txt", QByteArray()}, {"blank.txt", QByteArray()}};
    qreal y = 20;
    for (const char *name : {"real.txt", "same.txt", "empty.txt", "blank.txt"}) {
        QVERIFY(writeBytes(tmp.filePath(name), files.value(name)));
        linkedShape(y, attach(tmp.filePath(name)));
        y += 60;
    }
    // A folder where a link's attachment should be: it keeps its text and is named.
    const QString folder = facade->getDocPath() + "/attachments/real2.txt";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeBytes(folder + "/inside.txt", "in a folder"));
    const QRegularExpression namedFolder("The attachment real2.txt is not a plain file");
    QTest::ignoreMessage(QtWarningMsg, namedFolder);
    linkedShape(y, "attachment://" + folder);
    const QStringList written = {"real.txt", "same.txt", "empty.txt", "blank.txt", "real2.txt"};
    QCOMPARE(linkedNames(), written);

    const QString lesson = tmp.filePath("lesson.kvd");
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    QTest::ignoreMessage(QtWarningMsg, namedFolder);
    QVERIFY(m_fixture->openAllRead(lesson));
    QCOMPARE(linkedNames(), written);

    // A stroke, and the page is written afresh from what was read.
    facade->selectPen(QStringLiteral("normalpen"));
    m_fixture->stroke(line(QPointF(300, 300), QPointF(500, 340), 6));
    const QString saved = elsewhere ? tmp.filePath("elsewhere.kvd") : lesson;
    QCOMPARE(facade->saveFile(saved, true, nullptr), 0);
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    QTest::ignoreMessage(QtWarningMsg, namedFolder);
    QVERIFY(m_fixture->openAllRead(saved));
    QCOMPARE(linkedNames(), written);
    // Each attachment under its own name with its own bytes.
    const QString attachments = facade->getDocPath() + "/attachments/";
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QVERIFY2(QFileInfo(attachments + it.key()).isFile(), qPrintable(it.key()));
        QCOMPARE(fileBytes(attachments + it.key()), it.value());
    }
    QVERIFY(!QFileInfo::exists(attachments + "real21.txt"));
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    TestAttachLinks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_attachlinks.moc"
