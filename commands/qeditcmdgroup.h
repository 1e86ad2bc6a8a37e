#ifndef QEDITCMDGROUP_H
#define QEDITCMDGROUP_H

#include "qeditcommand.h"

#include <QList>

// Joins the selected graphics into a new group on top of the page; undo puts the members back
// at their old stacking places.
class QEditCmdGroup : public QEditCommand
{
public:
    void release() override;
    QString getCommandType() const override { return QStringLiteral("group"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

private:
    int m_nGroupId = -1;
    QList<int> m_listGraphicsId;
    QList<int> m_listOrder;
};

#endif // QEDITCMDGROUP_H
