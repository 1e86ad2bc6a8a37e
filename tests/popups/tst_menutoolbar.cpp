// The menu bar holder over the real options manager (Options.so, "Guest"), offscreen: its menu
// tree, shortcuts, checkable actions, styled menus and text presets.
#include "ibeelineoptions.h"
#include "ioptionsmgr.h"
#include "ipenoptions.h"
#include "istampoptions.h"
#include "itextoptions.h"
#include "itexturepenoptions.h"
#include "qmenustyle.h"
#include "qmenutoolbar.h"
#include "qmodulelibrary.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

// The name the tables use: the object name, else the member name; submenus as ">name".
QString nameOf(QAction *action)
{
    // Separators come first, since they need no name and the tables write each of them as "-".
    if (action->isSeparator())
        return QStringLiteral("-");
    // An action that opens a submenu is named after the menu, not after itself. The eraser submenu
    // thus appears as ">actEraser", while its entries are plain actions.
    if (QMenu *menu = action->menu()) {
        // The "member" property is the fallback for objects without an object name. If it is
        // missing too, toString() gives an empty string, which shows up as a bare ">" in a failed
        // comparison.
        const QString name = menu->objectName().isEmpty() ? menu->property("member").toString() : menu->objectName();
        return QLatin1Char('>') + name;
    }
    return action->objectName().isEmpty() ? action->property("member").toString() : action->objectName();
}

// One entry per item: name, then ":" and the shortcut, then "+" when checkable.
QStringList describe(QMenu *menu)
{
    QStringList entries;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        // Save As becomes "actSaveAs:Ctrl+Shift+S" and a zoom step "actZoom50+". An action with
        // both would have the shortcut before the plus sign.
        QString entry = nameOf(action);
        if (!action->shortcut().isEmpty())
            entry += QLatin1Char(':') + action->shortcut().toString();
        if (action->isCheckable())
            entry += QLatin1Char('+');
        entries << entry;
    }
    return entries;
}

// Accepts either kind of name and returns the first match, or null if the holder has no such menu.
// The search is recursive, so submenus and the pen popup are found as well.
QMenu *menuNamed(QMenuToolBar *holder, const QString &name)
{
    const QList<QMenu *> menus = holder->findChildren<QMenu *>();
    for (QMenu *menu : menus)
        if (menu->objectName() == name || menu->property("member").toString() == name)
            return menu;
    return nullptr;
}

// Counts from 1, as the action names do: the stem "actEraser" with 4 and "+" gives "actEraser1+"
// to "actEraser4+". A count of 0 gives an empty list.
QStringList numbered(const QString &stem, int count, const QString &suffix = QString())
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << stem + QString::number(i) + suffix;
    return names;
}

} // namespace

// The options manager is loaded once and shared, while the holder is built anew for every row.
// Whatever a test changes in the options therefore outlives it and has to be put back, by init()
// for the text presets and by the test itself for the other lists.
class MenuToolBarTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void holderShape();
    void menuBarTitles();
    void menuContents_data();
    void menuContents();
    void shortcutsAreTheThirteen();
    void hyperlinkInNoMenu();
    void penPopupSharesActions_data();
    void penPopupSharesActions();
    void iconsExist_data();
    void iconsExist();
    void toolBarAndObjectActions_data();
    void toolBarAndObjectActions();
    void textPresetsShowWhileTheyExist_data();
    void textPresetsShowWhileTheyExist();
    void destructionDeletesStyle();
    void presetIconsArePainterPictures_data();
    void presetIconsArePainterPictures();
    void missingPresetsGetNullPictures_data();
    void missingPresetsGetNullPictures();
    void textPresetTexts_data();
    void textPresetTexts();

private:
    // The manager's code lives in this library, so the library must stay loaded for as long as
    // m_pOptions is in use.
    QModuleLibrary m_library {QStringLiteral("Options")};
    // Obtained from the library's entry point and given back with release(), not with delete.
    IOptionsMgr *m_pOptions = nullptr;
    // The text presets as first loaded, owned by the test. They are the baseline that init()
    // writes back, so tests must change copies and not these records.
    QList<tagText *> m_savedTexts;
    // Owned by the test between init() and cleanup(); null whenever no holder exists.
    QMenuToolBar *m_pHolder = nullptr;
};

