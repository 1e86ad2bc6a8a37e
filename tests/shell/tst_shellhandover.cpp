// Documents handed over on the command port while the teacher is busy: what a dialog, a box or a
// menu refuses is told once it has closed, once for a burst and naming the lesson, and never while
// it is still up; a lesson handed over while a box about hand-overs is up is named in the next
// notice; a flood of names of missing files brings one box, not one after every OK; the About box
// and a page title being typed give way to a lesson that is opened.
#include "guestwindow.h"
#include "handovernotice.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "iextoolstorage.h"
#include "mainwindow.h"
#include "qaboutwindow.h"
#include "qform.h"
#include "shelltesthelpers.h"
#include "warninglog.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include "xstacking.h"

namespace {

void handOver(const QByteArray &payload)
{
    QUdpSocket sender;
    sender.writeDatagram(payload, QHostAddress::LocalHost, 4444);
}

// Answers every box of the program with that object name by its first button, from the event
// loop (the box runs one of its own), and keeps what each said.
class BoxCounter : public QObject
{
public:
    explicit BoxCounter(const QString &name) : m_name(name)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->objectName() != m_name || box->buttons().isEmpty())
                return;
            texts.append(box->text() + '\n' + box->informativeText());
            box->buttons().constFirst()->click();
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QString m_name;
    QTimer m_timer;
};

} // namespace

class ShellHandOverTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void refusedWhileBusyIsToldOnce_data();
    void refusedWhileBusyIsToldOnce();
    void handedOverWhileABoxIsUp_data();
    void handedOverWhileABoxIsUp();
    void floodOfMissingFilesGivesOneBox();
    void smallWindowsGiveWayToALesson_data();
    void smallWindowsGiveWayToALesson();
    void openedAfterARefusalIsNotToldAsRefused();
    void takenBeforeADueNoticeIsOpened();
    void screenToolsStayOverAHandOver();

private:
    // Sends a command until it has run: every datagram sent before it has been handled then.
    bool allHandled();
    QString lesson(const QString &name);
    QUdpSocket *port() const;

    MainWindow *m_window = nullptr;
    QTemporaryDir m_dir;
};

void ShellHandOverTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_window = newGuestWindow();
    QVERIFY(m_window);
}

void ShellHandOverTest::cleanupTestCase()
{
    closeGuestWindow(m_window);
}

void ShellHandOverTest::init()
{
    m_window->drawFacade()->setFileModified(false);
    if (m_window->workMode() != 1)
        QVERIFY(m_window->slotToWindowMode());
    QVERIFY(allHandled());
    // The rows do not share a burst of hand-overs.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isHandOverBurst(), 10000);
}

void ShellHandOverTest::cleanup()
{
    // A row leaves nothing to be told: a box coming up after it would wait for an answer that no
    // later row gives. What is left is answered here and fails the row.
    BoxCounter notices(QStringLiteral("handOverNotice"));
    BoxCounter missing(QStringLiteral("missingDocumentBox"));
    auto *poll = m_window->findChild<QTimer *>(QStringLiteral("handOverNoticePoll"));
    QVERIFY(poll);
    QTRY_VERIFY_WITH_TIMEOUT(!poll->isActive() && !port()->hasPendingDatagrams(), 10000);
    QVERIFY2(notices.texts.isEmpty() && missing.texts.isEmpty(),
        qPrintable((notices.texts + missing.texts).join(QLatin1Char('|'))));
}

QUdpSocket *ShellHandOverTest::port() const
{
    for (QUdpSocket *socket : m_window->findChildren<QUdpSocket *>())
        if (socket->localAddress() == QHostAddress(QHostAddress::LocalHost))
            return socket;
    return nullptr;
}

QString ShellHandOverTest::lesson(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.write("a lesson\n");
    return path;
}

bool ShellHandOverTest::allHandled()
{
    // Control mode and back: a command refused while something ran is sent again.
    const QDeadlineTimer deadline(10000);
    while (m_window->workMode() != 0 && !deadline.hasExpired()) {
        handOver("ToolID:2");
        QTest::qWait(50);
    }
    while (m_window->workMode() != 1 && !deadline.hasExpired()) {
        handOver("ToolID:4");
        QTest::qWait(50);
    }
    return m_window->workMode() == 1;
}

