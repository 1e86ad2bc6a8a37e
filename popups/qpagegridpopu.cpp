#include "qpagegridpopu.h"

#include "qdrapbutton.h"

#include <QCoreApplication>

QPageGridPopu::QPageGridPopu(QWidget *parent) : QSubPopu(parent, popupTraits(), rows())
{
    creatMenuButton();
    connectRows();
}

QVector<PopupRow> QPageGridPopu::rows()
{
    // The panels close before the grid changes or the style dialog opens.
    const RowClick click = RowClick::HideThenCommand;
    return {
        {"showGrid", QT_TRANSLATE_NOOP("QPageGridPopu", "Show Grid"), ":/showGrid.png", QRect(5, 5, 24, 24), 0, true,
            QRect(45, 10, 130, 24), 0, 180, click, false, 0, 0},
        // The stored label has two blanks.
        {"gridStyle", QT_TRANSLATE_NOOP("QPageGridPopu", "Grid  Style..."), ":/gridStyle.png", QRect(5, 33, 24, 24), 0,
            false, QRect(45, 35, 130, 24), 30, 180, click, false, 0, 0},
    };
}

PopupTraits QPageGridPopu::popupTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(180, 440);
    traits.pressRect = QRect(0, 0, 180, 60);
    traits.moveRect = QRect(0, 0, 180, 60);
    traits.releaseRect = QRect(0, 0, 180, 60);
    traits.bandWidth = 180;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    traits.hides = {PopupTraits::Self, PopupTraits::Parent, PopupTraits::Menu, PopupTraits::More};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::NaturalImage;
    traits.frame = QRect(0, 0, 179, 59);
    return traits;
}

void QPageGridPopu::updatePageGridBtn()
{
    for (QDrapButton *button : std::as_const(m_vecRowBtn))
        button->setDown(false);
}
