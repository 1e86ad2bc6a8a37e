// The Draw group: tools, preset actions with their preview pictures, the text presets, the Draw
// menu with its submenus and the pen popup menu.
#include "qmenutoolbar.h"
#include "qmenutoolbar_text.h"

#include "ioptionsmgr.h"
#include "itextoptions.h"

#include <QAction>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QMenu>

// Makes each action before setting any text. The preset pictures come from presetPixmap(), which
// returns an empty pixmap while the preset painter does not exist, so createPresetPainter() has to
// run first or the pens, lines and stamps get blank icons.
void QMenuToolBar::creatDrawAction()
{
    actArrow = newAction("actArrow", ":/arrow.png", true);
    // tr() looks in the class's own translation context, while menuText_() below looks up the same
    // phrase in the context "this", so a translation file needs the phrase in both.
    actArrow->setToolTip(tr("Select Object"));
    actMenuArrow = newAction("actMenuArrow", nullptr, true);
    actMultiSelect = newAction("actMultiSelect", nullptr, true);
    actDrawBrushPen = newMember("actDrawBrushPen", nullptr, true);
    actDrawFlatPen = newMember("actDrawFlatPen", nullptr, true);

    // Holds the addresses of the member pointers so that the loop can assign them. The position is
    // the preset index: i = 4 makes actTransPen1 and gives it the picture of Preset::Pen 4. The
    // name list has to keep the same order and length.
    QAction **pens[] = {&actNormalPen1, &actNormalPen2, &actNormalPen3, &actNormalPen4, &actTransPen1, &actTransPen2,
        &actBrushPen, &actFlatPen};
    const char *penNames[] = {"actNormalPen1", "actNormalPen2", "actNormalPen3", "actNormalPen4", "actTransPen1",
        "actTransPen2", "actBrushPen", "actFlatPen"};
    for (int i = 0; i < 8; ++i) {
        *pens[i] = newAction(penNames[i], nullptr, true);
        (*pens[i])->setIcon(QIcon(presetPixmap(Preset::Pen, i)));
    }

    // Texture pens are numbered from 0 again, in their own preset kind: actTexturePen1 takes
    // Preset::TexturePen 0 and does not continue the pens' 0 to 7.
    QAction **texturePens[] = {&actTexturePen1, &actTexturePen2, &actTexturePen3};
    const char *texturePenNames[] = {"actTexturePen1", "actTexturePen2", "actTexturePen3"};
    for (int i = 0; i < 3; ++i) {
        *texturePens[i] = newAction(texturePenNames[i], nullptr, true);
        (*texturePens[i])->setIcon(QIcon(presetPixmap(Preset::TexturePen, i)));
    }
    actPenCust = newAction("actPenCust");

    QAction **stamps[] = {&actSigile1, &actSigile2, &actSigile3};
    const char *stampNames[] = {"actSigile1", "actSigile2", "actSigile3"};
    for (int i = 0; i < 3; ++i) {
        *stamps[i] = newAction(stampNames[i], nullptr, true);
        (*stamps[i])->setIcon(QIcon(presetPixmap(Preset::Stamp, i)));
    }
    actSigileCust = newAction("actSigileCust");

    actEraser1 = newMember("actEraser1", ":/erease1.png", true);
    actEraser2 = newAction("actEraser2", ":/erease2.png", true);
    actEraser3 = newAction("actEraser3", ":/erease3.png", true);
    actEraser4 = newAction("actEraser4", ":/erease4.png", true);

    actGeometricesRecog = newAction("actGeometricesRecog", ":/smartPen.png", true);
    actMenuGeometricesRecog = newAction("actMenuGeometricesRecog", nullptr, true);

    // Same scheme as the pens: actBeeline1 shows line preset 0 and actBeeline8 preset 7. A ninth
    // line needs an entry in both arrays and a higher loop bound.
    QAction **lines[] = {
        &actBeeline1, &actBeeline2, &actBeeline3, &actBeeline4, &actBeeline5, &actBeeline6, &actBeeline7, &actBeeline8};
    const char *lineNames[] = {"actBeeline1", "actBeeline2", "actBeeline3", "actBeeline4", "actBeeline5", "actBeeline6",
        "actBeeline7", "actBeeline8"};
    for (int i = 0; i < 8; ++i) {
        *lines[i] = newAction(lineNames[i], nullptr, true);
        (*lines[i])->setIcon(QIcon(presetPixmap(Preset::Beeline, i)));
    }
    actBeelineCust = newMember("actBeelineCust");

    // The shapes use fixed resource pictures, so they do not depend on the preset painter or on
    // the options.
    actGeometrice1 = newMember("actGeometrice1", ":/rectangle.png", true);
    actGeometrice2 = newMember("actGeometrice2", ":/ellipse.png", true);
    actGeometrice3 = newMember("actGeometrice3", ":/circle.png", true);
    actGeometrice4 = newMember("actGeometrice4", ":/triangle.png", true);
    actGeometrice5 = newMember("actGeometrice5", ":/diamond.png", true);
    actGeometrice6 = newMember("actGeometrice6", ":/trapezia.png", true);
    actGeometrice7 = newMember("actGeometrice7", ":/parallelogram.png", true);
    actGeometrice8 = newMember("actGeometrice8", ":/hexagon.png", true);

    actSpray = newAction("actSpray", ":/spray.png", true);
    actMenuSpray = newAction("actMenuSpray", nullptr, true);
    actAwardReveal = newAction("actAwardReveal", nullptr, true);
    actAwardCover = newAction("actAwardCover", nullptr, true);

    actText1 = newAction("actText1", nullptr, true);
    actText2 = newAction("actText2", nullptr, true);
    actText3 = newAction("actText3", nullptr, true);
    actText4 = newAction("actText4", nullptr, true);
    actText5 = newAction("actText5", nullptr, true);
    actText6 = newAction("actText6", nullptr, true);
    actTextCust = newAction("actTextCust");

    // Has to follow the creation of actText1 to actText6, because it calls setText() and
    // setVisible() on all six.
    setTextActionsStatus();

    actMenuArrow->setText(menuText_("Select Object"));
    actMultiSelect->setText(menuText_("Multiple Select"));
    actDrawBrushPen->setText(menuText_("Brush Pen"));
    actDrawFlatPen->setText(menuText_("Flat Pen"));
    actPenCust->setText(menuText_("Customize..."));
    actSigileCust->setText(menuText_("Customize..."));
    actBeelineCust->setText(menuText_("Customize..."));
    actTextCust->setText(menuText_("Customize..."));
    // These two texts come from the translation context "Form", not from "this", so they cannot go
    // through menuText_() without losing their translation.
    actMenuGeometricesRecog->setText(QCoreApplication::translate("Form", "Geometrics Recognition"));
    actGeometricesRecog->setText(QCoreApplication::translate("Form", "Geometrics Recognition"));
    actMenuSpray->setText(menuText_("Color Spray"));
    actSpray->setText(menuText_("Color Spray"));
    actAwardReveal->setText(menuText_("Award Reveal"));
    actAwardCover->setText(menuText_("Award Cover"));
}

