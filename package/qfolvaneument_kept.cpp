// The files of a package kept from one save to the next. A later save reuses a kept file only
// while it is exactly what a save wrote: a file changed or deleted by anyone else is written
// again from its page, and a file no save wrote is not packed.

#include "fileidentity.h"
#include "pathguard.h"
#include "plainfile.h"
#include "qfolvaneument.h"
#include "qpackageunpack.h"
#include "replacingsave.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
        const QByteArray id = fileIdentity(path);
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
    // What the package takes from a lesson file that is no longer the one it was chosen in cannot be had.
    if (!m_fromLesson.isEmpty() && fileIdentity(m_strLessonSource) != m_lessonSourceIdentity)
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
        if (fileIdentity(path) != recorded.value())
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

// The first save after an open carries the pages nobody touched from the opened package instead
// of reading and writing each again: for a long lesson that is most of the save's time.
namespace {

const char *const ResourceFolders[] = {"images", "sounds", "avmedia", "flash", "fillblocks", "attachments"};

bool isPageFileName(const QString &name)
{
    return pageOfFile(name) >= 0;
}

} // namespace

void QFolvaneument::noteOpenedPackage(const QString &path, const QByteArray &identity, bool resumed)
{
    forgetOpenedPackage();
    if (identity.isEmpty() || m_strDocPath.isEmpty())
        return;
    const QString base = QDir::cleanPath(m_strDocPath);
    // The package's own names: while pages are unpacked in the background, the folder also holds
    // the unpacking's unfinished files.
    QStringList files;
    if (m_pUnpack) {
        files = m_pUnpack->entryNames();
    } else {
        for (const QString &entry : entriesBelow(base)) {
            const QFileInfo info(entry);
            if (!info.isDir() || info.isSymLink())
                files.append(entry.mid(base.size() + 1));
        }
    }
    const QStringList topLevel = {QStringLiteral("manifest.xml"), QStringLiteral("preview.png")};
    bool resources = false;
    for (const QString &name : std::as_const(files)) {
        // Folders are there already, whether their names end with "/" or not.
        if (name.isEmpty() || name.endsWith('/') || fileIdentity(base + "/" + name) == "dir")
            continue;
        const QString folder = name.section('/', 0, 0);
        if (name.contains('/')
            && std::any_of(std::begin(ResourceFolders), std::end(ResourceFolders),
                [&folder](const char *resourceFolder) { return folder == QLatin1String(resourceFolder); })) {
            resources = true;
            continue;
        }
        // A file anywhere else may be named by a page in a way a copy of the page cannot follow.
        if (!topLevel.contains(name) && !isPageFileName(name))
            return;
    }
    m_strOpenedPackage = path;
    m_openedIdentity = identity;
    m_bCarryable = true;
    m_bHoldsResources = resources;
    for (const QString &name : std::as_const(files))
        if (!name.isEmpty() && !name.endsWith('/'))
            m_packageFiles.insert(name);
    if (resumed)
        return;
    // Unpacked all at once: nothing has touched the page files yet. The other files are unpacked
    // by now either way: a save takes each from the lesson file while it stays as unpacked.
    for (const QString &name : std::as_const(files)) {
        if (name.isEmpty() || name.endsWith('/') || (m_pUnpack && isPageFileName(name)))
            continue;
        const QByteArray identity = fileIdentity(base + "/" + name);
        if (!identity.isEmpty() && identity != "dir")
            m_unpackedFiles.insert(name, identity);
    }
}

void QFolvaneument::forgetOpenedPackage()
{
    m_strOpenedPackage.clear();
    m_openedIdentity.clear();
    m_unpackedFiles.clear();
    m_packageFiles.clear();
    m_bCarryable = false;
    m_bHoldsResources = false;
}

// Another program may have put another lesson under the name since: its pages are not those read.
bool QFolvaneument::isOpenedPackageUnchanged() const
{
    return m_bCarryable && !m_openedIdentity.isEmpty() && fileIdentity(m_strOpenedPackage) == m_openedIdentity;
}

