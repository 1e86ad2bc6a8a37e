/*
 * Sets up the panel of document commands: the base class gets the traits and the row table, then
 * the buttons are made and connected, in that order.
 */
#include "qfilepopu.h"

#include "qmenupopu.h"

QFilePopu::QFilePopu(QMenuPopu *parent) : QSubPopu(parent, popupTraits(), rows())
{
    creatMenuButton();
    connectRows();
}

PopupTraits QFilePopu::popupTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(180, 440);
    traits.pressRect = QRect(0, 0, 180, 330);
    // Wider than the panel's rows on purpose: the frame below the last row counts as inside.
    traits.moveRect = QRect(0, 0, 180, 360);
    traits.releaseRect = QRect(0, 0, 180, 330);
    traits.bandWidth = 180;
    traits.noRow = QRect(0, 0, 1, 1);
    traits.anyPressClearsKey = false;
    traits.hides = {PopupTraits::Self, PopupTraits::Menu, PopupTraits::More};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::NaturalImage;
    traits.frame = QRect(0, 0, 179, 358);
    // Each line lies on a row's top edge, 30 pixels per row: 120 is above auto save (row 4), 330
    // below the last row.
    traits.separators = {120, 150, 210, 300, 330};
    traits.separatorWidth = 180;
    traits.hoverOffset = QPoint(1, 1);
    return traits;
}
