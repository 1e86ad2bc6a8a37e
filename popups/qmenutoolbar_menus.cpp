// The File, Edit, View, Insert, Format, Tool and Help groups and their menus.
#include "qmenutoolbar.h"
#include "qmenutoolbar_text.h"

#include <QAction>
#include <QMenu>

// Several commands exist twice: an actMenu... action with text and shortcut for the File menu, and
// a twin with a picture and a tool tip. The two are separate QAction objects, so enabling or
// disabling one leaves the other as it was.
void QMenuToolBar::creatFileAction()
{
    actMenuNew = newAction("actMenuNew");
    actNew = newAction("actNew", ":/new.png");
    actMenuOpen = newAction("actMenuOpen");
    actOpen = newAction("actOpen", ":/open.png");
    actMenuSave = newAction("actMenuSave");
    actSave = newAction("actSave", ":/save.png");
    actSaveAs = newAction("actSaveAs");
    actionAutoSave = newAction("actionAutoSave");
    actPrintPreview = newAction("actPrintPreview");
    actPrint = newAction("actPrint");
    actExportImage = newAction("actExportImage");
    actExportHtml = newAction("actExportHtml");
    actExportResource = newAction("actExportResource");
    actSendEmail = newAction("actSendEmail");
    actExit = newAction("actExit");

    // The ampersand marks the letter that picks the entry from the keyboard, here N. It is also
    // part of the translation key, so "&New" and the tool tip's "New" are two separate entries.
    actMenuNew->setText(menuText_("&New"));
    // Only the menu twin gets the shortcut. Qt treats one key sequence on two active actions as
    // ambiguous and triggers neither, so giving it to actNew as well would stop Ctrl+N from
    // working. An untranslated "Ctrl+N" comes back unchanged and is parsed as it stands; a
    // translation can replace the keys.
    actMenuNew->setShortcut(menuShortcut_("Ctrl+N"));
    actNew->setToolTip(menuText_("New"));
    actMenuOpen->setText(menuText_("&Open..."));
    actMenuOpen->setShortcut(menuShortcut_("Ctrl+O"));
    actOpen->setToolTip(menuText_("Open"));
    actMenuSave->setText(menuText_("&Save..."));
    actMenuSave->setShortcut(menuShortcut_("Ctrl+S"));
    actSave->setToolTip(menuText_("Save"));
    actSaveAs->setText(menuText_("Save &As..."));
    actSaveAs->setShortcut(menuShortcut_("Ctrl+Shift+S"));
    // No shortcut is set for this entry, nor for the preview, export and mail entries below, so
    // they are reached through the menu.
    actionAutoSave->setText(menuText_("Auto Save..."));
    actPrintPreview->setText(menuText_("Print Pre&view..."));
    actPrint->setText(menuText_("&Print..."));
    actPrint->setShortcut(menuShortcut_("Ctrl+P"));
    actExportImage->setText(menuText_("Export &Image..."));
    actExportHtml->setText(menuText_("Export &Html..."));
    actExportResource->setText(menuText_("Export &Resource..."));
    actSendEmail->setText(menuText_("Send E&mail..."));
    actExit->setText(menuText_("&Exit"));
    actExit->setShortcut(menuShortcut_("Ctrl+W"));
}

