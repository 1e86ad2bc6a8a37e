#include "qformatpopu.h"

#include "qdrapbutton.h"
#include "qfloattoolbar.h"
#include "qmenupopu.h"
#include "qpagegridpopu.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

enum FormatRow { TopicRow, GridRow, BackgroundRow };

} // namespace

QFormatPopu::QFormatPopu(QWidget *parent) : QSubPopu(parent, popupTraits(), rows())
{
    m_pPageGridPopu = new QPageGridPopu(this);
    creatMenuButton();
    QFloatToolBar *palette = floatToolBar();
    // The background request is set before the palette dispatches, so it knows where to place
    // its colour picker.
    QDrapButton *background = m_vecRowBtn.at(BackgroundRow);
    connect(background, &QPushButton::clicked, this, &QFormatPopu::hideWindow);
    connect(background, &QPushButton::clicked, this, &QFormatPopu::backgroundPostion);
    if (palette)
        connect(background, &QPushButton::clicked, palette, &QFloatToolBar::btnFloatBarClicked);
    QDrapButton *topic = m_vecRowBtn.at(TopicRow);
    connect(topic, &QPushButton::clicked, this, &QFormatPopu::hideWindow);
    if (palette)
        connect(topic, &QPushButton::clicked, palette, &QFloatToolBar::btnFloatBarClicked);
    connect(m_vecRowBtn.at(GridRow), &QPushButton::clicked, this, &QFormatPopu::showPageGridPopu);
}

QVector<PopupRow> QFormatPopu::rows()
{
    // The connections are made by the constructor: the background row has three.
    const RowClick own = RowClick::Own;
    return {
        {"pageTopic", QT_TRANSLATE_NOOP("QFormatPopu", "Page Topic"), ":/pageTopic.png", QRect(5, 5, 24, 24), 0, false,
            QRect(45, 10, 115, 24), 0, 180, own, false, 0, 0},
        {"pageGrid", QT_TRANSLATE_NOOP("QFormatPopu", "Page Grid"), ":/pageGrid.png", QRect(5, 33, 24, 24), 0, false,
            QRect(45, 35, 115, 24), 30, 180, own, false, 0, 0},
        {"background", QT_TRANSLATE_NOOP("QFormatPopu", "Background..."), ":/background.png", QRect(5, 63, 24, 24), 0,
            false, QRect(45, 65, 115, 24), 60, 180, own, false, 0, 0},
    };
}

PopupTraits QFormatPopu::popupTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(180, 440);
    traits.pressRect = QRect(0, 0, 180, 90);
    traits.moveRect = QRect(0, 0, 180, 90);
    traits.releaseRect = QRect(0, 0, 180, 90);
    traits.bandWidth = 180;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    // The page-grid panel stays: it closes itself or passes a release up.
    traits.hides = {PopupTraits::Self, PopupTraits::Menu, PopupTraits::More};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::NaturalImage;
    traits.frame = QRect(0, 0, 179, 89);
    traits.arrows = {QPolygon({QPoint(160, 45), QPoint(162, 46), QPoint(160, 47)})};
    return traits;
}

void QFormatPopu::backgroundPostion()
{
    m_bBackgroundPos = true;
}

void QFormatPopu::openSubPanel(int row)
{
    if (row == GridRow)
        showPageGridPopu();
}

void QFormatPopu::showPageGridPopu()
{
    m_pPageGridPopu->updatePageGridBtn();
    m_pPageGridPopu->show();
    // The height the panel gets, also at its first opening.
    int top = m_ptLastMouse.y() - 60;
    if (top < 1)
        top = 50;
    m_pPageGridPopu->setGeometry(bChangeFlag ? x() + 180 : x() - 180, top, 180, 60);
}

void QFormatPopu::mouseMoveEvent(QMouseEvent *event)
{
    // Only moves set the anchor: the colour picker opens where the pointer last was over the panel.
    m_ptLastMouse = event->globalPosition().toPoint();
    QSubPopu::mouseMoveEvent(event);
}

// Unlike the other panels, this pass-up asks no direct-open flag (the menu popup does), keeps the
// anchor and clicks no row.
void QFormatPopu::custMouseEvent(QMouseEvent *event, QPoint point)
{
    if (!traits().releaseRect.contains(point)) {
        if (QMenuPopu *menu = menuPopu())
            menu->custMouseEvent(event, menu->mapFromGlobal(mapToGlobal(point)));
        setVisible(false);
        return;
    }
    const int row = rowAt(point);
    if (row < 0)
        return;
    m_strDragKey = QLatin1String(this->row(row).key);
    m_strDragIcon = QLatin1String(this->row(row).icon);
    m_rectHover = rowBand(row);
    setBtnFlat(row);
    repaint();
}
