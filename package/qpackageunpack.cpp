#include "qpackageunpack.h"

#include "fileidentity.h"
#include "ipackrell.h"
#include "ownermark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

#include <cerrno>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

const QString UnfinishedMark = QStringLiteral(".unpacking");
// Beside the mark: the content of the package as the open read it (fileContentIdentity, or the
// line of a large file as written while its digest was still being read).
const QString UnfinishedContent = QStringLiteral(".unpackingcontent");
// A line of a file as written stands for it only when nothing but its mode, links or place
// changed within this time of the line, as the folder's record of the lesson file has it.
constexpr qint64 ContentLineSeconds = 120;
// A package's entry of a mark's name would speak for the folder.
bool isMarkName(const QString &name)
{
    return QPackageUnpack::isOwnName(name);
}

// Page and record files are many and large and are needed one at a time; every other file (the
// manifest, resources, pictures) is needed as soon as the first page is read.
bool isPageFile(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^page\\d+\\.(svg|osrec)$"));
    return pattern.match(name).hasMatch();
}

// The reserve is four times the largest page (its page and record file): a page written anew
// goes beside the file it replaces until it is whole, the teacher's writing may double it, and
// the page left before is written back too. A light lesson still keeps room for a page full of
// handwriting written a few times over (such a page is about 150 KB); a lesson of huge pages
// does not keep a small cache mostly empty.
constexpr quint64 ReserveFactor = 4;
constexpr quint64 MinReserve = quint64(1) << 20;
constexpr quint64 MaxReserve = quint64(32) << 20;

// The page a page or record file belongs to: "page12" for page12.svg and page12.osrec.
QString pageOf(const QString &name)
{
    return name.section('.', 0, 0);
}

// A failure of the folder's side (no room, the disk) passes; one of the package's own bytes stays.
bool isPassingFailure(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EIO || error == EMFILE || error == ENFILE || error == ENOMEM
        || error == EROFS;
}

std::function<void(const QString &)> &completionHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

} // namespace

bool QPackageUnpack::isOwnName(const QString &entry)
{
    // The records the working folder keeps of itself (the unpacking's mark, its owner, the lesson
    // file it holds and that file's content) and the folder the save builds its package in.
    static const QStringList own {UnfinishedMark, UnfinishedContent, OwnerMark::fileName(), QStringLiteral(".lesson"),
        QStringLiteral(".lessoncontent"), QStringLiteral("temp")};
    return own.contains(entry.section('/', 0, 0, QString::SectionSkipEmpty));
}

QPackageUnpack::QPackageUnpack(const QString &folder) : m_strFolder(folder), m_library(QStringLiteral("Packrell")) { }

QPackageUnpack::~QPackageUnpack()
{
    stop();
    if (m_pPacker) {
        m_pPacker->closeArchiveForReading();
        m_pPacker->releaseArchiver();
    }
    m_pPacker = nullptr;
    m_library.unload();
}

bool QPackageUnpack::loadPacker()
{
    const auto entry = m_library.load() ? m_library.entryPoint<PackrellEntry>() : nullptr;
    m_pPacker = entry ? entry() : nullptr;
    if (!m_pPacker)
        qWarning("create Packrell: dlopen(): %s\n", qPrintable(m_library.errorString()));
    return m_pPacker != nullptr;
}

qint64 QPackageUnpack::roomFor(const QString &folder, const QList<qint64> &sizes)
{
    struct statvfs vfs;
    const qint64 block
        = ::statvfs(QFile::encodeName(folder).constData(), &vfs) == 0 && vfs.f_frsize > 0 ? qint64(vfs.f_frsize) : 4096;
    qint64 room = 0;
    for (const qint64 size : sizes)
        room += (qMax<qint64>(0, size) + block - 1) / block * block;
    return room;
}

