/*
 * Builds the panel of straight-line presets and paints a live sample into the rows that hold one.
 * The static rows() and popupTraits() describe the rows and the panel to the base class
 * constructor, so they work without an object; the constructor body then makes and connects the
 * buttons. At paint time the samples come from a preview painter that reads the presets from the
 * options.
 */
#include "qbeelinepopu.h"

#include "qcustdrawmenu.h"
#include "qdrawpopu.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

QBeelinePopu::QBeelinePopu(QDrawPopu *parent, IOptionsMgr *options)
    : QSubPopu(parent, popupTraits(), rows()), m_pOptionsMgr(options), m_pCustDrawMenu(new QCustDrawMenu(options))
{
    // Placed again at every opening; until then in the middle of the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move((screen->geometry().width() - width()) / 2, (screen->geometry().height() - height()) / 2);
    creatMenuButton();
    connectRows();
}

QBeelinePopu::~QBeelinePopu()
{
    // The preview painter is a widget without a Qt parent, so nothing else deletes it.
    delete m_pCustDrawMenu;
    m_pCustDrawMenu = nullptr;
}

QVector<PopupRow> QBeelinePopu::rows()
{
    const RowClick click = RowClick::HideThenCommand;
    const char *const keys[]
        = {"beeline1", "beeline2", "beeline3", "beeline4", "beeline5", "beeline6", "beeline7", "beeline8"};
    const char *const icons[] = {":/lineA.png", ":/lineB.png", ":/lineC.png", ":/lineD.png", ":/lineE.png",
        ":/lineF.png", ":/lineG.png", ":/lineH.png"};
    // The tops follow the 48-pixel bands: from the second row on a button sits 10 pixels down its
    // band (58 = 48 + 10, 346 = 336 + 10), the first one 15.
    const int buttonTops[] = {15, 58, 106, 154, 202, 250, 298, 346};
    QVector<PopupRow> list;
    // No label and an empty text area: paintEvent() fills that room with the sample.
    for (int i = 0; i < 8; ++i)
        list.append({keys[i], nullptr, icons[i], QRect(5, buttonTops[i], 24, 24), 0, true, QRect(), 48 * i, 180, click,
            false, 0, 0});
    PopupRow custom {"custBeeline", QT_TRANSLATE_NOOP("QBeelinePopu", "Customize..."), ":/lineCust.png",
        QRect(5, 396, 24, 24), 0, false, QRect(45, 400, 115, 24), 384, 180, click, false, 0, 0};
    // Its highlight starts one pixel above the band; the separator is painted over it.
    custom.hoverTop = 383;
    list.append(custom);
    return list;
}

PopupTraits QBeelinePopu::popupTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(180, 500);
    // 432 is nine bands of 48 pixels, the eight presets and the customize row.
    traits.pressRect = QRect(0, 0, 180, 432);
    traits.moveRect = QRect(0, 0, 180, 432);
    traits.releaseRect = QRect(0, 0, 180, 432);
    traits.bandWidth = 180;
    traits.rowHeight = 48;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    traits.hides = {PopupTraits::More, PopupTraits::Self, PopupTraits::Parent, PopupTraits::Menu};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::NaturalImage;
    traits.frame = QRect(0, 0, 179, 431);
    traits.separators = {384};
    traits.separatorWidth = 180;
    return traits;
}

void QBeelinePopu::paintEvent(QPaintEvent *event)
{
    // The base class paints first; afterwards it would paint over the samples.
    QSubPopu::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Made anew at every paint: an edited preset shows at the next repaint.
    for (int i = 0; i < 8; ++i)
        painter.drawPixmap(45, 48 * i, m_pCustDrawMenu->setBeelineActionAttr(i));
}
