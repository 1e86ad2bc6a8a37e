#ifndef QDRAWCMDSCALE_H
#define QDRAWCMDSCALE_H

#include "qdrawcmdtransform.h"

#include <QSizeF>

class IGraphicBase;

// Changes the scale factors of the selection by a drag of the resize handle. From the release
// on it keeps, per graphic, the ratio of its factors after the drag to those before.
class QDrawCmdScale : public QDrawCmdTransform
{
public:
    bool init(QCmdParam &param) override;
    QString getCommandType() const override { return QStringLiteral("scale"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    int invoke(unsigned int id, void *data, unsigned int param) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;
    void mousePress(QPointF point) override;
    void mouseMove(QPointF point) override;
    void mouseRelease(QPointF point) override;

    bool isScale() const { return !m_listGraphicsId.isEmpty(); }

    // A point turned back by the graphic's angle about the centre of its bound.
    static QPointF toGraphicFrame(IGraphicBase *graphic, QPointF point);

    static QPointF m_pointPrev;

private:
    // False (with a warning) for a ratio that cannot be applied or undone: zero, negative, or
    // not finite, as a record can hold after rounding to two decimals.
    static bool isUsableRatio(QSizeF ratio);
    // The ids that have a ratio.
    QList<int> ratedIds() const;

    QList<QSizeF> m_listScaleRate;
};

#endif // QDRAWCMDSCALE_H
