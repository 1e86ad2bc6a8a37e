// The main window's menu bar, tool bar and object menu in process with the real drawing core
// and options on a real X server: shortcuts, wiring, refresh and the object menu's refills.
#include "guestwindow.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "iexttooloptions.h"
#include "ioptionsmgr.h"
#include "ipenoptions.h"
#include "iupdatefacade.h"
#include "mainwindow.h"
#include "qform.h"
#include "qfullscreen.h"
#include "qfullscreenscroll.h"
#include "qmenutoolbar.h"
#include "shelltesthelpers.h"
#include "taglaunchtoolinfo.h"
#include "toolrefresh.h"
#include "warninglog.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <optional>

using namespace ToolRefresh;

namespace {

// Keys that found two owners: an action warns, a view's own shortcut only signals.
int g_ambiguous = 0;

// The result is -1 without a current page, so a lost page can't pass for an empty one, which gives
// 0. It needs a live drawing facade, and the window has none once it is closed.
int objectsOnPage(MainWindow &window)
{
    IDrawPage *page = window.drawFacade()->getCurPage();
    return page ? page->getGraphicsCount() : -1;
}

// One key sequence, written as QKeySequence reads it, and the object name of the action that has
// to answer it.
struct Shortcut
{
    const char *keys;
    const char *action;
};

// One list serves the data rows, the enabling loop and CommandsCut, so a new entry is tested,
// enabled and cut off at once. Its action also needs a row in wiringTable(), or ~CommandsCut()
// would leave it disconnected.
const QList<Shortcut> &thirteen()
{
    static const QList<Shortcut> list {{"Ctrl+N", "actMenuNew"}, {"Ctrl+O", "actMenuOpen"}, {"Ctrl+S", "actMenuSave"},
        {"Ctrl+Shift+S", "actSaveAs"}, {"Ctrl+P", "actPrint"}, {"Ctrl+W", "actExit"}, {"Ctrl+Z", "actMenuUndo"},
        {"Ctrl+Y", "actMenuRedo"}, {"Ctrl+X", "actCut"}, {"Ctrl+C", "actMenuCopy"}, {"Ctrl+V", "actMenuPaste"},
        {"Del", "actMenuDelete"}, {"Ctrl+A", "actSeleteAll"}};
    return list;
}

// Cuts the thirteen shortcut actions off the window's slots for as long as it lives, so that
// a key only fires its action; the wiring rows connect them again afterwards.
class CommandsCut
{
public:
    // The null slot drops each connection from triggered to the window, whatever slot it led to.
    // Other receivers keep theirs, so the signal spies of the case still count.
    explicit CommandsCut(MainWindow *window) : m_window(window)
    {
        for (const Shortcut &s : thirteen())
            QObject::disconnect(window->findAction(QLatin1String(s.action)), &QAction::triggered, window, nullptr);
    }
    // Looks up each action's rows in the wiring table by name and connects them anew. An action
    // with several rows gets all its slots back.
    ~CommandsCut()
    {
        // The slots are known by name at run time, so the connect below works with QMetaMethod on
        // both sides instead of member pointers.
        static const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
        for (const Shortcut &s : thirteen())
            for (const Wire &wire : wiringTable())
                if (qstrcmp(wire.element, s.action) == 0) {
                    // indexOfSlot() gives -1 for a signature that isn't a slot of the window, and
                    // the connect would then fail. wiringRowsFindActionAndSlot() checks that no
                    // row is like that.
                    const int slot = m_window->metaObject()->indexOfSlot(wire.slot);
                    QObject::connect(m_window->findAction(QLatin1String(s.action)), triggered, m_window,
                        m_window->metaObject()->method(slot));
                }
    }

private:
    // Not owned. The window must outlive the guard, whose destructor connects to it again.
    MainWindow *m_window;
};

} // namespace

