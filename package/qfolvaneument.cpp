// The package of a lesson: its pages and records as the manifest lists them, its resources and
// its attributes. Opening, saving, the records of the lesson file and the working folder itself
// each have a file of their own (qfolvaneument_*.cpp).
#include "qfolvaneument.h"

#include "fileidentity.h"
#include "idrawpage.h"
#include "ipackrell.h"
#include "markedtemporary.h"
#include "pathguard.h"
#include "plainfile.h"
#include "qmodulelibrary.h"
#include "qpackageunpack.h"
#include "qwbfrontpage.h"
#include "qwbrecordpage.h"
#include "qwbresmgr.h"
#include "replacingsave.h"
#include "temproot.h"
#include "xmlstream/qxmlwritebatch.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Background work stops first, and the resource manager goes before the manifest is closed because
// it was given a pointer to that manifest. The working folder is not deleted here; release() does
// that before it destroys the object.
QFolvaneument::~QFolvaneument()
{
    stopLessonDigest();
    stopUnpack();
    dropWriteBatch();
    releaseResMgr();
    m_manifest.closeFile(false);
}

// getPageByIndex and getPageIdByIndex get the id back by stripping "page" and ".svg", so this
// pattern and theirs must change together.
QString QFolvaneument::pageFileName(int pageId)
{
    return QString("page%1.svg").arg(pageId);
}

QString QFolvaneument::recordFileName(int pageId)
{
    return QString("page%1.osrec").arg(pageId);
}

// With an empty m_strDocPath this would give "/page1.svg", a path at the file system's root, which
// is why the page getters test for a folder first.
QString QFolvaneument::filePath(const QString &name) const
{
    return m_strDocPath + "/" + name;
}

// Needs m_strDocPath, m_leftOut and m_bSavePackage set beforehand. The manager is handed the
// addresses of m_manifest and m_fromLesson, so it must be released while both still exist.
void QFolvaneument::makeResMgr()
{
    releaseResMgr();
    auto *resMgr = new QWBResMgr(&m_manifest, m_strDocPath);
    resMgr->setLeftOut(m_leftOut);
    resMgr->setCopiesForArchive(m_bSavePackage);
    resMgr->setTakenEntries(&m_fromLesson);
    m_pResMgr = resMgr;
}

void QFolvaneument::releaseResMgr()
{
    if (m_pResMgr)
        m_pResMgr->release();
    // The null makes a second call harmless: release() comes through here, and then the destructor
    // does again.
    m_pResMgr = nullptr;
}

bool QFolvaneument::init(const QString &path, bool)
{
    if (path.isEmpty())
        karveloTempRoot();
    return true;
}

void QFolvaneument::release(bool)
{
    releaseResMgr();
    m_manifest.closeFile(false);
    deleteWorkingFolder();
    // The object must have come from new, and no member may be used after this line.
    delete this;
}

bool QFolvaneument::openPage(int)
{
    return true;
}

IWBFrontPage *QFolvaneument::insertFrontPage(int index, int pageId)
{
    if (!m_manifest.isOpen())
        return nullptr;
    const QString name = pageFileName(pageId);
    // Done before the page object is made on the path, so that a file of that name still in the
    // package is dealt with first.
    ensureUnpacked(name);
    IWBFrontPage *page = new QWBFrontPage(filePath(name));
    m_manifest.insertFrontPage(index, name);
    saveManifest();
    return page;
}

IWBRecordPage *QFolvaneument::insertRecPage(int index, int pageId)
{
    if (!m_manifest.isOpen())
        return nullptr;
    const QString name = recordFileName(pageId);
    ensureUnpacked(name);
    IWBRecordPage *record = new QWBRecordPage(filePath(name));
    m_manifest.insertRecPage(index, name);
    saveManifest();
    return record;
}

int QFolvaneument::getPagesCount()
{
    return m_manifest.getPagesList().size();
}

// Takes both names off the manifest's lists; this method itself removes no page or record file.
bool QFolvaneument::deletePage(int pageId, bool)
{
    m_manifest.deleteFrontPage(pageFileName(pageId));
    m_manifest.deleteRecPage(recordFileName(pageId));
    saveManifest();
    return true;
}

