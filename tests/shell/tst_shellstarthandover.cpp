// A lesson handed over by a second start before the main window is built, while the login or the
// restore question is up: the port is bound from the start, the lesson is held, and once the
// window is there the teacher is told, once, naming it. Against the small test drawing core.
#include "iautosaveoptions.h"
#include "idrawfacade.h"
#include "ioptionsmgr.h"
#include "mainwindow.h"
#include "privateappfolder.h"
#include "qcustbutton.h"
#include "qloadwindow.h"
#include "qmyapplication.h"
#include "temproot.h"
#include "warninglog.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

namespace {

const QByteArray kMarker = "KVD-TEST-DOCUMENT\n";

QStringList facadeLog()
{
    QFile log(QCoreApplication::applicationDirPath() + "/facade.log");
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class StartHandOverTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { QFile::remove(QCoreApplication::applicationDirPath() + "/facade.log"); }
    void handOverBeforeTheWindowIsBuilt_data();
    void handOverBeforeTheWindowIsBuilt();
};

void StartHandOverTest::handOverBeforeTheWindowIsBuilt_data()
{
    QTest::addColumn<QString>("up"); // what the teacher answers when the lesson is handed over
    QTest::newRow("the login") << "login";
    // Before the login's window is there: the port is read as soon as anything runs the event loop.
    QTest::newRow("the start, before the login") << "start";
    // As at a start with a document named, which skips the login.
    QTest::newRow("the restore question") << "restore question";
}

// The port is there from the start, before the login: a lesson a second start hands over before the
// window is built, while the login or the restore question is up, is neither opened nor lost. Once the window is built
// the teacher is told, once, naming it; never while that is still up.
void StartHandOverTest::handOverBeforeTheWindowIsBuilt()
{
    QFETCH(QString, up);
    const bool atStart = up == QLatin1String("start");
    const bool atLogin = atStart || up == QLatin1String("login");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handed.kvd"));
    QVERIFY(writeFile(path, kMarker));
    const QString working = karveloTempRoot() + "left-before-a-hand-over";
    QVERIFY(QDir().mkpath(working));
    QVERIFY(QFile(working + "/manifest.xml").open(QIODevice::WriteOnly));
    MainWindow window;
    QVERIFY(window.init());
    // As the start does it: the port before the teacher is asked anything.
    window.bindCommandPort();
    auto *poll = window.findChild<QTimer *>(QStringLiteral("handOverNoticePoll"));
    QVERIFY(poll);
    QSignalSpy looked(poll, &QTimer::timeout);
    qsizetype lookedAfterTheBurst = 0;
    WarningLog warnings;
    QUdpSocket sender;
    QStringList told;
    bool toldWhileUp = false;
    int stage = 0; // 0: waiting for the question, 1: handed over, 2: answered
    bool refused = false;
    QDeadlineTimer deadline;
    QTimer driver;
    driver.setInterval(20);
    connect(&driver, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->isVisible() && box->objectName() == QLatin1String("handOverNotice")) {
            told << box->informativeText();
            toldWhileUp = toldWhileUp || stage < 2;
            box->buttons().constFirst()->click();
            return;
        }
        QLoadWindow *login = window.loadWindow();
        const bool question = box && box->isVisible() && box->objectName() == QLatin1String("restoreQuestion");
        if (stage == 0 && (atLogin ? login && login->isVisible() : question)) {
            sender.writeDatagram(QFile::encodeName(path), QHostAddress::LocalHost, 4444);
            stage = 1;
            deadline.setRemainingTime(10000);
        } else if (stage == 1) {
            // Refused, and up until the notice has looked twice after the burst; answered all the
            // same when that does not come.
            refused = warnings.contains(QStringLiteral("A document handed over was refused"));
            if ((!refused || window.isHandOverBurst()) && !deadline.hasExpired()) {
                lookedAfterTheBurst = looked.size();
                return;
            }
            if (looked.size() < lookedAfterTheBurst + 2 && !deadline.hasExpired())
                return;
            if (atLogin && !(login && login->isVisible()))
                return;
            stage = 2;
            if (atLogin) {
                // An empty name is the guest.
                login->leUser->clear();
                login->btLoad->click();
            }
        }
        // A crash copy offered, at the login's start too, is declined.
        if (stage == 2 && question) {
            for (QAbstractButton *button : box->buttons())
                if (box->buttonRole(button) == QMessageBox::RejectRole)
                    button->click();
        }
    });
    driver.start();
    if (atStart) {
        sender.writeDatagram(QFile::encodeName(path), QHostAddress::LocalHost, 4444);
        stage = 1;
        deadline.setRemainingTime(10000);
        QTRY_VERIFY(warnings.contains(QStringLiteral("A document handed over was refused")));
        QVERIFY(!window.isBuilt());
    }
    if (atLogin) {
        window.load();
    } else {
        window.drawFacade()->load(QStringLiteral("Guest"), QString());
        IAutoSaveOptions *autoSave = window.drawFacade()->getOptionsMgr()->getAutoSaveOptions();
        autoSave->setRestorePath(working);
        autoSave->save();
        window.userLoaded();
    }
    QTRY_VERIFY_WITH_TIMEOUT(window.isBuilt(), 20000);
    QCOMPARE(stage, 2);
    QVERIFY2(refused, "the lesson handed over was not seen");
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 10000);
    QCOMPARE(told, QStringList {path});
    QVERIFY(!toldWhileUp);
    QCOMPARE(warnings.warnings().filter(QStringLiteral("handed over")).size(), 1);
    QVERIFY(facadeLog().filter(QStringLiteral("openFile")).isEmpty());
    QCOMPARE(window.windowTitle(), QStringLiteral("Untitle - KARVELO"));
    QTRY_VERIFY(!window.isHandOverBurst());
    QCOMPARE(told.size(), 1);
    QVERIFY(window.close());
    QDir(working).removeRecursively();
}

int main(int argc, char **argv)
{
    int rc = 0;
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &rc, {"ShellTestPelanor", "Options", "Protractor", "Tallimer", "Clock"}))
        return rc;
    const QString folder = PrivateAppFolder::folder();
    if (!QFile::rename(folder + "/ShellTestPelanor.so", folder + "/Pelanor.so")) {
        qWarning("Cannot prepare the test drawing core.");
        return 1;
    }
    QMyApplication app(argc, argv);
    Q_INIT_RESOURCE(shell);
    StartHandOverTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shellstarthandover.moc"
