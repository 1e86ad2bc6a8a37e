/*
 * Builds the main window's actions and menus in one constructor and then offers them as public
 * pointers. Actions come first, then the empty menu tree, then the filling of the menus, and the
 * titles last. Text presets travel through the action's text: setTextActionsStatus() encodes
 * label, font and colour in it, and the style shared by the styled menus decodes it when an item
 * is measured or painted. Whoever reads such a text elsewhere has to decode it as well.
 */
#ifndef QMENUTOOLBAR_H
#define QMENUTOOLBAR_H

#include <QMainWindow>
#include <QPixmap>

// These types are used here only through pointers and references; a source that calls into them
// has to include their headers itself.
class IOptionsMgr;
class QColor;
class QFont;
class QAction;
class QCustDrawMenu;
class QMenu;
class QMenuBar;
class QMenuStyle;

// Holds the main window's menu bar and every action of its menus, its tool bar and its object
// menu. It creates, names, labels and arranges them; the main window connects them to its slots
// and keeps their states. An action that has no object name carries its member name in the
// dynamic property "member", by which the main window's tables find it.
class QMenuToolBar : public QMainWindow
{
    Q_OBJECT

public:
    // The options manager is kept as a plain pointer and is not deleted by the destructor, so it
    // belongs to the caller and has to stay alive while the holder uses it.
    QMenuToolBar(IOptionsMgr *optionsMgr, QWidget *parent);
    ~QMenuToolBar() override;

    // The constructor calls these ten once each, in this order and before creatMenuTree(). The
    // menus of the tree are still null while they run, so adding actions to those menus belongs in
    // the fill methods.
    void creatFileAction();
    void creatEditAction();
    void creatViewAction();
    void creatInsertAction();
    void creatFormatAction();
    void creatDrawAction();
    void creatToolAction();
    void creatHelpAction();
    void creatToolBarAction();
    void creatObjectAction();

    // Relabels the six text-preset actions as "label/font/colour/true"; a preset that does not
    // exist hides its action until it exists again.
    void setTextActionsStatus();

    enum class Preset { Pen, TexturePen, Beeline, Stamp };
    // The preview picture of a preset, from the preview painter; null for a missing preset.
    QPixmap presetPixmap(Preset kind, int index) const;

    QCustDrawMenu *m_pCustDrawMenu = nullptr;
    IOptionsMgr *m_pOptionsMgr = nullptr;
    // One instance serves all styled menus. It is owned by the holder and not by the menus, and
    // has to be set before the first styled menu is created.
    QMenuStyle *m_pMenuStyle = nullptr;
    // After construction this is the bar that QMainWindow::menuBar() returns.
    QMenuBar *menubar = nullptr;
    // Not part of the tree that creatMenuTree() builds, and not an entry of the menu bar.
    QMenu *menuObject = nullptr;

    // Object menu.
    QAction *actLock = nullptr;
    QAction *actHFlip = nullptr;
    QAction *actVFlip = nullptr;
    QAction *actHMirror = nullptr;
    QAction *actVMirror = nullptr;
    QAction *actGroup = nullptr;
    QAction *actUngroup = nullptr;
    QAction *actToTopLayer = nullptr;
    QAction *actToBottomLayer = nullptr;
    QAction *actToUpLayer = nullptr;
    QAction *actToDownLayer = nullptr;
    QAction *actReplayObject = nullptr;
    QAction *actObjectZoom = nullptr;
    QAction *actAddToGallery = nullptr;
    QAction *actTextEdit = nullptr;

    // File.
    QAction *actMenuNew = nullptr;
    // actMenuNew and actNew are two separate objects, as are the other pairs named this way.
    // Enabling, checking or relabelling one does not reach the other, so a state they are to share
    // has to be set on both.
    QAction *actNew = nullptr;
    QAction *actMenuOpen = nullptr;
    QAction *actOpen = nullptr;
    QAction *actMenuSave = nullptr;
    QAction *actSave = nullptr;
    QAction *actSaveAs = nullptr;
    QAction *actionAutoSave = nullptr;
    QAction *actPrintPreview = nullptr;
    QAction *actPrint = nullptr;
    QAction *actExportImage = nullptr;
    QAction *actExportHtml = nullptr;
    QAction *actExportResource = nullptr;
    QAction *actSendEmail = nullptr;
    QAction *actExit = nullptr;