// Follows the same pairing as the File group, with shortcuts on the menu twins alone. The picture
// twins get a text here instead of a tool tip; Qt then builds the tool tip from the text and drops
// the ampersand, so "&Undo" is shown as "Undo".
void QMenuToolBar::creatEditAction()
{
    actMenuUndo = newAction("actMenuUndo");
    actUndo = newAction("actUndo", ":/undo.png");
    actMenuRedo = newAction("actMenuRedo");
    actRedo = newAction("actRedo", ":/redo.png");
    actCut = newAction("actCut");
    actMenuCopy = newAction("actMenuCopy");
    actCopy = newAction("actCopy", ":/copy.png");
    actMenuPaste = newAction("actMenuPaste");
    actPaste = newAction("actPaste", ":/paste.png");
    actClone = newAction("actClone");
    actMenuDelete = newAction("actMenuDelete");
    actDelete = newAction("actDelete", ":/delete.png");
    actSeleteAll = newAction("actSeleteAll");
    actClearPage = newAction("actClearPage");
    actDeletePage = newAction("actDeletePage");
    actEditHyperlink = newAction("actEditHyperlink");

    actMenuUndo->setText(menuText_("&Undo"));
    actMenuUndo->setShortcut(menuShortcut_("Ctrl+Z"));
    actUndo->setText(menuText_("&Undo"));
    actMenuRedo->setText(menuText_("&Redo"));
    actMenuRedo->setShortcut(menuShortcut_("Ctrl+Y"));
    actRedo->setText(menuText_("&Redo"));
    actCut->setText(menuText_("Cu&t"));
    actCut->setShortcut(menuShortcut_("Ctrl+X"));
    actMenuCopy->setText(menuText_("&Copy"));
    actMenuCopy->setShortcut(menuShortcut_("Ctrl+C"));
    actCopy->setText(menuText_("&Copy"));
    actMenuPaste->setText(menuText_("&Paste"));
    actMenuPaste->setShortcut(menuShortcut_("Ctrl+V"));
    actPaste->setText(menuText_("&Paste"));
    actClone->setText(menuText_("Cl&one"));
    actMenuDelete->setText(menuText_("&Delete"));
    // QKeySequence reads "Del" as the Delete key. Like the others it is translated first, so a
    // translation has to remain a key name Qt can parse.
    actMenuDelete->setShortcut(menuShortcut_("Del"));
    actDelete->setText(menuText_("&Delete"));
    actSeleteAll->setText(menuText_("Select &All"));
    actSeleteAll->setShortcut(menuShortcut_("Ctrl+A"));
    actClearPage->setText(menuText_("Clear Page"));
    actDeletePage->setText(menuText_("Delete Current Page"));
    // Created with the Edit group, but fillFileToFormat() does not add it to the Edit menu.
    actEditHyperlink->setText(menuText_("Hyperlink..."));
}

// Creates the page, replay and zoom actions. The page and replay twins carry a picture and a tool
// tip, while their menu counterparts carry the text.
void QMenuToolBar::creatViewAction()
{
    actPagePreview = newAction("actPagePreview");
    actResPreview = newAction("actResPreview");
    actAttachPreview = newAction("actAttachPreview");
    actMenuPrevPage = newAction("actMenuPrevPage");
    actPrevPage = newAction("actPrevPage", ":/previousPage.png");
    actMenuNextPage = newAction("actMenuNextPage");
    actNextPage = newAction("actNextPage", ":/nextPage.png");
    actFirstPage = newAction("actFirstPage");
    actLastPage = newAction("actLastPage");
    actMenuReplayCurPage = newAction("actMenuReplayCurPage");
    actReplayCurPage = newAction("actReplayCurPage", ":/replayPage.png");
    actReplaySpecialPage = newAction("actReplaySpecialPage");
    actZoom50 = newAction("actZoom50", nullptr, true);
    actZoom75 = newAction("actZoom75", nullptr, true);
    actZoom100 = newAction("actZoom100", nullptr, true);
    actZoom150 = newAction("actZoom150", nullptr, true);
    actZoom200 = newAction("actZoom200", nullptr, true);
    actZoomDefault = newMember("actZoomDefault", nullptr, true);
    actFullscreen = newAction("actFullscreen", nullptr, true);

    actPagePreview->setText(menuText_("&Page Preview"));
    actResPreview->setText(menuText_("&Resource Preview"));
    actAttachPreview->setText(menuText_("&Attachment Preview"));
    actMenuPrevPage->setText(menuText_("Previous Page"));
    // The tool tip is looked up with tr() and the menu text with menuText_(), so "Previous Page"
    // needs a translation in two contexts. The same holds for the next page and replay twins.
    actPrevPage->setToolTip(tr("Previous Page"));
    actMenuNextPage->setText(menuText_("Next Page"));
    actNextPage->setToolTip(tr("Next Page"));
    actFirstPage->setText(menuText_("First Page"));
    actLastPage->setText(menuText_("Last Page"));
    actMenuReplayCurPage->setText(menuText_("Replay Current Page"));
    actReplayCurPage->setToolTip(tr("Replay Current Page"));
    actReplaySpecialPage->setText(menuText_("Replay the Selected Page(s)..."));
    // Even the percentages pass through translation, so a language that writes them differently
    // can supply its own form. The texts do not set a zoom factor; they are labels only.
    actZoom50->setText(menuText_("50%"));
    actZoom75->setText(menuText_("75%"));
    actZoom100->setText(menuText_("100%"));
    actZoom150->setText(menuText_("150%"));
    actZoom200->setText(menuText_("200%"));
    actZoomDefault->setText(menuText_("Default size"));
    actFullscreen->setText(menuText_("&Full Screen"));
}

