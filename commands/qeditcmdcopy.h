#ifndef QEDITCMDCOPY_H
#define QEDITCMDCOPY_H

#include "qeditcommand.h"

// Puts unlocked copies of the selection into the engine's graphics clipboard. It never enters
// the history: execute always answers false.
class QEditCmdCopy : public QEditCommand
{
public:
    void release() override { delete this; }
    QString getCommandType() const override { return QStringLiteral("copy"); }
    ICommandBase *clone() override { return nullptr; }
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *, void *, unsigned int) override { return false; }
    void replay(QReplayParam *, QList<int> *) override { }
};

#endif // QEDITCMDCOPY_H