    // Edit.
    QAction *actMenuUndo = nullptr;
    QAction *actUndo = nullptr;
    QAction *actMenuRedo = nullptr;
    QAction *actRedo = nullptr;
    QAction *actCut = nullptr;
    QAction *actMenuCopy = nullptr;
    QAction *actCopy = nullptr;
    QAction *actMenuPaste = nullptr;
    QAction *actPaste = nullptr;
    QAction *actClone = nullptr;
    QAction *actMenuDelete = nullptr;
    QAction *actDelete = nullptr;
    // The member is spelled this way; code that refers to it has to use the same spelling.
    QAction *actSeleteAll = nullptr;
    QAction *actClearPage = nullptr;
    QAction *actDeletePage = nullptr;
    QAction *actEditHyperlink = nullptr;

    // View.
    QAction *actPagePreview = nullptr;
    QAction *actResPreview = nullptr;
    QAction *actAttachPreview = nullptr;
    QAction *actMenuPrevPage = nullptr;
    QAction *actPrevPage = nullptr;
    QAction *actMenuNextPage = nullptr;
    QAction *actNextPage = nullptr;
    QAction *actFirstPage = nullptr;
    QAction *actLastPage = nullptr;
    QAction *actMenuReplayCurPage = nullptr;
    QAction *actReplayCurPage = nullptr;
    QAction *actReplaySpecialPage = nullptr;
    QAction *actZoom50 = nullptr;
    QAction *actZoom75 = nullptr;
    QAction *actZoom100 = nullptr;
    QAction *actZoom150 = nullptr;
    QAction *actZoom200 = nullptr;
    QAction *actZoomDefault = nullptr;
    QAction *actFullscreen = nullptr;

    // Insert.
    QAction *actInsertPageBefor = nullptr;
    QAction *actMenuInsertPageAfter = nullptr;
    QAction *actInsertPageAfter = nullptr;
    QAction *actInsertPageLast = nullptr;
    QAction *actClonePage = nullptr;
    QAction *actMediaFromRes = nullptr;
    QAction *actMediaFromFile = nullptr;
    QAction *actTemplFromRes = nullptr;
    QAction *actTemplFromFile = nullptr;
    QAction *actInsertHyperlink = nullptr;

    // Format.
    QAction *actPageTopic = nullptr;
    QAction *actShowGrid = nullptr;
    QAction *actGridStyle = nullptr;
    QAction *actBackground = nullptr;

    // Draw.
    QAction *actArrow = nullptr;
    QAction *actMenuArrow = nullptr;
    QAction *actMultiSelect = nullptr;
    QAction *actDrawBrushPen = nullptr;
    QAction *actDrawFlatPen = nullptr;
    QAction *actNormalPen1 = nullptr;
    QAction *actNormalPen2 = nullptr;
    QAction *actNormalPen3 = nullptr;
    QAction *actNormalPen4 = nullptr;
    QAction *actTransPen1 = nullptr;
    QAction *actTransPen2 = nullptr;
    QAction *actBrushPen = nullptr;
    QAction *actFlatPen = nullptr;
    QAction *actTexturePen1 = nullptr;
    QAction *actTexturePen2 = nullptr;
    QAction *actTexturePen3 = nullptr;
    QAction *actPenCust = nullptr;
    QAction *actSigile1 = nullptr;
    QAction *actSigile2 = nullptr;
    QAction *actSigile3 = nullptr;
    QAction *actSigileCust = nullptr;
    QAction *actEraser1 = nullptr;
    QAction *actEraser2 = nullptr;
    QAction *actEraser3 = nullptr;
    QAction *actEraser4 = nullptr;
    QAction *actGeometricesRecog = nullptr;
    // Paired with actGeometricesRecog above, here with the Menu name second; as with the other
    // pairs, each keeps its own checked and enabled state.
    QAction *actMenuGeometricesRecog = nullptr;
    QAction *actBeeline1 = nullptr;
    QAction *actBeeline2 = nullptr;
    QAction *actBeeline3 = nullptr;
    QAction *actBeeline4 = nullptr;
    QAction *actBeeline5 = nullptr;
    QAction *actBeeline6 = nullptr;
    QAction *actBeeline7 = nullptr;
    QAction *actBeeline8 = nullptr;
    QAction *actBeelineCust = nullptr;
    QAction *actGeometrice1 = nullptr;
    QAction *actGeometrice2 = nullptr;
    QAction *actGeometrice3 = nullptr;
    QAction *actGeometrice4 = nullptr;
    QAction *actGeometrice5 = nullptr;
    QAction *actGeometrice6 = nullptr;
    QAction *actGeometrice7 = nullptr;
    QAction *actGeometrice8 = nullptr;
    QAction *actSpray = nullptr;
    QAction *actMenuSpray = nullptr;
    QAction *actAwardReveal = nullptr;
    QAction *actAwardCover = nullptr;
    // The text of these six is the encoded "label/font/colour/true" string once
    // setTextActionsStatus() has run. QMenuStyle::explainText() gives the bare label, and only a
    // menu with that style, such as menuText, shows it formatted.
    QAction *actText1 = nullptr;
    QAction *actText2 = nullptr;
    QAction *actText3 = nullptr;
    QAction *actText4 = nullptr;
    QAction *actText5 = nullptr;
    QAction *actText6 = nullptr;
    QAction *actTextCust = nullptr;