void ShellHandOverTest::refusedWhileBusyIsToldOnce_data()
{
    QTest::addColumn<QString>("busy"); // what the teacher has open
    QTest::addColumn<QStringList>("lessons"); // handed over, in order, each many times
    QTest::newRow("save as, one lesson") << "save as" << QStringList {"lesson.kvd"};
    QTest::newRow("save question, one lesson") << "question" << QStringList {"lesson.kvd"};
    QTest::newRow("menu, one lesson") << "menu" << QStringList {"lesson.kvd"};
    // A plug-in's own box or menu cannot reach the window's lock: its loop alone keeps the teacher
    // busy, and the notice waits for it as for the program's own.
    QTest::newRow("a plug-in's box, one lesson") << "plug-in box" << QStringList {"lesson.kvd"};
    QTest::newRow("a plug-in's menu, one lesson") << "plug-in menu" << QStringList {"lesson.kvd"};
    QTest::newRow("save as, three lessons") << "save as" << QStringList {"a.kvd", "b.pdf", "c.kvd"};
    // The save question of a lesson handed over before: what comes meanwhile waits in the port.
    QTest::newRow("question of a hand-over, one lesson") << "hand-over" << QStringList {"lesson.kvd"};
}

void ShellHandOverTest::refusedWhileBusyIsToldOnce()
{
    QFETCH(QString, busy);
    QFETCH(QStringList, lessons);
    MainWindow &window = *m_window;
    const QString before = window.drawFacade()->getFilePathName();
    const bool question = busy == QLatin1String("question") || busy == QLatin1String("hand-over");
    window.drawFacade()->setFileModified(question);
    QUdpSocket *port = this->port();
    QVERIFY(port);
    // The notice looks again and again whether the teacher is free.
    auto *poll = window.findChild<QTimer *>(QStringLiteral("handOverNoticePoll"));
    QVERIFY(poll);
    QSignalSpy looked(poll, &QTimer::timeout);
    qsizetype lookedInTheBurst = 0;
    WarningLog log;
    BoxCounter told(QStringLiteral("handOverNotice"));
    bool busyDone = false;
    QString busyFailure;
    QPointer<QWidget> up;
    bool lockedWhileUp = false;
    QTimer driver;
    const QDeadlineTimer deadline(15000);
    connect(&driver, &QTimer::timeout, this, [&] {
        if (busyDone) {
            // Whatever of the teacher's comes up late is closed too, so that its loop ends.
            QWidget *late = QApplication::activePopupWidget();
            if (!late)
                late = QApplication::activeModalWidget();
            if (late && late->objectName() != QLatin1String("handOverNotice"))
                late->close();
            return;
        }
        if (!up) {
            up = QApplication::activePopupWidget();
            if (!up)
                up = QApplication::activeModalWidget();
            if (!up) {
                if (deadline.hasExpired()) {
                    busyFailure = QStringLiteral("nothing came up");
                    busyDone = true;
                }
                return;
            }
            lockedWhileUp = window.isHardToolBarLocked();
            // A double-click the desktop repeats, and a sender that repeats itself: one burst.
            for (int round = 0; round < 20; ++round)
                for (const QString &name : lessons)
                    handOver(QFile::encodeName(lesson(name)));
            // Read now, while it is surely up: a menu the window system closes under load before
            // the port came to them would let the first of them open.
            QVERIFY(QMetaObject::invokeMethod(&window, "processPendingDatagrams", Qt::DirectConnection));
            return;
        }
        // Handled while the teacher still answers (or waiting in the port), and told only after.
        if (log.warnings().filter(QStringLiteral("handed over")).isEmpty() && !port->hasPendingDatagrams()
            && !deadline.hasExpired())
            return;
        // Up until the notice has looked once more after the burst, with lessons waiting for it.
        if (poll->isActive() && !deadline.hasExpired()) {
            if (window.isHandOverBurst() || looked.size() <= lookedInTheBurst) {
                if (window.isHandOverBurst())
                    lookedInTheBurst = looked.size();
                return;
            }
        }
        // A notice up now, not answered yet, was told over the dialog too.
        QWidget *modal = QApplication::activeModalWidget();
        if (!told.texts.isEmpty() || (modal && modal->objectName() == QLatin1String("handOverNotice")))
            busyFailure = QStringLiteral("told while the dialog was still up");
        // Every name handed over has been read: none of them comes after the notice.
        if (port->hasPendingDatagrams() && !deadline.hasExpired())
            return;
        busyDone = true;
        if (auto *box = qobject_cast<QMessageBox *>(up.data()))
            box->button(QMessageBox::Cancel)->click();
        else
            up->close();
    });
    // The window is active again after the mode switches before the row: a focus change still on
    // its way would close the menu under the test.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    driver.start(20);
    if (busy == QLatin1String("save as"))
        QVERIFY(QMetaObject::invokeMethod(&window, "slotSaveAs", Qt::QueuedConnection));
    else if (busy == QLatin1String("question"))
        QVERIFY(QMetaObject::invokeMethod(&window, "slotNew", Qt::QueuedConnection));
    else if (busy == QLatin1String("hand-over"))
        handOver(QFile::encodeName(lesson(QStringLiteral("first.kvd"))));
    else if (busy == QLatin1String("plug-in box"))
        QTimer::singleShot(0, &window, [] {
            QMessageBox box(
                QMessageBox::Warning, QStringLiteral("Clock"), QStringLiteral("A plug-in asks."), QMessageBox::Cancel);
            box.exec();
        });
    else if (busy == QLatin1String("plug-in menu"))
        QTimer::singleShot(0, &window, [&window] {
            QMenu menu;
            menu.addAction(QStringLiteral("Quit"));
            menu.exec(window.geometry().center());
        });
    else
        QTimer::singleShot(0, &window, [&window] { window.popupObjectMenu(window.geometry().center()); });
    // Driven from the event loop: the dialog runs a loop of its own.
    QTRY_VERIFY_WITH_TIMEOUT(busyDone, 20000);
    QVERIFY2(busyFailure.isEmpty(), qPrintable(busyFailure));
    if (busy.startsWith(QLatin1String("plug-in")))
        QVERIFY(!lockedWhileUp);
    QTRY_COMPARE_WITH_TIMEOUT(told.texts.size(), 1, 10000);
    QVERIFY(allHandled());
    // Once, naming the lesson handed over last, and nothing opened.
    QCOMPARE(told.texts.size(), 1);
    QVERIFY2(told.texts.constFirst().contains(lessons.constLast()), qPrintable(told.texts.constFirst()));
    if (lessons.size() > 1)
        QVERIFY2(
            told.texts.constFirst().contains(QString::number(lessons.size())), qPrintable(told.texts.constFirst()));
    QCOMPARE(window.drawFacade()->getFilePathName(), before);
    QCOMPARE(window.drawFacade()->isFileModified(), question);
    QCOMPARE(log.warnings().filter(QStringLiteral("handed over")).size(), 1);
}

