#include "qfilereference.h"

#include "iwbresmgr.h"
#include "pathguard.h"
#include "tagioparam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

void QFileReference::setPath(const QString &path)
{
    m_strPath = path;
    m_bUsable = true;
}

void QFileReference::setStored(const QString &text, const tagIoParam *io)
{
    m_strPath = text;
    m_bUsable = false;
    if (text.isEmpty())
        return;

    const QString working = io ? io->strTempPath : QString();
    const bool relative = QFileInfo(text).isRelative();
    if (relative && working.isEmpty()) {
        qWarning("QFileReference: file reference \"%s\" has no working folder to resolve against, not opened",
            qPrintable(text));
        return;
    }
    const QString candidate = relative ? working + "/" + text : text;
    const QString canonical = QFileInfo(candidate).canonicalFilePath();
    const bool inside = (!working.isEmpty() && PathGuard::isInside(working, candidate))
        || PathGuard::isInside(usersRoot(), candidate);
    if (!inside || canonical.isEmpty() || !QFileInfo(canonical).isFile()) {
        qWarning("QFileReference: file reference \"%s\" lies outside the document or names no regular file, "
                 "not opened",
            qPrintable(text));
        return;
    }
    m_strPath = canonical;
    m_bUsable = true;
}

bool QFileReference::packageEntry(IWBResMgr *package, Folder folder, QString &entry) const
{
    entry = m_strPath;
    if (!isUsable())
        return true;
    if (!package)
        return false;
    QString stored;
    const bool copied = folder == Folder::Images ? package->addImageFile(m_strPath, stored)
                                                 : package->addFillblockFile(m_strPath, stored);
    // False also means "an identical copy is stored already": then `stored` names that file.
    if (!copied && !QFileInfo(stored).isFile()) {
        qWarning("QFileReference: could not copy \"%s\" into the package", qPrintable(m_strPath));
        return false;
    }
    entry = QDir(package->getTempPath()).relativeFilePath(stored);
    return true;
}

QString QFileReference::usersRoot()
{
    return QCoreApplication::applicationDirPath() + "/Users";
}