    // Tool.
    QAction *actMenuScreenShade = nullptr;
    QAction *actScreenShade = nullptr;
    QAction *actMenuMovePage = nullptr;
    QAction *actMovePage = nullptr;
    QAction *actMenuMagnifier = nullptr;
    QAction *actMagnifier = nullptr;
    QAction *actSearchlight = nullptr;
    QAction *actMenuCamera = nullptr;
    QAction *actCamera = nullptr;
    QAction *actKeyboard = nullptr;
    QAction *actCalculator = nullptr;
    QAction *actDigitalClock = nullptr;
    QAction *actProtractor = nullptr;
    QAction *actRuler = nullptr;
    QAction *actCompass = nullptr;
    QAction *actExterTool = nullptr;
    QAction *actOptions = nullptr;

    // Help.
    QAction *actHelp = nullptr;
    QAction *actAbout = nullptr;

    // Tool bar only.
    QAction *act = nullptr;
    QAction *actLineStyle = nullptr;
    QAction *actColor = nullptr;
    QAction *actOpacity = nullptr;
    QAction *actControlMode = nullptr;
    QAction *actDockPos = nullptr;

    // The menu tree, in creation order.
    QMenu *menuFile = nullptr;
    QMenu *menuEdit = nullptr;
    QMenu *menuView = nullptr;
    QMenu *menuZoom = nullptr;
    QMenu *menuInsert = nullptr;
    QMenu *menuInsrtPage = nullptr;
    QMenu *menuInsertMedia = nullptr;
    QMenu *menuInsertTempl = nullptr;
    QMenu *menuFormat = nullptr;
    QMenu *menuPageGrid = nullptr;
    QMenu *menuDraw = nullptr;
    QMenu *menuNormalPen = nullptr;
    // Carries its name in the "member" property and has no object name; menuPen is the other menu
    // of the tree made this way.
    QMenu *menuTransPen = nullptr;
    QMenu *menuTexturePen = nullptr;
    QMenu *menuStamp = nullptr;
    // A QMenu in spite of its prefix, like actBeeline. Where a QAction is needed, for instance to
    // disable the entry, use its menuAction().
    QMenu *actEraser = nullptr;
    QMenu *actBeeline = nullptr;
    QMenu *menuGeometrics = nullptr;
    // The one menu directly under menuDraw that is created without the shared style, so its items
    // are drawn by the default style, with text as well as icon.
    QMenu *menuAward = nullptr;
    QMenu *menuText = nullptr;
    QMenu *menuTool = nullptr;
    QMenu *menuHelp = nullptr;
    // Owned by the menu bar but neither shown in it nor given a title by setMenuTitles(). It is
    // styled, so an item with an icon appears as its picture alone.
    QMenu *menuPen = nullptr;

private:
    // A new action under the holder: by object name, or by member name for one that has none.
    QAction *newAction(const char *objectName, const char *icon = nullptr, bool checkable = false);
    // The string is a lookup key and not a label: it has to match the name in the main window's
    // tables exactly, and renaming a member means changing both.
    QAction *newMember(const char *member, const char *icon = nullptr, bool checkable = false);
    // With styled set, m_pMenuStyle must already exist. The menu belongs to its parent, but is not
    // added to it.
    QMenu *newMenu(QWidget *parent, const char *objectName, bool styled);
    QMenu *newMemberMenu(QWidget *parent, const char *member, bool styled);
    // Runs before the four fill methods below, which need the menus it creates.
    void creatMenuTree();
    void fillPenMenu();
    void fillFileToFormat();
    void fillDrawMenu();
    void fillToolAndHelp();
    void setMenuTitles();
    // Called by the constructor ahead of the actions and paired with deletePresetPainter() in the
    // destructor.
    void createPresetPainter();
    void deletePresetPainter();
    void presetTextAttr(int index, QString &label, QFont &font, QColor &color) const;
};

#endif // QMENUTOOLBAR_H
