#ifndef QEDITCMDMODIFYPROP_H
#define QEDITCMDMODIFYPROP_H

#include "qeditcommand.h"

#include <QList>

// Sets one property (colour, width, dash style, fill, opacity or a line end) on every selected
// object that takes it, keeping each one's previous value for undo.
class QEditCmdModifyProp : public QEditCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override { delete this; }
    QString getCommandType() const override { return QStringLiteral("modify-prop"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

private:
    QString m_strPropName;
    int m_nValue = 0;
    // Parallel: the previous value of the object with the same position's id.
    QList<int> m_listOldValues;
    QList<int> m_listGraphicsId;
};

#endif // QEDITCMDMODIFYPROP_H
