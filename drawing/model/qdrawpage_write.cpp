// The auto-save write of a page off the GUI thread.
#include "qdrawpage.h"

#include "ifolvaneument.h"
#include "qfrontpage.h"
#include "qpagepreview.h"
#include "qpagewritejob.h"
#include "qrecordpage.h"

bool QDrawPage::saveInBackground(IFolvaneument *doc, std::function<void(bool)> finished)
{
    if (!doc || (!m_pContent && !m_pRecord))
        return false;
    // Copying the parts is cheap (the objects share their point data); writing them is not. The
    // worker owns the copies, so nothing it reads changes under it. The copies are taken now, but
    // a write still running (a large page on a busy machine) is not waited for: this one follows
    // it, and a newer save replaces it while it has not begun.
    QFrontPage *content = m_pContent ? m_pContent->clone() : nullptr;
    QRecordPage *record = m_pRecord ? m_pRecord->clone() : nullptr;
    const int pageId = m_nPageId;
    const QString tempPath = m_pTempPath;
    // The copies go where they were made: objects may hold GUI-thread resources.
    auto releaseCopies = [content, record] {
        if (content)
            content->release();
        if (record)
            record->release();
    };
    QPageWriteJob::queue(
        [doc, pageId, tempPath, content, record] { return writeParts(doc, pageId, tempPath, content, record, 0, 0); },
        [this, doc, releaseCopies, finished = std::move(finished)](bool written) {
            releaseCopies();
            if (!written) {
                qWarning("The page %d could not be written to the working folder.", m_nPageId);
                // The files may now hold part of the write or nothing of it: what is in memory
                // is the page, and only a later successful write lets go of it.
                m_bUnwritten = true;
                setModify(true);
            } else {
                m_bUnwritten = false;
                if (m_pPreview)
                    m_pPreview->attach(QPagePreview::fileName(doc->getDocPath(), m_nPageId));
            }
            if (finished)
                finished(written);
        },
        releaseCopies);
    return true;
}