void MenuToolBarTest::initTestCase()
{
    // The program's own pictures (the dock arrows) come with its main module.
    Q_INIT_RESOURCE(shell);
    // If a check in this function fails, QtTest runs none of the tests, which is why they can use
    // m_pOptions without testing it.
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    auto entry = m_library.entryPoint<OptionsGetInterface>();
    QVERIFY(entry);
    m_pOptions = entry();
    QVERIFY(m_pOptions);
    // load() reports success with 0.
    QCOMPARE(m_pOptions->load(QStringLiteral("Guest"), QString()), 0);
    // The records read here are the caller's; cleanupTestCase() deletes them.
    m_pOptions->getTextOptions()->readPresets(m_savedTexts);
}

void MenuToolBarTest::cleanupTestCase()
{
    qDeleteAll(m_savedTexts);
    // This also runs after initTestCase() has failed, when the manager may never have been
    // obtained.
    if (m_pOptions)
        m_pOptions->release(true);
}

void MenuToolBarTest::init()
{
    // A failed check leaves its test at once, before any restoring at the end. Writing the presets
    // here, ahead of the holder, gives every row the same start regardless of the one before.
    m_pOptions->getTextOptions()->writePresets(m_savedTexts, false);
    m_pHolder = new QMenuToolBar(m_pOptions, nullptr);
}

void MenuToolBarTest::cleanup()
{
    // destructionDeletesStyle() has already deleted the holder and set the pointer to null, in
    // which case this does nothing.
    delete m_pHolder;
    m_pHolder = nullptr;
}

void MenuToolBarTest::holderShape()
{
    QMenuToolBar *holder = m_pHolder;
    // A holder without parent is a window of its own until a tool bar takes it.
    QCOMPARE(holder->windowFlags() & ~Qt::WindowType_Mask, Qt::WindowFlags(Qt::FramelessWindowHint));
    // Stands in for the tool bar that takes the holder over. Setting a parent clears the window
    // type bits, so the frameless hint must be all that remains.
    QWidget bar;
    holder->setParent(&bar);
    QCOMPARE(holder->windowFlags(), Qt::WindowFlags(Qt::FramelessWindowHint));
    // The holder has to leave the bar before the function ends: the bar's destructor would delete
    // its child, and cleanup() would then delete it a second time.
    holder->setParent(nullptr);
    QCOMPARE(holder->menuBar(), holder->menubar);
    QCOMPARE(holder->menubar->objectName(), QStringLiteral("menubar"));
    // A native menu bar would move out of the widget on some platforms; this one has to stay
    // inside the holder.
    QVERIFY(!holder->menubar->isNativeMenuBar());
    QCOMPARE(holder->windowTitle(), QStringLiteral("KARVELO"));
    // Without action groups Qt does not make the checkable actions exclusive, so checking one
    // leaves the others as they are.
    QVERIFY(holder->findChildren<QActionGroup *>().isEmpty());
    // Leaves out the actions that belong to the menus, such as their separators and menu actions,
    // so the bound below counts the holder's own.
    const QList<QAction *> actions = holder->findChildren<QAction *>(Qt::FindDirectChildrenOnly);
    QVERIFY(actions.size() > 150);
    // Every action is the holder's own child; menus carry only their menu actions.
    for (QAction *action : holder->findChildren<QAction *>())
        QVERIFY2(action->parent() == holder || action->menu() || action->isSeparator(), qPrintable(nameOf(action)));
    // The Help entry is listed in its menu but starts out disabled.
    QVERIFY(!holder->actHelp->isEnabled());
    // The object menu exists from the start but is empty in a new holder.
    QVERIFY(holder->menuObject->actions().isEmpty());
    QCOMPARE(holder->menuObject->parent(), holder);
    // The pen popup hangs on the menu bar while the object menu hangs on the holder, so the two
    // reach the holder's destruction by different routes.
    QCOMPARE(holder->menuPen->parent(), holder->menubar);
    QVERIFY(holder->menuPen->title().isEmpty());
}

void MenuToolBarTest::menuBarTitles()
{
    QStringList titles;
    const QList<QAction *> actions = m_pHolder->menubar->actions();
    for (QAction *action : actions)
        titles << action->text();
    // Order and mnemonics both count: Format is underlined at its "o" because File already has the
    // "F".
    QCOMPARE(titles, (QStringList {"&File", "&Edit", "&View", "&Insert", "F&ormat", "&Draw", "&Tool", "&Help"}));
}

