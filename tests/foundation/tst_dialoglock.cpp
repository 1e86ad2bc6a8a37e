// The main window's dialog lock as the dialogs, boxes, menus and drags of the program take it:
// found from any window of the program, held by the outermost loop only, and left to whoever
// took it.
#include "dialoglock.h"

#include <QtTest>

#include <memory>

namespace {

// The main window as the lock sees it: what it is asked, counted.
class HostWindow : public QWidget, public IDrawFacadeHost
{
public:
    IDrawFacade *drawFacade() const override { return nullptr; }
    bool isHardToolBarLocked() const override { return locked; }
    void slotLockHardToolBar() override
    {
        locked = true;
        ++locks;
    }
    void slotUnLockHardToolBar() override
    {
        locked = false;
        ++unlocks;
    }
    bool locked = false;
    int locks = 0;
    int unlocks = 0;
};

} // namespace

class DialogLockTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void foundFromEveryWindow_data();
    void foundFromEveryWindow();
    void nestedLocks_data();
    void nestedLocks();
    void windowGoneDuringTheLoop();

private:
    // The widget a row names: the main window, one of its children, the palette (a top-level
    // window of its own), a box parented to the palette, or none.
    QWidget *widget(const QString &name);

    std::unique_ptr<HostWindow> m_host;
    std::unique_ptr<QWidget> m_palette;
};

void DialogLockTest::init()
{
    m_host = std::make_unique<HostWindow>();
    m_palette = std::make_unique<QWidget>();
}

void DialogLockTest::cleanup()
{
    m_palette.reset();
    m_host.reset();
}

QWidget *DialogLockTest::widget(const QString &name)
{
    if (name == QLatin1String("window"))
        return m_host.get();
    if (name == QLatin1String("child"))
        return new QWidget(new QWidget(m_host.get()));
    if (name == QLatin1String("palette"))
        return m_palette.get();
    if (name == QLatin1String("box of the palette"))
        return new QWidget(m_palette.get(), Qt::Dialog);
    return nullptr;
}

void DialogLockTest::foundFromEveryWindow_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("withWindow");
    QTest::newRow("the window") << "window" << true;
    QTest::newRow("a child of the window") << "child" << true;
    // The palette and the full-screen view are no children of the main window.
    QTest::newRow("the palette") << "palette" << true;
    QTest::newRow("a box parented to the palette") << "box of the palette" << true;
    QTest::newRow("no widget") << "" << true;
    QTest::newRow("no main window") << "palette" << false;
}

// A dialog, box, menu or drag started from any window of the program holds the main window's lock
// while it runs, so that a lesson handed over meanwhile waits instead of opening under it.
void DialogLockTest::foundFromEveryWindow()
{
    QFETCH(QString, from);
    QFETCH(bool, withWindow);
    if (!withWindow)
        m_host.reset();
    QWidget *start = widget(from);
    QCOMPARE(DialogLock::hostWindow(start), static_cast<QWidget *>(m_host.get()));
    {
        const DialogLock lock(start);
        if (m_host)
            QVERIFY(m_host->locked);
    }
    if (m_host) {
        QVERIFY(!m_host->locked);
        QCOMPARE(m_host->locks, 1);
        QCOMPARE(m_host->unlocks, 1);
    }
}

void DialogLockTest::nestedLocks_data()
{
    // Where the outer lock is taken ("command": by the window's own command, not through a
    // DialogLock) and where the one inside it.
    QTest::addColumn<QString>("outer");
    QTest::addColumn<QString>("inner");
    QTest::newRow("the save question inside Open") << "window"
                                                   << "child";
    QTest::newRow("a box of the palette inside a drag") << "window"
                                                        << "box of the palette";
    QTest::newRow("a palette menu inside a palette dialog") << "palette"
                                                            << "palette";
    QTest::newRow("a dialog inside the window's command") << "command"
                                                          << "child";
}

// A lock taken inside another ends without freeing the outer one: until the outer loop ends, an
// auto-save or a lesson handed over still waits.
void DialogLockTest::nestedLocks()
{
    QFETCH(QString, outer);
    QFETCH(QString, inner);
    const bool command = outer == QLatin1String("command");
    std::unique_ptr<DialogLock> outerLock;
    if (command)
        m_host->slotLockHardToolBar();
    else
        outerLock = std::make_unique<DialogLock>(widget(outer));
    QVERIFY(m_host->locked);
    {
        DialogLock innerLock(widget(inner));
        QVERIFY(m_host->locked);
        // Released early, as a dialog that ends before its caller's scope, then at the scope's end.
        innerLock.release();
        QVERIFY(m_host->locked);
    }
    QVERIFY(m_host->locked);
    QCOMPARE(m_host->unlocks, 0);
    outerLock.reset();
    QCOMPARE(m_host->locked, command);
    QCOMPARE(m_host->locks, 1);
    QCOMPARE(m_host->unlocks, command ? 0 : 1);
}

// The main window closed while a box of the palette ran its loop: the lock's end touches nothing.
void DialogLockTest::windowGoneDuringTheLoop()
{
    auto lock = std::make_unique<DialogLock>(m_palette.get());
    QVERIFY(m_host->locked);
    m_host.reset();
    lock.reset();
}

QTEST_MAIN(DialogLockTest)
#include "tst_dialoglock.moc"
