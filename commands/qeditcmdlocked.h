#ifndef QEDITCMDLOCKED_H
#define QEDITCMDLOCKED_H

#include "qeditcommand.h"

#include <QList>

// Locks the selected objects, or unlocks them when all of them are locked already.
class QEditCmdLocked : public QEditCommand
{
public:
    void release() override { delete this; }
    QString getCommandType() const override { return QStringLiteral("lock"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

private:
    bool m_bLocked = false;
    QList<int> m_listGraphicsId;
};

#endif // QEDITCMDLOCKED_H
