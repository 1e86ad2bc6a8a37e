#ifndef QGRAPHICFILLING_H
#define QGRAPHICFILLING_H

#include "qfilereference.h"
#include "qgraphicbase.h"

#include <QColor>
#include <QLine>
#include <QVector>

class IPelanor;

// The result of one click of the fill tool: the area of equally coloured pixels around the
// clicked point, as horizontal runs in page pixels, painted in the fill colour. The runs are
// found once, on the click; the page file refers to a fill-block file that holds them.
class QGraphicFilling : public QGraphicBase
{
public:
    QGraphicFilling();

    bool init(QGParam &param) override;
    void release() override;
    QString getGraphicType() const override;
    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    void mousePress(QPointF point) override;
    void calcBound() override;
    int modifyGraphicProp(const QString &name, int value) override;
    void setPenColor(QColor color) override;
    QColor getPenColor() override;
    void setOpacity(float opacity) override;
    float getOpacity() override;
    void draw(QPainter *painter, QRectF *clip, bool antialias) override;
    int hittest(QPointF point) override;
    int invoke(unsigned int id, void *data, unsigned int param) override;
    void replay(QPainter *painter, QReplayParam *replay) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

private:
    void paintSpans(QPainter *painter) const;
    bool readSpans(tagIoParam *io, const QString &stored);

    QColor m_colorFill;
    QFileReference m_fileBlock;
    IPelanor *m_pPelanor = nullptr;
    QVector<QLine> m_vecSpans;
};

#endif // QGRAPHICFILLING_H