QPackageUnpack *QPackageUnpack::start(const QString &archive, const QString &folder, const QString &opened,
    const QByteArray &identity, const std::function<void(double)> &progress, Failure *failure)
{
    Failure ignored;
    Failure &failed = failure ? *failure : ignored;
    failed = Failure();
    auto *unpack = new QPackageUnpack(folder);
    unpack->m_strArchive = opened;
    unpack->m_identity = identity;
    if (!unpack->loadPacker()) {
        failed.error = ENOENT;
        delete unpack;
        return nullptr;
    }
    IPackrell *packer = unpack->m_pPacker;
    const QStringList names = packer->openArchiveForReading(archive) ? packer->checkedEntryNames() : QStringList();
    unpack->m_names = names;
    if (names.isEmpty()) {
        failed.refused = true;
        delete unpack;
        return nullptr;
    }
    QHash<QString, quint64> pageSizes;
    QList<qint64> others;
    QList<qint64> otherSizes;
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        // A package's own mark would stand in for the one naming it.
        if (name.isEmpty() || isMarkName(name))
            continue;
        if (isPageFile(name)) {
            unpack->m_pending.insert(name, i);
            unpack->m_order.append(name);
            const qint64 size = packer->entrySize(i);
            unpack->m_sizes.insert(name, size);
            pageSizes[pageOf(name)] += quint64(qMax<qint64>(0, size));
        } else {
            others.append(i);
            otherSizes.append(packer->entrySize(i));
        }
    }
    quint64 largest = 0;
    for (const quint64 size : std::as_const(pageSizes))
        largest = qMax(largest, size);
    // Every file but the pages in one go: the folder is resolved once, not once a file. The pages
    // follow on a thread, which must tell no one.
    packer->setReadProgress(progress);
    errno = 0;
    const bool unpacked = others.isEmpty() || packer->extractEntries(folder, others);
    const int error = errno;
    packer->setReadProgress({});
    if (!unpacked) {
        failed.error = error;
        // What the open needs at once: every file but the pages, and the largest page to show.
        failed.needed = roomFor(folder, otherSizes + QList<qint64> {qint64(largest)});
        delete unpack;
        return nullptr;
    }
    unpack->m_nReserve = reserveFor(largest);
    return unpack;
}

void QPackageUnpack::begin()
{
    if (!m_thread.joinable() && !m_bStop)
        m_thread = std::thread([this] { run(); });
}

quint64 QPackageUnpack::reserveFor(quint64 largestPage)
{
    const quint64 times = largestPage > MaxReserve / ReserveFactor ? MaxReserve : largestPage * ReserveFactor;
    return qBound(MinReserve, times, MaxReserve);
}

bool QPackageUnpack::leavesReserve(const QString &name) const
{
    struct statvfs vfs;
    if (::statvfs(QFile::encodeName(m_strFolder).constData(), &vfs) != 0 || vfs.f_frsize == 0)
        return true;
    const quint64 block = vfs.f_frsize;
    const quint64 size = quint64(qMax<qint64>(0, m_sizes.value(name)));
    const quint64 blocks = (size + block - 1) / block + (m_nReserve + block - 1) / block;
    return quint64(vfs.f_bavail) >= blocks;
}

void QPackageUnpack::unpackLocked(const QString &name, Room room)
{
    const auto it = m_pending.constFind(name);
    if (it == m_pending.constEnd())
        return;
    if (room == Room::KeepReserve && !leavesReserve(name)) {
        holdBackLocked(name, ENOSPC);
        return;
    }
    if (!packageKeptLocked())
        return;
    errno = 0;
    if (m_pPacker->extractEntry(m_strFolder, it.value())) {
        const QString path = m_strFolder + "/" + name;
        if (m_bResumed && completionHook())
            completionHook()(path);
        // Changed while it was read: the file may be of either version, so it does not stay.
        if (!packageKeptLocked()) {
            QFile::remove(path);
            return;
        }
        // Taken before anyone can ask for the file: it is what the package holds.
        m_unpacked.insert(name, fileIdentity(path));
        m_heldBack.remove(name);
        m_pending.erase(it);
        return;
    }
    const int error = errno;
    // A package changed under the read is not damaged: it is no longer the one opened.
    if (!packageKeptLocked())
        return;
    if (!isPassingFailure(error)) {
        // The package's own bytes are bad: no later try would read them.
        m_heldBack.remove(name);
        m_pending.erase(it);
        loseLocked({name});
        qWarning("%s cannot be unpacked from the document.", qPrintable(name));
        return;
    }
    holdBackLocked(name, error);
}

bool QPackageUnpack::packageKeptLocked()
{
    if (!m_bResumed || m_bPackageChanged)
        return !m_bPackageChanged;
    if (fileIdentity(m_strArchive) == m_identity)
        return true;
    qWarning("The package %s changed while the working folder %s was completed from it; nothing more is taken from "
             "it.",
        qPrintable(m_strArchive), qPrintable(m_strFolder));
    loseEverythingLocked();
    return false;
}

