// The working folder is the crash copy: a restore after a crash brings back what it holds. A
// packaged save writes the pages into a package of its own, so the pages it wrote from memory
// are written into the working folder as well, before the file takes its new content; a restore
// then never brings back less than the file holds.

#include "ifolvaneument.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"

#include <cerrno>

bool QDrawDoc::keepCrashCopyCurrent()
{
    if (!m_pFolvane)
        return false;
    bool ok = true;
    for (int i = 0, position = 0; i < m_listPages.size(); ++i) {
        IDrawPage *page = m_listPages.at(i);
        if (page->isDelete())
            continue;
        const int index = position++;
        // A page not in memory is what its files hold; one without changes since it was read
        // is too: neither is written again.
        auto *drawPage = dynamic_cast<QDrawPage *>(page);
        if (!drawPage || drawPage->isUnloaded() || drawPage->isUnread() || drawPage->isUnreadable()
            || !drawPage->hasUnwrittenChanges())
            continue;
        if (!page->save(m_pFolvane, index, 0)) {
            qWarning("Cannot write page %d into the working folder.", page->getPageId());
            ok = false;
        }
    }
    // The pages are written into the working folder: its room, or what stands at their names there.
    if (!ok)
        noteSaveFault(IFolvaneument::Fault::WorkingFolder, errno ? errno : EIO);
    return ok;
}
