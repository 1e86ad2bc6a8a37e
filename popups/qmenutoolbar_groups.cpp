// The actions only the main window's tool bar shows, and the object menu with its actions.
#include "qmenutoolbar.h"
#include "qmenutoolbar_text.h"

#include <QAction>
#include <QMenu>

// Creates the actions first and sets their texts afterwards, through the shared "this" context.
// Nothing is placed in a menu by this method.
void QMenuToolBar::creatToolBarAction()
{
    act = newAction("act", ":/lineWidth.png");
    actLineStyle = newAction("actLineStyle", ":/lineStyle.png");
    // The main window paints the current colour as this action's picture.
    actColor = newAction("actColor");
    actOpacity = newAction("actOpacity", ":/opacity.png");
    actControlMode = newAction("actControlMode", ":/controlMode.png");
    // Gets its picture here but no text below, unlike the other five.
    actDockPos = newAction("actDockPos", ":/down.png");

    act->setText(menuText_("Pen Width"));
    actLineStyle->setText(menuText_("Line Style"));
    actColor->setText(menuText_("Color"));
    actOpacity->setText(menuText_("Transparency"));
    actControlMode->setText(menuText_("Control Mode"));
}

// Makes the menu and its actions but contains no addAction() call, so filling menuObject is a
// separate step that needs this one done first.
void QMenuToolBar::creatObjectAction()
{
    // The parent owns the menu: Qt deletes it together with this object, so it must not be deleted
    // separately without clearing the pointer.
    menuObject = new QMenu(this);
    // Stores the variable's name as a dynamic property, so the menu can be identified by a string
    // at run time. Renaming the variable does not change this string.
    menuObject->setProperty("member", QStringLiteral("menuObject"));
    actLock = newMember("actLock", nullptr, true);
    actHFlip = newMember("actHFlip");
    actVFlip = newMember("actVFlip");
    actHMirror = newMember("actHMirror");
    actVMirror = newMember("actVMirror");
    actGroup = newMember("actGroup");
    actUngroup = newMember("actUngroup");
    actToTopLayer = newMember("actToTopLayer");
    actToBottomLayer = newMember("actToBottomLayer");
    actToUpLayer = newMember("actToUpLayer");
    actToDownLayer = newMember("actToDownLayer");
    actReplayObject = newMember("actReplayObject");
    actObjectZoom = newMember("actObjectZoom", nullptr, true);
    actAddToGallery = newMember("actAddToGallery");
    actTextEdit = newMember("actTextEdit");

    // The English text is also the translation key, so changing a word here drops its translation
    // until the translation files follow.
    actLock->setText(menuText_("Lock"));
    actHFlip->setText(menuText_("Flip Horizontal"));
    actVFlip->setText(menuText_("Flip Verticality"));
    actHMirror->setText(menuText_("Mirror Horizontal"));
    actVMirror->setText(menuText_("Mirror Verticality"));
    actGroup->setText(menuText_("Group"));
    actUngroup->setText(menuText_("Ungroup"));
    actToTopLayer->setText(menuText_("To Top Layer"));
    actToBottomLayer->setText(menuText_("To Bottom Layer"));
    actToUpLayer->setText(menuText_("To Upper Layer"));
    actToDownLayer->setText(menuText_("To Lower Layer"));
    actReplayObject->setText(menuText_("Replay"));
    actObjectZoom->setText(menuText_("Zoom"));
    actAddToGallery->setText(menuText_("Add to Gallery"));
    actTextEdit->setText(menuText_("Edit Text"));
}