void QPackageUnpack::loseEverythingLocked()
{
    // The package the open read no longer is: what was still to come from it can no longer be had.
    // Nothing is packed or held back any more (a file the folder lacks is then known as lost), and
    // a changed package keeps the folder from passing for complete.
    m_bPackageChanged = true;
    m_pending.clear();
    m_heldBack.clear();
}

void QPackageUnpack::loseLocked(const QSet<QString> &names)
{
    m_lost.unite(names);
}

bool QPackageUnpack::packageChanged()
{
    QMutexLocker lock(&m_mutex);
    return m_bPackageChanged;
}

bool QPackageUnpack::isComplete()
{
    QMutexLocker lock(&m_mutex);
    return m_pending.isEmpty() && m_heldBack.isEmpty() && m_lost.isEmpty() && !m_bPackageChanged;
}

void QPackageUnpack::holdBackLocked(const QString &name, int error)
{
    if (m_heldBack.contains(name))
        return;
    m_heldBack.insert(name);
    if (error == ENOSPC || error == EDQUOT)
        qWarning("Not enough space to open %s in %s; it is unpacked when it is needed.", qPrintable(name),
            qPrintable(m_strFolder));
    else
        qWarning("%s cannot be unpacked into %s now; it is unpacked when it is needed.", qPrintable(name),
            qPrintable(m_strFolder));
}

void QPackageUnpack::run()
{
    for (const QString &name : std::as_const(m_order)) {
        if (m_bStop)
            return;
        QMutexLocker lock(&m_mutex);
        // What failed once is tried again when it is asked for, not on every pass.
        if (!m_heldBack.contains(name))
            unpackLocked(name, Room::KeepReserve);
    }
}

void QPackageUnpack::ensure(const QString &name, Room room)
{
    QMutexLocker lock(&m_mutex);
    unpackLocked(name, room);
}

bool QPackageUnpack::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    QMutexLocker lock(&m_mutex);
    for (const QString &name : std::as_const(m_order))
        unpackLocked(name, Room::KeepReserve);
    return m_heldBack.isEmpty();
}

