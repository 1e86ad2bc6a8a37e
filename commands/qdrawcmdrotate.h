#ifndef QDRAWCMDROTATE_H
#define QDRAWCMDROTATE_H

#include "qdrawcmdtransform.h"

class IGraphicBase;

// Turns the selection about each graphic's own centre by a drag of the rotate knob; the grabbed
// graphic snaps to 0, 90, 180 and 270 degrees within the engine's tolerance.
class QDrawCmdRotate : public QDrawCmdTransform
{
public:
    QDrawCmdRotate() { m_fMinRotateAngle = 0.0f; }

    bool init(QCmdParam &param) override;
    QString getCommandType() const override { return QStringLiteral("rotate"); }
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

    bool isRotate() const { return !m_listGraphicsId.isEmpty() && m_fRotateAngle != 0.0f; }
    float rotateAngle() const { return m_fRotateAngle; }

    // The turn that brings a graphic at `current` degrees to the pointer's bearing, snapped to the
    // right angles within `tolerance`, in the shorter direction.
    static float snappedChange(float bearing, float current, float tolerance);

    static float m_fMinRotateAngle;

private:
    bool turn(IPelanor *engine, float degrees);

    float m_fRotateAngle = 0.0f;
};

#endif // QDRAWCMDROTATE_H
