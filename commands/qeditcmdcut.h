#ifndef QEDITCMDCUT_H
#define QEDITCMDCUT_H

#include "qeditcommand.h"

class QEditCmdDelete;

// A copy of the selection to the clipboard followed by a delete, which carries the undoable
// part; its record is the delete's.
class QEditCmdCut : public QEditCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override;
    QString getCommandType() const override { return QStringLiteral("cut"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

private:
    QEditCmdDelete *m_pDeleteCmd = nullptr;
};

#endif // QEDITCMDCUT_H