QByteArray QFolvaneument::unpackedIdentity(const QString &name)
{
    const QByteArray identity = m_unpackedFiles.value(name);
    if (!identity.isEmpty() || !m_pUnpack)
        return identity;
    return m_pUnpack->unpackedIdentity(name);
}

QByteArray QFolvaneument::readUnpackedFile(const QString &name)
{
    ensureUnpacked(name);
    const QString path = filePath(name);
    const QByteArray unpacked = unpackedIdentity(name);
    if (unpacked.isEmpty())
        return QByteArray();
    QByteArray bytes;
    // Checked once read: a file written since it was unpacked, or while it was read, is not the
    // package's; anything but a plain file in its place is not read at all.
    if (PlainFile::read(path, bytes) != PlainFile::Result::Ok || fileIdentity(path) != unpacked)
        return QByteArray();
    return bytes;
}

// The contents of the lesson file a working folder holds the lesson of: one line each, an empty
// line, then the file's absolute path, which may hold any character. Beside the identity record,
// which older versions read alone. A content is the file's digest (fileContentIdentity). The
// digest of a large file is read on a thread of its own, so that neither the open nor a save
// waits for it; until it is known, the file's line names it as written (writtenIdentityOf) and
// when the line was written, which is enough for a save killed just after its rename.
namespace {

const QString LessonContentRecord = QStringLiteral(".lessoncontent");
// The identity record of the same folder (qfolvaneument.cpp).
const QString LessonIdentityRecord = QStringLiteral(".lesson");
// A save adds the content it brings to those already accepted; a few are plenty.
constexpr int MostLessonContents = 4;
// A file this small is read at once: a few milliseconds, and its digest is there from the start.
constexpr qint64 InlineDigestBytes = 8 << 20;
// A line of a file as written stands for the file only when nothing but its mode, links or place
// changed within this time of the line; its digest is known long before.
constexpr qint64 WrittenLineSeconds = 120;

// Held while the record is read and written again, by the window and by a digest's thread.
std::mutex &contentRecordMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The record's bytes when it is a regular file of ours; a link or a FIFO in its place is none.
QByteArray readContentRecord(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    struct stat st;
    QByteArray bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < 8192) {
        bytes.resize(qsizetype(st.st_size));
        if (::read(fd, bytes.data(), size_t(bytes.size())) != ssize_t(bytes.size()))
            bytes.clear();
    }
    ::close(fd);
    return bytes;
}

// The contents a record keeps for lesson; none when it names another file.
QByteArrayList recordedContents(const QString &record, const QString &lesson)
{
    const QByteArray bytes = readContentRecord(record);
    const qsizetype end = bytes.indexOf("\n\n");
    if (end < 0 || QString::fromUtf8(bytes.mid(end + 2)) != lesson)
        return {};
    QByteArrayList contents;
    for (const QByteArray &line : bytes.left(end).split('\n'))
        if (line.startsWith("c1:") || line.startsWith("w1:"))
            contents.append(line);
    return contents;
}

// The caller holds contentRecordMutex. Without contents there is no record: only the identity is
// compared then, as before there were any.
void writeContentRecord(const QString &record, const QString &lesson, const QByteArrayList &contents)
{
    if (!contents.isEmpty() && ReplacingSave::writeReplacing(record, contents.join('\n') + "\n\n" + lesson.toUtf8()))
        return;
    QFile::remove(record);
}

QByteArray writtenLine(const struct stat &st)
{
    return writtenIdentityOf(st) + ':' + QByteArray::number(QDateTime::currentSecsSinceEpoch());
}

// Whether a line of a file as written stands for the file st tells of.
bool standsFor(const QByteArray &line, const struct stat &st)
{
    const qsizetype cut = line.lastIndexOf(':');
    bool ok = false;
    const qint64 written = line.mid(cut + 1).toLongLong(&ok);
    return ok && line.left(cut) == writtenIdentityOf(st) && qint64(st.st_ctim.tv_sec) <= written + WrittenLineSeconds;
}

} // namespace