// All cases share one window, and Qt Test runs them in the order they are declared. Strokes left
// by one case are still on the page in the next, so the cases compare object counts with a count
// taken before.
class ShellMenusTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void holderIsEmbedded();
    void shortcutFiresOneAction_data();
    void shortcutFiresOneAction();
    void shortcutsRunTheEngine();
    void fullScreenKeepsItsOwnShortcuts();
    void sidePreviewKeepsTheViewsShortcuts();
    void wiringRowsFindActionAndSlot();
    void refreshRowsFindTheirElement();
    void zoomItems_data();
    void zoomItems();
    void defaultSizeReturnsToFullSize();
    void helpStaysDisabled();
    void fourthLineIsCheckedAlone();
    void colourActionShowsThePenColour();
    void refreshRepaintsPresetPictures();
    void objectMenuFollowsSelection();
    void objectMenuKeepsItsSubmenus();
    void dockPositionMovesMenus();
    void toolMenuListsStoredPrograms();
    // Stays the last case: it closes the window that the others work on.
    void exitClosesWithoutQuestion();

private:
    MainWindow *m_window = nullptr;
    // The warnings Qt prints while the cases run.
    std::optional<WarningLog> m_warnings;
    QMenuToolBar *holder() const { return m_window->menuToolBar(); }
    void activate();
    void drawStrokeOnPage();
};

void ShellMenusTest::initTestCase()
{
    m_warnings.emplace();
    m_window = newGuestWindow();
    QVERIFY(m_window);
    QVERIFY(holder());
    // The search covers the shortcuts that exist at this moment. One created later would not be
    // connected below and could not raise g_ambiguous.
    QList<QShortcut *> shortcuts = m_window->findChildren<QShortcut *>();
    shortcuts += m_window->fullScreenScroll()->findChildren<QShortcut *>();
    QVERIFY(!shortcuts.isEmpty());
    for (QShortcut *shortcut : std::as_const(shortcuts))
        connect(shortcut, &QShortcut::activatedAmbiguously, this, [] { ++g_ambiguous; });
}

// Gives each case window mode, an unmodified document and zoom 1.0. Once the window is closed it
// has no facade, and then there is nothing to reset.
void ShellMenusTest::init()
{
    if (!m_window->drawFacade())
        return;
    m_window->slotToWindowMode();
    m_window->drawFacade()->setFileModified(false);
    m_window->drawFacade()->setViewZoom(1.0f);
    // Cleared last, so that whatever the switch of modes above printed or counted is not held
    // against the case.
    m_warnings->clear();
    g_ambiguous = 0;
}

// After a full run the last case has closed the window already, so the result is not checked. When
// single cases are run, the window is still open here.
void ShellMenusTest::cleanupTestCase()
{
    closeGuestWindow(m_window);
    m_warnings.reset();
}

// Shortcuts go to the active window, so the keys wait for the activation. A check that fails in a
// helper such as this one leaves the helper alone: the case is marked as failed but runs on.
void ShellMenusTest::activate()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_window->form()->setFocus();
}

// Picks the first pen, because a case before may have left another tool, and checks that the
// stroke makes exactly one object. Its middle is (250, 230), the point
// objectMenuKeepsItsSubmenus() clicks on.
void ShellMenusTest::drawStrokeOnPage()
{
    m_window->slotNormalPen1();
    const int before = objectsOnPage(*m_window);
    drawStroke(m_window->form(), QPoint(200, 200), QPoint(300, 260));
    QCOMPARE(objectsOnPage(*m_window), before + 1);
}