bool QFolvaneument::adjustPageIndex(int pageId, int, int newIndex)
{
    const QString page = pageFileName(pageId);
    const QString record = recordFileName(pageId);
    // Each change rebuilds a whole list: a page already in its place is left alone.
    if (m_manifest.getPagesList().value(newIndex) == page && m_manifest.getRecordsList().value(newIndex) == record)
        return true;
    // Both deletions come before the insertions, so newIndex counts places in the list without the
    // page: moving page 1 of 1, 2, 3 to index 2 leaves 2, 3 and then gives 2, 3, 1.
    m_manifest.deleteFrontPage(page);
    m_manifest.deleteRecPage(record);
    m_manifest.insertFrontPage(newIndex, page);
    m_manifest.insertRecPage(newIndex, record);
    saveManifest();
    return true;
}

// pageId is set only on success; on a null return the caller's value stays as it was.
IWBFrontPage *QFolvaneument::getPageByIndex(int index, int &pageId)
{
    const QStringList &pages = m_manifest.getPagesList();
    if (index < 0 || index >= pages.size() || m_strDocPath.isEmpty())
        return nullptr;
    // A copy, because remove() below edits the string in place and the manifest's own entry must
    // keep its name.
    QString entry = pages.at(index);
    ensureUnpacked(entry);
    QWBFrontPage *page = new QWBFrontPage;
    if (!page->loadPageFile(filePath(entry))) {
        page->release();
        return nullptr;
    }
    // "page12.svg" becomes "12" and then 12; a name that leaves no plain number gives 0.
    pageId = entry.remove("page").remove(".svg").toInt();
    return page;
}

// The manifest is not consulted and no load result is checked, so null means only that there is no
// working folder.
IWBFrontPage *QFolvaneument::getPageById(int pageId)
{
    ensureUnpacked(pageFileName(pageId));
    return m_strDocPath.isEmpty() ? nullptr : new QWBFrontPage(filePath(pageFileName(pageId)));
}

IWBRecordPage *QFolvaneument::getRecPageById(int pageId)
{
    ensureUnpacked(recordFileName(pageId));
    return m_strDocPath.isEmpty() ? nullptr : new QWBRecordPage(filePath(recordFileName(pageId)));
}

// The document keeps its hold on the manager; a caller must fetch it again after makeResMgr has
// replaced it.
IWBResMgr *QFolvaneument::getWBResMgr()
{
    return m_pResMgr;
}

bool QFolvaneument::getFolvaneAttribute(const QString &, int &)
{
    return true;
}

bool QFolvaneument::getFolvaneAttribute(const QString &, float &)
{
    return true;
}

bool QFolvaneument::getFolvaneAttribute(const QString &, const QString &)
{
    return true;
}

bool QFolvaneument::setFolvaneAttribute(const QString &, int)
{
    return true;
}

bool QFolvaneument::setFolvaneAttribute(const QString &, float)
{
    return true;
}

bool QFolvaneument::setFolvaneAttribute(const QString &, const QString &)
{
    return true;
}

// Asks for no unpacking, so a page whose files are not yet in the folder gives an empty stamp.
// Empty means unknown: two empty stamps do not show that a page is unchanged.
QByteArray QFolvaneument::getPageStamp(int pageId)
{
    if (m_strDocPath.isEmpty())
        return QByteArray();
    QByteArray stamp;
    // Both files count: a change to either alters the stamp, and if one is missing the whole stamp
    // is empty, not half filled.
    for (const QString &name : {pageFileName(pageId), recordFileName(pageId)}) {
        const QString path = filePath(name);
        struct stat st;
        // A file waiting in a batch has no settled identity yet.
        if (!QXmlWriteBatch::pendingFile(path).isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
            return QByteArray();
        // Every write puts a new file in place, so its identity and times change with its contents.
        stamp += QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':'
            + QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.'
            + QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + ':' + QByteArray::number(qlonglong(st.st_ctim.tv_sec))
            + '.' + QByteArray::number(qlonglong(st.st_ctim.tv_nsec)) + ';';
    }
    return stamp;
}

QString QFolvaneument::getDocPath()
{
    return m_strDocPath;
}

QString QFolvaneument::getTempPath()
{
    return karveloTempRoot();
}

// Reads the manifest alone, without unpacking or loading the page as getPageByIndex does; -1 marks
// an index out of range.
int QFolvaneument::getPageIdByIndex(int index)
{
    const QStringList &pages = m_manifest.getPagesList();
    if (index < 0 || index >= pages.size())
        return -1;
    QString entry = pages.at(index);
    return entry.remove("page").remove(".svg").toInt();
}
