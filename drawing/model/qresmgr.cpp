#include "qresmgr.h"

#include "iwbresmgr.h"
#include "samecontents.h"

#include <QDir>
#include <QFileInfo>

QResFile::QResFile(const QString &file)
{
    const QFileInfo info(file);
    if (info.isFile()) {
        m_strPath = file;
        m_nSize = info.size();
        m_modified = info.lastModified();
    }
}

void QResFile::addRef()
{
    m_nRef = m_nRef < 0 ? 1 : m_nRef + 1;
}

void QResFile::delRef()
{
    if (m_nRef > 0)
        --m_nRef;
}

// The package's own registry shares stored files by size and contents; this one judges the
// same way, so a file is never shared by one and copied anew by the other.
bool QResFile::equal(const QResFile *other) const
{
    if (!other || m_strPath.isEmpty() || other->m_strPath.isEmpty() || m_nSize != other->m_nSize)
        return false;
    return sameFileContents(m_strPath, other->m_strPath);
}

QResMgr::QResMgr(IWBResMgr *packageRegistry) : m_pWBResMgr(packageRegistry) { }

QResMgr::~QResMgr()
{
    qDeleteAll(m_listImages);
    qDeleteAll(m_listFillblocks);
    qDeleteAll(m_listAttachments);
}

ResType QResMgr::getResourceType(const QString &name)
{
    const int dot = name.lastIndexOf('.');
    if (dot < 0)
        return RES_NONE;
    const QString suffix = name.mid(dot + 1);
    static const char *const images[] = {"bmp", "jpg", "png", "wmf"};
    static const char *const audio[] = {"mp3", "wav", "mid", "midi", "wma"};
    static const char *const video[] = {"avi", "mpg", "wmv", "mpeg"};
    for (const char *s : images)
        if (suffix == QLatin1String(s))
            return RES_IMAGE;
    for (const char *s : audio)
        if (suffix == QLatin1String(s))
            return RES_AUDIO;
    for (const char *s : video)
        if (suffix == QLatin1String(s))
            return RES_VIDEO;
    if (suffix == QLatin1String("swf"))
        return RES_FLASH;
    if (suffix == QLatin1String("fil"))
        return RES_FILLBLOCK;
    if (suffix == QLatin1String("resitem"))
        return RES_RESITEM;
    return RES_ATTACHMENT;
}

QList<QResFile *> *QResMgr::getResList(ResType type)
{
    switch (type) {
    case RES_IMAGE:
    case RES_TEMPLATE:
    case RES_IMAGE2:
        return &m_listImages;
    case RES_FILLBLOCK:
        return &m_listFillblocks;
    case RES_ATTACHMENT:
        return &m_listAttachments;
    default:
        return nullptr;
    }
}

ResType QResMgr::queryResource(const QString &file, QString &storedPath, ResType type)
{
    m_copyFault = tagCopyFault();
    if (type == RES_NONE)
        type = getResourceType(file);
    if (type == RES_NONE)
        return RES_NONE;
    QList<QResFile *> *list = getResList(type);
    if (!list)
        return type;
    if (type == RES_ATTACHMENT) {
        registerAttachment(file, storedPath);
        return type;
    }

    auto *entry = new QResFile(file);
    const QString suffix = file.mid(file.lastIndexOf('.') + 1).toLower();
    if (type != RES_FILLBLOCK && suffix != QLatin1String("ppm")) {
        for (QResFile *known : std::as_const(*list)) {
            if (known->equal(entry)) {
                delete entry;
                storedPath = known->getFilePath();
                known->addRef();
                return type;
            }
        }
    }
    if (!m_pWBResMgr) {
        entry->addRef();
        list->append(entry);
        return type;
    }
    QString stored;
    bool copied = false;
    if (type == RES_FILLBLOCK)
        copied = m_pWBResMgr->addFillblockFile(file, stored);
    else
        copied = m_pWBResMgr->addImageFile(file, stored);
    // False is also "an equal file is stored there already"; a failed copy leaves stored naming
    // no file. Then nothing is registered and storedPath stays as it came: it must never name a
    // file that is not there, nor the source in place of a stored copy.
    if (!copied && !QFileInfo(stored).isFile()) {
        m_copyFault = m_pWBResMgr->copyFault();
        delete entry;
        return type;
    }
    storedPath = stored;
    if (copied)
        entry->resetFilePath(stored);
    entry->addRef();
    list->append(entry);
    return type;
}

// Links name an attachment by its name alone, so each attachment keeps its own name and is never
// merged with another that holds the same bytes. One already among the working folder's
// attachments is taken as it is, its name kept even when no plain file by that name is there
// (the link keeps its text, and the file is named); a file from elsewhere is copied in under a
// free name, and storedPath stays as it came when that copy fails.
void QResMgr::registerAttachment(const QString &file, QString &storedPath)
{
    if (!m_pWBResMgr)
        return;
    const QString folder = QDir::cleanPath(m_pWBResMgr->getTempPath() + QStringLiteral("/attachments"));
    const QFileInfo info(file);
    QString stored;
    if (QDir::cleanPath(info.absolutePath()) == folder) {
        stored = file;
        if (info.isSymLink() || !info.isFile())
            qWarning("The attachment %s is not a plain file: its links keep its name, it is not carried.",
                qPrintable(info.fileName()));
    } else if (!m_pWBResMgr->addAttachmentFile(file, stored) && !QFileInfo(stored).isFile()) {
        m_copyFault = m_pWBResMgr->copyFault();
        return;
    }
    storedPath = stored;
    // One entry a stored attachment, counted as often as it is registered.
    for (QResFile *known : std::as_const(m_listAttachments)) {
        if (known->pathCmp(stored)) {
            known->addRef();
            return;
        }
    }
    auto *entry = new QResFile(stored);
    entry->resetFilePath(stored);
    entry->addRef();
    m_listAttachments.append(entry);
}

void QResMgr::delResRef(const QString &path, ResType type)
{
    if (type == RES_NONE)
        type = getResourceType(path);
    QList<QResFile *> *list = getResList(type);
    if (!list)
        return;
    for (QResFile *entry : std::as_const(*list))
        if (entry->pathCmp(path))
            entry->delRef();
}
