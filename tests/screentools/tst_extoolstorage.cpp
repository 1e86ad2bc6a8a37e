// The screen-tool storage: launching, toggling, pushing out and releasing tools by name, with
// tools that record what the storage asks of them.
#include "qextendtool.h"
#include "qextoolstorage.h"
#include "recordinghost.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QtTest>

namespace {

// A tool that shows itself on run() and hides on shutDown(), as the real tools do.
class TestTool : public QWidget, public QExtendTool
{
public:
    // A null parent makes the tool a window of its own. With a parent it is a child widget, and
    // isVisible() is then true only while its ancestors are shown too.
    explicit TestTool(QWidget *parent) : QWidget(parent) { }
    // Only records its arguments, so a test can compare the parent handed over here with the
    // widget's real parent; the two differ for the spotlight.
    int initialize(QWidget *parent, QWidget *mainWindow) override
    {
        initParent = parent;
        initMainWindow = mainWindow;
        return 0;
    }
    int run() override
    {
        show();
        return 0;
    }
    // Hides without deleting, which lets the tests tell a tool that was shut down (alive, not
    // visible) from one that was deleted.
    void shutDown() override { hide(); }

    // QPointer, so a recorded widget that is deleted later reads as null instead of dangling.
    QPointer<QWidget> initParent;
    QPointer<QWidget> initMainWindow;
};

// Replaces the factory step of the storage under test: the launch logic is the real one, but the
// widgets it gets are TestTools that can be counted and looked up by name.
class TestStorage : public QExToolStorage
{
public:
    using QExToolStorage::QExToolStorage;
    // Goes up with each createTool() call and never down, so it also counts tools that were
    // deleted or replaced since.
    int created = 0;
    // The tools this storage made, by name, the camera screen included.
    QHash<QString, QPointer<QWidget>> made;

protected:
    // The parent the storage decided on goes straight to the widget. A second tool of the same
    // name takes over the entry in made, so the map follows the latest one only.
    QWidget *createTool(const QString &name, QWidget *parent) override
    {
        ++created;
        auto *tool = new TestTool(parent);
        tool->setObjectName(name);
        // shadeSize() looks for exactly 50 x 40 to prove that the storage left the size of a
        // desktop shade alone.
        tool->resize(50, 40);
        made.insert(name, tool);
        return tool;
    }
};

// The names launchSequences() looks up in made. A tool made under a name not listed here would not
// appear in its alive and visible results.
const QStringList kTools {"ScreenShade", "Magnifier", "SpotLight", "Camera", "SoftKeyboard"};

} // namespace

class ExToolStorageTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the private slots in the order of their declaration, and runs a test once for
    // each row that the slot of the same name ending in _data adds.
    void launchSequences_data();
    void launchSequences();
    void spotlightHasNoParent();
    void dialogKeyboardGoesWithItsDialog_data();
    void dialogKeyboardGoesWithItsDialog();
    void shadeSize_data();
    void shadeSize();
    void magnifierSize();
    void compositorWait_data();
    void compositorWait();
    void deletionInsideWait_data();
    void deletionInsideWait();
    void destructorDeletes();
    void toolsDeletedByTheirView();
};

