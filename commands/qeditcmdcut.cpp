/*
 * Runs a copy and then hands everything else to an inner delete command, which holds the ids and
 * the removed objects. That inner command comes from init, read or clone; without it, execute,
 * undo and save answer false.
 */
#include "qeditcmdcut.h"

#include "qeditcmdcopy.h"
#include "qeditcmddelete.h"

bool QEditCmdCut::init(QCmdParam &param)
{
    if (!m_pDeleteCmd)
        m_pDeleteCmd = new QEditCmdDelete;
    return m_pDeleteCmd->init(param);
}

void QEditCmdCut::release()
{
    if (m_pDeleteCmd)
        m_pDeleteCmd->release();
    m_pDeleteCmd = nullptr;
    delete this;
}

ICommandBase *QEditCmdCut::clone()
{
    auto *copy = new QEditCmdCut;
    if (m_pDeleteCmd)
        copy->m_pDeleteCmd = static_cast<QEditCmdDelete *>(m_pDeleteCmd->clone());
    return copy;
}

bool QEditCmdCut::execute(IPelanor *engine, void *data, unsigned int flags)
{
    // A redo deletes again and leaves the clipboard as it is.
    if (!(flags & 2)) {
        // A local object is enough, as the copy keeps nothing for later. It runs before the
        // delete, which clears the selection the copy reads.
        QEditCmdCopy copy;
        copy.execute(engine, data, flags);
    }
    return m_pDeleteCmd && m_pDeleteCmd->execute(engine, data, flags);
}

bool QEditCmdCut::unexecute(IPelanor *engine, void *data, unsigned int flags)
{
    return m_pDeleteCmd && m_pDeleteCmd->unexecute(engine, data, flags);
}

void QEditCmdCut::replay(QReplayParam *replay, QList<int> *ids)
{
    if (m_pDeleteCmd)
        m_pDeleteCmd->replay(replay, ids);
}

bool QEditCmdCut::save(tagIoParam *io)
{
    return m_pDeleteCmd && m_pDeleteCmd->save(io);
}

bool QEditCmdCut::read(tagIoParam *io)
{
    if (m_pDeleteCmd)
        m_pDeleteCmd->release();
    // A fresh delete command starts with empty lists, so nothing from an earlier state mixes with
    // the record.
    m_pDeleteCmd = new QEditCmdDelete;
    return m_pDeleteCmd->read(io);
}