void MenuToolBarTest::menuContents_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("styled");
    // Entries use the notation of describe(). The styled column says whether the menu uses the
    // holder's own QMenuStyle or not.
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("File") << "menuFile"
                          << "&File" << false
                          << QStringList {"actMenuNew:Ctrl+N", "actMenuOpen:Ctrl+O", "actMenuSave:Ctrl+S",
                                 "actSaveAs:Ctrl+Shift+S", "-", "actionAutoSave", "-", "actPrintPreview",
                                 "actPrint:Ctrl+P", "-", "actExportImage", "actExportHtml", "actExportResource", "-",
                                 "actSendEmail", "-", "actExit:Ctrl+W"};
    QTest::newRow("Edit") << "menuEdit"
                          << "&Edit" << false
                          << QStringList {"actMenuUndo:Ctrl+Z", "actMenuRedo:Ctrl+Y", "-", "actCut:Ctrl+X",
                                 "actMenuCopy:Ctrl+C", "actMenuPaste:Ctrl+V", "actClone", "actMenuDelete:Del", "-",
                                 "actSeleteAll:Ctrl+A", "-", "actClearPage", "actDeletePage", "-", "actOptions"};
    QTest::newRow("View") << "menuView"
                          << "&View" << false
                          << QStringList {"actPagePreview", "actResPreview", "actAttachPreview", "-", "actMenuPrevPage",
                                 "actMenuNextPage", "actFirstPage", "actLastPage", "-", "actMenuReplayCurPage",
                                 "actReplaySpecialPage", "-", ">menuZoom", "actFullscreen+"};
    // Submenus have rows of their own. The parent's row only fixes where the submenu stands, here
    // as ">menuZoom" in the View menu.
    QTest::newRow("Zoom") << "menuZoom"
                          << "&Zoom" << false
                          << QStringList {"actZoom50+", "actZoom75+", "actZoom100+", "actZoom150+", "actZoom200+", "-",
                                 "actZoomDefault+"};
    QTest::newRow("Insert") << "menuInsert"
                            << "&Insert" << false
                            << QStringList {">menuInsrtPage", "actClonePage", "-", ">menuInsertMedia",
                                   ">menuInsertTempl", "-", "actInsertHyperlink"};
    QTest::newRow("Insert Page") << "menuInsrtPage"
                                 << "&Insert Page" << false
                                 << QStringList {"actInsertPageBefor", "actMenuInsertPageAfter", "actInsertPageLast"};
    QTest::newRow("Insert Media") << "menuInsertMedia"
                                  << "Insert &Media" << false << QStringList {"actMediaFromRes", "actMediaFromFile"};
    QTest::newRow("Insert Template") << "menuInsertTempl"
                                     << "Insert &Template" << false
                                     << QStringList {"actTemplFromRes", "actTemplFromFile"};
    QTest::newRow("Format") << "menuFormat"
                            << "F&ormat" << false << QStringList {"actPageTopic", ">menuPageGrid", "actBackground"};
    QTest::newRow("Page Grid") << "menuPageGrid"
                               << "Page &Grid" << false << QStringList {"actShowGrid+", "actGridStyle"};
    // The eraser and line submenus go by names that begin with "act", so the ">" is what tells
    // them apart from actions.
    QTest::newRow("Draw") << "menuDraw"
                          << "&Draw" << false
                          << QStringList {"actMenuArrow+", "actMultiSelect+", "-", ">menuNormalPen", ">menuTransPen",
                                 "actDrawBrushPen+", "actDrawFlatPen+", ">menuTexturePen", ">menuStamp", ">actEraser",
                                 "actMenuGeometricesRecog+", "-", ">actBeeline", "-", ">menuGeometrics",
                                 "actMenuSpray+", ">menuAward", ">menuText"};
    // The menus that list presets carry the holder's style. Their numbered entries can be checked,
    // while the closing entry that some of them have after a separator cannot.
    QTest::newRow("Normal Pen") << "menuNormalPen"
                                << "Normal Pen" << true << numbered(QStringLiteral("actNormalPen"), 4, "+");
    QTest::newRow("Transparent Pen") << "menuTransPen"
                                     << "Transparent Pen" << true << numbered(QStringLiteral("actTransPen"), 2, "+");
    QTest::newRow("Texture Pen") << "menuTexturePen"
                                 << "Texture Pen" << true << numbered(QStringLiteral("actTexturePen"), 3, "+");
    QTest::newRow("Stamp") << "menuStamp"
                           << "Stamp" << true
                           << numbered(QStringLiteral("actSigile"), 3, "+") + QStringList {"-", "actSigileCust"};
    QTest::newRow("Eraser") << "actEraser"
                            << "Eraser" << true << numbered(QStringLiteral("actEraser"), 4, "+");
    QTest::newRow("Beeline") << "actBeeline"
                             << "Beeline" << true
                             << numbered(QStringLiteral("actBeeline"), 8, "+") + QStringList {"-", "actBeelineCust"};
    QTest::newRow("Geometrics") << "menuGeometrics"
                                << "Geometrics" << true << numbered(QStringLiteral("actGeometrice"), 8, "+");
    // Award is a submenu of Draw like the preset menus, but its two entries are ordinary actions
    // and it keeps the usual style.
    QTest::newRow("Award") << "menuAward"
                           << "Award Reveal" << false << QStringList {"actAwardReveal+", "actAwardCover+"};
    QTest::newRow("Text") << "menuText"
                          << "Insert Text" << true
                          << numbered(QStringLiteral("actText"), 6, "+") + QStringList {"-", "actTextCust"};
    QTest::newRow("Tool") << "menuTool"
                          << "&Tool" << false
                          << QStringList {"actMenuScreenShade+", "actMenuMovePage+", "-", "actMenuMagnifier+",
                                 "actSearchlight+", "actMenuCamera+", "actKeyboard+", "-", "actCalculator",
                                 "actDigitalClock+", "actProtractor+", "actRuler+", "actCompass+", "-", "actExterTool"};
    QTest::newRow("Help") << "menuHelp"
                          << "&Help" << false << QStringList {"actHelp", "actAbout"};
    // The popup has no title and mixes the pens of several submenus. Its brush and flat pen are
    // not the "actDraw" actions of the Draw menu, and of the texture pens only the first appears.
    // penPopupSharesActions_data() depends on this order.
    QTest::newRow("pen popup") << "menuPen" << QString() << true
                               << QStringList {"actNormalPen1+", "actNormalPen2+", "actNormalPen3+", "actNormalPen4+",
                                      "-", "actTransPen1+", "actTransPen2+", "-", "actBrushPen+", "-", "actFlatPen+",
                                      "-", "actTexturePen1+", "-", "actPenCust"};
}