// Steps: a tool name is launched over the desktop, "name@" inside the view's scroll area; the
// storage's own operations are called by their names; "hide name" hides a tool as its own close
// button does.
void ExToolStorageTest::launchSequences_data()
{
    // The steps run in order on one storage; the other columns describe the state after the last
    // step.
    QTest::addColumn<QStringList>("steps");
    // Compared with runningTools() in order, so the names must stand as the storage lists them.
    // The alive and visible names are sorted first and may be written in any order.
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("alive");
    QTest::addColumn<QStringList>("visible");
    // Ends false only in the row where a launched magnifier pushes out a spotlight.
    QTest::addColumn<bool>("spotlightOn");
    QTest::addColumn<bool>("keyboardShown");

    // The camera is not a toggle: three launches leave it listed once and visible, while the
    // unknown name further down goes off the list at its second launch.
    QTest::newRow("camera three times") << QStringList {"Camera", "Camera", "Camera"} << QStringList {"Camera"}
                                        << QStringList {"Camera"} << QStringList {"Camera"} << true << true;
    // Pushed-out tools leave the list and are hidden, but their widgets stay alive.
    QTest::newRow("magnifier pushes out shade and spotlight")
        << QStringList {"ScreenShade", "SpotLight", "Magnifier"} << QStringList {"Magnifier"}
        << QStringList {"ScreenShade", "SpotLight", "Magnifier"} << QStringList {"Magnifier"} << false << true;
    QTest::newRow("shade pushes out magnifier")
        << QStringList {"Magnifier", "ScreenShade"} << QStringList {"ScreenShade"}
        << QStringList {"ScreenShade", "Magnifier"} << QStringList {"ScreenShade"} << true << true;
    QTest::newRow("spotlight pushes out magnifier")
        << QStringList {"Magnifier", "SpotLight"} << QStringList {"SpotLight"} << QStringList {"Magnifier", "SpotLight"}
        << QStringList {"SpotLight"} << true << true;
    // The lower-case name is listed as it was given, and no widget appears under "Magnifier".
    QTest::newRow("names compared exactly") << QStringList {"magnifier", "Foo"} << QStringList {"magnifier", "Foo"}
                                            << QStringList {} << QStringList {} << true << true;
    QTest::newRow("unknown name toggles")
        << QStringList {"Foo", "Foo"} << QStringList {} << QStringList {} << QStringList {} << true << true;
    // The empty alive list means that draw mode deletes the magnifier rather than hiding it.
    QTest::newRow("draw mode closes the magnifier")
        << QStringList {"Magnifier", "changeToCanDrawMode"} << QStringList {} << QStringList {} << QStringList {}
        << true << true;
    // cleanAllIndependenceTool() empties the list and leaves the widget on the screen. Draw mode
    // goes by the list, so it does not touch this magnifier.
    QTest::newRow("draw mode leaves an unlisted magnifier")
        << QStringList {"Magnifier", "cleanAllIndependenceTool", "changeToCanDrawMode"} << QStringList {}
        << QStringList {"Magnifier"} << QStringList {"Magnifier"} << true << true;
    // The expected order shows that the release keeps the names listed: the first launch after it
    // takes ScreenShade off the list, and the second appends it again behind SpotLight, which was
    // never launched anew.
    QTest::newRow("release then two shade launches")
        << QStringList {"ScreenShade", "SpotLight", "releaseAllExtool", "ScreenShade", "ScreenShade"}
        << QStringList {"SpotLight", "ScreenShade"} << QStringList {"SpotLight", "ScreenShade"}
        << QStringList {"SpotLight", "ScreenShade"} << true << true;
    // A camera launched inside the view ends the listed keyboard: it is deleted, taken off the
    // list, and the host is told that it is gone. The next row launches the shade with the same
    // parent and keeps the keyboard.
    QTest::newRow("keyboard rebuilt for a dialog") << QStringList {"SoftKeyboard", "Camera@"} << QStringList {"Camera"}
                                                   << QStringList {"Camera"} << QStringList {"Camera"} << true << false;
    QTest::newRow("keyboard kept for the shade")
        << QStringList {"SoftKeyboard", "ScreenShade@"} << QStringList {"SoftKeyboard", "ScreenShade"}
        << QStringList {"SoftKeyboard", "ScreenShade"} << QStringList {"SoftKeyboard", "ScreenShade"} << true << true;
    // Here the list is already empty but the keyboard is still visible. The launch goes by what is
    // on the screen, so it hides the keyboard instead of starting another.
    QTest::newRow("an unlisted keyboard on the screen is ended by the toggle")
        << QStringList {"SoftKeyboard", "cleanAllIndependenceTool", "SoftKeyboard"} << QStringList {}
        << QStringList {"SoftKeyboard"} << QStringList {} << true << false;
    // Hiding the widget directly does not tell the storage, so ScreenShade stays listed until
    // shutdownExtendTool() drops the names of hidden tools. The widget itself lives on.
    QTest::newRow("hidden tools forgotten")
        << QStringList {"ScreenShade", "Camera", "hide ScreenShade", "shutdownExtendTool"} << QStringList {"Camera"}
        << QStringList {"ScreenShade", "Camera"} << QStringList {"Camera"} << true << true;
    QTest::newRow("shown tools kept listed")
        << QStringList {"ScreenShade", "Camera", "shutdownExtendTool"} << QStringList {"ScreenShade", "Camera"}
        << QStringList {"ScreenShade", "Camera"} << QStringList {"ScreenShade", "Camera"} << true << true;
}