// Creates the actions for inserting pages, media, templates and links. Their short texts make
// sense only under the submenu that fillFileToFormat() puts them in.
void QMenuToolBar::creatInsertAction()
{
    actInsertPageBefor = newAction("actInsertPageBefor");
    actMenuInsertPageAfter = newAction("actMenuInsertPageAfter");
    actInsertPageAfter = newAction("actInsertPageAfter", ":/insertLastPage.png");
    actInsertPageLast = newAction("actInsertPageLast");
    actClonePage = newAction("actClonePage");
    actMediaFromRes = newAction("actMediaFromRes");
    actMediaFromFile = newAction("actMediaFromFile");
    actTemplFromRes = newAction("actTemplFromRes");
    actTemplFromFile = newAction("actTemplFromFile");
    actInsertHyperlink = newAction("actInsertHyperlink");

    actInsertPageBefor->setText(menuText_("Before"));
    actMenuInsertPageAfter->setText(menuText_("After"));
    // Without an explicit tool tip Qt would show the text, a bare "After", which says little
    // outside the submenu.
    actMenuInsertPageAfter->setToolTip(tr("Insert Page"));
    actInsertPageAfter->setToolTip(tr("Insert Page"));
    actInsertPageLast->setText(menuText_("Last"));
    actClonePage->setText(menuText_("&Clone Page"));
    actMediaFromRes->setText(menuText_("From Resource Library"));
    actMediaFromFile->setText(menuText_("From File..."));
    actTemplFromRes->setText(menuText_("From Resouce Libary"));
    // Uses the same key as the media entry above, so both share one translation and cannot be
    // worded differently without a new key.
    actTemplFromFile->setText(menuText_("From File..."));
    actInsertHyperlink->setText(menuText_("Insert &Hyperlink..."));
}

// Creates four actions. The two for the grid go into the submenu menuPageGrid, the other two
// straight into the Format menu.
void QMenuToolBar::creatFormatAction()
{
    actPageTopic = newAction("actPageTopic");
    actShowGrid = newAction("actShowGrid", nullptr, true);
    actGridStyle = newAction("actGridStyle");
    actBackground = newAction("actBackground");

    actPageTopic->setText(menuText_("Page &Topic"));
    actShowGrid->setText(menuText_("&Show Grid"));
    actGridStyle->setText(menuText_("Grid &Style..."));
    actBackground->setText(menuText_("&Background..."));
}

