#include "qtexturepopu.h"

#include "qcustdrawmenu.h"
#include "qdrawpopu.h"

#include <QPainter>

QTexturePopu::QTexturePopu(QDrawPopu *parent, IOptionsMgr *options)
    : QSubPopu(parent, popupTraits(), rows()), m_pOptionsMgr(options), m_pCustDrawMenu(new QCustDrawMenu(options))
{
    // Inside a panel the row button shows the pen type: the samples need no icon of their own.
    m_pCustDrawMenu->setWindowParent(this);
    creatMenuButton();
    connectRows();
}

QTexturePopu::~QTexturePopu()
{
    delete m_pCustDrawMenu;
    m_pCustDrawMenu = nullptr;
}

QVector<PopupRow> QTexturePopu::rows()
{
    const RowClick click = RowClick::HideThenCommand;
    const char *icon = ":/texturePen.png";
    return {
        {"texturePen1", nullptr, icon, QRect(5, 10, 24, 24), 21, true, QRect(), 0, 180, click, false, 0, 0},
        {"texturePen2", nullptr, icon, QRect(5, 58, 24, 24), 21, true, QRect(), 48, 180, click, false, 0, 0},
        {"texturePen3", nullptr, icon, QRect(5, 105, 24, 24), 21, true, QRect(), 96, 180, click, false, 0, 0},
    };
}

PopupTraits QTexturePopu::popupTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(180, 440);
    traits.pressRect = QRect(0, 0, 180, 144);
    traits.moveRect = QRect(0, 0, 180, 144);
    traits.releaseRect = QRect(0, 0, 180, 144);
    traits.bandWidth = 180;
    traits.rowHeight = 48;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    // The more panel and the highlight stay: the panel may have been opened from a palette button.
    traits.hides = {PopupTraits::Self, PopupTraits::Parent, PopupTraits::Menu};
    traits.keepHoverOnHide = true;
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::NaturalImage;
    traits.frame = QRect(0, 0, 179, 143);
    return traits;
}

void QTexturePopu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFrameAndHover(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    // The third sample sits one pixel below its band's top, as the first two do not.
    const int tops[] = {3, 48, 97};
    for (int i = 0; i < 3; ++i)
        painter.drawPixmap(QRect(45, tops[i], width() - 40, 45), m_pCustDrawMenu->setTexturePenActionAttr(i));
}
