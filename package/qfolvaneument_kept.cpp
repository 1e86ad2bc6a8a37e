// The files of a package kept from one save to the next. A later save reuses a kept file only
// while it is exactly what a save wrote: a file changed or deleted by anyone else is written
// again from its page, and a file no save wrote is not packed.

#include "pathguard.h"
#include "qfolvaneument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sys/stat.h>

namespace {

// What tells a file apart from any other written since: every write of ours puts a new file in
// place, and a change in place moves the modification and status-change times. Folders are
// known by being folders; their times move with every file written into them.
QByteArray identity(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArray();
    if (S_ISDIR(st.st_mode))
        return QByteArrayLiteral("dir");
    return QByteArray::number(qulonglong(st.st_mode)) + ':' + QByteArray::number(qulonglong(st.st_dev)) + ':'
        + QByteArray::number(qulonglong(st.st_ino)) + ':' + QByteArray::number(qlonglong(st.st_size)) + ':'
        + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec))
        + ':' + QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(st.st_ctim.tv_nsec));
}

// Every entry below folder, links not followed, as full paths in the order met (a folder
// before what it holds).
QStringList entriesBelow(const QString &folder)
{
    QStringList paths;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    return paths;
}

// The id of the page a top-level page or record file belongs to; -1 for any other file.
int pageOfFile(const QString &relative)
{
    static const QRegularExpression pattern(QStringLiteral("^page(\\d+)\\.(svg|osrec)$"));
    const QRegularExpressionMatch match = pattern.match(relative);
    bool ok = false;
    const int id = match.hasMatch() ? match.captured(1).toInt(&ok) : -1;
    return ok ? id : -1;
}

} // namespace

bool QFolvaneument::recordFiles()
{
    m_recordedFiles.clear();
    if (m_strDocPath.isEmpty())
        return false;
    const QString base = QDir::cleanPath(m_strDocPath);
    QHash<QString, QByteArray> recorded;
    for (const QString &path : entriesBelow(base)) {
        const QByteArray id = identity(path);
        if (id.isEmpty())
            return false;
        recorded.insert(path.mid(base.size() + 1), id);
    }
    if (recorded.isEmpty())
        return false;
    m_recordedFiles = recorded;
    return true;
}

bool QFolvaneument::checkRecordedFiles(QList<int> &changedPages)
{
    changedPages.clear();
    if (m_strDocPath.isEmpty() || m_recordedFiles.isEmpty())
        return false;
    const QString base = QDir::cleanPath(m_strDocPath);
    bool trusted = true;
    // The manifest is written whole by every save; anything else that changed costs its page,
    // or the whole package when it belongs to no single page (the preview, a resource).
    const auto changed = [&](const QString &relative) {
        if (relative == QLatin1String("manifest.xml"))
            return;
        const int page = pageOfFile(relative);
        if (page < 0)
            trusted = false;
        else if (!changedPages.contains(page))
            changedPages.append(page);
    };
    QStringList strays;
    QSet<QString> seen;
    for (const QString &path : entriesBelow(base)) {
        const QString relative = path.mid(base.size() + 1);
        const auto recorded = m_recordedFiles.constFind(relative);
        if (recorded == m_recordedFiles.constEnd()) {
            strays.append(path);
            continue;
        }
        seen.insert(relative);
        if (identity(path) != recorded.value())
            changed(relative);
    }
    for (auto it = m_recordedFiles.constBegin(); it != m_recordedFiles.constEnd(); ++it)
        if (!seen.contains(it.key()))
            changed(it.key());
    // A folder comes before what it holds: once it is gone, so are they.
    for (const QString &path : std::as_const(strays)) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue;
        if (!PathGuard::removeTreeInside(base, path)) {
            qWarning("Cannot delete %s from the save package.", qPrintable(path));
            trusted = false;
        }
    }
    return trusted;
}
