// Drags out of the popup family under a real X server: when a palette button or a panel row
// starts one, what it carries and shows, and what closes afterwards.
#include "popupfixture.h"
#include "privateappfolder.h"
#include "qmyapplication.h"

using namespace PaletteFixture;
using namespace PopupFixture;

// Sends real press, move and release events to a palette button or panel row and lets a DragProbe
// record the drag they start. Time is simulated: init sets the clock to 0 and a test moves it by
// assigning fakeNow() between press and move, so hold times are exact and nothing sleeps. Further
// tests take DragPayload alone: its bytes, its reading of bad input, and the moment at which work
// handed over by a drop runs.
class PopupDragTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dragStart_data();
    void dragStart();
    void payloadBytes();
    void payloadRead_data();
    void payloadRead();
    void pictureAndHotSpot_data();
    void pictureAndHotSpot();
    void workAfterTheDrag_data();
    void workAfterTheDrag();
};

void PopupDragTest::init()
{
    bChangeFlag = false;
    useFakeClock(0);
}

void PopupDragTest::cleanup()
{
    restoreClock();
    // Hiding a popup takes it off Qt's popup stack, so the loop works down a nested chain until
    // none is left. A failed check returns early from its test and may leave such a chain open.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->hide();
}

void PopupDragTest::dragStart_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("distance");
    QTest::addColumn<int>("clock");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("released");
    QTest::addColumn<bool>("started");
    // A palette button needs either threshold, a panel row both.
    QTest::newRow("button 12 px at 10 ms") << "button" << 12 << 10 << "pageUp" << false << true;
    QTest::newRow("button 1 px at 1000 ms") << "button" << 1 << 1000 << "pageUp" << false << true;
    // Both values are one short of their threshold, 12 px and 1000 ms, so neither is enough for
    // the button.
    QTest::newRow("button 11 px at 999 ms") << "button" << 11 << 999 << "pageUp" << false << false;
    QTest::newRow("button released first") << "button" << 12 << 1000 << "pageUp" << true << false;
    QTest::newRow("row 12 px at 1000 ms") << "file" << 12 << 1000 << "open" << false << true;
    QTest::newRow("row 12 px at 999 ms") << "file" << 12 << 999 << "open" << false << false;
    QTest::newRow("row 11 px at 1000 ms") << "file" << 11 << 1000 << "open" << false << false;
    // Distance and time both suffice here, so the disabled state alone must stop the drag.
    QTest::newRow("disabled row") << "file" << 12 << 1000 << "save" << false << false;
    QTest::newRow("row released first") << "zoom" << 12 << 1000 << "zoom150" << true << false;
    QTest::newRow("zoom row") << "zoom" << 12 << 1000 << "zoom150" << false << true;
    QTest::newRow("menu row") << "menu" << 12 << 1000 << "tool" << false << true;
}

void PopupDragTest::dragStart()
{
    QFETCH(QString, source);
    QFETCH(int, distance);
    QFETCH(int, clock);
    QFETCH(QString, key);
    QFETCH(bool, released);
    QFETCH(bool, started);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QMenuPopu *menu = bar->m_pMenuPopu;
    QWidget *widget = nullptr;
    QPoint press;
    if (source == QLatin1String("button")) {
        widget = stripButton(bar, key);
        press = QPoint(5, 5);
    } else {
        bar->readLastButton();
        menu->show();
        menu->m_nMouseY = 700;
        QSubPopu *panel = menu;
        if (source == QLatin1String("file")) {
            menu->showFilePopu();
            panel = menu->m_pFilePopu;
        } else if (source == QLatin1String("zoom")) {
            menu->showViewPopu();
            menu->m_pViewPopu->showZoomPopu();
            panel = menu->m_pViewPopu->m_pZoomPopu;
        }
        widget = panel;
        // The menu's own row is named by its enum value; the other panels are searched by key. A
        // key that is not found gives -1, which the check below turns into a failure before
        // rowBand is asked for it.
        const int row = source == QLatin1String("menu") ? int(QMenuPopu::ToolRow) : [&]() {
            for (int i = 0; i < panel->rowCount(); ++i)
                if (QLatin1String(panel->row(i).key) == key)
                    return i;
            return -1;
        }();
        QVERIFY(row >= 0);
        press = panel->rowBand(row).center();
    }
    QVERIFY(widget);
    QPointer<QWidget> target(widget);
    // The probe has to be in place before the events are sent, because the drag starts and is
    // recorded inside the sendEvent call for the move.
    DragProbe probe(widget);
    sendMouse(widget, QEvent::MouseButtonPress, press);
    // The press happened at 0, so this value is also the time the button has been held when the
    // move arrives.
    fakeNow() = clock;
    if (released)
        sendMouse(widget, QEvent::MouseButtonRelease, press);
    // The event is built by hand so that it reports the left button as held, even in the "released
    // first" cases. There the drag must fail because of the earlier release, not because of the
    // button state in the move.
    QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(distance, 0)),
        QPointF(widget->mapToGlobal(press + QPoint(distance, 0))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QCOMPARE(probe.seen.started, started);
    if (started) {
        QCOMPARE(probe.seen.bytes, DragPayload::write(key));
        if (source != QLatin1String("button")) {
            // The whole chain closes after a row drag.
            QTRY_VERIFY(!menu->isVisible());
            QVERIFY(!menu->m_pFilePopu->isVisible());
            QVERIFY(!menu->m_pViewPopu->isVisible());
            QVERIFY(!menu->m_pViewPopu->m_pZoomPopu->isVisible());
        }
    }
}