void ShellHandOverTest::handedOverWhileABoxIsUp_data()
{
    QTest::addColumn<QString>("box"); // the box about a hand-over that is up
    QTest::newRow("the notice of a lesson not opened") << "handOverNotice";
    QTest::newRow("the box of a file that is not there") << "missingDocumentBox";
}

// The teacher hands the next lesson over before answering the box: once answered, the next notice
// names it; nothing is opened under the box.
void ShellHandOverTest::handedOverWhileABoxIsUp()
{
    QFETCH(QString, box);
    MainWindow &window = *m_window;
    const QString before = window.drawFacade()->getFilePathName();
    QUdpSocket *port = this->port();
    QVERIFY(port);
    const QString first = box == QLatin1String("handOverNotice") ? lesson(QStringLiteral("first.kvd"))
                                                                 : m_dir.filePath(QStringLiteral("gone.kvd"));
    const QString next = lesson(QStringLiteral("next.kvd"));
    QStringList told;
    bool handed = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *up = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!up || !up->isVisible() || up->buttons().isEmpty())
            return;
        if (!handed) {
            handOver(QFile::encodeName(next));
            handed = true;
            return;
        }
        // The notice runs from the event loop, where the port reads on; the box of a missing file
        // runs from the port's own reading, which leaves the next one waiting there.
        if (up->objectName() == QLatin1String("handOverNotice") && port->hasPendingDatagrams())
            return;
        told << up->objectName() + ' ' + up->informativeText();
        up->buttons().constFirst()->click();
    });
    answer.start(10);
    if (box == QLatin1String("handOverNotice")) {
        window.slotLockHardToolBar();
        handOver(QFile::encodeName(first));
        QTRY_VERIFY(!port->hasPendingDatagrams());
        window.slotUnLockHardToolBar();
    } else {
        handOver(QFile::encodeName(first));
    }
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), 2, 10000);
    QCOMPARE(told.constFirst(), box + ' ' + first);
    QCOMPARE(told.constLast(), QStringLiteral("handOverNotice ") + next);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isHandOverBurst(), 10000);
    QVERIFY(allHandled());
    QCOMPARE(told.size(), 2);
    QCOMPARE(window.drawFacade()->getFilePathName(), before);
}

