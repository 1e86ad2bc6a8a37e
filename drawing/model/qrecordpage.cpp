/*
 * Keeps one page's history in two lists, executed and undone commands, and saves, reads, clones
 * and replays the executed one. Undo moves the newest command across with popCmd(true); a redo can
 * take it back with popUndoCmd() and pushCmd(cmd, false), which leaves the other undone commands
 * in place. Packaged saving and replay both start after the last "clear". A record has to end
 * through release(), because the destructor releases no commands.
 */
#include "qrecordpage.h"

#include "icommandbase.h"
#include "idrawpage.h"
#include "iverrick.h"
#include "iwbcmd.h"
#include "iwbrecordpage.h"
#include "qreplayparam.h"
#include "tagioparam.h"

#include <QPainter>
#include <QWidget>

bool QRecordPage::pushCmd(ICommandBase *cmd, bool clearUndone)
{
    if (!cmd)
        return false;
    m_listCmds.append(cmd);
    if (clearUndone)
        cleanUndoCmd();
    return true;
}

// With toUndone set the record still owns the returned command; without it ownership passes to the
// caller.
ICommandBase *QRecordPage::popCmd(bool toUndone)
{
    if (m_listCmds.isEmpty())
        return nullptr;
    ICommandBase *cmd = m_listCmds.takeLast();
    if (toUndone)
        m_listUndoCmds.append(cmd);
    return cmd;
}

ICommandBase *QRecordPage::popUndoCmd()
{
    return m_listUndoCmds.isEmpty() ? nullptr : m_listUndoCmds.takeLast();
}

void QRecordPage::cleanCmd()
{
    for (ICommandBase *cmd : std::as_const(m_listCmds))
        cmd->release();
    m_listCmds.clear();
}

void QRecordPage::cleanUndoCmd()
{
    for (ICommandBase *cmd : std::as_const(m_listUndoCmds))
        cmd->release();
    m_listUndoCmds.clear();
}

QRecordPage *QRecordPage::clone() const
{
    auto *copy = new QRecordPage;
    for (ICommandBase *cmd : m_listCmds)
        if (ICommandBase *c = cmd->clone())
            copy->m_listCmds.append(c);
    return copy;
}

// For the commands draw, clear, draw, draw the clear sits at 1 and the result is 2. A clear in
// last place gives the list's size, so the loops that start here do nothing.
int QRecordPage::firstAfterLastClear() const
{
    for (int i = m_listCmds.size() - 1; i >= 0; --i)
        if (m_listCmds.at(i)->isCommandType(QStringLiteral("clear")))
            return i + 1;
    return 0;
}

bool QRecordPage::save(tagIoParam *io)
{
    auto *node = io ? static_cast<IWBRecordPage *>(io->pNode) : nullptr;
    if (!node)
        return false;
    node->setClass(QStringLiteral("page"));
    const int first = (io->nFlags & IO_PACKAGED) ? firstAfterLastClear() : 0;
    for (int i = first; i < m_listCmds.size(); ++i) {
        IWBCmd *element = node->newWBCmd(QStringLiteral("record"));
        if (!element)
            continue;
        // Each command is handed its own element through pNode, which is set back to the page's
        // node after the loop.
        io->pNode = element;
        m_listCmds.at(i)->save(io);
        element->release();
    }
    io->pNode = node;
    return true;
}

bool QRecordPage::read(tagIoParam *io)
{
    // Done before the node is checked, so a read that returns false also leaves no executed
    // commands; the undone ones stay.
    cleanCmd();
    auto *node = io ? static_cast<IWBRecordPage *>(io->pNode) : nullptr;
    if (!node)
        return false;
    for (IWBCmd *element = node->getFirstWBCmd(); element; element = node->getNextWBCmd()) {
        QString cls;
        if (element->getClass(cls) && io->pVerrick) {
            if (ICommandBase *cmd = io->pVerrick->newCommand(cls)) {
                io->pNode = element;
                cmd->read(io);
                m_listCmds.append(cmd);
            }
        }
        element->release();
    }
    io->pNode = node;
    return true;
}

void QRecordPage::replay(QReplayParam *param, QList<int> *ids)
{
    if (m_listCmds.isEmpty() || !param)
        return;
    if (IDrawPage *page = param->getTempPage()) {
        QPainter painter(param->getMemImage());
        page->drawPage(&painter, nullptr, false, param->getViewZoom());
    }
    // The replay runs on its own thread: the view is asked through the GUI thread's queue.
    QReplayParam::requestReplayRepaint(param, QRect());
    param->delay(100);
    for (int i = firstAfterLastClear(); i < m_listCmds.size(); ++i) {
        if (param->isStop())
            return;
        m_listCmds.at(i)->replay(param, ids);
    }
}

void QRecordPage::release()
{
    cleanCmd();
    cleanUndoCmd();
    delete this;
}