// Also creates actOptions, which fillFileToFormat() adds to the Edit menu, so this method has to
// run before that one and not just before fillToolAndHelp().
void QMenuToolBar::creatToolAction()
{
    // The menu and picture versions are separate objects, and nothing in this method links them.
    // Code that changes the state of one has to update the other for the two to agree.
    actMenuScreenShade = newAction("actMenuScreenShade", nullptr, true);
    actScreenShade = newAction("actScreenShade", ":/screenShade.png", true);
    actMenuMovePage = newAction("actMenuMovePage", nullptr, true);
    actMovePage = newAction("actMovePage", ":/movePage.png", true);
    actMenuMagnifier = newAction("actMenuMagnifier", nullptr, true);
    actMagnifier = newAction("actMagnifier", ":/magnifier.png", true);
    actSearchlight = newAction("actSearchlight", nullptr, true);
    actMenuCamera = newAction("actMenuCamera", nullptr, true);
    actCamera = newAction("actCamera", ":/camera.png", true);
    actKeyboard = newAction("actKeyboard", nullptr, true);
    actCalculator = newAction("actCalculator");
    actDigitalClock = newAction("actDigitalClock", nullptr, true);
    actProtractor = newAction("actProtractor", nullptr, true);
    actRuler = newAction("actRuler", nullptr, true);
    actCompass = newAction("actCompass", nullptr, true);
    actExterTool = newAction("actExterTool");
    actOptions = newAction("actOptions");

    actMenuScreenShade->setText(menuText_("Screen Shade"));
    actScreenShade->setText(menuText_("Screen Shade"));
    actMenuMovePage->setText(menuText_("Move Page"));
    actMovePage->setText(menuText_("Move Page"));
    actMenuMagnifier->setText(menuText_("Magnifier"));
    actMagnifier->setText(menuText_("Magnifier"));
    actSearchlight->setText(menuText_("Searchlight"));
    actMenuCamera->setText(menuText_("Camera"));
    actCamera->setText(menuText_("Camera"));
    actKeyboard->setText(menuText_("Soft Keyboard"));
    actCalculator->setText(menuText_("Calculator"));
    actDigitalClock->setText(menuText_("Digital Clock"));
    actProtractor->setText(menuText_("Protractor"));
    actRuler->setText(menuText_("Ruler"));
    actCompass->setText(menuText_("Compass"));
    actExterTool->setText(menuText_("External Tool..."));
    actOptions->setText(menuText_("Options..."));
}

void QMenuToolBar::creatHelpAction()
{
    actHelp = newAction("actHelp");
    actAbout = newAction("actAbout");

    actHelp->setText(menuText_("&Help"));
    // Help has no content yet: the entry stays shown but disabled.
    actHelp->setEnabled(false);
    actAbout->setText(menuText_("&About..."));
}

