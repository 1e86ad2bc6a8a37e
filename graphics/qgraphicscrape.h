#ifndef QGRAPHICSCRAPE_H
#define QGRAPHICSCRAPE_H

#include "qgraphicbase.h"

#include <QColor>
#include <QList>
#include <QPointF>

class QImage;

// The scratch-off cover: a rectangle that hides what lies under it behind a patterned texture.
// The scrape brush rubs it away stroke by stroke; each scraped outline is kept, relative to the
// cover's top-left corner, and cut out of the texture when the cover is drawn.
class QGraphicScrape : public QGraphicBase
{
public:
    QGraphicScrape();

    bool init(QGParam &param) override;
    void release() override;
    QString getGraphicType() const override;
    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    void mousePress(QPointF point) override;
    void mouseMove(QPointF point) override;
    void mouseRelease(QPointF point) override;
    int modifyGraphicProp(const QString &name, int value) override;
    void setPenWidth(float width) override;
    float getPenWidth() override;
    QColor getPenColor() override;
    QRectF getRotateBound() override;
    void drawLastModify(QPixmap &page, QPixmap &back, QRectF *view, float zoom) override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    int hittest(QPointF point) override;
    int invoke(unsigned int id, void *data, unsigned int param) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

    ~QGraphicScrape() override;

    // The tile the cover is painted with (80 x 52). An image, so that replay may use it.
    static QImage texture();

private:
    // The painter clip a redraw of `clip` needs: the clip grown by the scale, within the cover.
    QRectF clipArea(const QRectF &clip);
    // Brings the cover image up to the outlines: the texture and every outline when the image is
    // new or the outlines were replaced, else only the outlines added since it was last drawn,
    // which gives the same pixels.
    void updateImage(bool antialias);

    float m_fWidth = 2.0f;
    QColor m_color = QColor(Qt::yellow);
    QList<QList<QPointF>> m_listOutlines;
    QImage *m_pImage = nullptr;
    // What the image holds: the first m_nImageOutlines outlines cut out of the texture, scaled
    // from a cover of m_imageCoverSize (-1: nothing valid yet).
    qsizetype m_nImageOutlines = -1;
    QSizeF m_imageCoverSize;
    bool m_bImageAntialias = true;
};

#endif // QGRAPHICSCRAPE_H
