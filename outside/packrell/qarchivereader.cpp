#include "qarchivereader.h"

#include "markedtemporary.h"
#include "replacingsave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

// The mark of an unpack's files until they take their names: ".NAME.karvelo-unpack-XXXXXX".
const QString UnpackKind = QStringLiteral("unpack");

// Archives below this size cannot hurt whatever their ratio; a bomb must be big.
const quint64 RatioExemptSize = quint64(1) << 20;

// The entry name as a clean relative path, or an empty string when it could point
// anywhere but below the destination.
QString normalisedName(const QString &raw, bool &isDir)
{
    isDir = raw.endsWith('/');
    if (raw.isEmpty() || raw.startsWith('/') || raw.contains('\\') || raw.contains(QChar(0)))
        return QString();
    QStringList parts;
    const QStringList raws = raw.split('/', Qt::SkipEmptyParts);
    for (const QString &part : raws) {
        if (part == "..")
            return QString();
        if (part != ".")
            parts << part;
    }
    return parts.join('/');
}

// What a file that is no plain file is, for a warning.
const char *kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "of another kind";
}

} // namespace

// The archive's bytes as libzip reads them: through pread from a block kept in memory. libzip
// seeks before each small read (a local header, a short entry) and asks where it stands; on a
// stdio stream each of those is a system call, here it is arithmetic, and the reads of entries
// that lie side by side come from one block. The block is kept for one unpacking call only: a
// later call reads what the file holds then, so that a file written over since is noticed, as
// when every read went to the file.
class QArchiveReaderSource
{
public:
    static zip_source_t *create(const QString &path, zip_error_t *error, QArchiveReaderSource **made)
    {
        // Opened without waiting, and judged by what was opened: a named pipe put in the file's
        // place after the caller looked would hold a blocking open until a writer came.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            zip_error_set(error, fd < 0 && errno == ENOENT ? ZIP_ER_NOENT : ZIP_ER_OPEN, errno);
            if (fd >= 0)
                ::close(fd);
            return nullptr;
        }
        if (!S_ISREG(st.st_mode)) {
            qWarning("Cannot open the archive %s: it is %s, not a plain file.", qPrintable(path), kindOf(st.st_mode));
            ::close(fd);
            zip_error_set(error, ZIP_ER_OPEN, EINVAL);
            return nullptr;
        }
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            zip_error_set(error, ZIP_ER_OPEN, errno);
            ::close(fd);
            return nullptr;
        }
        auto *source = new QArchiveReaderSource(fd, quint64(st.st_size));
        zip_source_t *zs = zip_source_function_create(&QArchiveReaderSource::callback, source, error);
        if (!zs)
            delete source;
        *made = zs ? source : nullptr;
        return zs;
    }

    void forgetKept()
    {
        m_block.clear();
        m_blockStart = 0;
    }

private:
    static const quint64 BlockSize = 65536;

    QArchiveReaderSource(int fd, quint64 size) : m_fd(fd), m_size(size) { zip_error_init(&m_error); }
    ~QArchiveReaderSource()
    {
        ::close(m_fd);
        zip_error_fini(&m_error);
    }

    static zip_int64_t callback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t cmd)
    {
        auto *self = static_cast<QArchiveReaderSource *>(userdata);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            self->m_pos = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return self->read(static_cast<char *>(data), length);
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &self->m_error);
            if (!st)
                return -1;
            zip_stat_init(st);
            st->size = self->m_size;
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->m_error, data, length);
        case ZIP_SOURCE_FREE:
            delete self;
            return 0;
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t pos
                = zip_source_seek_compute_offset(self->m_pos, self->m_size, data, length, &self->m_error);
            if (pos < 0)
                return -1;
            self->m_pos = quint64(pos);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return zip_int64_t(self->m_pos);
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_SEEKABLE;
        default:
            zip_error_set(&self->m_error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    // Up to length bytes from the current place; 0 at the end, -1 with the error set.
    zip_int64_t read(char *data, quint64 length)
    {
        if (m_pos >= m_size || length == 0)
            return 0;
        length = qMin(length, m_size - m_pos);
        if (m_pos < m_blockStart || m_pos >= m_blockStart + quint64(m_block.size())) {
            // A read as large as a block gains nothing from one: it goes straight to the caller.
            if (length >= BlockSize) {
                const ssize_t n = readAt(data, length, m_pos);
                if (n < 0)
                    return -1;
                m_pos += quint64(n);
                return n;
            }
            m_block.resize(qsizetype(BlockSize));
            const ssize_t n = readAt(m_block.data(), BlockSize, m_pos);
            if (n < 0) {
                m_block.clear();
                return -1;
            }
            m_block.resize(qsizetype(n));
            m_blockStart = m_pos;
            if (n == 0)
                return 0; // cut short since the open: libzip tells a damaged archive
        }
        const quint64 offset = m_pos - m_blockStart;
        const quint64 n = qMin(length, quint64(m_block.size()) - offset);
        memcpy(data, m_block.constData() + offset, size_t(n));
        m_pos += n;
        return zip_int64_t(n);
    }

    ssize_t readAt(char *data, quint64 length, quint64 pos)
    {
        ssize_t n;
        do
            n = ::pread(m_fd, data, size_t(length), off_t(pos));
        while (n < 0 && errno == EINTR);
        if (n < 0)
            zip_error_set(&m_error, ZIP_ER_READ, errno);
        return n;
    }

    const int m_fd;
    const quint64 m_size;
    quint64 m_pos = 0;
    QByteArray m_block;
    quint64 m_blockStart = 0;
    zip_error_t m_error;
};