void ExToolStorageTest::launchSequences()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, alive);
    QFETCH(QStringList, visible);
    QFETCH(bool, spotlightOn);
    QFETCH(bool, keyboardShown);

    // Declared before the storage, so that the storage is destroyed first, while the host it
    // points to still exists.
    RecordingHost host;
    // Tools launched inside the view count as visible only if the host window is shown.
    host.show();
    TestStorage storage(&host);
    // A reference, so that it also shows the tools made by the steps that follow.
    const QHash<QString, QPointer<QWidget>> &made = storage.made;
    // Each step is copied, because the '@' mark is cut off below before the name reaches the
    // storage.
    for (QString step : std::as_const(steps)) {
        if (step == QLatin1String("changeToCanDrawMode")) {
            storage.changeToCanDrawMode();
        } else if (step == QLatin1String("releaseAllExtool")) {
            storage.releaseAllExtool();
        } else if (step == QLatin1String("cleanAllIndependenceTool")) {
            storage.cleanAllIndependenceTool();
        } else if (step.startsWith(QLatin1String("hide "))) {
            // Skips the five characters of "hide ", so "hide ScreenShade" looks up "ScreenShade".
            // The tool must have been launched earlier in the row, or there is no widget to hide.
            made.value(step.mid(5))->hide();
        } else if (step == QLatin1String("shutdownExtendTool")) {
            storage.shutdownExtendTool(QString());
        } else {
            QWidget *parent = nullptr;
            if (step.endsWith(QLatin1Char('@'))) {
                step.chop(1);
                parent = host.formScrollArea();
            }
            // A launch gives back a null string in each of these rows, for unknown names as well.
            QVERIFY(storage.launchExtendTool(step, parent, &host).isNull());
        }
    }

    QCOMPARE(storage.runningTools(), listed);
    QStringList aliveNow, visibleNow;
    for (const QString &name : kTools) {
        // The entry is null both for a tool that was never made and for one deleted since; either
        // way it does not count as alive.
        if (made.value(name)) {
            aliveNow << name;
            if (made.value(name)->isVisible())
                visibleNow << name;
        }
    }
    std::sort(alive.begin(), alive.end());
    std::sort(visible.begin(), visible.end());
    aliveNow.sort();
    visibleNow.sort();
    QCOMPARE(aliveNow, alive);
    QCOMPARE(visibleNow, visible);
    QCOMPARE(host.spotlightOn, spotlightOn);
    QCOMPARE(host.keyboardShown, keyboardShown);
}

// The spotlight is built without a parent even when the launch names one, but initialize() still
// receives the requested parent and the main window.
void ExToolStorageTest::spotlightHasNoParent()
{
    RecordingHost host;
    TestStorage storage(&host);
    storage.launchExtendTool(QStringLiteral("SpotLight"), host.formScrollArea(), &host);
    // TestTool has no Q_OBJECT macro, so qobject_cast cannot be used on it.
    auto *spotlight = dynamic_cast<TestTool *>(storage.spotlight());
    QVERIFY(spotlight);
    QVERIFY(!spotlight->parentWidget());
    QCOMPARE(spotlight->initParent.data(), host.formScrollArea());
    QCOMPARE(spotlight->initMainWindow.data(), &host);
}

void ExToolStorageTest::dialogKeyboardGoesWithItsDialog_data()
{
    QTest::addColumn<QString>("before"); // the teacher's keyboard when the dialog comes
    QTest::addColumn<bool>("closedDuring"); // the dialog's keyboard closed by its own mark
    QTest::addColumn<bool>("deleted"); // the dialog deleted, else hidden as its close does
    // Four starting states, two ways for the keyboard and two for the dialog make 16 rows, with
    // names such as "shown, closed during, dialog deleted".
    for (const char *before : {"shown", "hidden for the dialog", "closed", "none"})
        for (const bool closedDuring : {false, true})
            for (const bool deleted : {false, true})
                QTest::addRow(
                    "%s%s, dialog %s", before, closedDuring ? ", closed during" : "", deleted ? "deleted" : "closed")
                    << QString(before) << closedDuring << deleted;
}