void PopupDragTest::payloadBytes()
{
    // The other drag checks compare write() with itself or only read, so this comparison with
    // fixed bytes is the one that notices a changed format on the writing side.
    QCOMPARE(DragPayload::write(QStringLiteral("undo")), undoBytes());
}

void PopupDragTest::payloadRead_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("key");
    QTest::newRow("undo") << "application/karvelo" << undoBytes() << "undo";
    QTest::newRow("other format") << "text/plain" << undoBytes() << "";
    QTest::newRow("short stream") << "application/karvelo" << QByteArray::fromHex("000000") << "";
    // The format name is right but the content is cut off: a damaged payload has to give no key at
    // all, not the part that could be read.
    QTest::newRow("length past the bytes") << "application/karvelo" << QByteArray::fromHex("000000100075006e") << "";
    QTest::newRow("empty") << "application/karvelo" << QByteArray() << "";
}

void PopupDragTest::payloadRead()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QMimeData data;
    data.setData(format, bytes);
    // QString treats null and empty as equal, so either one counts as "no key".
    QCOMPARE(DragPayload::read(&data), key);
}

void PopupDragTest::pictureAndHotSpot_data()
{
    QTest::addColumn<bool>("button");
    QTest::addColumn<QSize>("pixmap");
    QTest::addColumn<QPoint>("hotSpot");
    // The button's icon at 24 x 24, held 20 px up and left of the pointer; a row's image as it
    // is, held at its corner.
    QTest::newRow("button") << true << QSize(24, 24) << QPoint(5 + 12 - 20, 5 - 20);
    QTest::newRow("row") << false << QPixmap(QStringLiteral(":/open.png")).size() << QPoint(0, 0);
}

void PopupDragTest::pictureAndHotSpot()
{
    QFETCH(bool, button);
    QFETCH(QSize, pixmap);
    QFETCH(QPoint, hotSpot);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QMenuPopu *menu = bar->m_pMenuPopu;
    QWidget *widget = stripButton(bar, QStringLiteral("pageUp"));
    QPoint press(5, 5);
    if (!button) {
        menu->show();
        menu->m_nMouseY = 700;
        menu->showFilePopu();
        widget = menu->m_pFilePopu;
        // This point lies on the row whose image is :/open.png, the picture the data row takes its
        // expected size from.
        press = QPoint(60, 45);
    }
    DragProbe probe(widget);
    sendMouse(widget, QEvent::MouseButtonPress, press);
    // 12 px and 1000 ms meet both thresholds, so the same move starts a drag from the button and
    // from the row.
    fakeNow() = 1000;
    QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(12, 0)),
        QPointF(widget->mapToGlobal(press + QPoint(12, 0))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QVERIFY(probe.seen.started);
    QCOMPARE(probe.seen.pixmapSize, pixmap);
    // After the move the pointer is at (17, 5) in the button, and 20 less on each axis gives the
    // expected (-3, -15).
    QCOMPARE(probe.seen.hotSpot, hotSpot);
}

void PopupDragTest::workAfterTheDrag_data()
{
    QTest::addColumn<int>("drags"); // drags running when the drop hands its work over
    QTest::addColumn<QStringList>("order");
    QTest::newRow("a drop with no drag running") << 0 << QStringList {"work", "dropped"};
    QTest::newRow("a drop during a drag") << 1 << QStringList {"dropped", "work", "drag ended"};
    QTest::newRow("a drag started from a drop")
        << 2 << QStringList {"dropped", "inner drag ended", "work", "drag ended"};
}

// Work a drop hands over runs at once outside any drag, else once the outermost drag returned.
void PopupDragTest::workAfterTheDrag()
{
    QFETCH(int, drags);
    QFETCH(QStringList, order);
    QWidget outer;
    QWidget inner;
    QStringList log;
    // The work is handed over before "dropped" is logged, so "work" standing first in the log
    // means it ran inside afterDrag itself.
    const auto drop = [&log] {
        DragPayload::afterDrag([&log] { log << "work"; });
        log << "dropped";
    };
    if (drags == 0) {
        drop();
    } else if (drags == 1) {
        // The probe calls drop while the drag is running. "work" must appear before "drag ended",
        // so exec runs the waiting work before it returns to its caller.
        DragProbe probe(&outer, drop);
        DragPayload::exec(&outer, QStringLiteral("undo"), QPixmap(), QPoint());
        log << "drag ended";
    } else {
        // Qt ends a drag started inside another at once: the work waits for the outer one still.
        DragProbe probe(&outer, [&] {
            drop();
            DragPayload::exec(&inner, QStringLiteral("redo"), QPixmap(), QPoint());
            log << "inner drag ended";
        });
        DragPayload::exec(&outer, QStringLiteral("undo"), QPixmap(), QPoint());
        log << "drag ended";
    }
    QCOMPARE(log, order);
    // Must hold after the nested case too: a drag still counted as running would hold back the
    // work of later drops.
    QVERIFY(!DragPayload::running());
}

int main(int argc, char **argv)
{
    int rc = 0;
    // Comes before the application object is built. A true result means the run is already done
    // and rc holds its exit code.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, plugins()))
        return rc;
    QMyApplication app(argc, argv);
    Q_INIT_RESOURCE(shell);
    app.init(QStringLiteral("KARVELO-Linux-KARVELO"));
    app.initialize(true);
    PopupDragTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_popupdrag.moc"
