/*
 * Sets up the editing panel from its row table and fixed geometry, leaving pointer handling to
 * QSubPopu.
 */
#include "qeditpopu.h"

#include "qmenupopu.h"

QEditPopu::QEditPopu(QMenuPopu *parent) : QSubPopu(parent, popupTraits(), rows())
{
    creatMenuButton();
    connectRows();
}

PopupTraits QEditPopu::popupTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(180, 300);
    traits.pressRect = QRect(0, 0, 180, 300);
    traits.moveRect = QRect(0, 0, 180, 300);
    traits.releaseRect = QRect(0, 0, 180, 300);
    traits.bandWidth = 180;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    traits.hides = {PopupTraits::Self, PopupTraits::Menu, PopupTraits::More};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::NaturalImage;
    traits.frame = QRect(0, 0, 179, 299);
    // The lines stand at the tops of rows 2, 7 and 8, thus above Cut, Select All and Clear Page; a
    // moved row needs these values changed too.
    traits.separators = {60, 210, 240};
    traits.separatorWidth = 180;
    return traits;
}