void MenuToolBarTest::menuContents()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(bool, styled);
    QFETCH(QStringList, entries);
    QMenu *found = menuNamed(m_pHolder, menu);
    // menuNamed() returns null for an unknown name, so this has to come before the menu is used.
    QVERIFY(found);
    QCOMPARE(found->title(), title);
    // Comparing whole lists catches a missing, added or moved entry, and also a changed shortcut
    // or check mark.
    QCOMPARE(describe(found), entries);
    // The style is compared by address, so a second QMenuStyle would not do. The unstyled rows
    // check the opposite, that the holder's style has not spread to them.
    QCOMPARE(found->style() == m_pHolder->m_pMenuStyle, styled);
}

void MenuToolBarTest::shortcutsAreTheThirteen()
{
    // A map sorted by name makes the order in which the actions were created irrelevant.
    QMap<QString, QString> shortcuts;
    // Goes through all actions of the holder, not just those in menus, so a shortcut on a tool-bar
    // action would appear as an extra entry.
    for (QAction *action : m_pHolder->findChildren<QAction *>())
        if (!action->shortcut().isEmpty())
            shortcuts.insert(nameOf(action), action->shortcut().toString());
    const QMap<QString, QString> expected {{"actMenuNew", "Ctrl+N"}, {"actMenuOpen", "Ctrl+O"},
        {"actMenuSave", "Ctrl+S"}, {"actSaveAs", "Ctrl+Shift+S"}, {"actPrint", "Ctrl+P"}, {"actExit", "Ctrl+W"},
        {"actMenuUndo", "Ctrl+Z"}, {"actMenuRedo", "Ctrl+Y"}, {"actCut", "Ctrl+X"}, {"actMenuCopy", "Ctrl+C"},
        {"actMenuPaste", "Ctrl+V"}, {"actMenuDelete", "Del"}, {"actSeleteAll", "Ctrl+A"}};
    // toString() gives the portable form by default, so "Del" and "Ctrl" read the same in every
    // language.
    QCOMPARE(shortcuts, expected);
}

