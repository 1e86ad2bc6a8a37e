// The last look at a package before it replaces or creates the lesson file: the archive's own
// directory must hold every file the lesson needs, whatever path the save took to get there, so
// that no save ever passes a lesson without some of its pages, pictures or attachments for whole.

#include "qfolvaneument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <algorithm>

namespace {

// Where a lesson keeps the files its pages name.
const char *const CarriedFolders[] = {"images", "fillblocks", "sounds", "avmedia", "flash", "attachments"};

const QString AttachmentEntryPrefix = QStringLiteral("attachments/");

// The ways a page may name a file: as its entry, or as an attachment link to it, as written and
// as XML writes it.
QList<QByteArray> namings(const QString &entry)
{
    QStringList texts {entry};
    if (entry.startsWith(AttachmentEntryPrefix))
        texts << QStringLiteral("attachment://") + entry.mid(AttachmentEntryPrefix.size());
    QList<QByteArray> bytes;
    for (const QString &text : std::as_const(texts)) {
        bytes << text.toUtf8();
        const QString escaped = text.toHtmlEscaped();
        if (escaped != text)
            bytes << escaped.toUtf8();
    }
    return bytes;
}

} // namespace

QStringList QFolvaneument::entriesToCarry()
{
    QStringList needed = m_manifest.getPagesList() + m_manifest.getRecordsList() + m_manifest.resourceEntries();
    auto *lesson = dynamic_cast<QFolvaneument *>(m_pSavedLesson);
    if (!lesson || lesson == this || lesson->m_strDocPath.isEmpty() || m_strDocPath.isEmpty())
        return needed;
    // What the lesson holds: the files in its resource folders. Those its attachment list shows
    // travel whatever the pages say; the others when a saved page names them.
    const QString base = QDir::cleanPath(lesson->m_strDocPath);
    const QStringList &listed = lesson->m_manifest.attachmentsList();
    QStringList named;
    for (const char *folder : CarriedFolders) {
        QDirIterator it(base + "/" + QLatin1String(folder), QDir::Files | QDir::Hidden | QDir::NoSymLinks,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next().mid(base.size() + 1);
            if (listed.contains(entry))
                needed << entry;
            else
                named << entry;
        }
    }
    if (named.isEmpty())
        return needed;
    QList<QPair<QString, QList<QByteArray>>> looked;
    for (const QString &entry : std::as_const(named))
        looked.append({entry, namings(entry)});
    QStringList pages = m_manifest.getPagesList() + m_manifest.getRecordsList();
    pages.removeDuplicates();
    for (const QString &name : std::as_const(pages)) {
        QFile file(filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        for (auto it = looked.begin(); it != looked.end();) {
            const bool found = std::any_of(it->second.cbegin(), it->second.cend(),
                [&bytes](const QByteArray &naming) { return bytes.contains(naming); });
            if (found) {
                needed << it->first;
                it = looked.erase(it);
            } else {
                ++it;
            }
        }
        if (looked.isEmpty())
            break;
    }
    return needed;
}

QStringList QFolvaneument::missingEntries(const QStringList &written)
{
    const QSet<QString> there(written.cbegin(), written.cend());
    QStringList missing;
    for (const QString &entry : entriesToCarry())
        if (!there.contains(entry) && !missing.contains(entry))
            missing << entry;
    return missing;
}