QArchiveReader::~QArchiveReader()
{
    close();
}

bool QArchiveReader::open(const QString &path)
{
    close();
    // What a killed save of this file left beside it goes when the file is next opened: no
    // running save holds it.
    MarkedTemporary::removeLeftOversOf(path);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = QArchiveReaderSource::create(path, &error, &m_pSource);
    m_pZip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (source && !m_pZip)
        zip_source_free(source);
    if (!m_pZip)
        m_pSource = nullptr;
    zip_error_fini(&error);
    if (m_pZip && zip_get_num_entries(m_pZip, 0) > MaxEntries)
        close();
    return m_pZip != nullptr;
}

void QArchiveReader::close()
{
    m_pSource = nullptr;
    if (m_pZip) {
        zip_discard(m_pZip);
        m_pZip = nullptr;
    }
}

qint64 QArchiveReader::locate(const QString &name, int flags)
{
    if (!m_pZip)
        return -1;
    const zip_int64_t index = zip_name_locate(m_pZip, name.toUtf8().constData(), zip_flags_t(flags) & ZIP_FL_NOCASE);
    return index < 0 ? -1 : qint64(index);
}

bool QArchiveReader::readEntry(quint64 index, Entry &entry) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_pZip, index, ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME)
        || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
        return false;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return false;

    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(m_pZip, index, 0, &opsys, &attributes) != 0)
        return false;
    bool isDir = false;
    entry.relPath = normalisedName(QString::fromUtf8(st.name), isDir);
    if (opsys == ZIP_OPSYS_UNIX) {
        const mode_t type = (attributes >> 16) & S_IFMT;
        if (type != 0 && type != S_IFREG && type != S_IFDIR)
            return false; // links, devices, pipes
        // A name without the folder's slash that carries bytes is a file, whatever its type says:
        // taken for a folder, its bytes would be dropped without a word.
        isDir = isDir || (type == S_IFDIR && st.size == 0);
    }
    if (entry.relPath.isEmpty() && !isDir)
        return false;
    entry.index = index;
    entry.isDir = isDir;
    entry.size = isDir ? 0 : st.size;
    entry.packedSize = st.comp_size;
    return true;
}

int QArchiveReader::openDirAt(int baseFd, const QString &base, const QString &relDir, Made &made) const
{
    // Every folder on the way is opened from the one before it without following a link, so a
    // link planted anywhere below base is refused rather than followed.
    int fd = ::fcntl(baseFd, F_DUPFD_CLOEXEC, 0);
    QString path = base;
    const QStringList parts = relDir.split('/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (fd < 0)
            return -1;
        path += "/" + part;
        const QByteArray name = QFile::encodeName(part);
        bool createdHere = false;
        if (::mkdirat(fd, name.constData(), 0755) == 0)
            createdHere = true;
        else if (errno != EEXIST) {
            ::close(fd);
            return -1;
        }
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(fd);
        if (createdHere)
            made.dirs << path;
        errno = error;
        fd = next; // a file or a link where a folder is needed fails here
    }
    return fd;
}