// Rewrites the text and visibility of the six text actions from the current presets. It creates
// nothing, so it can run again on the same actions, and menus already holding them follow the
// change.
void QMenuToolBar::setTextActionsStatus()
{
    QString label;
    QFont font;
    QColor color;
    ITextOptions *texts = m_pOptionsMgr ? m_pOptionsMgr->getTextOptions() : nullptr;
    // Without an options manager or text options the count is 0 and all six actions are hidden.
    // With 4 presets, indexes 0 to 3 are shown and 4 and 5 are hidden.
    const int count = texts ? texts->getPresetCount() : 0;
    QAction *actions[] = {actText1, actText2, actText3, actText4, actText5, actText6};
    for (int i = 0; i < 6; ++i) {
        presetTextAttr(i, label, font, color);
        // Packs the preset into one string, label/font/colour/true. A red colour adds "#ff0000";
        // QColor::name() leaves out alpha, so transparency is not carried in the text.
        label = label + QLatin1Char('/') + font.toString() + QLatin1Char('/') + color.name() + QLatin1String("/true");
        actions[i]->setText(label);
        // A missing preset would repeat the previous one's text: it is not offered at all.
        actions[i]->setVisible(i < count);
    }
}

// Appends to menuPen, so the menu and the actions must exist by now. A second run would add
// another set of separators, as each addSeparator() makes a new one.
void QMenuToolBar::fillPenMenu()
{
    menuPen->addAction(actNormalPen1);
    menuPen->addAction(actNormalPen2);
    menuPen->addAction(actNormalPen3);
    menuPen->addAction(actNormalPen4);
    menuPen->addSeparator();
    menuPen->addAction(actTransPen1);
    menuPen->addAction(actTransPen2);
    menuPen->addSeparator();
    menuPen->addAction(actBrushPen);
    menuPen->addSeparator();
    menuPen->addAction(actFlatPen);
    menuPen->addSeparator();
    // Just the first texture pen is offered here; the Draw menu's submenu holds all three.
    menuPen->addAction(actTexturePen1);
    menuPen->addSeparator();
    menuPen->addAction(actPenCust);
}