void ShellMenusTest::holderIsEmbedded()
{
    auto *menuBar = m_window->findChild<QToolBar *>(QStringLiteral("menuBar"));
    QVERIFY(menuBar);
    QCOMPARE(holder()->parentWidget(), menuBar);
    QCOMPARE(menuBar->actions().size(), 1);
    // The flags hold no window type, so the holder is a plain child widget inside the bar and not
    // a window of its own.
    QCOMPARE(holder()->windowFlags(), Qt::WindowFlags(Qt::FramelessWindowHint));
    QVERIFY(holder()->isVisible());
    auto *toolBar = m_window->findChild<QToolBar *>(QStringLiteral("toolBar"));
    QStringList names;
    // A tool bar makes a button for each plain action, and that button's default action is the
    // action itself. A button with another default action was put in as a widget, so its own name
    // is listed instead.
    for (QAction *action : toolBar->actions()) {
        if (action->isSeparator())
            names << QStringLiteral("-");
        else if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
                 button && button->defaultAction() != action)
            names << button->objectName();
        else
            names << action->objectName();
    }
    QCOMPARE(names,
        (QStringList {"actNew", "actOpen", "actSave", "-", "actCopy", "actPaste", "actDelete", "actUndo", "actRedo",
            "-", "actInsertPageAfter", "actPrevPage", "actNextPage", "actReplayCurPage", "-", "actMagnifier",
            "actMovePage", "actScreenShade", "actCamera", "-", "actArrow", "eraserButton", "penButton",
            "actGeometricesRecog", "-", "actSpray", "-", "beelineButton", "geometricsButton", "textButton", "-", "act",
            "actLineStyle", "actColor", "actOpacity", "actControlMode", "actDockPos"}));
    // The buttons must open the holder's own menu objects, not copies, so that a refresh of the
    // holder's menus shows under the tool bar too.
    const QList<QPair<QString, QMenu *>> buttonMenus {{"eraserButton", holder()->actEraser},
        {"penButton", holder()->menuPen}, {"beelineButton", holder()->actBeeline},
        {"geometricsButton", holder()->menuGeometrics}, {"textButton", holder()->menuText}};
    for (const auto &row : buttonMenus)
        QCOMPARE(toolBar->findChild<QToolButton *>(row.first)->menu(), row.second);
}

void ShellMenusTest::shortcutFiresOneAction_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("action");
    for (const Shortcut &s : thirteen())
        QTest::newRow(s.keys) << QString::fromLatin1(s.keys) << QString::fromLatin1(s.action);
}

// Listens to all named actions of the holder while one key is pressed. An action that fires twice
// is listed twice, so a doubled shortcut fails the case just as a wrong one does.
void ShellMenusTest::shortcutFiresOneAction()
{
    QFETCH(QString, keys);
    QFETCH(QString, action);
    // In place before the key is sent and until the case returns, also after a failed check.
    // Without it Ctrl+W would close the window that later cases need.
    CommandsCut cut(m_window);
    activate();
    // A disabled action ignores its keys; the refresh that would disable them is cut off too.
    for (const Shortcut &s : thirteen())
        m_window->findAction(QLatin1String(s.action))->setEnabled(true);
    // Sorted by object name; actions without a name are left out. The spies can't be copied, so
    // the map holds shared pointers to them.
    QMap<QString, QSharedPointer<QSignalSpy>> spies;
    for (QAction *a : holder()->findChildren<QAction *>())
        if (!a->objectName().isEmpty())
            spies.insert(a->objectName(), QSharedPointer<QSignalSpy>::create(a, &QAction::triggered));
    const QKeySequence sequence(keys);
    QTest::keySequence(m_window->form(), sequence);
    QStringList fired;
    for (auto it = spies.cbegin(); it != spies.cend(); ++it)
        for (int i = 0; i < it.value()->count(); ++i)
            fired << it.key();
    QCOMPARE(fired, QStringList {action});
    QVERIFY2(!m_warnings->contains(QLatin1String("Ambiguous")), qPrintable(m_warnings->warnings().join('\n')));
    QCOMPARE(g_ambiguous, 0);
}