void QPackageUnpack::stop()
{
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool QPackageUnpack::holdBackAgain(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    const auto unpacked = m_unpacked.constFind(name);
    const qint64 index = m_names.indexOf(name);
    if (m_bPackageChanged || unpacked == m_unpacked.constEnd() || unpacked.value().isEmpty() || index < 0
        || m_pending.contains(name))
        return false;
    // The package file on disk must still hold these bytes: once it was replaced, the file here
    // is the only copy a restore could have.
    if (m_identity.isEmpty() || fileIdentity(m_strArchive) != m_identity)
        return false;
    // Only the package's own bytes, as unpacked: anything written since is work.
    const QString path = m_strFolder + "/" + name;
    if (fileIdentity(path) != unpacked.value() || !QFile::remove(path))
        return false;
    m_unpacked.erase(unpacked);
    m_pending.insert(name, index);
    m_heldBack.insert(name);
    return true;
}

bool QPackageUnpack::isHeldBack(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    return m_heldBack.contains(name);
}

qint64 QPackageUnpack::heldBackRoom(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    return m_heldBack.contains(name) ? roomFor(m_strFolder, {m_sizes.value(name)}) : 0;
}

bool QPackageUnpack::isLost(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    return m_lost.contains(name);
}

bool QPackageUnpack::isPacked(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    return m_pending.contains(name);
}

QByteArray QPackageUnpack::unpackedIdentity(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    return m_unpacked.value(name);
}

QHash<QString, QByteArray> QPackageUnpack::unpackedIdentities()
{
    QMutexLocker lock(&m_mutex);
    return m_unpacked;
}

bool QPackageUnpack::markUnfinished(
    const QString &folder, const QString &archive, const QByteArray &identity, const QByteArray &content)
{
    // The content first: a mark is never left with the content of another package beside it.
    if (!content.isEmpty() && !ReplacingSave::writeReplacing(folder + "/" + UnfinishedContent, content))
        QFile::remove(folder + "/" + UnfinishedContent);
    return writeIdentityRecord(folder + "/" + UnfinishedMark, archive, identity);
}

void QPackageUnpack::markFinished(const QString &folder)
{
    QFile::remove(folder + "/" + UnfinishedMark);
    QFile::remove(folder + "/" + UnfinishedContent);
}

void QPackageUnpack::acceptContent(const QString &folder, const QByteArray &content)
{
    QByteArray lines;
    if (PlainFile::read(folder + "/" + UnfinishedContent, lines, 8192) != PlainFile::Result::Ok)
        lines.clear();
    QByteArrayList kept = lines.trimmed().split('\n');
    kept.removeAll(QByteArray());
    kept.removeAll(content);
    // The content the open read stays first; a few saves' are plenty.
    while (kept.size() > 3)
        kept.removeAt(1);
    kept.append(content);
    if (!ReplacingSave::writeReplacing(folder + "/" + UnfinishedContent, kept.join('\n')))
        qWarning("The working folder %s cannot record the package its save is writing.", qPrintable(folder));
}

void QPackageUnpack::followPackage(const QString &path, const QByteArray &identity)
{
    QMutexLocker lock(&m_mutex);
    m_strArchive = path;
    m_identity = identity;
}

bool QPackageUnpack::keepsUnfinishedContent(const QString &folder, const QString &archive, QByteArray *identity)
{
    QByteArray lines;
    if (PlainFile::read(folder + "/" + UnfinishedContent, lines, 8192) != PlainFile::Result::Ok)
        return false;
    struct stat st;
    if (::lstat(QFile::encodeName(archive).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const QByteArray now = fileIdentityOf(st);
    bool kept = false;
    QByteArray digest;
    // One line for each package the folder may take its pages from: the one opened, and a save's.
    for (const QByteArray &line : lines.trimmed().split('\n')) {
        const QByteArray content = line.trimmed();
        if (content.startsWith("c1:")) {
            // Read whole, and still the same file once read.
            if (digest.isEmpty())
                digest = fileContentIdentity(archive);
            kept = digest == content && fileIdentity(archive) == now;
        } else if (content.startsWith("w1:")) {
            const qsizetype cut = content.lastIndexOf(':');
            bool ok = false;
            const qint64 written = content.mid(cut + 1).toLongLong(&ok);
            kept = ok && content.left(cut) == writtenIdentityOf(st)
                && qint64(st.st_ctim.tv_sec) <= written + ContentLineSeconds;
        }
        if (kept)
            break;
    }
    if (kept && identity)
        *identity = now;
    return kept;
}

bool QPackageUnpack::isUnfinished(const QString &folder)
{
    const QFileInfo mark(folder + "/" + UnfinishedMark);
    return mark.exists() || mark.isSymLink();
}

QString QPackageUnpack::unfinishedPackage(const QString &folder, QByteArray *identity)
{
    return readIdentityRecord(folder + "/" + UnfinishedMark, identity);
}

void QPackageUnpack::setCompletionHook(std::function<void(const QString &file)> hook)
{
    completionHook() = std::move(hook);
}

QPackageUnpack *QPackageUnpack::resume(const QString &folder, bool *packageChanged)
{
    if (packageChanged)
        *packageChanged = false;
    QByteArray identity;
    const QString archive = unfinishedPackage(folder, &identity);
    // Read against the folder the program happens to run in, a relative path could name anything.
    if (archive.isEmpty() || !QFileInfo(archive).isAbsolute() || !QFileInfo(archive).isFile()) {
        qWarning("The package %s of the working folder %s is not there; what was unpacked is kept.",
            qPrintable(archive), qPrintable(folder));
        // A mark without an absolute path names no lesson that could have been removed.
        if (packageChanged)
            *packageChanged = QFileInfo(archive).isAbsolute();
        return nullptr;
    }
    // Another version of the lesson in its place would mix two versions page by page. The same
    // bytes are the same package, whatever became of the file's mode, links or place: its content
    // as the open read it tells, and from now on its identity as it is.
    if (identity.isEmpty()
        || (fileIdentity(archive) != identity && !keepsUnfinishedContent(folder, archive, &identity))) {
        qWarning("The package %s is no longer the one the working folder %s was opened from; what was unpacked is "
                 "kept and nothing is taken from it.",
            qPrintable(archive), qPrintable(folder));
        // A mark of an older version keeps no identity: whether the package changed is not known.
        if (packageChanged)
            *packageChanged = !identity.isEmpty();
        return nullptr;
    }
    auto *unpack = new QPackageUnpack(folder);
    if (!unpack->loadPacker()) {
        delete unpack;
        return nullptr;
    }
    IPackrell *packer = unpack->m_pPacker;
    const QStringList names = packer->openArchiveForReading(archive) ? packer->checkedEntryNames() : QStringList();
    if (names.isEmpty()) {
        delete unpack;
        return nullptr;
    }
    unpack->m_names = names;
    unpack->m_bResumed = true;
    unpack->m_strArchive = archive;
    unpack->m_identity = identity;
    QHash<QString, quint64> pageSizes;
    QStringList others;
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        if (name.isEmpty() || name.endsWith('/') || isMarkName(name))
            continue;
        const qint64 size = packer->entrySize(i);
        const bool page = isPageFile(name);
        if (page)
            pageSizes[pageOf(name)] += quint64(qMax<qint64>(0, size));
        const QFileInfo there(folder + "/" + name);
        if (there.exists() || there.isSymLink())
            continue;
        unpack->m_pending.insert(name, i);
        unpack->m_sizes.insert(name, size);
        if (page)
            unpack->m_order.append(name);
        else
            others.append(name);
    }
    quint64 largest = 0;
    for (const quint64 size : std::as_const(pageSizes))
        largest = qMax(largest, size);
    unpack->m_nReserve = reserveFor(largest);
    // Everything but the pages is needed as soon as the first page is read.
    unpack->m_order = others + unpack->m_order;
    {
        QMutexLocker lock(&unpack->m_mutex);
        // In one call, the folder resolved once, as an open unpacks them; what that call did not
        // write is then taken one by one, where each failure is told apart (held back or lost).
        QStringList remaining = others;
        QList<qint64> indexes;
        for (const QString &name : std::as_const(others))
            indexes.append(unpack->m_pending.value(name));
        if (!indexes.isEmpty() && unpack->packageKeptLocked()) {
            const bool all = packer->extractEntries(folder, indexes);
            // The call stops at the first file it cannot write and keeps those before it.
            QStringList written;
            for (const QString &name : std::as_const(others)) {
                const QFileInfo there(folder + "/" + name);
                if (!all && !there.exists() && !there.isSymLink())
                    break;
                written.append(name);
            }
            if (completionHook()) {
                for (const QString &name : std::as_const(written))
                    completionHook()(folder + "/" + name);
            }
            // Changed while it was read: the files may be of either version, so none of them stays.
            if (!unpack->packageKeptLocked()) {
                for (const QString &name : std::as_const(written))
                    QFile::remove(folder + "/" + name);
                return unpack;
            }
            for (const QString &name : std::as_const(written)) {
                // Taken before anyone can ask for the file: it is what the package holds.
                unpack->m_unpacked.insert(name, fileIdentity(folder + "/" + name));
                unpack->m_pending.remove(name);
            }
            remaining = others.mid(written.size());
        }
        for (const QString &name : std::as_const(remaining))
            unpack->unpackLocked(name, Room::Needed);
    }
    return unpack;
}

bool QPackageUnpack::takeFrom(
    const QString &archive, const QByteArray &identity, const QString &folder, const QStringList &names)
{
    if (names.isEmpty())
        return true;
    if (identity.isEmpty() || fileIdentity(archive) != identity)
        return false;
    QPackageUnpack unpack(folder);
    if (!unpack.loadPacker())
        return false;
    IPackrell *packer = unpack.m_pPacker;
    const QStringList entries = packer->openArchiveForReading(archive) ? packer->checkedEntryNames() : QStringList();
    QList<qint64> indexes;
    for (const QString &name : names) {
        const qint64 index = entries.indexOf(name);
        if (index < 0 || name.contains('/') || isMarkName(name))
            return false;
        indexes.append(index);
    }
    // Only what is no plain file goes: a page file written since is work, and is never replaced.
    for (const QString &name : names) {
        struct stat st;
        const QByteArray path = QFile::encodeName(folder + "/" + name);
        if (::lstat(path.constData(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            return false;
        if (::lstat(path.constData(), &st) == 0 && ::unlink(path.constData()) != 0)
            return false;
    }
    const bool taken = packer->extractEntries(folder, indexes);
    if (taken && fileIdentity(archive) == identity)
        return true;
    for (const QString &name : names)
        QFile::remove(folder + "/" + name);
    return false;
}