bool QArchiveReader::writeEntryAt(
    int dirFd, const QString &dirPath, const Entry &entry, bool replace, mode_t mode, Made &made) const
{
    const QString leafName = entry.relPath.section('/', -1);
    const QByteArray leaf = QFile::encodeName(leafName);
    // Only a regular file is ever replaced: a link or anything else under the name stays.
    struct stat there;
    if (::fstatat(dirFd, leaf.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!replace || !S_ISREG(there.st_mode)) {
            errno = EEXIST;
            return false;
        }
    } else if (errno != ENOENT) {
        return false;
    }

    // Written through the replacing save and put in place whole, so that a crash or a full disk
    // never leaves a file cut short under the entry's own name. The folder is reached through its
    // descriptor: a link planted on the way since it was opened leads nowhere else.
    ReplacingSave::File out(dirFd, leafName, ReplacingSave::File::Permissions::New, DiskSync::Skip,
        replace ? ReplacingSave::File::Placement::Replace : ReplacingSave::File::Placement::New);
    out.setMode(mode);
    // Where the system allows, a new file has no name until it takes the entry's.
    out.setHeldUntilPlaced(true);
    // A killed unpack's files are cleared once a folder, when the unpack opens it.
    // The cause told is that of the first failure: the folder's side (no room, the disk) as the
    // system gave it, the package's own bytes as EBADMSG.
    if (!out.open(UnpackKind, ReplacingSave::File::LeftOvers::Keep)) {
        errno = out.error() ? out.error() : EIO;
        return false;
    }
    const int fd = out.device()->handle();
    int error = 0;
    zip_file_t *file = zip_fopen_index(m_pZip, entry.index, 0);
    if (!file)
        error = EBADMSG;
    quint64 written = 0;
    char buffer[65536];
    while (!error) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0)
                error = EBADMSG;
            break;
        }
        written += quint64(n);
        // Never trust the data to stop where the directory says it does.
        if (written > entry.size) {
            error = EBADMSG;
            break;
        }
        for (zip_int64_t done = 0; !error && done < n;) {
            const ssize_t w = ::write(fd, buffer + done, size_t(n - done));
            if (w <= 0)
                error = w < 0 && errno ? errno : EIO;
            else
                done += w;
        }
    }
    if (file && zip_fclose(file) != 0 && !error)
        error = EBADMSG;
    if (!error && written != entry.size)
        error = EBADMSG;
    // Without replace a file that appeared under the name meanwhile is kept, as O_EXCL would.
    if (!error && !out.commit())
        error = out.error() ? out.error() : EIO;
    if (!error)
        made.files << dirPath + "/" + leafName;
    errno = error;
    return !error;
}

int QArchiveReader::openBase(const QString &folder, QString &base)
{
    // The destination is resolved once; every entry is then reached from this descriptor.
    base = QFileInfo(folder).canonicalFilePath();
    if (base.isEmpty())
        return -1;
    return ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool QArchiveReader::writeEntries(
    const QString &base, int baseFd, const QList<Entry> &entries, bool replace, bool undoAll)
{
    // The folder of the entry before is kept open: entries of one folder come together.
    QString openRel;
    int dirFd = -1;
    QSet<QString> cleared;
    // What the user's umask leaves of rw-r--r--, looked up once for all the entries.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0644 & ~mask;
    Made made;
    bool ok = true;
    qsizetype done = 0;
    qsizetype told = 0;
    for (const Entry &entry : entries) {
        // A hundred calls at most: each may let a window repaint.
        if (m_progress && (done - told) * 100 >= entries.size()) {
            told = done;
            m_progress(double(done) / double(entries.size()));
        }
        ++done;
        Made madeHere;
        const QString relDir = entry.isDir ? entry.relPath : entry.relPath.section('/', 0, -2);
        if (dirFd < 0 || relDir != openRel) {
            if (dirFd >= 0)
                ::close(dirFd);
            dirFd = openDirAt(baseFd, base, relDir, madeHere);
            openRel = relDir;
            if (dirFd >= 0 && !cleared.contains(relDir)) {
                cleared.insert(relDir);
                MarkedTemporary::removeStaleFilesOfKind(QStringLiteral("/proc/self/fd/%1").arg(dirFd), UnpackKind);
            }
        }
        ok = dirFd >= 0
            && (entry.isDir
                || writeEntryAt(dirFd, relDir.isEmpty() ? base : base + "/" + relDir, entry, replace, mode, madeHere));
        made.files << madeHere.files;
        made.dirs << madeHere.dirs;
        if (!ok) {
            // The caller tells a full disk from a damaged entry by errno.
            const int error = errno;
            undo(undoAll ? made : madeHere);
            errno = error;
            break;
        }
    }
    if (dirFd >= 0)
        ::close(dirFd);
    return ok;
}

void QArchiveReader::undo(const Made &made)
{
    for (auto it = made.files.crbegin(); it != made.files.crend(); ++it)
        QFile::remove(*it);
    for (auto it = made.dirs.crbegin(); it != made.dirs.crend(); ++it)
        QDir().rmdir(*it);
}

bool QArchiveReader::checkedEntries(QList<Entry> &entries) const
{
    entries.clear();
    if (!m_pZip)
        return false;
    const zip_int64_t count = zip_get_num_entries(m_pZip, 0);
    if (count < 0 || count > MaxEntries)
        return false;
    QSet<QString> names;
    quint64 total = 0;
    quint64 packed = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        Entry entry;
        if (!readEntry(quint64(i), entry))
            return false;
        if (entry.relPath.isEmpty())
            continue; // "./" and the like
        if (names.contains(entry.relPath))
            return false;
        names.insert(entry.relPath);
        total += entry.size;
        packed += entry.packedSize;
        if (total > MaxTotalSize)
            return false;
        entries << entry;
    }
    return total <= RatioExemptSize || total <= packed * MaxRatio;
}

