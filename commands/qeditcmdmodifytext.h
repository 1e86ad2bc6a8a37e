#ifndef QEDITCMDMODIFYTEXT_H
#define QEDITCMDMODIFYTEXT_H

#include "qeditcommand.h"

#include <QPointF>

class IDrawPage;
class IGraphicBase;
class IWBCmd;

// One finished edit of a text object: new text, size and frame, and a move to where the
// editor stood. The object keeps its id, stacking place and transform otherwise.
class QEditCmdModifyText : public QEditCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override;
    QString getCommandType() const override { return QStringLiteral("modify-text"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

private:
    // Gives the page's object the state of `state`, moved by `offset`; the dirty area grows by
    // the object's bounds before and after.
    static bool apply(IDrawPage *page, IGraphicBase *state, QPointF offset, QRectF &area);
    static IGraphicBase *readChild(tagIoParam *io, IWBCmd *node, const QString &tag);
    static bool saveChild(tagIoParam *io, IWBCmd *node, const QString &tag, IGraphicBase *graphic);

    IGraphicBase *m_pOldGraphic = nullptr;
    IGraphicBase *m_pNewGraphic = nullptr;
    QPointF m_ptOffset;
};

#endif // QEDITCMDMODIFYTEXT_H