// The digest of a large lesson file, read on a thread of its own from a descriptor taken when the
// file was the one meant. Once read, it takes the place of the file's line as written in the
// record it is delivered to, as long as that record still keeps the line; a file written to while
// it was read has its line taken away instead.
class QLessonDigest
{
public:
    QLessonDigest(int fd, const QByteArray &line) : m_fd(fd), m_line(line)
    {
        m_thread = std::thread([this] { run(); });
    }
    ~QLessonDigest()
    {
        m_stop = true;
        m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    QLessonDigest(const QLessonDigest &) = delete;
    QLessonDigest &operator=(const QLessonDigest &) = delete;

    const QByteArray &line() const { return m_line; }
    // The digest, once read; empty before.
    QByteArray content() const
    {
        const std::lock_guard<std::mutex> lock(contentRecordMutex());
        return m_content;
    }
    // The record of lesson now keeps this file's line.
    void deliverTo(const QString &record, const QString &lesson)
    {
        const std::lock_guard<std::mutex> lock(contentRecordMutex());
        m_strRecord = record;
        m_strLesson = lesson;
        if (m_bDone)
            deliver();
    }

private:
    void run()
    {
        QByteArray content = contentIdentityOf(m_fd, &m_stop);
        struct stat st;
        if (::fstat(m_fd, &st) != 0 || !m_line.startsWith(writtenIdentityOf(st) + ':'))
            content.clear();
        // Let go at once: the archive of a save that was not put in place keeps its room while
        // it is open.
        ::close(m_fd);
        m_fd = -1;
        const std::lock_guard<std::mutex> lock(contentRecordMutex());
        if (m_stop)
            return;
        m_content = content;
        m_bDone = true;
        if (!m_strRecord.isEmpty())
            deliver();
    }
    // With contentRecordMutex held.
    void deliver()
    {
        QByteArrayList contents = recordedContents(m_strRecord, m_strLesson);
        const qsizetype at = contents.indexOf(m_line);
        if (at >= 0) {
            if (m_content.isEmpty() || contents.contains(m_content))
                contents.removeAt(at);
            else
                contents[at] = m_content;
            writeContentRecord(m_strRecord, m_strLesson, contents);
        }
        m_strRecord.clear();
    }

    // Read by the thread alone until it ends.
    int m_fd;
    const QByteArray m_line;
    std::atomic<bool> m_stop {false};
    // Under contentRecordMutex.
    bool m_bDone = false;
    QByteArray m_content;
    QString m_strRecord;
    QString m_strLesson;
    std::thread m_thread;
};

void QFolvaneument::stopLessonDigest()
{
    delete m_pLessonDigest;
    m_pLessonDigest = nullptr;
}

QByteArray QFolvaneument::lessonContentOf(int fd)
{
    stopLessonDigest();
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return QByteArray();
    }
    if (st.st_size > InlineDigestBytes) {
        m_pLessonDigest = new QLessonDigest(fd, writtenLine(st));
        return m_pLessonDigest->line();
    }
    QByteArray content = contentIdentityOf(fd);
    struct stat after;
    // Written while it was read: what was read is not the file's content.
    if (::fstat(fd, &after) != 0 || writtenIdentityOf(after) != writtenIdentityOf(st))
        content.clear();
    ::close(fd);
    return content;
}

QByteArray QFolvaneument::lessonContentNow(const QString &path, const QByteArray &identity)
{
    const int fd = identity.isEmpty() ? -1 : openForContent(path);
    if (fd < 0)
        return QByteArray();
    struct stat st;
    // Changed since: not the file recorded.
    if (::fstat(fd, &st) != 0 || fileIdentityOf(st) != identity) {
        ::close(fd);
        return QByteArray();
    }
    return lessonContentOf(fd);
}

void QFolvaneument::noteLessonContents(const QString &path, const QByteArrayList &contents)
{
    {
        const std::lock_guard<std::mutex> lock(contentRecordMutex());
        writeContentRecord(filePath(LessonContentRecord), path, contents);
    }
    // The digest still being read takes its line's place once it is known.
    if (m_pLessonDigest && contents.contains(m_pLessonDigest->line()))
        m_pLessonDigest->deliverTo(filePath(LessonContentRecord), path);
}

QByteArrayList QFolvaneument::lessonContents(const QString &path) const
{
    if (m_strDocPath.isEmpty())
        return {};
    return recordedContents(filePath(LessonContentRecord), path);
}