// A local program that floods the port with names of files that are not there: the teacher
// answers one box, and it does not come straight back.
void ShellHandOverTest::floodOfMissingFilesGivesOneBox()
{
    WarningLog log;
    BoxCounter told(QStringLiteral("missingDocumentBox"));
    int sent = 0;
    QTimer flood;
    connect(&flood, &QTimer::timeout, this, [&] {
        if (sent < 300)
            handOver(QFile::encodeName(m_dir.filePath(QStringLiteral("gone-%1.kvd").arg(sent++))));
    });
    flood.start(5);
    QTRY_VERIFY_WITH_TIMEOUT(sent >= 300, 30000);
    flood.stop();
    QVERIFY(allHandled());
    QCOMPARE(told.texts.size(), 1);
    QVERIFY2(told.texts.constFirst().contains(QStringLiteral("gone-0.kvd")), qPrintable(told.texts.constFirst()));
    QCOMPARE(log.warnings().filter(QStringLiteral("handed over")).size(), 1);
}

void ShellHandOverTest::smallWindowsGiveWayToALesson_data()
{
    QTest::addColumn<QString>("small");
    QTest::newRow("about box") << "about";
    QTest::newRow("page title being typed") << "title";
}

// Nothing of the teacher's waits in them: the lesson goes on to the save question, with the About
// box gone and a title being typed kept on the page.
void ShellHandOverTest::smallWindowsGiveWayToALesson()
{
    QFETCH(QString, small);
    MainWindow &window = *m_window;
    QPointer<QWidget> about;
    if (small == QLatin1String("about")) {
        window.showAboutWindow();
        about = window.findChild<QAboutWindow *>();
        QVERIFY(about && about->isVisible());
    } else {
        // Something in the band, so that it becomes the page's title area when kept.
        window.slotNormalPen1();
        drawStroke(window.form(), QPoint(60, 60), QPoint(200, 90));
        window.slotEditPageTopic();
        QVERIFY(window.topicFrame());
    }
    window.drawFacade()->setFileModified(true);
    bool aboutShown = true;
    bool titleInEdit = true;
    bool titleKept = false;
    int questions = 0;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(QMessageBox::Cancel))
            return;
        ++questions;
        aboutShown = about && about->isVisible();
        titleInEdit = window.topicFrame() != nullptr;
        titleKept = window.drawFacade()->getCurPage() && window.drawFacade()->getCurPage()->isHadTopic();
        box->button(QMessageBox::Cancel)->click();
    });
    answer.start(10);
    handOver(QFile::encodeName(lesson(QStringLiteral("lesson.kvd"))));
    QTRY_COMPARE_WITH_TIMEOUT(questions, 1, 10000);
    answer.stop();
    QVERIFY(!aboutShown);
    QVERIFY(!titleInEdit);
    QCOMPARE(titleKept, small == QLatin1String("title"));
    QVERIFY(window.drawFacade()->isFileModified());
}

