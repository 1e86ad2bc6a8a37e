#ifndef QEDITCMDHYPERLINK_H
#define QEDITCMDHYPERLINK_H

#include "qeditcommand.h"

class IWBCmd;
struct tagHyperlink;

// Sets, changes or removes the link of one object as one undoable step. An attachment is
// registered with the document, which keeps its own copy of the file.
class QEditCmdHyperlink : public QEditCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override;
    QString getCommandType() const override { return QStringLiteral("hyperlink"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

private:
    // Reads one stored link; a link not followed is kept word for word as one of kind 0. False
    // when an attachment name was refused.
    bool readLink(tagIoParam *io, IWBCmd *child, tagHyperlink *&link);

    int m_nGraphicId = -1;
    tagHyperlink *m_pOldLink = nullptr;
    tagHyperlink *m_pNewLink = nullptr;
};

#endif // QEDITCMDHYPERLINK_H
