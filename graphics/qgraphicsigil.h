#ifndef QGRAPHICSIGIL_H
#define QGRAPHICSIGIL_H

#include "qgraphicpicture.h"

#include <QSize>

// A stamp: a small picture of the user's put on the page with one click, centred on it. Draws,
// hit-tests, replays and stores itself as an image does.
class QGraphicSigil : public QGraphicPicture
{
public:
    QGraphicSigil();

    bool init(QGParam &param) override;
    void release() override;
    QString getGraphicSubType() const override;
    IGraphicBase *clone() override;
    void mousePress(QPointF point) override;
    int invoke(unsigned int id, void *data, unsigned int param) override;
    bool read(tagIoParam *io) override;

private:
    QSize m_size {0, 0};
};

#endif // QGRAPHICSIGIL_H
