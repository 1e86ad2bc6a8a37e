#include "qfilereference.h"

#include "iwbresmgr.h"
#include "pathguard.h"
#include "plainfile.h"
#include "tagioparam.h"
#include "temproot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <qplatformdefs.h>

void QFileReference::setPath(const QString &path)
{
    m_strPath = path;
    m_strFolder.clear();
    m_bUsable = true;
}

void QFileReference::setStored(const QString &text, const tagIoParam *io)
{
    m_strPath = text;
    m_strFolder.clear();
    m_strEntry.clear();
    m_strNeeded.clear();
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
    const bool inWorking = !working.isEmpty() && PathGuard::isInside(working, candidate);
    const bool inside = inWorking || PathGuard::isInside(usersRoot(), candidate);
    if (!inside || canonical.isEmpty() || !QFileInfo(canonical).isFile()) {
        qWarning("QFileReference: file reference \"%s\" lies outside the document or names no regular file, "
                 "not opened",
            qPrintable(text));
        // Named as a file of the working folder, it is the document's, whatever stands there now:
        // a save gives its name in the package, never a path into the working folder, and
        // something in its place (a link, a FIFO, a folder) is a file the save must name.
        const QString clean = QDir::cleanPath(candidate);
        const QString folder = working.isEmpty() ? QString() : QDir::cleanPath(working) + "/";
        if (!folder.isEmpty() && clean.startsWith(folder)) {
            m_strEntry = clean.mid(folder.size());
            QT_STATBUF st;
            if (QT_LSTAT(QFile::encodeName(clean).constData(), &st) == 0)
                m_strNeeded = clean;
        }
        return;
    }
    m_strPath = canonical;
    m_strFolder = inWorking ? working : usersRoot();
    m_bUsable = true;
}

QByteArray QFileReference::readBytes() const
{
    QByteArray bytes;
    if (!isUsable())
        return bytes;
    // A file the program chose is still one of a working folder when it lies in one.
    const QString folder = m_strFolder.isEmpty() ? karveloTempFolderOf(m_strPath) : m_strFolder;
    const PlainFile::Result read = PlainFile::read(
        m_strPath, bytes, -1, folder.isEmpty() ? PlainFile::Links::Followed : PlainFile::Links::Refused, folder);
    // A file gone says nothing here, as a picture that does not load never did; one put in its
    // place that is no plain file of its folder is named.
    if (read == PlainFile::Result::NotPlain || read == PlainFile::Result::Outside)
        qWarning("QFileReference: \"%s\": %s; not opened", qPrintable(m_strPath), PlainFile::describe(read));
    return bytes;
}

QImage QFileReference::readImage() const
{
    QImage image;
    const QByteArray bytes = readBytes();
    // Known by its bytes first, as a file is; a kind without a mark of its own by the name.
    if (!bytes.isEmpty() && !image.loadFromData(bytes))
        image.loadFromData(bytes, QFileInfo(m_strPath).suffix().toLatin1().constData());
    return image;
}

bool QFileReference::packageEntry(IWBResMgr *package, Folder folder, QString &entry) const
{
    entry = m_strPath;
    if (!isUsable() && m_strNeeded.isEmpty()) {
        if (!m_strEntry.isEmpty())
            entry = m_strEntry;
        return true;
    }
    if (!package)
        return false;
    const QString source = isUsable() ? m_strPath : m_strNeeded;
    QString stored;
    const bool copied
        = folder == Folder::Images ? package->addImageFile(source, stored) : package->addFillblockFile(source, stored);
    // False also means "an identical copy is stored already": then `stored` names that file.
    if (!copied && !QFileInfo(stored).isFile()) {
        // The teacher chose to save without it: the page keeps naming it, the package lacks it.
        if (package->leftOutEntry(source, entry))
            return true;
        qWarning("QFileReference: could not copy \"%s\" into the package", qPrintable(source));
        return false;
    }
    entry = QDir(package->getTempPath()).relativeFilePath(stored);
    return true;
}

QString QFileReference::usersRoot()
{
    return QCoreApplication::applicationDirPath() + "/Users";
}
