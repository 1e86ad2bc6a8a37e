/*
 * Offers the four erasers as rows of a sub-panel beside the draw panel. A left release on a row
 * becomes a synthetic click on that row's button; one outside the rows is passed up to the parent
 * panel. The rows, their areas and the frame are fixed numbers that must agree with each other.
 */
#include "qeraserpopu.h"

#include "qdrapbutton.h"
#include "qdrawpopu.h"
#include "qsyntheticclick.h"

#include <QApplication>
#include <QMouseEvent>

QEraserPopu::QEraserPopu(QDrawPopu *parent) : QSubPopu(parent, popupTraits(), rows())
{
    setObjectName(QStringLiteral("eraserPopu"));
    QApplication::setStartDragTime(1000);
    // The row buttons set their own start distance, which stays in force.
    QApplication::setStartDragDistance(10);
    creatMenuButton();
    connectRows();
}

QVector<PopupRow> QEraserPopu::rows()
{
    // The palette selects the eraser and refreshes the rows' checks, then the chain hides.
    const RowClick click = RowClick::CommandThenHide;
    // Bands start at 0, 30, 60 and 90. The buttons sit 3 below and the labels 5 below, except in
    // the first row, where it is 5 and 10.
    return {
        {"eraser1", QT_TRANSLATE_NOOP("QEraserPopu", "Small Eraser"), ":/erease11.png", QRect(5, 5, 24, 24), 21, true,
            QRect(45, 10, 130, 24), 0, 180, click, false, 0, 0},
        {"eraser2", QT_TRANSLATE_NOOP("QEraserPopu", "Medium Eraser"), ":/erease12.png", QRect(5, 33, 24, 24), 21, true,
            QRect(45, 35, 130, 24), 30, 180, click, false, 0, 0},
        {"eraser3", QT_TRANSLATE_NOOP("QEraserPopu", "Big Eraser"), ":/erease13.png", QRect(5, 63, 24, 24), 21, true,
            QRect(45, 65, 130, 24), 60, 180, click, false, 0, 0},
        {"eraser4", QT_TRANSLATE_NOOP("QEraserPopu", "Section Eraser"), ":/erease14.png", QRect(5, 93, 24, 24), 21,
            true, QRect(45, 95, 130, 24), 90, 180, click, false, 0, 0},
    };
}

PopupTraits QEraserPopu::popupTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(180, 440);
    traits.pressRect = QRect(0, 0, 180, 420);
    traits.moveRect = QRect(0, 0, 180, 120);
    // Four rows of 30, so y = 119 is still inside and y = 120 already counts as outside.
    traits.releaseRect = QRect(0, 0, 180, 120);
    traits.bandWidth = 180;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    // The parent is included, so choosing an eraser also closes the draw panel this one was opened
    // from.
    traits.hides = {PopupTraits::More, PopupTraits::Self, PopupTraits::Parent, PopupTraits::Menu};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::ImageScaled21Fast;
    traits.frame = QRect(0, 0, 179, 119);
    return traits;
}

void QEraserPopu::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bDragArmed = false;
    const QPoint point = event->position().toPoint();
    // The rectangle is tested as it stands, since unlike the draw panel's it has its full width.
    if (!traits().releaseRect.contains(point)) {
        // Only the draw panel's flag: the menu popup's is left as it is.
        if (auto *draw = qobject_cast<QDrawPopu *>(m_pParentPanel))
            draw->m_bDragArmed = false;
        passUp(event, point);
        return;
    }
    const int row = rowAt(point);
    // A release inside the area but on no row does nothing.
    if (row >= 0)
        syntheticLeftClick(m_vecRowBtn.at(row), QPoint(10, 10));
}
