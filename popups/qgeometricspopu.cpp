/*
 * Offers eight shape tools and turns a mouse release into the choice of one. The three lists in
 * rows() become eight 30-pixel rows, whose buttons the constructor makes and connects. A left
 * release on a row is replayed as a click on its button, so that the connected command runs; a
 * release outside the rows first disarms the draw panel and the menu popup and is then passed up.
 */
#include "qgeometricspopu.h"

#include "qdrapbutton.h"
#include "qdrawpopu.h"
#include "qmenupopu.h"
#include "qsyntheticclick.h"

#include <QApplication>
#include <QMouseEvent>

QGeometricsPopu::QGeometricsPopu(QDrawPopu *parent) : QSubPopu(parent, popupTraits(), rows())
{
    // This is an application-wide setting in milliseconds: once a panel has been made, whatever
    // reads QApplication::startDragTime() gets one second.
    QApplication::setStartDragTime(1000);
    creatMenuButton();
    connectRows();
}

QVector<PopupRow> QGeometricsPopu::rows()
{
    // Keys, labels and icons are joined by index, and the loop's 8 is a literal: a ninth shape
    // needs an entry in each list, a new bound and taller rectangles in popupTraits.
    const char *const keys[] = {"geometrice1", "geometrice2", "geometrice3", "geometrice4", "geometrice5",
        "geometrice6", "geometrice7", "geometrice8"};
    const char *const labels[]
        = {QT_TRANSLATE_NOOP("QGeometricsPopu", "Rectangle"), QT_TRANSLATE_NOOP("QGeometricsPopu", "Ellipse"),
            QT_TRANSLATE_NOOP("QGeometricsPopu", "Circle"), QT_TRANSLATE_NOOP("QGeometricsPopu", "Triangle"),
            QT_TRANSLATE_NOOP("QGeometricsPopu", "Diamond"), QT_TRANSLATE_NOOP("QGeometricsPopu", "Trapezia"),
            QT_TRANSLATE_NOOP("QGeometricsPopu", "Parallelogram"), QT_TRANSLATE_NOOP("QGeometricsPopu", "Hexagon")};
    const char *const icons[] = {":/rectangle2.png", ":/ellipse2.png", ":/circle2.png", ":/triangle2.png",
        ":/diamond2.png", ":/trapezia2.png", ":/parallelogram2.png", ":/hexagon2.png"};
    QVector<PopupRow> list;
    for (int i = 0; i < 8; ++i) {
        // Row 1 sits lower in its band than the others.
        const int buttonY = i == 0 ? 5 : 30 * i + 3;
        const int labelY = i == 0 ? 10 : 30 * i + 5;
        list.append({keys[i], labels[i], icons[i], QRect(5, buttonY, 24, 24), 20, true, QRect(45, labelY, 110, 24),
            30 * i, 180, RowClick::HideThenCommand, false, 0, 0});
    }
    return list;
}

PopupTraits QGeometricsPopu::popupTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(180, 450);
    // Presses are taken far below the rows; such a press arms a drag without a key.
    traits.pressRect = QRect(0, 0, 180, 420);
    traits.moveRect = QRect(0, 0, 180, 240);
    // A release at y 300 counts as outside, although pressRect takes a press there.
    traits.releaseRect = QRect(0, 0, 180, 240);
    traits.bandWidth = 180;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    traits.hides = {PopupTraits::More, PopupTraits::Self, PopupTraits::Parent, PopupTraits::Menu};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::ImageScaled24Fast;
    traits.frame = QRect(0, 0, 179, 239);
    return traits;
}

void QGeometricsPopu::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bDragArmed = false;
    const QPoint point = event->position().toPoint();
    if (!traits().releaseRect.contains(point)) {
        // The cast gives null under another kind of parent; the release is still passed up then,
        // but no flag above is cleared here.
        auto *draw = qobject_cast<QDrawPopu *>(m_pParentPanel);
        if (draw) {
            draw->m_bDragArmed = false;
            if (QMenuPopu *menu = menuPopu())
                menu->m_bDragArmed = false;
        }
        passUp(event, point);
        return;
    }
    const int row = rowAt(point);
    if (row >= 0)
        syntheticLeftClick(m_vecRowBtn.at(row), QPoint(10, 10));
}
