#include "qarchivewriter.h"

#include "replacingsave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

QString absolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool lstatPath(const QString &path, struct stat &st)
{
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// A zip archive without entries: just the end-of-central-directory record.
bool writeEmptyArchive(int fd)
{
    static const char eocd[22] = {'P', 'K', 5, 6};
    return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, eocd, sizeof eocd, 0) == ssize_t(sizeof eocd);
}

// Without a level libzip deflates as hard as it can. On a large handwritten document (pages of
// point lists) level 3 packs in under half the time of zlib's default level 6, while the package
// grows by about 8%; level 1 is faster still but grows it by 16%.
const int DeflateLevel = 3;

// Pictures, sounds and films are compressed already: deflating them again costs time for nothing.
bool isPacked(const QString &fileName)
{
    static const QStringList suffixes
        = {"png", "jpg", "jpeg", "gif", "mp3", "mp4", "avi", "wmv", "flv", "swf", "zip", "gz", "kvd", "resitem"};
    return suffixes.contains(QFileInfo(fileName).suffix().toLower());
}

// The archive's bytes go straight into our temporary file. libzip's own file target would write
// them into a second temporary file, whose random name starts up the whole crypto library: some
// megabytes paged in at the first save of a session, for a name.
struct FileTarget
{
    int fd = -1;
    zip_error_t error;
};

zip_int64_t failed(FileTarget *target, int zipError)
{
    zip_error_set(&target->error, zipError, errno);
    return -1;
}

