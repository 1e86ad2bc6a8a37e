#ifndef QEDITCMDMIRROR_H
#define QEDITCMDMIRROR_H

#include "qeditcommand.h"

#include <QList>

class IGraphicBase;

// Adds a mirrored copy of each selected object beside it (to its right) or below it, and
// selects the copies. Keeps private copies that carry the ids of the copies on the page.
class QEditCmdMirror : public QEditCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override;
    QString getCommandType() const override { return QStringLiteral("mirror"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

private:
    void releaseGraphics();

    int m_nHMirror = 1; // -1: mirror horizontally
    int m_nVMirror = 1; // -1: mirror vertically
    QList<IGraphicBase *> m_listGraphics;
};

#endif // QEDITCMDMIRROR_H
