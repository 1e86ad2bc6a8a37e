#ifndef QDRAWCOMMANDNEW_H
#define QDRAWCOMMANDNEW_H

#include "qdrawcommand.h"

class IGraphicBase;
class IDrawPage;

// Puts a new object on the current page: pen strokes (joined into the latest pen object of the
// same kind when drawn close to it in place and time), shapes, lines, fills, stamps, covers,
// compass arcs, images and finished texts. The command keeps its own object; the page receives
// clones of it.
class QDrawCommandNew : public QDrawCommand
{
public:
    QDrawCommandNew() = default;
    ~QDrawCommandNew() override;

    bool init(QCmdParam &param) override;
    void release() override;
    QString getCommandType() const override { return QStringLiteral("new"); }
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

    // The clock of the time stamps: seconds of the day, local time. Tests set their own; null
    // puts the wall clock back.
    using Clock = unsigned int (*)();
    static void setClock(Clock clock);
    static unsigned int secondsOfDay();

    IGraphicBase *graphic() const { return m_pGraphic; }

private:
    enum class Step { Press, Move, Release };
    void mouseStep(Step step, QPointF point);
    bool tryJoin(IPelanor *engine, const QString &subType);
    void applyProperties(IPelanor *engine, const QCmdParam &param);

    IGraphicBase *m_pGraphic = nullptr;
    bool m_bNewGraphic = false;
    int m_nGraphicId = -1;
    int m_nOrder = 0;

    static Clock s_clock;
};

#endif // QDRAWCOMMANDNEW_H
