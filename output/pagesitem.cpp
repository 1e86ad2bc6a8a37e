/*
 * Paints one sheet with its top left corner at the item's origin: paper first, then the recorded
 * picture, the veil over the margins and last the shadow. The picture is borrowed by pointer and
 * must outlive the item.
 */
#include "pagesitem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QRadialGradient>
#include <QStyleOptionGraphicsItem>

PagesItem::PagesItem(int sheetNumber, const QPicture *picture, QSize paperSize, QRect pageRect)
    : m_nPageNumber(sheetNumber), m_pPicture(picture), m_nPaperWidth(paperSize.width()),
      m_nPaperHeight(paperSize.height()), m_rcPage(pageRect)
{
    // The border around the paper leaves room for the shadow: paper 2100 by 2970 gets 118.8 on
    // each side, and the shadow takes 21.
    const qreal b = qreal(qMax(m_nPaperWidth, m_nPaperHeight)) / 25.0;
    m_rcBounding = QRectF(-b, -b, m_nPaperWidth + 2 * b, m_nPaperHeight + 2 * b);
    setCacheMode(DeviceCoordinateCache);
}

PagesItem::~PagesItem() = default;

void PagesItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QRectF paper(0, 0, m_nPaperWidth, m_nPaperHeight);
    // Keeps the picture from painting beyond the paper's edge.
    painter->setClipRect(paper & option->exposedRect);
    painter->fillRect(paper, Qt::white);
    // Without a picture the sheet stays plain white, with no veil and no shadow.
    if (!m_pPicture)
        return;
    painter->drawPicture(m_rcPage.topLeft(), *m_pPicture);

    // The margins are washed out so the printable area stands out.
    QPainterPath margins;
    // The page rectangle lies inside the paper's, so the odd-even rule leaves it as a hole.
    margins.setFillRule(Qt::OddEvenFill);
    margins.addRect(paper);
    margins.addRect(QRectF(m_rcPage));
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(255, 255, 255, 180));
    painter->drawPath(margins);

    // Replaces the paper clip, since the shadow falls outside the paper.
    painter->setClipRect(option->exposedRect);
    const qreal s = qreal(m_nPaperWidth) / 100.0;
    const qreal w = m_nPaperWidth;
    const qreal h = m_nPaperHeight;
    const QRectF right(w, s / 4, s, h - s / 4);
    QLinearGradient rightShadow(right.topLeft(), right.topRight());
    rightShadow.setColorAt(0, QColor(0, 0, 0, 255));
    rightShadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter->fillRect(right, rightShadow);
    const QRectF bottom(s / 4, h, w - s / 4, s);
    QLinearGradient bottomShadow(bottom.topLeft(), bottom.bottomLeft());
    bottomShadow.setColorAt(0, QColor(0, 0, 0, 255));
    bottomShadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter->fillRect(bottom, bottomShadow);
    const QRectF corner(w, h, s, s);
    QRadialGradient cornerShadow(QPointF(w, h), s);
    cornerShadow.setColorAt(0, QColor(0, 0, 0, 255));
    cornerShadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter->fillRect(corner, cornerShadow);
}