QStringList QArchiveReader::checkedNames() const
{
    QList<Entry> entries;
    QStringList names;
    if (!checkedEntries(entries))
        return names;
    // Entries without a name of their own ("./") keep their place, so that a name's position
    // is its index.
    const zip_int64_t count = zip_get_num_entries(m_pZip, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names.append(QString());
    for (const Entry &entry : std::as_const(entries))
        names[qsizetype(entry.index)] = entry.relPath;
    return names;
}

bool QArchiveReader::checkAll() const
{
    QList<Entry> entries;
    return checkedEntries(entries);
}

bool QArchiveReader::extractAll(const QString &folder)
{
    QString base;
    const int baseFd = m_pZip ? openBase(folder, base) : -1;
    if (baseFd < 0)
        return false;
    if (m_pSource)
        m_pSource->forgetKept();

    // Check the whole archive before anything is written.
    QList<Entry> entries;
    const bool ok = checkedEntries(entries) && writeEntries(base, baseFd, entries, false, true);
    ::close(baseFd);
    return ok;
}

qint64 QArchiveReader::entrySize(qint64 index) const
{
    Entry entry;
    if (!m_pZip || index < 0 || index >= zip_get_num_entries(m_pZip, 0) || !readEntry(quint64(index), entry))
        return -1;
    return qint64(qMin<quint64>(entry.size, quint64(std::numeric_limits<qint64>::max())));
}

bool QArchiveReader::readBytes(qint64 index, QByteArray &bytes, qint64 limit)
{
    bytes.clear();
    Entry entry;
    if (!m_pZip || index < 0 || index >= zip_get_num_entries(m_pZip, 0) || !readEntry(quint64(index), entry)
        || entry.isDir || entry.size > quint64(qMax<qint64>(0, limit)))
        return false;
    if (m_pSource)
        m_pSource->forgetKept();
    zip_file_t *file = zip_fopen_index(m_pZip, entry.index, 0);
    if (!file)
        return false;
    bytes.resize(qsizetype(entry.size));
    // The directory's size is what is read, no more: an entry that unpacks to other than it says is damaged.
    const zip_int64_t n = entry.size ? zip_fread(file, bytes.data(), entry.size) : 0;
    char extra;
    const bool read = n == zip_int64_t(entry.size) && zip_fread(file, &extra, 1) == 0;
    zip_fclose(file);
    if (!read)
        bytes.clear();
    return read;
}

bool QArchiveReader::extractSome(const QString &folder, const QList<qint64> &indexes)
{
    if (!m_pZip)
        return false;
    if (m_pSource)
        m_pSource->forgetKept();
    const zip_int64_t count = zip_get_num_entries(m_pZip, 0);
    QList<Entry> entries;
    entries.reserve(indexes.size());
    for (const qint64 index : indexes) {
        Entry entry;
        if (index < 0 || index >= count || !readEntry(quint64(index), entry) || entry.relPath.isEmpty()
            || entry.size > MaxTotalSize || (entry.size > RatioExemptSize && entry.size > entry.packedSize * MaxRatio))
            return false;
        entries << entry;
    }
    QString base;
    const int baseFd = openBase(folder, base);
    if (baseFd < 0)
        return false;
    const bool ok = writeEntries(base, baseFd, entries, true, false);
    const int error = errno;
    ::close(baseFd);
    errno = error;
    return ok;
}

bool QArchiveReader::extractOne(const QString &folder, qint64 index)
{
    return extractSome(folder, {index});
}