// A keyboard launched for a dialog lives as long as the dialog; the teacher's own keyboard waits
// aside meanwhile and comes back as it was: the same window, shown or hidden as it was.
void ExToolStorageTest::dialogKeyboardGoesWithItsDialog()
{
    QFETCH(QString, before);
    QFETCH(bool, closedDuring);
    QFETCH(bool, deleted);
    const QString keyboardName = QStringLiteral("SoftKeyboard");
    RecordingHost host;
    TestStorage storage(&host);
    QPointer<QWidget> desktop;
    // With "none" the pointer stays null, and the later checks on the teacher's keyboard accept
    // that.
    if (before != QLatin1String("none")) {
        storage.launchExtendTool(keyboardName, nullptr, &host);
        desktop = storage.softKeyboard();
        QVERIFY(desktop && desktop->isVisible());
    }
    // Hiding the widget directly leaves the keyboard listed, so it counts as running and comes
    // back hidden. A second launch ends it for the storage, so nothing comes back.
    if (before == QLatin1String("hidden for the dialog"))
        desktop->hide();
    else if (before == QLatin1String("closed"))
        storage.launchExtendTool(keyboardName, nullptr, &host);
    const bool comesBack = before == QLatin1String("shown") || before == QLatin1String("hidden for the dialog");

    // On the heap and without a parent, so that the test chooses the moment of its deletion.
    auto *dialog = new QDialog;
    dialog->show();
    storage.launchExtendTool(keyboardName, dialog, &host);
    const QPointer<QWidget> served = storage.softKeyboard();
    // The dialog gets a keyboard window of its own even when the teacher's already exists.
    QVERIFY(served && served != desktop);
    QVERIFY(served->isVisible());
    QVERIFY(!desktop || desktop->isHidden());
    QCOMPARE(storage.runningTools(), QStringList {keyboardName});
    QVERIFY(host.keyboardShown);
    if (closedDuring) {
        // While the dialog is up, a launch without a parent toggles the dialog's keyboard, not the
        // teacher's.
        storage.launchExtendTool(keyboardName, nullptr, &host);
        QVERIFY(served->isHidden());
        // The teacher's waits for the dialog's end.
        QVERIFY(!desktop || desktop->isHidden());
        QVERIFY(!host.keyboardShown);
    }

    if (deleted)
        delete dialog;
    else
        dialog->hide();
    // No event loop has run since the dialog was hidden or deleted, so its keyboard has to be
    // deleted at once; a deferred deletion would fail here.
    QVERIFY(!served);
    QCOMPARE(storage.softKeyboard(), comesBack ? desktop.data() : nullptr);
    // Only a keyboard that was on the screen before the dialog is shown again. One that was hidden
    // returns to the list but stays hidden.
    QCOMPARE(desktop && desktop->isVisible(), before == QLatin1String("shown"));
    QCOMPARE(storage.runningTools(), comesBack ? QStringList {keyboardName} : QStringList {});
    QCOMPARE(host.keyboardShown, comesBack);
    if (!deleted)
        delete dialog;
    // The toggle goes on from there: it ends the keyboard that came back, or starts one.
    storage.launchExtendTool(keyboardName, nullptr, &host);
    // A keyboard that came back hidden is still listed, so this launch ends it rather than showing
    // it.
    QCOMPARE(storage.softKeyboard() && storage.softKeyboard()->isVisible(), !comesBack);
    QCOMPARE(host.keyboardShown, !comesBack);
}

void ExToolStorageTest::shadeSize_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<bool>("inView");
    QTest::addColumn<bool>("minimised");
    QTest::newRow("zoomed out in the view") << 0.75f << true << false;
    QTest::newRow("full size in the view") << 1.0f << true << false;
    QTest::newRow("desktop") << 1.0f << false << false;
    QTest::newRow("desktop, the window minimised") << 1.0f << false << true;
}

