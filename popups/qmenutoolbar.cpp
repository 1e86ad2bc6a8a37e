// The holder's construction, its menu tree and its destruction.
#include "qmenutoolbar.h"

#include "qmenustyle.h"
#include "qmenutoolbar_text.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>

// Resource initialisers must be called from the global namespace.
static void initMenuResources()
{
    // The tool-bar pictures are the palette's; the few it lacks come with the menus.
    Q_INIT_RESOURCE(palette);
    Q_INIT_RESOURCE(menus);
}

// The order of the steps matters. The style must exist before creatMenuTree(), because newMenu()
// hands it to the styled menus, and the tree must exist before the bar is filled and the titles
// are set, because the menu pointers are null until then.
QMenuToolBar::QMenuToolBar(IOptionsMgr *optionsMgr, QWidget *parent) : QMainWindow(parent)
{
    initMenuResources();
    // This replaces the flags instead of adding to them, so the Qt::Window flag set by QMainWindow
    // goes too: with a parent, the holder is an embedded child and not a window of its own.
    setWindowFlags(Qt::FramelessWindowHint);
    m_pMenuStyle = new QMenuStyle();
    m_pOptionsMgr = optionsMgr;
    createPresetPainter();

    creatFileAction();
    creatEditAction();
    creatViewAction();
    creatInsertAction();
    creatFormatAction();
    creatDrawAction();
    creatToolAction();
    creatHelpAction();
    creatToolBarAction();
    creatObjectAction();

    creatMenuTree();
    fillPenMenu();
    // The holder draws its own menu bar, also where the desktop offers a global one.
    menubar->setNativeMenuBar(false);
    setMenuBar(menubar);
    // The list gives the order of the bar from left to right. menuPen is a child of the bar but is
    // not added to it here.
    for (QMenu *menu : {menuFile, menuEdit, menuView, menuInsert, menuFormat, menuDraw, menuTool, menuHelp})
        menubar->addAction(menu->menuAction());
    fillFileToFormat();
    fillDrawMenu();
    fillToolAndHelp();

    setWindowTitle(menuText_("KARVELO"));
    // A menu's action takes its text from the menu's title, so the bar entries added above get
    // their labels now.
    setMenuTitles();
}

// QWidget::setStyle() does not take ownership, so the shared style has to be deleted by hand.
// Actions and menus are children in the holder's object tree and go with it.
QMenuToolBar::~QMenuToolBar()
{
    // The menus outlive the style for a moment; Qt 6 menus drop a deleted style's pointer.
    delete m_pMenuStyle;
    m_pMenuStyle = nullptr;
    deletePresetPainter();
}

// The action starts without text. Either name may be null: without an icon path it has no icon,
// without an object name it stays unnamed.
QAction *QMenuToolBar::newAction(const char *objectName, const char *icon, bool checkable)
{
    auto *action = icon ? new QAction(QIcon(QLatin1String(icon)), QString(), this) : new QAction(this);
    if (objectName)
        action->setObjectName(QLatin1String(objectName));
    action->setCheckable(checkable);
    return action;
}

// The object name stays empty, so a findChild() by name does not find this action; it has to be
// looked up by the property.
QAction *QMenuToolBar::newMember(const char *member, const char *icon, bool checkable)
{
    QAction *action = newAction(nullptr, icon, checkable);
    action->setProperty("member", QLatin1String(member));
    return action;
}

QMenu *QMenuToolBar::newMenu(QWidget *parent, const char *objectName, bool styled)
{
    auto *menu = new QMenu(parent);
    if (objectName)
        menu->setObjectName(QLatin1String(objectName));
    // A widget's style is not passed on to its children, so each styled menu, submenus included,
    // has to be given it here. An unstyled menu would show a preset text with its slashes.
    if (styled)
        menu->setStyle(m_pMenuStyle);
    return menu;
}

QMenu *QMenuToolBar::newMemberMenu(QWidget *parent, const char *member, bool styled)
{
    QMenu *menu = newMenu(parent, nullptr, styled);
    menu->setProperty("member", QLatin1String(member));
    return menu;
}

// A parent has to be created before its submenus, as menuView is before menuZoom. Being a child
// only settles ownership; a submenu appears in its parent menu only once its action is added
// there.
void QMenuToolBar::creatMenuTree()
{
    menubar = new QMenuBar(this);
    menubar->setObjectName(QStringLiteral("menubar"));
    menuFile = newMenu(menubar, "menuFile", false);
    menuEdit = newMenu(menubar, "menuEdit", false);
    menuView = newMenu(menubar, "menuView", false);
    menuZoom = newMenu(menuView, "menuZoom", false);
    menuInsert = newMenu(menubar, "menuInsert", false);
    menuInsrtPage = newMenu(menuInsert, "menuInsrtPage", false);
    menuInsertMedia = newMenu(menuInsert, "menuInsertMedia", false);
    menuInsertTempl = newMenu(menuInsert, "menuInsertTempl", false);
    menuFormat = newMenu(menubar, "menuFormat", false);
    menuPageGrid = newMenu(menuFormat, "menuPageGrid", false);
    menuDraw = newMenu(menubar, "menuDraw", false);
    menuNormalPen = newMenu(menuDraw, "menuNormalPen", true);
    menuTransPen = newMemberMenu(menuDraw, "menuTransPen", true);
    menuTexturePen = newMenu(menuDraw, "menuTexturePen", true);
    menuStamp = newMenu(menuDraw, "menuStamp", true);
    actEraser = newMenu(menuDraw, "actEraser", true);
    actBeeline = newMenu(menuDraw, "actBeeline", true);
    menuGeometrics = newMenu(menuDraw, "menuGeometrics", true);
    menuAward = newMenu(menuDraw, "menuAward", false);
    menuText = newMenu(menuDraw, "menuText", true);
    menuTool = newMenu(menubar, "menuTool", false);
    menuHelp = newMenu(menubar, "menuHelp", false);
    menuPen = newMemberMenu(menubar, "menuPen", true);
}

// Needs the tree from creatMenuTree(). The "&" marks the access key: "F&ormat" uses O because
// "&File" already has F. menuPen gets no title here.
void QMenuToolBar::setMenuTitles()
{
    menuFile->setTitle(menuText_("&File"));
    menuEdit->setTitle(menuText_("&Edit"));
    menuView->setTitle(menuText_("&View"));
    menuZoom->setTitle(menuText_("&Zoom"));
    menuInsert->setTitle(menuText_("&Insert"));
    menuInsrtPage->setTitle(menuText_("&Insert Page"));
    menuInsertMedia->setTitle(menuText_("Insert &Media"));
    menuInsertTempl->setTitle(menuText_("Insert &Template"));
    menuFormat->setTitle(menuText_("F&ormat"));
    menuPageGrid->setTitle(menuText_("Page &Grid"));
    menuDraw->setTitle(menuText_("&Draw"));
    menuNormalPen->setTitle(menuText_("Normal Pen"));
    menuTransPen->setTitle(menuText_("Transparent Pen"));
    menuTexturePen->setTitle(menuText_("Texture Pen"));
    menuStamp->setTitle(menuText_("Stamp"));
    actEraser->setTitle(menuText_("Eraser"));
    actBeeline->setTitle(menuText_("Beeline"));
    menuGeometrics->setTitle(menuText_("Geometrics"));
    menuAward->setTitle(menuText_("Award Reveal"));
    menuText->setTitle(menuText_("Insert Text"));
    menuTool->setTitle(menuText_("&Tool"));
    menuHelp->setTitle(menuText_("&Help"));
}
