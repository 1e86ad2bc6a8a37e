#ifndef QEDITCMDCLONE_H
#define QEDITCMDCLONE_H

#include "qeditcmdpaste.h"

// Duplicates the selection on the page, shifted by (20, 20), without the clipboard. The
// duplicates are unlocked; the private copies keep the lock flags of their originals.
class QEditCmdClone : public QEditCmdPaste
{
public:
    QString getCommandType() const override { return QStringLiteral("clone"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
};

#endif // QEDITCMDCLONE_H