void QFolvaneument::noteLessonContentNow(const QString &path, const QByteArray &identity)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QByteArray content;
    if (absolute == m_strExpectedLesson && !m_expectedContent.isEmpty()) {
        // The archive the save just put there, or the file the open read, taken before.
        content = m_expectedContent;
    } else {
        content = lessonContentNow(absolute, identity);
    }
    m_strExpectedLesson.clear();
    m_expectedContent.clear();
    if (m_pLessonDigest && content == m_pLessonDigest->line() && !m_pLessonDigest->content().isEmpty())
        content = m_pLessonDigest->content();
    noteLessonContents(absolute, content.isEmpty() ? QByteArrayList() : QByteArrayList {content});
}

bool QFolvaneument::keepsLessonContent(const QString &lesson) const
{
    const QByteArrayList contents = lessonContents(lesson);
    struct stat st;
    if (::lstat(QFile::encodeName(lesson).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    bool digests = false;
    for (const QByteArray &line : contents) {
        if (line.startsWith("w1:") && standsFor(line, st))
            return true;
        digests = digests || line.startsWith("c1:");
    }
    if (!digests)
        return false;
    const QByteArray content = fileContentIdentity(lesson);
    return !content.isEmpty() && contents.contains(content);
}

void QFolvaneument::expectOpenedLesson(const QString &path, const QByteArray &identity)
{
    m_strExpectedLesson = QFileInfo(path).absoluteFilePath();
    m_expectedContent = lessonContentNow(path, identity);
}

void QFolvaneument::expectSavedLesson(const QString &path, const QString &archive)
{
    if (auto *lesson = dynamic_cast<QFolvaneument *>(m_pSavedLesson))
        lesson->expectLessonFile(path, archive);
}

void QFolvaneument::expectLessonFile(const QString &path, const QString &archive)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_strExpectedLesson = absolute;
    m_expectedContent.clear();
    const int fd = archive.isEmpty() ? -1 : openForContent(archive);
    if (fd >= 0)
        m_expectedContent = lessonContentOf(fd);
    if (m_strDocPath.isEmpty() || m_expectedContent.isEmpty())
        return;
    // Only a record of this very file needs to know: one of another file still names that one.
    if (readIdentityRecord(filePath(LessonIdentityRecord), nullptr) != absolute)
        return;
    QByteArrayList contents;
    {
        const std::lock_guard<std::mutex> lock(contentRecordMutex());
        contents = lessonContents(absolute);
    }
    contents.removeAll(m_expectedContent);
    while (contents.size() >= MostLessonContents)
        contents.removeFirst();
    contents.append(m_expectedContent);
    noteLessonContents(absolute, contents);
}

QStringList QFolvaneument::oddPageFiles(const QString &folder)
{
    QStringList odd;
    const QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        struct stat st;
        if (pageOfFile(name) >= 0 && ::lstat(QFile::encodeName(folder + "/" + name).constData(), &st) == 0
            && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            odd.append(name);
    }
    return odd;
}

void QFolvaneument::dropOddPageFiles(const QString &folder)
{
    for (const QString &name : oddPageFiles(folder)) {
        qWarning("%s in %s is no file; it is taken from the lesson file again.", qPrintable(name), qPrintable(folder));
        QFile::remove(folder + "/" + name);
    }
}

void QFolvaneument::takeOddPageFiles()
{
    const QStringList odd = oddPageFiles(m_strDocPath);
    if (odd.isEmpty())
        return;
    QByteArray identity;
    const QString lesson = readIdentityRecord(filePath(LessonIdentityRecord), &identity);
    // The lesson file holds the page as the folder last had it from there only while it is that file.
    const QByteArray now = lesson.isEmpty() ? QByteArray() : fileIdentity(lesson);
    if (now.isEmpty() || (now != identity && !keepsLessonContent(lesson)))
        return;
    if (QPackageUnpack::takeFrom(lesson, now, m_strDocPath, odd))
        qWarning("%s in %s were no files; they are taken from the lesson file %s again.",
            qPrintable(odd.join(QStringLiteral(", "))), qPrintable(m_strDocPath), qPrintable(lesson));
}
