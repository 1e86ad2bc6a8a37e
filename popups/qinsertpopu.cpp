/*
 * Lets the user insert or clone a page, insert media or a template, or add a hyperlink. Rows go by
 * their number in the table, which kScreenRow turns into a place on screen. Press, move and left
 * release store the pointer in m_ptAnchor, from which placeSubPanel works out the height of the
 * media or template panel. A left release on those two rows opens the panel directly, one on
 * another row becomes a click, and one outside goes on to the menu popup.
 */
#include "qinsertpopu.h"

#include "qdrapbutton.h"
#include "qfloattoolbar.h"
#include "qinserttemplpopu.h"
#include "qmenupopu.h"
#include "qsyntheticclick.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

// The rows in the order their buttons are made (the table's order); on screen Clone Page is the
// second row.
enum InsertRow { PageRow, ResRow, TemplRow, CloneRow, LinkRow };
// Each row's place on screen.
constexpr int kScreenRow[] = {0, 2, 3, 1, 4};

} // namespace

QInsertPopu::QInsertPopu(QMenuPopu *parent) : QSubPopu(parent, popupTraits(), rows())
{
    // The sub-panels are made before the rows are connected, because insertResPopuShow and
    // insertTemplPopuShow use the pointers unchecked.
    m_pInsertResPopu = new QInsertResPopu(this);
    m_pInsertTemplPopu = new QInsertTemplPopu(this);
    creatMenuButton();
    connectRows();
}

QVector<PopupRow> QInsertPopu::rows()
{
    // CloneRow is 3 in the table but 1 on screen, so its band starts at y 30, its button at 33 and
    // its label at 35.
    auto row = [](int tableRow, const char *key, const char *text, const char *icon, RowClick click) {
        const int i = kScreenRow[tableRow];
        return PopupRow {key, text, icon, QRect(5, i == 0 ? 5 : 30 * i + 3, 24, 24), i == 0 ? 21 : 0, false,
            QRect(45, i == 0 ? 10 : 30 * i + 5, 115, 24), 30 * i, 180, click, false, 0, 0};
    };
    // The palette dispatches while the panels still show; they close right after.
    const RowClick direct = RowClick::CommandThenHide;
    // The order has to be that of InsertRow: results of rowAt are compared with its values and
    // index m_vecRowBtn.
    return {
        row(PageRow, "insertPageAfter", QT_TRANSLATE_NOOP("QInsertPopu", "Insert Page"), ":/insertLastPage.png",
            direct),
        row(ResRow, "insertRes", QT_TRANSLATE_NOOP("QInsertPopu", "Insert Media"), ":/insertRes.png",
            RowClick::SubPanel),
        row(TemplRow, "insertTempl", QT_TRANSLATE_NOOP("QInsertPopu", "Insert Template"), ":/insertTempl.png",
            RowClick::SubPanel),
        row(CloneRow, "clonePage", QT_TRANSLATE_NOOP("QInsertPopu", "Clone Page"), ":/clonePage.png", direct),
        row(LinkRow, "insertHyperlink", QT_TRANSLATE_NOOP("QInsertPopu", "Insert Hyperlink..."),
            ":/insertHyperlink.png", direct),
    };
}

PopupTraits QInsertPopu::popupTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(180, 440);
    traits.pressRect = QRect(0, 0, 180, 150);
    traits.moveRect = QRect(0, 0, 180, 150);
    traits.releaseRect = QRect(0, 0, 180, 150);
    traits.bandWidth = 180;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    // The sub-panels stay: they close themselves or pass a release up.
    traits.hides = {PopupTraits::Self, PopupTraits::Menu, PopupTraits::More};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::NaturalImage;
    traits.frame = QRect(0, 0, 179, 149);
    traits.separators = {60, 120};
    traits.separatorWidth = 180;
    // The arrows point at y 75 and 105, the middles of the bands from 60 and 90, where the two
    // rows with a sub-panel are.
    traits.arrows = {QPolygon({QPoint(160, 74), QPoint(162, 75), QPoint(160, 76)}),
        QPolygon({QPoint(160, 104), QPoint(162, 105), QPoint(160, 106)})};
    return traits;
}