// The keys run here with their real connections. With n objects after the stroke, Ctrl+Z leaves n
// - 1 and Ctrl+Y brings back n; Ctrl+A then takes the strokes of earlier cases along, so Del ends
// at 0 and not at n - 1.
void ShellMenusTest::shortcutsRunTheEngine()
{
    activate();
    drawStrokeOnPage();
    const int drawn = objectsOnPage(*m_window);
    QTest::keySequence(m_window->form(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(objectsOnPage(*m_window), drawn - 1);
    QTest::keySequence(m_window->form(), QKeySequence(QStringLiteral("Ctrl+Y")));
    QCOMPARE(objectsOnPage(*m_window), drawn);
    QTest::keySequence(m_window->form(), QKeySequence(QStringLiteral("Ctrl+A")));
    QVERIFY(m_window->updateFacade()->isGraphicsInFocus());
    QTest::keySequence(m_window->form(), QKeySequence(QStringLiteral("Del")));
    QCOMPARE(objectsOnPage(*m_window), 0);
    QVERIFY2(!m_warnings->contains(QLatin1String("Ambiguous")), qPrintable(m_warnings->warnings().join('\n')));
    QCOMPARE(g_ambiguous, 0);
}

void ShellMenusTest::fullScreenKeepsItsOwnShortcuts()
{
    drawStrokeOnPage();
    const int drawn = objectsOnPage(*m_window);
    QVERIFY(m_window->slotToFullscreenMode());
    QFullScreen *view = m_window->fullScreen();
    // The view sits inside another window, and a window is what can be activated, so its top-level
    // window is asked.
    view->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view->window()));
    QTest::keySequence(view, QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(objectsOnPage(*m_window), drawn - 1);
    QTest::keySequence(view, QKeySequence(QStringLiteral("Ctrl+Y")));
    QCOMPARE(objectsOnPage(*m_window), drawn);
    QVERIFY2(!m_warnings->contains(QLatin1String("Ambiguous")), qPrintable(m_warnings->warnings().join('\n')));
    QCOMPARE(g_ambiguous, 0);
    QVERIFY(m_window->slotToWindowMode());
}

void ShellMenusTest::sidePreviewKeepsTheViewsShortcuts()
{
    // With the side preview the menu bar is hidden and the view's own keys take over.
    drawStrokeOnPage();
    const int drawn = objectsOnPage(*m_window);
    m_window->sideWidgetPreview(0);
    QVERIFY(m_window->isSidePreview());
    QVERIFY(!holder()->isVisible());
    activate();
    // repaint() paints before it returns, so the keys below meet the view after a paint. The end
    // of the case tests the opposite order.
    m_window->form()->repaint();
    QTest::keySequence(m_window->form(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(objectsOnPage(*m_window), drawn - 1);
    QTest::keySequence(m_window->form(), QKeySequence(QStringLiteral("Ctrl+Y")));
    QCOMPARE(objectsOnPage(*m_window), drawn);
    QVERIFY2(!m_warnings->contains(QLatin1String("Ambiguous")), qPrintable(m_warnings->warnings().join('\n')));
    QCOMPARE(g_ambiguous, 0);
    m_window->showWindowNormal();
    QVERIFY(m_window->slotToWindowMode());
    QVERIFY(holder()->isVisible());
    // Back in the window, before the view paints again, each key has the menu bar alone.
    activate();
    QTest::keySequence(m_window->form(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(objectsOnPage(*m_window), drawn - 1);
    QCOMPARE(g_ambiguous, 0);
}

// Gathers the unknown names of the whole table before it compares, so one failed run shows all of
// them.
void ShellMenusTest::wiringRowsFindActionAndSlot()
{
    QStringList missing;
    for (const Wire &wire : wiringTable()) {
        if (!m_window->findAction(QLatin1String(wire.element)))
            missing << QLatin1String(wire.element);
        if (m_window->metaObject()->indexOfSlot(wire.slot) < 0)
            missing << QLatin1String(wire.slot);
    }
    QCOMPARE(missing, QStringList());
}

// Looks for each row's element below the holder and the tool bar. The tables are listed by hand: a
// new table is not checked until it is added here.
void ShellMenusTest::refreshRowsFindTheirElement()
{
    ElementIndex index;
    index.build({holder(), m_window->findChild<QToolBar *>(QStringLiteral("toolBar"))});
    QStringList missing;
    for (const QList<Row> *table :
        {&toolBarTable(), &penTable(), &drawFileTable(), &eraserTable(), &beelineTable(), &geometriceTable(),
            &textTable(), &editFileTable(), &viewFileTable(), &formatFileTable(), &toolFileTable(), &objectMenuTable()})
        for (const Row &row : *table)
            if (!index.find(QLatin1String(row.element)))
                missing << QLatin1String(row.element);
    QCOMPARE(missing, QStringList());
}

// At 1.0 two entries are checked, since the default size is also 100 %. At 1.25 no entry fits, and
// the expected list is empty.
void ShellMenusTest::zoomItems_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QStringList>("checked");
    QTest::newRow("1.0") << 1.0f << QStringList {"100%", "Default size"};
    QTest::newRow("0.5") << 0.5f << QStringList {"50%"};
    QTest::newRow("1.25") << 1.25f << QStringList {};
}

void ShellMenusTest::zoomItems()
{
    QFETCH(float, zoom);
    QFETCH(QStringList, checked);
    // The zoom is set in the core and not through the menu, so the check marks can come only from
    // the refresh on the next line. They are gathered in menu order, which the expected lists
    // follow.
    m_window->drawFacade()->setViewZoom(zoom);
    m_window->updateViewFile();
    QStringList found;
    for (QAction *action : holder()->menuZoom->actions())
        if (action->isChecked())
            found << action->text();
    QCOMPARE(found, checked);
}

void ShellMenusTest::defaultSizeReturnsToFullSize()
{
    // init() has set 1.0, so the zoom first has to leave it; otherwise the default entry could do
    // nothing and still pass.
    m_window->slotZoom50();
    QCOMPARE(m_window->drawFacade()->getViewZoom(), 0.5f);
    holder()->actZoomDefault->trigger();
    QCOMPARE(m_window->drawFacade()->getViewZoom(), 1.0f);
}

// Runs the refreshes that might switch the entry on, with aboutToShow sent by hand as an opening
// menu sends it. A disabled action emits nothing when triggered, hence the count of 0.
void ShellMenusTest::helpStaysDisabled()
{
    QAction *help = holder()->actHelp;
    m_window->updateToolBar();
    emit holder()->menuHelp->aboutToShow();
    m_window->updateToolFile();
    m_window->updateEditFile();
    QVERIFY(!help->isEnabled());
    QSignalSpy spy(help, &QAction::triggered);
    help->trigger();
    QCOMPARE(spy.count(), 0);
}

void ShellMenusTest::fourthLineIsCheckedAlone()
{
    m_window->slotBeeline4();
    QStringList checked;
    for (QAction *action : holder()->actBeeline->actions())
        if (action->isChecked())
            checked << action->objectName();
    QCOMPARE(checked, QStringList {"actBeeline4"});
    // The button belongs to the tool bar and must not turn up below the holder as well; the next
    // line finds it from the window.
    QVERIFY(holder()->findChild<QToolButton *>(QStringLiteral("beelineButton")) == nullptr);
    QVERIFY(m_window->findChild<QToolButton *>(QStringLiteral("beelineButton"))->isChecked());
}

void ShellMenusTest::refreshRepaintsPresetPictures()
{
    // A preset changed in the options shows in the menus at the next refresh, not before.
    IPenOptions *pens = m_window->drawFacade()->getOptionsMgr()->getPenOptions();
    // A pointer to the preset that the options hold: writing through it changes the preset the
    // menus are painted from. The copy taken below puts it back at the end.
    tagPenNode *first = pens->getPreset(0);
    QVERIFY(first);
    const tagPenNode saved = *first;
    // Asks the icon for a picture of the painted size and brings both to one pixel format, because
    // images in different formats do not compare as equal.
    auto shown = [this](QAction *action, const QPixmap &painted) {
        return action->icon().pixmap(painted.size()).toImage().convertToFormat(QImage::Format_ARGB32)
            == painted.toImage().convertToFormat(QImage::Format_ARGB32);
    };
    m_window->updatePopupMenu();
    QVERIFY(shown(holder()->actNormalPen1, holder()->presetPixmap(QMenuToolBar::Preset::Pen, 0)));
    first->pen.color = QColor(10, 200, 30);
    first->pen.fWidth = 9.0f;
    // Painted from the changed preset at once, while the action keeps its old picture until
    // updatePopupMenu() runs. That gap is what the two checks around the refresh measure.
    const QPixmap repainted = holder()->presetPixmap(QMenuToolBar::Preset::Pen, 0);
    QVERIFY(!shown(holder()->actNormalPen1, repainted));
    m_window->updatePopupMenu();
    QVERIFY(shown(holder()->actNormalPen1, repainted));
    QVERIFY(shown(holder()->actBeeline3, holder()->presetPixmap(QMenuToolBar::Preset::Beeline, 2)));
    QVERIFY(shown(holder()->actSigile2, holder()->presetPixmap(QMenuToolBar::Preset::Stamp, 1)));
    *first = saved;
    // The preset has its old values again; this refresh takes the test colour out of the menus for
    // the cases that follow.
    m_window->updatePopupMenu();
}

void ShellMenusTest::colourActionShowsThePenColour()
{
    m_window->slotNormalPen1();
    const QColor colour(30, 160, 90);
    m_window->drawFacade()->setPenColor(colour);
    m_window->setGeometriceImage();
    const QImage icon = holder()->actColor->icon().pixmap(QSize(24, 24)).toImage();
    // rgb() leaves out the transparency, so the pixel is compared by its red, green and blue
    // alone.
    QCOMPARE(icon.pixelColor(8, 8).rgb(), colour.rgb());
}

// For a selected stroke the text entry has to be missing from the menu, not merely disabled, while
// the hyperlink entry is there. The second half goes through locking and unlocking.
void ShellMenusTest::objectMenuFollowsSelection()
{
    QMenuToolBar *h = holder();
    drawStrokeOnPage();
    m_window->slotSeleteAll();
    QVERIFY(m_window->updateFacade()->isGraphicsInFocus());
    m_window->popupObjectMenu(QPoint(100, 100));
    QTRY_VERIFY(h->menuObject->isVisible());
    QVERIFY(!h->menuObject->actions().contains(h->actTextEdit));
    QVERIFY(h->menuObject->actions().contains(h->actEditHyperlink));
    QVERIFY(h->actHFlip->isEnabled());
    h->menuObject->hide();
    // Locked, the flip and mirror pairs turn off together.
    m_window->slotLocked();
    m_window->popupObjectMenu(QPoint(100, 100));
    QTRY_VERIFY(h->menuObject->isVisible());
    QVERIFY(h->actLock->isChecked());
    for (QAction *action : {h->actHFlip, h->actVFlip, h->actHMirror, h->actVMirror})
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    h->menuObject->hide();
    // The same slot again takes the lock off, and the refresh that follows switches the entries on
    // without the menu being shown.
    m_window->slotLocked();
    m_window->updateObjectMenu();
    for (QAction *action : {h->actHFlip, h->actVFlip, h->actHMirror, h->actVMirror})
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    m_window->slotDelete();
}

// Each opening refills the menu. Refills that left their old submenus behind would add at least
// one QMenu each, so 50 more openings would show clearly against the count after the first.
void ShellMenusTest::objectMenuKeepsItsSubmenus()
{
    drawStrokeOnPage();
    m_window->slotSeleteAll();
    QMenu *menu = holder()->menuObject;
    // A right click on the stroke opens the object menu through the view.
    const QPoint onStroke(250, 230);
    auto rightClick = [this, onStroke] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, onStroke, m_window->form()->mapToGlobal(onStroke));
        QApplication::sendEvent(m_window->form(), &event);
    };
    rightClick();
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
    // Counted after one opening, so that menus made at first use belong to the starting count.
    const int afterOne = m_window->findChildren<QMenu *>().size();
    for (int i = 0; i < 50; ++i) {
        rightClick();
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
    }
    QCOMPARE(m_window->findChildren<QMenu *>().size(), afterOne);
    m_window->slotSeleteAll();
    m_window->slotDelete();
}

// The text names the place the bar would move to, not the one it has. At the bottom the menus open
// upwards, and a second trigger brings text, direction and area back.
void ShellMenusTest::dockPositionMovesMenus()
{
    QAction *dock = holder()->actDockPos;
    QCOMPARE(dock->text(), QStringLiteral("Lean on the Bottom"));
    QVERIFY(!holder()->menubar->isDefaultUp());
    dock->trigger();
    QCOMPARE(dock->text(), QStringLiteral("Lean on the Top"));
    QVERIFY(holder()->menubar->isDefaultUp());
    auto *menuBar = m_window->findChild<QToolBar *>(QStringLiteral("menuBar"));
    QCOMPARE(m_window->toolBarArea(menuBar), Qt::BottomToolBarArea);
    dock->trigger();
    QCOMPARE(dock->text(), QStringLiteral("Lean on the Bottom"));
    QVERIFY(!holder()->menubar->isDefaultUp());
    QCOMPARE(m_window->toolBarArea(menuBar), Qt::TopToolBarArea);

    // Both texts are the main window's to translate.
    class WindowTexts : public QTranslator
    {
    public:
        // A translator with no file loaded counts as empty. This one has texts without a file and
        // has to say so.
        bool isEmpty() const override { return false; }
        QString translate(const char *context, const char *source, const char *, int) const override
        {
            // Answers only for texts in the main window's context, so a label translated under
            // another class would come out without brackets. The null string leaves other texts
            // untranslated.
            return qstrcmp(context, "MainWindow") == 0 && qstrncmp(source, "Lean on", 7) == 0
                ? QStringLiteral("[%1]").arg(QLatin1String(source))
                : QString();
        }
    } texts;
    QCoreApplication::installTranslator(&texts);
    dock->trigger();
    QCOMPARE(dock->text(), QStringLiteral("[Lean on the Top]"));
    dock->trigger();
    QCOMPARE(dock->text(), QStringLiteral("[Lean on the Bottom]"));
    QCoreApplication::removeTranslator(&texts);
}

void ShellMenusTest::toolMenuListsStoredPrograms()
{
    // Programs named like a command or its label are only programs: no shortcut, no command.
    IExtToolOptions *tools = m_window->drawFacade()->getOptionsMgr()->getExtToolOptions();
    QList<tagLaunchToolInfo *> list;
    for (const char *name : {"actMenuUndo", "&Undo"}) {
        auto *tool = new tagLaunchToolInfo;
        tool->strName = QLatin1String(name);
        tool->strPath = QStringLiteral("/bin/true");
        list << tool;
    }
    // The list is still the test's after the call, which is why its entries are deleted here.
    QVERIFY(tools->writeTools(list, true));
    qDeleteAll(list);
    m_window->addExtendTool();
    QMenu *tool = holder()->menuTool;
    // The programs stand just before the closing entry. With two of them, the first is at size -
    // 3, the second at size - 2 and actExterTool at size - 1.
    const QList<QAction *> actions = tool->actions();
    QCOMPARE(actions.last(), holder()->actExterTool);
    QAction *named = actions.at(actions.size() - 3);
    QAction *labelled = actions.at(actions.size() - 2);
    QCOMPARE(named->text(), QStringLiteral("actMenuUndo"));
    QCOMPARE(labelled->text(), QStringLiteral("&Undo"));
    QCOMPARE(m_window->findAction(QStringLiteral("actMenuUndo")), holder()->actMenuUndo);
    // Gives Undo something to take back: had either program been wired as the command, the number
    // of objects would drop.
    drawStrokeOnPage();
    const int drawn = objectsOnPage(*m_window);
    QSignalSpy undo(holder()->actMenuUndo, &QAction::triggered);
    for (QAction *action : {named, labelled}) {
        QVERIFY(action->shortcut().isEmpty());
        action->trigger();
    }
    QCOMPARE(undo.count(), 0);
    QCOMPARE(objectsOnPage(*m_window), drawn);
    QVERIFY(tools->writeTools({}, true));
    m_window->addExtendTool();
    // With no stored programs, exactly the two entries are gone and the rest of the menu is as
    // long as before.
    QCOMPARE(tool->actions().size(), actions.size() - 2);
}

void ShellMenusTest::exitClosesWithoutQuestion()
{
    // Every menu shown once before the close: nothing of them may outlive the window badly.
    for (QMenu *menu : holder()->findChildren<QMenu *>()) {
        menu->popup(QPoint(20, 20));
        menu->hide();
    }
    activate();
    m_window->drawFacade()->setFileModified(false);
    // Stands ready to refuse a save question. If one came, the count would be 1 and the window
    // would stay open.
    BoxAnswer answer(QMessageBox::Cancel);
    QTest::keySequence(m_window->form(), QKeySequence(QStringLiteral("Ctrl+W")));
    QTRY_VERIFY(!m_window->isVisible());
    QCOMPARE(answer.count, 0);
    QVERIFY(!m_window->drawFacade());
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellMenusTest>(argc, argv);
}

#include "tst_shellmenus.moc"
