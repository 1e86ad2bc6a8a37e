/*
 * Supplies the labels, geometry and click order of a two-row grid panel, and leaves building,
 * painting, hovering and dragging to the base class.
 */
#include "qpagegridpopu.h"

#include "qdrapbutton.h"

#include <QCoreApplication>

QPageGridPopu::QPageGridPopu(QWidget *parent) : QSubPopu(parent, popupTraits(), rows())
{
    // Buttons must exist before they are connected: connectRows() walks the list filled here and
    // would silently connect nothing.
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
    return twoRowPanelTraits();
}

void QPageGridPopu::updatePageGridBtn()
{
    for (QDrapButton *button : std::as_const(m_vecRowBtn))
        button->setDown(false);
}
