// The document-wide undo and redo history. Page-level commands stay in their page's record;
// the history keeps a marker naming the page, so undo and redo follow the user's order across
// pages and name the page to show first when the next step belongs to another one.

#include "icommandbase.h"
#include "idrawpage.h"
#include "qdrawdoc.h"
#include "qpagecmdmodify.h"

namespace {

bool isMarker(ICommandBase *cmd)
{
    return cmd->isCommandType(QStringLiteral("modify-page"));
}

// Call only after isMarker() has said yes: the cast itself checks nothing.
int markerPage(ICommandBase *cmd)
{
    return static_cast<QPageCmdModify *>(cmd)->getPageId();
}

} // namespace

// On false nothing was added to the document's list, and cmd is still the caller's to release.
bool QDrawDoc::pushCmd(ICommandBase *cmd, IDrawPage *page, bool clearRedo)
{
    if (!cmd)
        return false;
    if (cmd->getCommandLever() == 0) {
        m_listCmds.append(cmd);
    } else {
        // The page takes the command before its marker is listed, so a refusal leaves no marker
        // without a command.
        if (!page || !page->pushCmd(cmd, clearRedo))
            return false;
        m_listCmds.append(new QPageCmdModify(page->getPageId()));
        if (m_listCmds.size() > MaxHistory)
            m_listCmds.takeFirst()->release();
        page->setModify(true);
    }
    if (clearRedo)
        clearUndoCmd();
    m_bModified = true;
    return true;
}

// May take two calls: when the marker names another page than *page, only *page changes and null
// comes back, so the caller can show that page and call again.
ICommandBase *QDrawDoc::popCmd(IDrawPage **page, bool toRedo)
{
    if (m_listCmds.isEmpty() || !page)
        return nullptr;
    ICommandBase *top = m_listCmds.last();
    ICommandBase *result = top;
    if (isMarker(top)) {
        const int id = markerPage(top);
        if (!*page || (*page)->getPageId() != id) {
            *page = getPageById(id, false);
            return nullptr;
        }
        result = (*page)->popCmd(false);
        (*page)->setModify(true);
    }
    m_listCmds.removeLast();
    if (toRedo) {
        if (isMarker(top)) {
            // The command goes in below its marker: after undoing A then B on one page the list
            // reads A, marker, B, marker, and popUndoCmd() meets B's marker first.
            if (result)
                m_listUndoCmds.append(result);
            m_listUndoCmds.append(top);
        } else {
            m_listUndoCmds.append(top);
        }
    } else if (isMarker(top)) {
        top->release();
    }
    m_bModified = true;
    return result;
}

ICommandBase *QDrawDoc::popUndoCmd(IDrawPage **page)
{
    if (m_listUndoCmds.isEmpty() || !page)
        return nullptr;
    ICommandBase *top = m_listUndoCmds.last();
    if (isMarker(top)) {
        const int id = markerPage(top);
        if (!*page || (*page)->getPageId() != id) {
            *page = getPageById(id, false);
            return nullptr;
        }
        // The marker has served its purpose; pushing the redone command through pushCmd() makes a
        // new one.
        m_listUndoCmds.takeLast()->release();
    }
    if (m_listUndoCmds.isEmpty())
        return nullptr;
    m_bModified = true;
    return m_listUndoCmds.takeLast();
}

// Releases document commands and markers; page-level commands remain in their pages' records.
void QDrawDoc::clearDocCmd()
{
    for (ICommandBase *cmd : std::as_const(m_listCmds))
        cmd->release();
    m_listCmds.clear();
}

// Page-level commands that popCmd() moved here are released too, along with their markers.
void QDrawDoc::clearUndoCmd()
{
    for (ICommandBase *cmd : std::as_const(m_listUndoCmds))
        cmd->release();
    m_listUndoCmds.clear();
}