// Fills the File, Edit, View, Insert and Format menus. The order of the calls is the order on
// screen. All menus, submenus and actions used here must exist first, including actOptions from
// creatToolAction(). It does not clear the menus, so a second run would leave extra separators in
// them.
void QMenuToolBar::fillFileToFormat()
{
    // The actMenu... version goes in wherever there is a pair, because it holds the text and the
    // shortcut; the picture twin is left out so that the command is not listed twice.
    menuFile->addAction(actMenuNew);
    menuFile->addAction(actMenuOpen);
    menuFile->addAction(actMenuSave);
    menuFile->addAction(actSaveAs);
    menuFile->addSeparator();
    menuFile->addAction(actionAutoSave);
    menuFile->addSeparator();
    menuFile->addAction(actPrintPreview);
    menuFile->addAction(actPrint);
    menuFile->addSeparator();
    menuFile->addAction(actExportImage);
    menuFile->addAction(actExportHtml);
    menuFile->addAction(actExportResource);
    menuFile->addSeparator();
    menuFile->addAction(actSendEmail);
    menuFile->addSeparator();
    menuFile->addAction(actExit);

    menuEdit->addAction(actMenuUndo);
    menuEdit->addAction(actMenuRedo);
    menuEdit->addSeparator();
    menuEdit->addAction(actCut);
    menuEdit->addAction(actMenuCopy);
    menuEdit->addAction(actMenuPaste);
    menuEdit->addAction(actClone);
    menuEdit->addAction(actMenuDelete);
    menuEdit->addSeparator();
    menuEdit->addAction(actSeleteAll);
    menuEdit->addSeparator();
    menuEdit->addAction(actClearPage);
    menuEdit->addAction(actDeletePage);
    menuEdit->addSeparator();
    // Comes from the Tool group, yet it is shown at the end of the Edit menu and not in the Tool
    // menu.
    menuEdit->addAction(actOptions);

    menuView->addAction(actPagePreview);
    menuView->addAction(actResPreview);
    menuView->addAction(actAttachPreview);
    menuView->addSeparator();
    menuView->addAction(actMenuPrevPage);
    menuView->addAction(actMenuNextPage);
    menuView->addAction(actFirstPage);
    menuView->addAction(actLastPage);
    menuView->addSeparator();
    menuView->addAction(actMenuReplayCurPage);
    menuView->addAction(actReplaySpecialPage);
    menuView->addSeparator();
    // The submenu is attached here while still empty; its entries are added just below and appear
    // because the action refers to the same menu object.
    menuView->addAction(menuZoom->menuAction());
    menuView->addAction(actFullscreen);

    menuZoom->addAction(actZoom50);
    menuZoom->addAction(actZoom75);
    menuZoom->addAction(actZoom100);
    menuZoom->addAction(actZoom150);
    menuZoom->addAction(actZoom200);
    menuZoom->addSeparator();
    // The separator sets the default size apart from the five fixed percentages.
    menuZoom->addAction(actZoomDefault);

    menuInsert->addAction(menuInsrtPage->menuAction());
    menuInsert->addAction(actClonePage);
    menuInsert->addSeparator();
    menuInsert->addAction(menuInsertMedia->menuAction());
    menuInsert->addAction(menuInsertTempl->menuAction());
    menuInsert->addSeparator();
    menuInsert->addAction(actInsertHyperlink);

    menuInsrtPage->addAction(actInsertPageBefor);
    // The menu version is needed here: actInsertPageAfter is given only a picture and a tool tip
    // by creatInsertAction(), not the text "After".
    menuInsrtPage->addAction(actMenuInsertPageAfter);
    menuInsrtPage->addAction(actInsertPageLast);
    menuInsertMedia->addAction(actMediaFromRes);
    menuInsertMedia->addAction(actMediaFromFile);
    menuInsertTempl->addAction(actTemplFromRes);
    menuInsertTempl->addAction(actTemplFromFile);

    menuFormat->addAction(actPageTopic);
    // Showing the grid and choosing its style are grouped one level down, between the topic and
    // the background.
    menuFormat->addAction(menuPageGrid->menuAction());
    menuFormat->addAction(actBackground);
    menuPageGrid->addAction(actShowGrid);
    menuPageGrid->addAction(actGridStyle);
}

// Needs creatToolAction() and creatHelpAction() to have run. As in the other fill method, entries
// are appended without clearing, so it is meant for menus that are still empty.
void QMenuToolBar::fillToolAndHelp()
{
    menuTool->addAction(actMenuScreenShade);
    menuTool->addAction(actMenuMovePage);
    menuTool->addSeparator();
    menuTool->addAction(actMenuMagnifier);
    menuTool->addAction(actSearchlight);
    menuTool->addAction(actMenuCamera);
    menuTool->addAction(actKeyboard);
    menuTool->addSeparator();
    menuTool->addAction(actCalculator);
    menuTool->addAction(actDigitalClock);
    menuTool->addAction(actProtractor);
    menuTool->addAction(actRuler);
    menuTool->addAction(actCompass);
    menuTool->addSeparator();
    menuTool->addAction(actExterTool);

    // Listed although creatHelpAction() disabled it, so it appears greyed out and cannot be
    // triggered.
    menuHelp->addAction(actHelp);
    menuHelp->addAction(actAbout);
}