void MenuToolBarTest::hyperlinkInNoMenu()
{
    for (QMenu *menu : m_pHolder->findChildren<QMenu *>())
        QVERIFY2(!menu->actions().contains(m_pHolder->actEditHyperlink), qPrintable(menu->title()));
    QCOMPARE(m_pHolder->actEditHyperlink->text(), QStringLiteral("Hyperlink..."));
    // Edit must end with the options entry, which also shows that nothing was appended after it.
    QCOMPARE(m_pHolder->menuEdit->actions().last(), m_pHolder->actOptions);
}

void MenuToolBarTest::penPopupSharesActions_data()
{
    QTest::addColumn<QString>("submenu");
    QTest::addColumn<int>("submenuRow");
    QTest::addColumn<int>("popupRow");
    QTest::newRow("first normal pen") << "menuNormalPen" << 0 << 0;
    QTest::newRow("fourth normal pen") << "menuNormalPen" << 3 << 3;
    // Rows count separators: the four normal pens take 0 to 3, a separator 4, and the transparent
    // pens 5 and 6.
    QTest::newRow("second transparent pen") << "menuTransPen" << 1 << 6;
    // After the transparent pens come a separator at 7, the brush at 8, a separator at 9, the flat
    // pen at 10 and a separator at 11, which leaves 12 for the texture pen.
    QTest::newRow("first texture pen") << "menuTexturePen" << 0 << 12;
}

void MenuToolBarTest::penPopupSharesActions()
{
    QFETCH(QString, submenu);
    QFETCH(int, submenuRow);
    QFETCH(int, popupRow);
    QAction *inSubmenu = menuNamed(m_pHolder, submenu)->actions().at(submenuRow);
    QAction *inPopup = m_pHolder->menuPen->actions().at(popupRow);
    // The actions are compared by address; an equal text or icon on a copy would not be enough.
    QCOMPARE(inPopup, inSubmenu);
    // One object: a check shows in both menus at once.
    inPopup->setChecked(true);
    QVERIFY(inSubmenu->isChecked());
}

void MenuToolBarTest::iconsExist_data()
{
    QTest::addColumn<QString>("action");
    // A selection from the menus, the tool bar and the preset lists, with the first and last of a
    // numbered series standing for the whole.
    const QStringList names {"actEraser1", "actEraser4", "actGeometrice1", "actGeometrice8", "actNew", "actOpen",
        "actSave", "actUndo", "actRedo", "actCopy", "actPaste", "actDelete", "actPrevPage", "actNextPage",
        "actReplayCurPage", "actInsertPageAfter", "actScreenShade", "actMovePage", "actMagnifier", "actCamera",
        "actArrow", "actGeometricesRecog", "actSpray", "act", "actLineStyle", "actOpacity", "actControlMode",
        "actDockPos"};
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void MenuToolBarTest::iconsExist()
{
    QFETCH(QString, action);
    QAction *found = nullptr;
    // nameOf() also finds actions that are known only by their "member" property, which
    // findChild() with a name would miss.
    for (QAction *a : m_pHolder->findChildren<QAction *>())
        if (nameOf(a) == action)
            found = a;
    QVERIFY(found);
    QVERIFY(!found->icon().isNull());
    // An icon made from a file name may count as not null although no picture can be loaded. Only
    // asking for a pixmap shows that the resource is really there.
    QVERIFY(!found->icon().pixmap(QSize(24, 24)).isNull());
}

void MenuToolBarTest::toolBarAndObjectActions_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("checkable");
    QTest::newRow("act") << "act"
                         << "Pen Width" << false;
    QTest::newRow("actColor") << "actColor"
                              << "Color" << false;
    QTest::newRow("actOpacity") << "actOpacity"
                                << "Transparency" << false;
    // The dock position action has a picture but no label; iconsExist() checks the picture.
    QTest::newRow("actDockPos") << "actDockPos" << QString() << false;
    QTest::newRow("actLock") << "actLock"
                             << "Lock" << true;
    QTest::newRow("actVFlip") << "actVFlip"
                              << "Flip Verticality" << false;
    QTest::newRow("actToDownLayer") << "actToDownLayer"
                                    << "To Lower Layer" << false;
    QTest::newRow("actObjectZoom") << "actObjectZoom"
                                   << "Zoom" << true;
    QTest::newRow("actTextEdit") << "actTextEdit"
                                 << "Edit Text" << false;
}