void ExToolStorageTest::shadeSize()
{
    QFETCH(float, zoom);
    QFETCH(bool, inView);
    QFETCH(bool, minimised);
    RecordingHost host;
    // The zoom has to be set before the launch, because the launch chooses the shade's size from
    // it.
    host.facade.zoom = zoom;
    host.resize(700, 500);
    if (minimised) {
        host.showMinimized();
        // The window system may minimise the window a moment later, so the check is repeated while
        // events run.
        QTRY_VERIFY(host.isMinimized());
    } else {
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    // Taken once the window is exposed or minimised, as the reference for the check after the
    // launch.
    const QSize windowSize = host.size();
    TestStorage storage(&host);
    QWidget *parent = inView ? host.formScrollArea() : nullptr;
    storage.launchExtendTool(QStringLiteral("ScreenShade"), parent, &host);
    QWidget *shade = storage.screenShade();
    QVERIFY(shade);
    QCOMPARE(shade->parentWidget(), parent);
    // Over the desktop the tool keeps the size it was made with. In the view, a zoom below 1, such
    // as 0.75, gives the shade the whole scroll area, and full size gives it only the visible part
    // of the view.
    if (!inView)
        QCOMPARE(shade->size(), QSize(50, 40));
    else if (zoom < 1.0f)
        QCOMPARE(shade->size(), parent->size());
    else
        QCOMPARE(shade->size(), host.formView()->visibleRegion().boundingRect().size());
    // The window is laid out again around a shade in its view, and keeps its size and its side
    // panel's width. Over the desktop it is left alone: a resize would bring a minimised window up.
    QCOMPARE(host.size(), windowSize);
    QCOMPARE(host.sideWidths, inView ? QList<int> {120} : QList<int> {});
    QCOMPARE(host.isMinimized(), minimised);
}

void ExToolStorageTest::magnifierSize()
{
    RecordingHost host;
    host.resize(600, 400);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    {
        // The inner scope ends the first storage before the second one starts with a launch over
        // the desktop.
        TestStorage storage(&host);
        storage.launchExtendTool(QStringLiteral("Magnifier"), host.formView(), &host);
        QCOMPARE(storage.magnifierScreen()->size(), host.formView()->size());
        QCOMPARE(storage.magnifierScreen()->maximumSize(), host.formView()->size());
    }
    TestStorage storage(&host);
    storage.launchExtendTool(QStringLiteral("Magnifier"), nullptr, &host);
    // The virtual geometry spans all screens of the desktop, not just the primary one.
    QCOMPARE(storage.magnifierScreen()->size(), QGuiApplication::primaryScreen()->virtualGeometry().size());
}

void ExToolStorageTest::compositorWait_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("compositing");
    QTest::addColumn<bool>("waits");
    // Of these three rows only mode 0 with a compositor waits; taking away the compositor or
    // changing to mode 1 stops the wait.
    QTest::newRow("control mode, compositor") << 0 << true << true;
    QTest::newRow("control mode, none") << 0 << false << false;
    QTest::newRow("window mode, compositor") << 1 << true << false;
}

void ExToolStorageTest::compositorWait()
{
    QFETCH(int, mode);
    QFETCH(bool, compositing);
    QFETCH(bool, waits);
    RecordingHost host;
    host.mode = mode;
    host.compositing = compositing;
    TestStorage storage(&host);
    bool ran = false;
    // Queued before the launch and due at once, so it fires as soon as anything in the launch runs
    // the event loop.
    QTimer::singleShot(0, &host, [&ran] { ran = true; });
    storage.launchExtendTool(QStringLiteral("Magnifier"), nullptr, &host);
    // Only a wait runs the event loop inside the launch.
    QCOMPARE(ran, waits);
    QVERIFY(storage.magnifierScreen());
    QCOMPARE(storage.runningTools(), QStringList {"Magnifier"});
}

void ExToolStorageTest::deletionInsideWait_data()
{
    // Names what the timer does during the wait. A value the test does not compare by name is
    // launched as a tool, which is how "Magnifier" is handled.
    QTest::addColumn<QString>("during");
    QTest::newRow("storage deleted") << "delete";
    QTest::newRow("second magnifier launch") << "Magnifier";
    QTest::newRow("mode change") << "release";
    QTest::newRow("draw mode") << "changeToCanDrawMode";
}