// Fills the top level first and the submenus after it. That order works because menuAction()
// belongs to the submenu object itself, so entries added to the submenu later still appear under
// it.
void QMenuToolBar::fillDrawMenu()
{
    menuDraw->addAction(actMenuArrow);
    menuDraw->addAction(actMultiSelect);
    menuDraw->addSeparator();
    menuDraw->addAction(menuNormalPen->menuAction());
    menuDraw->addAction(menuTransPen->menuAction());
    // The Draw menu has its own brush and flat pen actions, apart from actBrushPen and actFlatPen
    // in the pen menu, so setting one of a pair does not by itself change the other.
    menuDraw->addAction(actDrawBrushPen);
    menuDraw->addAction(actDrawFlatPen);
    menuDraw->addAction(menuTexturePen->menuAction());
    menuDraw->addAction(menuStamp->menuAction());
    // Despite its prefix, actEraser is a menu, as is actBeeline below: both are added through
    // menuAction() and filled with addActions().
    menuDraw->addAction(actEraser->menuAction());
    menuDraw->addAction(actMenuGeometricesRecog);
    menuDraw->addSeparator();
    menuDraw->addAction(actBeeline->menuAction());
    menuDraw->addSeparator();
    menuDraw->addAction(menuGeometrics->menuAction());
    menuDraw->addAction(actMenuSpray);
    menuDraw->addAction(menuAward->menuAction());
    menuDraw->addAction(menuText->menuAction());

    // These are the same objects the pen menu holds, so a new icon, text or checked state shows in
    // both menus at once.
    menuNormalPen->addActions({actNormalPen1, actNormalPen2, actNormalPen3, actNormalPen4});
    menuTransPen->addActions({actTransPen1, actTransPen2});
    menuTexturePen->addActions({actTexturePen1, actTexturePen2, actTexturePen3});
    menuStamp->addActions({actSigile1, actSigile2, actSigile3});
    menuStamp->addSeparator();
    menuStamp->addAction(actSigileCust);
    actEraser->addActions({actEraser1, actEraser2, actEraser3, actEraser4});
    actBeeline->addActions(
        {actBeeline1, actBeeline2, actBeeline3, actBeeline4, actBeeline5, actBeeline6, actBeeline7, actBeeline8});
    actBeeline->addSeparator();
    actBeeline->addAction(actBeelineCust);
    menuGeometrics->addActions({actGeometrice1, actGeometrice2, actGeometrice3, actGeometrice4, actGeometrice5,
        actGeometrice6, actGeometrice7, actGeometrice8});
    menuAward->addActions({actAwardReveal, actAwardCover});
    // All six are added whatever the number of presets. setTextActionsStatus() hides the spare
    // ones, so a later preset change needs no refilling of the menu.
    menuText->addActions({actText1, actText2, actText3, actText4, actText5, actText6});
    menuText->addSeparator();
    menuText->addAction(actTextCust);
}
