#ifndef QGRAPHICIMAGE_H
#define QGRAPHICIMAGE_H

#include "qgraphicpicture.h"

// A picture file shown scaled into a rectangle of the page: inserted, dropped or a screen shot.
// The document registers the file first; the object keeps only the path.
class QGraphicImage : public QGraphicPicture
{
public:
    QGraphicImage();

    bool init(QGParam &param) override;
    void release() override;
    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    int invoke(unsigned int id, void *data, unsigned int param) override;
};

#endif // QGRAPHICIMAGE_H
