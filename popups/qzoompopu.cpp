/*
 * Sets up the zoom panel: the constructor gives QSubPopu the fixed traits and the row table, then
 * builds the buttons, checks the 100% one and connects the rows.
 */
#include "qzoompopu.h"

#include "qdrapbutton.h"

QZoomPopu::QZoomPopu(QWidget *parent) : QSubPopu(parent, popupTraits(), rows())
{
    creatMenuButton();
    // The key must match one in rows(), or nothing starts checked. Doing this before connectRows()
    // sets the first check while the rows are unconnected.
    if (QDrapButton *hundred = rowButton(QStringLiteral("zoom100")))
        hundred->setChecked(true);
    connectRows();
}

PopupTraits QZoomPopu::popupTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(180, 440);
    traits.pressRect = QRect(0, 0, 180, 150);
    traits.moveRect = QRect(0, 0, 180, 150);
    traits.releaseRect = QRect(0, 0, 180, 150);
    traits.bandWidth = 180;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = true;
    // The more panel stays: the zoom panel is opened from the view panel or a palette button.
    traits.hides = {PopupTraits::Self, PopupTraits::Parent, PopupTraits::Menu};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::NaturalImage;
    traits.frame = QRect(0, 0, 179, 149);
    traits.separatorWidth = 180;
    return traits;
}