void MenuToolBarTest::toolBarAndObjectActions()
{
    QFETCH(QString, member);
    QFETCH(QString, label);
    QFETCH(bool, checkable);
    QAction *found = nullptr;
    // The loop does not stop at a match, so if two actions had the same name the last one would be
    // tested.
    for (QAction *action : m_pHolder->findChildren<QAction *>())
        if (nameOf(action) == member)
            found = action;
    QVERIFY(found);
    QCOMPARE(found->text(), label);
    QCOMPARE(found->isCheckable(), checkable);
    // This agrees with shortcutsAreTheThirteen(), whose list has none of these actions.
    QVERIFY(found->shortcut().isEmpty());
    // Tool-bar and object actions stand in no menu of the holder.
    for (QMenu *menu : m_pHolder->findChildren<QMenu *>())
        QVERIFY(!menu->actions().contains(found));
}

void MenuToolBarTest::textPresetsShowWhileTheyExist_data()
{
    QTest::addColumn<int>("presets");
    QTest::addColumn<int>("shown");
    QTest::newRow("six") << 6 << 6;
    // With four presets the first four actions stay visible and the last two are hidden; none at
    // all hides all six.
    QTest::newRow("four") << 4 << 4;
    QTest::newRow("none") << 0 << 0;
}

void MenuToolBarTest::textPresetsShowWhileTheyExist()
{
    QFETCH(int, presets);
    QFETCH(int, shown);
    ITextOptions *texts = m_pOptions->getTextOptions();
    // mid() silently returns fewer records when the list is too short, so without this check the
    // row could run with another number than it names.
    QVERIFY(m_savedTexts.size() >= presets);
    texts->writePresets(m_savedTexts.mid(0, presets), false);
    // The holder is told explicitly to bring its text actions in line with the presets just
    // written.
    m_pHolder->setTextActionsStatus();
    QAction *actions[] = {m_pHolder->actText1, m_pHolder->actText2, m_pHolder->actText3, m_pHolder->actText4,
        m_pHolder->actText5, m_pHolder->actText6};
    // The presets fill the actions from the front, so the index alone decides: with four shown, 0
    // to 3 are visible and 4 and 5 are not.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(actions[i]->isVisible(), i < shown);
    // The missing presets come back once they exist again.
    texts->writePresets(m_savedTexts, false);
    // Showing again is tested separately, because code that only ever hides actions would pass the
    // loop above.
    m_pHolder->setTextActionsStatus();
    for (QAction *action : actions)
        QVERIFY(action->isVisible());
}

void MenuToolBarTest::destructionDeletesStyle()
{
    // A QPointer becomes null by itself when its object is destroyed, so both can still be
    // examined after the holder is gone.
    QPointer<QMenuStyle> style = m_pHolder->m_pMenuStyle;
    QPointer<QMenu> pen = m_pHolder->menuPen;
    // The menus were shown once: the style then knows them.
    m_pHolder->menuPen->popup(QPoint(10, 10));
    // popup() returns at once, unlike exec(), so the test carries on while the menus are open.
    m_pHolder->menuText->popup(QPoint(10, 10));
    // Waits until the menu is really on screen, so that the style has been in use before the
    // holder goes.
    QVERIFY(QTest::qWaitForWindowExposed(m_pHolder->menuText));
    delete m_pHolder;
    // Keeps cleanup() from deleting the holder again, also when one of the checks below fails.
    m_pHolder = nullptr;
    // The menus use the style but do not own it, since QWidget::setStyle() takes no ownership; the
    // holder has to see to its deletion.
    QVERIFY(style.isNull());
    QVERIFY(pen.isNull());
}