zip_int64_t fileTarget(void *userdata, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto *target = static_cast<FileTarget *>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_COMMIT_WRITE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &target->error);
        struct stat file;
        if (!st)
            return -1;
        if (::fstat(target->fd, &file) != 0)
            return failed(target, ZIP_ER_READ);
        zip_stat_init(st);
        st->size = zip_uint64_t(file.st_size);
        st->mtime = file.st_mtime;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_READ: {
        const ssize_t n = ::read(target->fd, data, len);
        return n < 0 ? failed(target, ZIP_ER_READ) : zip_int64_t(n);
    }
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_SEEK_WRITE: {
        const auto *args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, len, &target->error);
        if (!args)
            return -1;
        return ::lseek(target->fd, off_t(args->offset), args->whence) < 0 ? failed(target, ZIP_ER_SEEK) : 0;
    }
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_TELL_WRITE: {
        const off_t position = ::lseek(target->fd, 0, SEEK_CUR);
        return position < 0 ? failed(target, ZIP_ER_TELL) : zip_int64_t(position);
    }
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
        // The file is new and ours alone: beginning, rolling back and removing all leave it empty.
        if (::ftruncate(target->fd, 0) != 0 || ::lseek(target->fd, 0, SEEK_SET) != 0)
            return failed(target, ZIP_ER_WRITE);
        return 0;
    case ZIP_SOURCE_WRITE: {
        const char *bytes = static_cast<const char *>(data);
        for (zip_uint64_t done = 0; done < len;) {
            const ssize_t n = ::write(target->fd, bytes + done, size_t(len - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return failed(target, ZIP_ER_WRITE);
            done += zip_uint64_t(n);
        }
        return zip_int64_t(len);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&target->error, data, len);
    case ZIP_SOURCE_FREE:
        // The descriptor belongs to the writer, which closes it.
        zip_error_fini(&target->error);
        delete target;
        return 0;
    default:
        zip_error_set(&target->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The write is told on in steps of a thousandth: a bar moves smoothly, and the caller is not
// called for every block.
constexpr double WriteProgressStep = 0.001;

void tellWriteProgress(zip_t *, double fraction, void *progress)
{
    (*static_cast<const std::function<void(double)> *>(progress))(fraction);
}

} // namespace

QArchiveWriter::~QArchiveWriter()
{
    discard();
}

bool QArchiveWriter::begin(const QString &target)
{
    discard();
    m_nError = 0;
    m_failedWhere = IPackrell::Where::Nowhere;
    if (target.isEmpty())
        return false;
    const QString absTarget = absolutePath(target);
    const QFileInfo parent(QFileInfo(absTarget).absolutePath());
    if (!parent.isDir()) {
        fail(IPackrell::Where::Target, parent.exists() || parent.isSymLink() ? ENOTDIR : ENOENT);
        return false;
    }

    // A save killed before its rename leaves its archive; only ones with our mark that no running
    // save holds are ever removed, at the open of ours.
    m_pFile = std::make_unique<ReplacingSave::File>(
        absTarget, ReplacingSave::File::Permissions::KeepReplaced, DiskSync::WaitWithFolder);
    m_pFile->setHeldUntilPlaced(true);
    struct stat temp;
    if (!m_pFile->open(QStringLiteral("save")) || ::fstat(m_pFile->device()->handle(), &temp) != 0) {
        fail(IPackrell::Where::Target, m_pFile->error());
        discard();
        return false;
    }
    m_fd = m_pFile->device()->handle();
    m_tempDevice = temp.st_dev;
    m_tempInode = temp.st_ino;

    auto *fileData = new FileTarget;
    fileData->fd = m_fd;
    zip_error_init(&fileData->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_function_create(fileTarget, fileData, &error);
    if (source) {
        m_pZip = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!m_pZip)
            zip_source_free(source);
    } else {
        zip_error_fini(&fileData->error);
        delete fileData;
    }
    zip_error_fini(&error);
    if (!m_pZip) {
        discard();
        return false;
    }
    m_strTarget = absTarget;
    return true;
}

bool QArchiveWriter::addFolderAndFinish(const QString &folder, const QString &target)
{
    return addFolderAndWrite(folder, target) && commit();
}

bool QArchiveWriter::addFolderAndWrite(const QString &folder, const QString &target)
{
    if (!m_pZip || absolutePath(target) != m_strTarget)
        return false;
    struct stat st;
    const QString root = absolutePath(folder);
    if (!lstatPath(root, st) || !S_ISDIR(st.st_mode)) {
        fail(IPackrell::Where::Source, ENOTDIR);
        discard();
        return false;
    }
    int count = m_nCarried;
    if (!addTree(root, QString(), count)) {
        fail(IPackrell::Where::Source);
        discard();
        return false;
    }
    return write(count);
}

bool QArchiveWriter::carryFrom(const QString &source, const QStringList &names)
{
    if (!m_pZip)
        return false;
    int error = 0;
    zip_t *from = zip_open(QFile::encodeName(source).constData(), ZIP_RDONLY, &error);
    if (!from) {
        fail(IPackrell::Where::Source, error == ZIP_ER_NOENT ? ENOENT : (errno ? errno : EIO));
        discard();
        return false;
    }
    m_sources.append(from);
    for (const QString &name : names) {
        const QByteArray utf8 = name.toUtf8();
        const zip_int64_t index = zip_name_locate(from, utf8.constData(), ZIP_FL_ENC_UTF_8);
        zip_stat_t st;
        if (index < 0 || zip_stat_index(from, zip_uint64_t(index), 0, &st) != 0) {
            qWarning("%s lacks %s: it cannot be carried.", qPrintable(source), qPrintable(name));
            fail(IPackrell::Where::Source, ENOENT);
            discard();
            return false;
        }
        // The whole entry (start 0, length -1) comes as the source stores it, still compressed;
        // with its own method set, libzip writes those bytes as they are instead of packing them again.
        zip_source_t *carried = zip_source_zip(m_pZip, from, zip_uint64_t(index), 0, 0, -1);
        const zip_int64_t added
            = carried ? zip_file_add(m_pZip, utf8.constData(), carried, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (added < 0) {
            if (carried)
                zip_source_free(carried);
            fail(IPackrell::Where::Source, EIO);
            discard();
            return false;
        }
        const zip_int32_t method = (st.valid & ZIP_STAT_COMP_METHOD) ? zip_int32_t(st.comp_method) : ZIP_CM_STORE;
        if (zip_set_file_compression(m_pZip, zip_uint64_t(added), method, 0) != 0) {
            fail(IPackrell::Where::Source, EIO);
            discard();
            return false;
        }
        ++m_nCarried;
    }
    return true;
}

void QArchiveWriter::fail(IPackrell::Where where, int error)
{
    m_nError = error ? error : (errno ? errno : EIO);
    m_failedWhere = where;
}

void QArchiveWriter::closeSources()
{
    for (zip_t *source : std::as_const(m_sources))
        zip_discard(source);
    m_sources.clear();
    m_nCarried = 0;
}

bool QArchiveWriter::addTree(const QString &dir, const QString &prefix, int &count)
{
    const QStringList names
        = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString path = dir + "/" + name;
        const QString entry = prefix + name;
        struct stat st;
        if (!lstatPath(path, st))
            return false;
        if (S_ISDIR(st.st_mode)) {
            if (zip_dir_add(m_pZip, (entry).toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
                return false;
            ++count;
            if (!addTree(path, entry + "/", count))
                return false;
            continue;
        }
        // Links, sockets and devices never go into a package: a link could pull any file
        // of the user's into an archive that is then passed on.
        if (!S_ISREG(st.st_mode) || (st.st_dev == m_tempDevice && st.st_ino == m_tempInode) || path == m_strTarget)
            continue;
        zip_source_t *source = zip_source_file(m_pZip, QFile::encodeName(path).constData(), 0, -1);
        if (!source)
            return false;
        const zip_int64_t index
            = zip_file_add(m_pZip, entry.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        const bool stored = isPacked(name);
        if (zip_set_file_compression(
                m_pZip, zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, stored ? 0 : DeflateLevel)
            != 0)
            return false;
        ++count;
    }
    return true;
}

bool QArchiveWriter::write(int count)
{
    // libzip writes every entry in zip_close and tells how far it has come as it goes.
    if (m_progress)
        zip_register_progress_callback_with_state(m_pZip, WriteProgressStep, tellWriteProgress, nullptr, &m_progress);
    if (zip_close(m_pZip) != 0) {
        // Our own target reports a write, seek or tell; anything else is a file or an entry read.
        const zip_error_t *error = zip_get_error(m_pZip);
        const int code = zip_error_code_zip(error);
        const bool target = code == ZIP_ER_WRITE || code == ZIP_ER_SEEK || code == ZIP_ER_TELL || code == ZIP_ER_CLOSE;
        const int system = zip_error_code_system(error);
        fail(target ? IPackrell::Where::Target : IPackrell::Where::Source,
            system > 0 && zip_error_system_type(error) == ZIP_ET_SYS ? system : EIO);
        discard();
        return false;
    }
    m_pZip = nullptr;
    closeSources();
    // libzip removes an archive without entries instead of writing it.
    if (count == 0 && !writeEmptyArchive(m_fd)) {
        fail(IPackrell::Where::Target);
        discard();
        return false;
    }
    // On disk, with the mode (and the group) of the file it replaces, before it replaces it: a
    // power cut just after the rename must not leave an empty file under the package's name.
    if (!m_pFile->finish()) {
        qWarning(
            "The package for %s cannot be finished: %s", qPrintable(m_strTarget), qPrintable(m_pFile->errorString()));
        fail(IPackrell::Where::Target, m_pFile->error());
        discard();
        return false;
    }
    m_bWritten = true;
    return true;
}

bool QArchiveWriter::writtenNames(QStringList &names) const
{
    names.clear();
    if (!m_bWritten)
        return false;
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(writtenFile()).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return false;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    bool read = count >= 0;
    for (zip_int64_t i = 0; read && i < count; ++i) {
        const char *name = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        read = name != nullptr;
        if (read)
            names.append(QString::fromUtf8(name));
    }
    zip_discard(zip);
    if (!read)
        names.clear();
    return read;
}

bool QArchiveWriter::commit()
{
    if (!m_bWritten)
        return false;
    m_bWritten = false;
    if (!m_pFile->place()) {
        fail(IPackrell::Where::Target, m_pFile->error());
        discard();
        return false;
    }
    m_pFile.reset();
    m_fd = -1;
    m_strTarget.clear();
    return true;
}

void QArchiveWriter::discard()
{
    m_bWritten = false;
    if (m_pZip) {
        zip_discard(m_pZip);
        m_pZip = nullptr;
    }
    closeSources();
    // A file not yet in place goes with its writer.
    m_pFile.reset();
    m_fd = -1;
    m_tempDevice = 0;
    m_tempInode = 0;
    m_strTarget.clear();
}
