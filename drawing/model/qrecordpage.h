#ifndef QRECORDPAGE_H
#define QRECORDPAGE_H

#include <QList>

class ICommandBase;
class QReplayParam;
struct tagIoParam;

// The commands executed on one page, oldest first, and those undone since. The record owns
// every command in its lists.
class QRecordPage
{
public:
    QRecordPage() = default;
    virtual ~QRecordPage() = default;
    QRecordPage(const QRecordPage &) = delete;
    QRecordPage &operator=(const QRecordPage &) = delete;

    bool isEmpty() const { return m_listCmds.isEmpty() && m_listUndoCmds.isEmpty(); }
    int getCmdCount() const { return m_listCmds.size(); }
    // The executed command at a place in the record, oldest first; null outside it.
    ICommandBase *getCmd(int index) const { return m_listCmds.value(index, nullptr); }
    bool pushCmd(ICommandBase *cmd, bool clearUndone);
    ICommandBase *popCmd(bool toUndone);
    ICommandBase *popUndoCmd();
    void cleanCmd();
    void cleanUndoCmd();
    QRecordPage *clone() const;
    bool save(tagIoParam *io);
    bool read(tagIoParam *io);
    void replay(QReplayParam *param, QList<int> *ids);
    void release();

private:
    // Index of the first command after the last "clear"; 0 when there is none.
    int firstAfterLastClear() const;

    QList<ICommandBase *> m_listCmds;
    QList<ICommandBase *> m_listUndoCmds;
};

#endif // QRECORDPAGE_H