void MenuToolBarTest::presetIconsArePainterPictures_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    // The preset kind travels as an int, which test columns take without registering the enum; the
    // test converts it back.
    const int pen = int(QMenuToolBar::Preset::Pen);
    QTest::newRow("actNormalPen1") << "actNormalPen1" << pen << 0;
    // One list holds all the pens: normal pens at 0 to 3, transparent ones at 4 and 5, the brush
    // at 6 and the flat pen at 7.
    QTest::newRow("actTransPen2") << "actTransPen2" << pen << 5;
    QTest::newRow("actBrushPen") << "actBrushPen" << pen << 6;
    QTest::newRow("actFlatPen") << "actFlatPen" << pen << 7;
    // Texture pens have a list of their own, so the index starts at 0 again and the third pen is
    // 2.
    QTest::newRow("actTexturePen3") << "actTexturePen3" << int(QMenuToolBar::Preset::TexturePen) << 2;
    QTest::newRow("actSigile1") << "actSigile1" << int(QMenuToolBar::Preset::Stamp) << 0;
    QTest::newRow("actBeeline1") << "actBeeline1" << int(QMenuToolBar::Preset::Beeline) << 0;
    QTest::newRow("actBeeline8") << "actBeeline8" << int(QMenuToolBar::Preset::Beeline) << 7;
}

void MenuToolBarTest::presetIconsArePainterPictures()
{
    QFETCH(QString, action);
    QFETCH(int, kind);
    QFETCH(int, index);
    // Searches by object name alone, so this also requires the preset actions to have one.
    auto *found = m_pHolder->findChild<QAction *>(action);
    QVERIFY(found);
    // Asks the holder to paint the same preset again; the action's icon must be that very picture.
    const QPixmap painted = m_pHolder->presetPixmap(QMenuToolBar::Preset(kind), index);
    QVERIFY(!painted.isNull());
    // Asking for the painted size avoids scaling, and one common format keeps the comparison to
    // the pixels.
    const QImage shown = found->icon().pixmap(painted.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown, painted.toImage().convertToFormat(QImage::Format_ARGB32));
    // The Draw menu's own brush and flat pen items have labels and no pictures.
    QVERIFY(m_pHolder->actDrawBrushPen->icon().isNull());
    // The Draw menu's flat pen shows its label instead, unlike the popup's flat pen, which has the
    // painted picture.
    QCOMPARE(m_pHolder->actDrawFlatPen->text(), QStringLiteral("Flat Pen"));
}

namespace {

// Keeps only the first presets of one list while the holder is built, then puts them back.
template<typename Options> QStringList shownWithFewer(Options *options, int keep, IOptionsMgr *manager)
{
    using Record = std::remove_pointer_t<decltype(options->getPreset(0))>;
    // The record type is taken from what getPreset() returns, without calling it, so one function
    // serves all the option classes.
    QList<Record *> saved;
    options->readPresets(saved);
    // Keeps the front of the list: with keep at 2 the presets 0 and 1 remain, and with 0 none do.
    options->writePresets(saved.mid(0, keep), false);
    QStringList pictured;
    {
        // The pictures are made while a holder is built, so the shortened list must be in place by
        // now. The inner block ends the holder's life before the full list returns.
        QMenuToolBar holder(manager, nullptr);
        for (QAction *action : holder.findChildren<QAction *>())
            if (!action->icon().isNull())
                pictured << nameOf(action);
    }
    // init() restores only the text presets, so this list has to be put back here or later tests
    // would run with too few. The records can be deleted only after that.
    options->writePresets(saved, false);
    qDeleteAll(saved);
    return pictured;
}

} // namespace

void MenuToolBarTest::missingPresetsGetNullPictures_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("keep");
    QTest::addColumn<QStringList>("pictured");
    QTest::addColumn<QStringList>("blank");
    // Two pens fill just the first two normal pens. The blanks are taken from further along the
    // same list, where transparent and flat pens also stand.
    QTest::newRow("two pens") << "pens" << 2 << QStringList {"actNormalPen1", "actNormalPen2"}
                              << QStringList {"actNormalPen3", "actTransPen2", "actFlatPen"};
    QTest::newRow("one texture pen") << "texture pens" << 1 << QStringList {"actTexturePen1"}
                                     << QStringList {"actTexturePen2", "actTexturePen3"};
    // With no stamps left, the first normal pen must still have its picture: a short list may
    // blank only its own actions.
    QTest::newRow("no stamp") << "stamps" << 0 << QStringList {"actNormalPen1"}
                              << QStringList {"actSigile1", "actSigile2", "actSigile3"};
    // Five lines leave the indexes 0 to 4 filled, so "actBeeline5" is the last with a picture and
    // "actBeeline6" the first without.
    QTest::newRow("five lines") << "lines" << 5 << QStringList {"actBeeline1", "actBeeline5"}
                                << QStringList {"actBeeline6", "actBeeline8"};
}

