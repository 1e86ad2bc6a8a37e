#ifndef QEDITCMDDELETE_H
#define QEDITCMDDELETE_H

#include "qeditcommand.h"

class IGraphicBase;

// Takes the selected objects off the current page; undo puts each back at its old place in the
// stacking order.
class QEditCmdDelete : public QEditCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override;
    QString getCommandType() const override { return QStringLiteral("delete"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

private:
    QList<int> m_listGraphicsId;
    // Parallel lists: each deleted object and its stacking index just before it was taken out.
    QList<int> m_listOrder;
    QList<IGraphicBase *> m_listGraphics;
};

#endif // QEDITCMDDELETE_H
