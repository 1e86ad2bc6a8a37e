#ifndef PAGESITEM_H
#define PAGESITEM_H

#include <QGraphicsItem>
#include <QRect>

class QPicture;

// One printed sheet in the preview: white paper, the sheet's picture, washed-out margins and a
// drop shadow.
class PagesItem : public QGraphicsItem
{
public:
    PagesItem(int sheetNumber, const QPicture *picture, QSize paperSize, QRect pageRect);
    ~PagesItem() override;

    QRectF boundingRect() const override { return m_rcBounding; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    int pageNumber() const { return m_nPageNumber; }

private:
    int m_nPageNumber;
    const QPicture *m_pPicture;
    int m_nPaperWidth;
    int m_nPaperHeight;
    QRect m_rcPage;
    QRectF m_rcBounding;
};

#endif // PAGESITEM_H