void MenuToolBarTest::missingPresetsGetNullPictures()
{
    // A damaged options file may hold fewer presets than the menus offer.
    QFETCH(QString, list);
    QFETCH(int, keep);
    QFETCH(QStringList, pictured);
    QFETCH(QStringList, blank);
    // The names come from a second holder that shownWithFewer() builds; the one from init() was
    // made with the full lists and is not looked at.
    QStringList shown;
    // Each list has its own interface type, so the choice is made here by name. Any name not
    // matched before the last branch means the lines.
    if (list == QLatin1String("pens"))
        shown = shownWithFewer(m_pOptions->getPenOptions(), keep, m_pOptions);
    else if (list == QLatin1String("texture pens"))
        shown = shownWithFewer(m_pOptions->getTexturePenOptions(), keep, m_pOptions);
    else if (list == QLatin1String("stamps"))
        shown = shownWithFewer(m_pOptions->getStampOptions(), keep, m_pOptions);
    else
        shown = shownWithFewer(m_pOptions->getBeelineOptions(), keep, m_pOptions);
    // Both lists are samples, not the complete result, so other actions may have pictures without
    // failing the test.
    for (const QString &name : std::as_const(pictured))
        QVERIFY2(shown.contains(name), qPrintable(name));
    for (const QString &name : std::as_const(blank))
        QVERIFY2(!shown.contains(name), qPrintable(name));
}

void MenuToolBarTest::textPresetTexts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("colourName");
    QTest::newRow("monospace in red") << "Monospace" << QColor(Qt::red) << "Monospace(24)"
                                      << "#ff0000";
    // White is replaced in the text by a light grey, 200 in each channel, or c8 in hexadecimal;
    // other colours are written as they are.
    QTest::newRow("white shows grey") << "Serif" << QColor(Qt::white) << "Serif(24)"
                                      << "#c8c8c8";
    // The slash in the family gives the text five parts, and QMenuStyle does not treat that as a
    // preset.
    QTest::newRow("family with a slash, shown whole") << "A/B" << QColor(Qt::blue) << "A/B(24)"
                                                      << "#0000ff";
}

void MenuToolBarTest::textPresetTexts()
{
    QFETCH(QString, family);
    QFETCH(QColor, colour);
    QFETCH(QString, label);
    QFETCH(QString, colourName);
    // Works on copies, because m_savedTexts must keep the original values for init().
    QList<tagText *> presets;
    for (const tagText *text : std::as_const(m_savedTexts))
        presets << new tagText(*text);
    // Index 1 is the second preset, which is the one "actText2" shows.
    presets.at(1)->strFamily = family;
    presets.at(1)->nPointSize = 24;
    presets.at(1)->color = colour;
    // The value 1 has to come out as a bold font, which is checked on the parsed font below.
    presets.at(1)->nStyle = 1;
    m_pOptions->getTextOptions()->writePresets(presets, false);
    // The copies go right after the write and before the holder reads the presets, so the options
    // must not depend on these pointers.
    qDeleteAll(presets);
    m_pHolder->setTextActionsStatus();
    const QString text = m_pHolder->actText2->text();
    QVERIFY2(text.startsWith(label + QLatin1Char('/')), qPrintable(text));
    QVERIFY(text.endsWith(QLatin1Char('/') + colourName + QLatin1String("/true")));
    // Cuts the font out of the middle. For "Monospace(24)" it starts at 14, after 13 characters
    // and a slash, and 13 are dropped at the end: 7 for "#ff0000" and 6 for its slash and "/true".
    // Splitting at slashes would fail for the family "A/B".
    const QString fontPart = text.mid(label.size() + 1).chopped(colourName.size() + 6);
    QFont font;
    QVERIFY(font.fromString(fontPart));
    // Parsing the font and writing it again must give the same string, so nothing of it was lost
    // or cut off.
    QCOMPARE(font.toString(), fontPart);
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), 24);
    QVERIFY(font.bold());
    // explainText() stops at the first slash, so "A/B(24)" yields just "A", while the other
    // families yield the full label.
    QCOMPARE(QMenuStyle::explainText(text), family.contains('/') ? family.section('/', 0, 0) : label);
}

// Menus and icons need the QApplication that this macro creates before any slot runs.
QTEST_MAIN(MenuToolBarTest)
#include "tst_menutoolbar.moc"