// Refused while a command held the window, then handed over again and opened before the notice
// came up: the teacher is not told it was not opened.
void ShellHandOverTest::openedAfterARefusalIsNotToldAsRefused()
{
    MainWindow &window = *m_window;
    const QString path = m_dir.filePath(QStringLiteral("saved.kvd"));
    QCOMPARE(window.drawFacade()->saveFile(path, true, nullptr), 0);
    window.slotNew();
    QVERIFY(window.drawFacade()->getFilePathName() != path);
    window.drawFacade()->setFileModified(false);
    WarningLog log;
    BoxCounter told(QStringLiteral("handOverNotice"));
    window.slotLockHardToolBar();
    handOver(QFile::encodeName(path));
    QTRY_VERIFY(log.contains(QStringLiteral("A document handed over was refused")));
    // Again, and read by the port the moment the command is over, before any notice.
    handOver(QFile::encodeName(path));
    window.slotUnLockHardToolBar();
    QVERIFY(QMetaObject::invokeMethod(&window, "processPendingDatagrams", Qt::DirectConnection));
    QTRY_COMPARE(window.drawFacade()->getFilePathName(), path);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isHandOverBurst(), 10000);
    QVERIFY(allHandled());
    QVERIFY2(told.texts.isEmpty(), qPrintable(told.texts.join('|')));
}

// A lesson refused while a command held the window waits for its notice; the next one is handed
// over once the window is free, and the notice falls due as the port takes it: the lesson taken
// opens, and the notice that follows names only the refused one.
void ShellHandOverTest::takenBeforeADueNoticeIsOpened()
{
    MainWindow &window = *m_window;
    const QString refused = lesson(QStringLiteral("refused.kvd"));
    const QString taken = m_dir.filePath(QStringLiteral("taken.kvd"));
    QCOMPARE(window.drawFacade()->saveFile(taken, true, nullptr), 0);
    window.slotNew();
    window.drawFacade()->setFileModified(false);
    auto *notice = window.findChild<HandOverNotice *>();
    QVERIFY(notice);
    QUdpSocket *port = this->port();
    QVERIFY(port);
    WarningLog log;
    BoxCounter told(QStringLiteral("handOverNotice"));
    window.slotLockHardToolBar();
    handOver(QFile::encodeName(refused));
    QTRY_VERIFY(log.contains(QStringLiteral("A document handed over was refused")));
    QTRY_VERIFY_WITH_TIMEOUT(!window.isHandOverBurst(), 10000);
    handOver(QFile::encodeName(taken));
    QTRY_VERIFY(port->hasPendingDatagrams());
    window.slotUnLockHardToolBar();
    // Taken by the port, and the notice looks before the window has come to it.
    QVERIFY(QMetaObject::invokeMethod(&window, "processPendingDatagrams", Qt::DirectConnection));
    notice->poll();
    QTRY_COMPARE_WITH_TIMEOUT(window.drawFacade()->getFilePathName(), taken, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(told.texts.size(), 1, 10000);
    QVERIFY2(told.texts.constFirst().contains(QStringLiteral("refused.kvd")), qPrintable(told.texts.constFirst()));
    QVERIFY(allHandled());
    QCOMPARE(told.texts.size(), 1);
}

// With no window manager to keep them on top, the on-screen keyboard stays over the window that a
// lesson handed over brings to the front.
void ShellHandOverTest::screenToolsStayOverAHandOver()
{
    MainWindow &window = *m_window;
    const QString path = m_dir.filePath(QStringLiteral("raised.kvd"));
    QCOMPARE(window.drawFacade()->saveFile(path, true, nullptr), 0);
    window.slotNew();
    window.drawFacade()->setFileModified(false);
    window.slotToKeyboard();
    QWidget *keyboard = window.exToolStorage() ? window.exToolStorage()->softKeyboard() : nullptr;
    QVERIFY(keyboard);
    QTRY_VERIFY(keyboard->isVisible());
    auto above = [&window, keyboard] {
        const QList<::Window> order = stackingOrder();
        const qsizetype main = order.indexOf(::Window(window.winId()));
        return main >= 0 && order.indexOf(::Window(keyboard->winId())) > main;
    };
    QTRY_VERIFY(above());
    handOver(QFile::encodeName(path));
    QTRY_COMPARE_WITH_TIMEOUT(window.drawFacade()->getFilePathName(), path, 10000);
    QVERIFY(above());
    window.slotToKeyboard();
    QTRY_VERIFY(!keyboard->isVisible());
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellHandOverTest>(argc, argv);
}

#include "tst_shellhandover.moc"
