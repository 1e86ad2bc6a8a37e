// Saving: the working save rewrites changed pages in the working folder; the packaged save
// writes every page into a fresh package of its own and archives that into the file. A save
// that fails anywhere says so and leaves the document modified.

#include "idrawpage.h"
#include "ifolvaneument.h"
#include "pathguard.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "tagioparam.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr unsigned int PackagedPage = IO_PACKAGED | IO_CONTENT;

} // namespace

QString QDrawDoc::prepareSaveFolder()
{
    QString folder = getDocPath();
    if (!folder.endsWith('/'))
        folder += '/';
    folder += "temp";
    QDir().mkdir(folder);
    QString name = QFileInfo(m_strFilePath).fileName().section('.', -1, -1);
    if (!PathGuard::isPlainName(name))
        name = QStringLiteral("package");
    return folder + "/" + name + "/";
}

bool QDrawDoc::writePage(IFolvaneument *package, IDrawPage *page, int index, bool preview)
{
    if (!attachPage(page, 7)) {
        // Gives back the attachment; a page that could not be read is not written back.
        detachPage(page, 7);
        qWarning("Cannot read page %d for saving.", page->getPageId());
        return false;
    }
    bool ok = package->savePage(page, index, PackagedPage, preview);
    if (!ok)
        qWarning("Cannot write page %d into the package.", page->getPageId());
    if (!detachPage(page, 7))
        ok = false;
    return ok;
}

bool QDrawDoc::saveFileStart(const QString &path)
{
    if (!path.isEmpty())
        m_strFilePath = path;
    if (m_pSaveFolvane)
        m_pSaveFolvane->release(true);
    m_pSaveFolvane = nullptr;
    clearUndoCmd();
    m_bSavePageFailed = false;
    if (!m_pFolvane)
        return false;
    m_pSaveFolvane = createFolvane();
    if (!m_pSaveFolvane)
        return false;
    if (!m_pSaveFolvane->newFile(prepareSaveFolder(), false) || !m_pSaveFolvane->startSaveFile(m_strFilePath)) {
        m_pSaveFolvane->release(true);
        m_pSaveFolvane = nullptr;
        return false;
    }
    return true;
}

bool QDrawDoc::savePage(int index)
{
    if (!m_pSaveFolvane)
        return false;
    IDrawPage *page = getPageByIndex(index, false);
    if (!page)
        return false;
    const bool ok = writePage(m_pSaveFolvane, page, index, index == 0);
    if (!ok)
        m_bSavePageFailed = true;
    return ok;
}

bool QDrawDoc::saveFileFinish(const QString &path, bool zip)
{
    if (!path.isEmpty())
        m_strFilePath = path;
    if (!m_pSaveFolvane)
        return false;
    // An incomplete package would replace the user's file with part of the document.
    const bool ok = !m_bSavePageFailed && m_pSaveFolvane->saveFile(m_strFilePath, zip);
    m_pSaveFolvane->release(true);
    m_bSavePageFailed = false;
    m_pSaveFolvane = nullptr;
    if (ok)
        m_bModified = false;
    return ok;
}

bool QDrawDoc::saveFile(const QString &path, bool packaged)
{
    if (!path.isEmpty())
        m_strFilePath = path;
    if (!m_pFolvane)
        return false;
    if (!packaged) {
        bool ok = true;
        for (int i = 0; i < m_listPages.size(); ++i) {
            IDrawPage *page = m_listPages.at(i);
            if (page->isModify() && !page->save(m_pFolvane, i, 0)) {
                qWarning("Cannot write page %d into the working folder.", page->getPageId());
                ok = false;
            }
        }
        if (!m_pFolvane->saveFile(m_strFilePath, false))
            ok = false;
        QDrawPage::m_pTempPath = getDocPath();
        return ok;
    }

    clearUndoCmd();
    if (m_strFilePath.isEmpty())
        return false;
    IFolvaneument *package = createFolvane();
    if (!package)
        return false;
    if (!package->newFile(prepareSaveFolder(), false) || !package->startSaveFile(m_strFilePath)) {
        package->release(true);
        return false;
    }
    bool ok = true;
    int written = 0;
    for (IDrawPage *page : std::as_const(m_listPages)) {
        if (page->isDelete())
            continue;
        if (!writePage(package, page, written, written == 0)) {
            ok = false;
            break;
        }
        ++written;
    }
    // The archive is made only from a complete package: the old file stays as it was otherwise.
    if (ok && !package->saveFile(m_strFilePath, true))
        ok = false;
    package->release(true);
    if (ok)
        m_bModified = false;
    if (!m_pFolvane->saveFile(m_strFilePath, false))
        ok = false;
    QDrawPage::m_pTempPath = getDocPath();
    return ok;
}