void QInsertPopu::openSubPanel(int row)
{
    if (row == ResRow)
        insertResPopuShow();
    else if (row == TemplRow)
        insertTemplPopuShow();
}

void QInsertPopu::placeSubPanel(QWidget *panel)
{
    panel->show();
    // The height the panel gets, also at its first opening, when the window system has not
    // sized it yet.
    int top = m_ptAnchor.y() - 60;
    // With the anchor at y 400 a panel 60 high starts at 340; with the anchor at y 60 the result
    // is 0, and the panel is put at 50 instead.
    if (top < 1)
        top = 50;
    panel->setGeometry(bChangeFlag ? x() + 180 : x() - 180, top, 180, 60);
}

void QInsertPopu::insertResPopuShow()
{
    m_pInsertResPopu->updateBtn();
    placeSubPanel(m_pInsertResPopu);
}

void QInsertPopu::insertTemplPopuShow()
{
    m_pInsertTemplPopu->updateBtn();
    placeSubPanel(m_pInsertTemplPopu);
}

void QInsertPopu::mousePressEvent(QMouseEvent *event)
{
    // Stored first, so that a sub-panel opened while the base class handles the press would use
    // this position.
    m_ptAnchor = event->globalPosition().toPoint();
    QSubPopu::mousePressEvent(event);
}

void QInsertPopu::mouseMoveEvent(QMouseEvent *event)
{
    m_ptAnchor = event->globalPosition().toPoint();
    QSubPopu::mouseMoveEvent(event);
}

void QInsertPopu::mouseReleaseEvent(QMouseEvent *event)
{
    clearArmedUpward();
    if (event->button() != Qt::LeftButton)
        return;
    m_ptAnchor = event->globalPosition().toPoint();
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point);
    // The sub-panel rows open straight from the release, without a click.
    if (row == ResRow)
        insertResPopuShow();
    else if (row == TemplRow)
        insertTemplPopuShow();
    if (!traits().releaseRect.contains(point)) {
        // The menu popup takes the point in its own coordinates, hence the way over global ones.
        if (QMenuPopu *menu = menuPopu())
            menu->custMouseEvent(event, menu->mapFromGlobal(mapToGlobal(point)));
        setVisible(false);
    }
    // The sub-panel rows are not among these because they were opened above; a click would open
    // them a second time.
    if (row == PageRow || row == CloneRow || row == LinkRow)
        syntheticLeftClick(m_vecRowBtn.at(row), QPoint(10, 10));
}

void QInsertPopu::custMouseEvent(QMouseEvent *event, QPoint point)
{
    QFloatToolBar *palette = floatToolBar();
    if (palette && palette->m_bPopuShown) {
        event->ignore();
        return;
    }
    clearArmedUpward();
    // Only y is needed, since placeSubPanel takes the horizontal position from this panel.
    m_ptAnchor.setY(qRound(event->globalPosition().y()));
    if (!traits().releaseRect.contains(point)) {
        if (QMenuPopu *menu = menuPopu())
            menu->custMouseEvent(event, menu->mapFromGlobal(mapToGlobal(point)));
        setVisible(false);
        return;
    }
    const int row = rowAt(point);
    if (row < 0)
        return;
    // The this-> is needed because the local variable row hides the method row().
    m_strDragKey = QLatin1String(this->row(row).key);
    m_strDragIcon = QLatin1String(this->row(row).icon);
    // A sub-panel row opens its panel again; the others are only highlighted.
    if (row == ResRow || row == TemplRow)
        syntheticLeftClick(m_vecRowBtn.at(row), QPoint(10, 10));
    m_rectHover = rowBand(row);
    setBtnFlat(row);
    repaint();
}
