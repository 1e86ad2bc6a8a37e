// The attachments a packaged save takes along from the working folder. A picture is copied by the
// page that shows it and stored under whatever name is free, the page keeping that name; a link
// names its attachment by the file name alone, and the side panel lists files no link names, so
// every attachment is carried as a whole folder, each file under its own name.

#include "fileidentity.h"
#include "pathguard.h"
#include "qfolvaneument.h"
#include "samecontents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString AttachmentsFolder = QStringLiteral("attachments");

QString attachmentEntry(const QString &name)
{
    return AttachmentsFolder + '/' + name;
}

// Every entry of the folder by name, links not followed.
QFileInfoList attachmentFolderEntries(const QString &folder)
{
    return QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

QStringList QFolvaneument::carriableAttachments() const
{
    const QString folder = filePath(AttachmentsFolder);
    if (QFileInfo(folder).isSymLink()) {
        qWarning("The attachments of %s are a link: not carried.", qPrintable(m_strDocPath));
        return {};
    }
    QStringList files;
    for (const QFileInfo &info : attachmentFolderEntries(folder)) {
        // Only plain files are read: a link could lead anywhere, and no link can name a folder.
        if (info.isSymLink())
            qWarning("The attachment %s is a link: not carried.", qPrintable(info.fileName()));
        else if (info.isFile() && PathGuard::isPlainName(info.fileName()))
            files.append(info.fileName());
    }
    QStringList names;
    for (const QString &entry : m_manifest.getAttachmentsList()) {
        const QString name = entry.mid(AttachmentsFolder.size() + 1);
        if (entry.startsWith(AttachmentsFolder + '/') && files.contains(name) && !names.contains(name))
            names.append(name);
    }
    for (const QString &name : std::as_const(files)) {
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

// Deletes what the attachments folder holds beyond the kept names, and the folder when it is left
// empty: a fresh package has no resource folder without files.
bool QFolvaneument::dropOtherAttachments(const QStringList &kept)
{
    const QString folder = filePath(AttachmentsFolder);
    bool ok = true;
    for (const QFileInfo &info : attachmentFolderEntries(folder)) {
        if (kept.contains(info.fileName()))
            continue;
        m_carriedAttachments.remove(info.fileName());
        if (!PathGuard::removeTreeInside(m_strDocPath, info.filePath())) {
            qWarning("Cannot delete %s from %s.", qPrintable(info.filePath()), qPrintable(m_strDocPath));
            ok = false;
        }
    }
    if (kept.isEmpty())
        QDir().rmdir(folder);
    return ok;
}

// The copy holds the original's bytes when this returns true; one with other bytes is replaced.
bool QFolvaneument::copyAttachment(const QString &original, const QString &copy)
{
    const QFileInfo there(copy);
    if (there.isFile() && !there.isSymLink() && sameFileContents(original, copy))
        return true;
    if ((there.exists() || there.isSymLink()) && !PathGuard::removeTreeInside(m_strDocPath, copy))
        return false;
    return QFile::copy(original, copy);
}

bool QFolvaneument::carryAttachmentsFrom(IFolvaneument *source)
{
    auto *from = dynamic_cast<QFolvaneument *>(source);
    if (!from || from == this || m_strDocPath.isEmpty() || !m_manifest.isOpen() || from->m_strDocPath.isEmpty())
        return false;
    const QStringList names = from->carriableAttachments();
    for (const QString &entry : from->m_manifest.getAttachmentsList()) {
        if (!names.contains(entry.mid(AttachmentsFolder.size() + 1)))
            qWarning("The attachment %s is listed but not there: not carried.", qPrintable(entry));
    }
    // What the working folder no longer holds goes first: its name may come back with other bytes.
    bool ok = dropOtherAttachments(names);
    const QString folder = filePath(AttachmentsFolder);
    if (!names.isEmpty() && (!QDir().mkpath(folder) || !PathGuard::isInside(m_strDocPath, folder))) {
        qWarning("Cannot make the attachments folder of %s.", qPrintable(m_strDocPath));
        return false;
    }
    QStringList entries;
    for (const QString &name : names) {
        const QString original = from->filePath(attachmentEntry(name));
        const QString copy = filePath(attachmentEntry(name));
        entries.append(attachmentEntry(name));
        const QByteArray originalId = fileIdentity(original);
        const auto carried = m_carriedAttachments.constFind(name);
        if (carried != m_carriedAttachments.constEnd() && carried->first == originalId
            && carried->second == fileIdentity(copy))
            continue;
        m_carriedAttachments.remove(name);
        if (!copyAttachment(original, copy)) {
            qWarning("Cannot carry the attachment %s into %s.", qPrintable(name), qPrintable(m_strDocPath));
            m_notCarried.append(attachmentEntry(name));
            ok = false;
            continue;
        }
        m_carriedAttachments.insert(name, {originalId, fileIdentity(copy)});
    }
    if (m_manifest.getAttachmentsList() != entries && !(m_manifest.setAttachmentsList(entries) && saveManifest()))
        ok = false;
    return ok;
}
