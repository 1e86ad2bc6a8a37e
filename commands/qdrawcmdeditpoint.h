#ifndef QDRAWCMDEDITPOINT_H
#define QDRAWCMDEDITPOINT_H

#include "qdrawcommand.h"

// Drags one edit point of the selected shape; keeps the point's place before and after.
class QDrawCmdEditPoint : public QDrawCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override { delete this; }
    QString getCommandType() const override { return QStringLiteral("edit-point"); }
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

    bool isEditPoint() const { return m_listPoints.size() >= 2 && m_listPoints.first() != m_listPoints.last(); }
    const QList<QPointF> &points() const { return m_listPoints; }

    // The number of replay steps of a drag by `total`: about one per 10 page units.
    static int replaySteps(QPointF total);

    static int m_nMinBeelineAngle;

private:
    bool moveTo(IPelanor *engine, QPointF point, bool snapOff);

    int m_nGraphicId = -1;
    int m_nOrder = -1;
    QList<QPointF> m_listPoints;
};

#endif // QDRAWCMDEDITPOINT_H
