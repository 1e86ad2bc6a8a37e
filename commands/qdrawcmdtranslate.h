#ifndef QDRAWCMDTRANSLATE_H
#define QDRAWCMDTRANSLATE_H

#include "qdrawcmdtransform.h"

#include <QPointF>

class QWidget;

// Moves graphics of the current page by an offset: by a drag of the selection (snapping back
// while the pointer is outside the view), by the arrow keys, or at the end of a text edit.
class QDrawCmdTranslate : public QDrawCmdTransform
{
public:
    bool init(QCmdParam &param) override;
    QString getCommandType() const override { return QStringLiteral("translate"); }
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

    bool isTranslate() const;

    // The number of replay steps of a move by `total`: about one per 20 page units.
    static int replaySteps(QPointF total);

    // Where the pointer is, in global screen coordinates. Tests set their own; null puts the
    // real cursor back.
    using CursorSource = QPoint (*)();
    static void setCursorSource(CursorSource source);

private:
    bool shift(IPelanor *engine, QPointF offset);
    static bool isPointerInView(QWidget *view);

    QPointF m_pointStart;
    QPointF m_pointEnd;
    bool m_bOutOfView = false;

    static CursorSource s_cursor;
};

#endif // QDRAWCMDTRANSLATE_H
