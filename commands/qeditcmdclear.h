#ifndef QEDITCMDCLEAR_H
#define QEDITCMDCLEAR_H

#include "qeditcommand.h"

class IGraphicBase;

// Takes every ordinary object off the current page and gives them back on undo. In a page record
// it also marks where saving a package and replaying start.
class QEditCmdClear : public QEditCommand
{
public:
    void release() override;
    QString getCommandType() const override { return QStringLiteral("clear"); }
    ICommandBase *clone() override { return new QEditCmdClear; }
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *, QList<int> *) override { }
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

private:
    // The objects while they are off the page, bottom first; owned by the command then.
    QList<IGraphicBase *> m_listGraphics;
};

#endif // QEDITCMDCLEAR_H
