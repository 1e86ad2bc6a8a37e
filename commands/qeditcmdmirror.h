#ifndef QEDITCMDMIRROR_H
#define QEDITCMDMIRROR_H

#include "qeditcmdaddobjects.h"

// Adds a mirrored copy of each selected object beside it (to its right) or below it, and
// selects the copies. Keeps private copies that carry the ids of the copies on the page.
class QEditCmdMirror : public QEditCmdAddObjects
{
public:
    bool init(QCmdParam &param) override;
    QString getCommandType() const override { return QStringLiteral("mirror"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

private:
    int m_nHMirror = 1; // -1: mirror horizontally
    int m_nVMirror = 1; // -1: mirror vertically
};

#endif // QEDITCMDMIRROR_H