void ExToolStorageTest::deletionInsideWait()
{
    QFETCH(QString, during);
    RecordingHost host;
    // Mode 0 with a compositor is the combination in which compositorWait() shows that a launch
    // waits.
    host.mode = 0;
    host.compositing = true;
    // On the heap, because one row deletes the storage while its own launch is still on the call
    // stack.
    auto *storage = new TestStorage(&host);
    QPointer<QWidget> shade;
    storage->launchExtendTool(QStringLiteral("ScreenShade"), nullptr, &host);
    shade = storage->screenShade();
    QVERIFY(shade);
    // Queued after the shade's launch, so it can only fire while the magnifier's launch waits. It
    // captures by reference so that it can clear the storage pointer for the code below.
    QTimer::singleShot(0, &host, [&] {
        if (during == QLatin1String("delete")) {
            delete storage;
            storage = nullptr;
        } else if (during == QLatin1String("release")) {
            storage->releaseAllExtool();
        } else if (during == QLatin1String("changeToCanDrawMode")) {
            storage->changeToCanDrawMode();
        } else {
            // Without a compositor the nested launch does not wait, so it finishes while the outer
            // one is still waiting.
            host.compositing = false;
            storage->launchExtendTool(during, nullptr, &host);
        }
    });
    storage ? storage->launchExtendTool(QStringLiteral("Magnifier"), nullptr, &host) : QString();
    if (!storage) {
        // The shade lay over the desktop, so the storage deleted it in its destructor.
        QVERIFY(!shade);
        return;
    }
    QCOMPARE(storage->runningTools(), QStringList {"Magnifier"});
    QVERIFY(storage->magnifierScreen());
    // One shade and one magnifier: after the wait the outer launch must not build a second
    // magnifier beside the one the nested launch made.
    QCOMPARE(storage->created, 2);
    delete storage;
}

void ExToolStorageTest::destructorDeletes()
{
    RecordingHost host;
    host.show();
    QPointer<QWidget> shade, spotlight, keyboard, inView, overDesktop;
    {
        TestStorage storage(&host);
        storage.launchExtendTool(QStringLiteral("Magnifier"), host.formView(), &host);
        // Fetched before the shade is launched, which pushes the magnifier out: hidden, but still
        // alive when the storage ends.
        inView = storage.magnifierScreen();
        for (const char *name : {"ScreenShade", "SpotLight", "SoftKeyboard", "Camera"})
            storage.launchExtendTool(QLatin1String(name), nullptr, &host);
        shade = storage.screenShade();
        spotlight = storage.spotlight();
        keyboard = storage.softKeyboard();
        QVERIFY(shade && spotlight && keyboard && inView);
    }
    QVERIFY(!shade && !spotlight && !keyboard);
    // A magnifier inside a view goes with the view.
    QVERIFY(inView);
    {
        TestStorage storage(&host);
        storage.launchExtendTool(QStringLiteral("Magnifier"), nullptr, &host);
        overDesktop = storage.magnifierScreen();
        QVERIFY(overDesktop);
    }
    QVERIFY(!overDesktop);
}

void ExToolStorageTest::toolsDeletedByTheirView()
{
    // The full-screen scroll area is deleted before the storage and takes its shade with it.
    RecordingHost host;
    auto *view = new QScrollArea;
    TestStorage storage(&host);
    // Shade, magnifier, shade: each launch pushes out the other tool, so both widgets exist as
    // children of the view and only the shade is listed.
    storage.launchExtendTool(QStringLiteral("ScreenShade"), view, &host);
    storage.launchExtendTool(QStringLiteral("Magnifier"), view, &host);
    storage.launchExtendTool(QStringLiteral("ScreenShade"), view, &host);
    QVERIFY(storage.screenShade() && storage.magnifierScreen());
    // Deletes both children without telling the storage, whose accessors must then return null
    // rather than stale pointers.
    delete view;
    QVERIFY(!storage.screenShade());
    QVERIFY(!storage.magnifierScreen());
    storage.releaseAllExtool();
    // The release has to cope with a listed name whose widget is gone, and it leaves that name on
    // the list.
    QCOMPARE(storage.runningTools(), QStringList {"ScreenShade"});
}

// Supplies a main() with the QApplication that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ExToolStorageTest)
#include "tst_extoolstorage.moc"
