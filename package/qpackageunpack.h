#ifndef QPACKAGEUNPACK_H
#define QPACKAGEUNPACK_H

#include "qmodulelibrary.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <thread>

class IPackrell;

// Unpacks a package into its working folder in two steps, so that a large document opens at
// once: the manifest and every file but the page and record files first, then the page and
// record files on a thread of their own. A page file asked for before the thread reached it is
// unpacked on the spot. The whole archive is checked before anything is written, as a full
// unpack does. An entry that cannot be written (no room, a read error) is held back, not lost:
// asking for it again, or finishing, tries again. What nobody asked for yet is held back also
// when it would leave less than a reserve free: the working copies of the pages the teacher
// edits must still find room when the lesson does not fit.
//
// While a folder is being unpacked it carries a mark naming its package; the mark goes only once
// every file is there, so a folder left by a crash during an open is recognised and completed
// from its package.
class QPackageUnpack
{
public:
    ~QPackageUnpack();
    QPackageUnpack(const QPackageUnpack &) = delete;
    QPackageUnpack &operator=(const QPackageUnpack &) = delete;

    // Null when the archive is refused or one of the files unpacked at once cannot be written;
    // the folder may then hold some of them.
    // opened and identity name the package as the open took it (its canonical path and
    // fileIdentity): a file that cannot be read from it while it is still that package is damaged.
    // progress is told how far the files unpacked at once have come, while they are.
    // A start that fails tells why in failure: the archive refused as a whole, or the error of the
    // write that failed (errno) and the room the files unpacked at once and the first page need.
    struct Failure
    {
        bool refused = false;
        int error = 0;
        qint64 needed = 0;
    };
    static QPackageUnpack *start(const QString &archive, const QString &folder, const QString &opened = {},
        const QByteArray &identity = {}, const std::function<void(double)> &progress = {}, Failure *failure = nullptr);
    // The room (bytes, in whole blocks of the folder's file system) the entries of sizes take there.
    static qint64 roomFor(const QString &folder, const QList<qint64> &sizes);
    // Starts the thread that unpacks the pages, once the open has written its own records into
    // the folder: those then never take the reserve the thread keeps.
    void begin();
    // Takes up the unpacking of a folder left unfinished (by a crash during its open): every file
    // of its package that the folder lacks is still to be unpacked (the files there may hold later
    // work, so none is replaced); files other than pages are unpacked at once. Only the very
    // package the open read is taken from, and each file only while it stays that package: one
    // that is gone, was changed or replaced since, or is not named by an absolute path gives
    // nothing (null, *packageChanged telling whether it is gone or no longer the one the open
    // read), and once it changes nothing more is taken from it. No thread: files come when they
    // are asked for, or at finish.
    static QPackageUnpack *resume(const QString &folder, bool *packageChanged = nullptr);
    // Takes the named files of the folder's top level from archive while it is the file of
    // identity: whatever stands at their names (a link, a FIFO, a device: nothing a page can be read
    // from) is replaced by the archive's bytes. False when one of them could not be taken; a file
    // read while the archive changed does not stay.
    static bool takeFrom(
        const QString &archive, const QByteArray &identity, const QString &folder, const QStringList &names);

    // What an unpacking may take of the folder's room: all of it, for a file needed now; or all
    // but the reserve, for one nobody asked for yet.
    enum class Room { Needed, KeepReserve };
    // The named file of the folder's top level is unpacked when this returns (or has failed, or
    // was held back to keep the reserve).
    void ensure(const QString &name, Room room = Room::Needed);
    // Every file is unpacked (or has failed, or was held back to keep the reserve) when this
    // returns; true when none is held back.
    bool finish();
    // The room the unpacking in the background leaves free, from the largest page of the package.
    quint64 reserve() const { return m_nReserve; }
    static quint64 reserveFor(quint64 largestPage);
    // Ends the thread as soon as it can; what it did not unpack stays packed.
    void stop();
    // The file, unpacked and unchanged since, leaves the folder and is held back as if it had found
    // no room: it is unpacked again when it is asked for. False, with nothing changed, when it is
    // not such a file (never unpacked one by one, written since, or the package changed).
    bool holdBackAgain(const QString &name);
    // The file is in the package but could not be written into the folder so far.
    bool isHeldBack(const QString &name);
    // The room (whole blocks) the file takes once unpacked; 0 when it is not held back.
    qint64 heldBackRoom(const QString &name);
    // The file is in the package's list but its bytes there are damaged. (Once the package changed
    // since the open, nothing is packed or held back any more: whatever the folder lacks is lost.)
    bool isLost(const QString &name);
    // The identity (fileIdentity) a page or record file had the moment it was unpacked; empty
    // when it was not unpacked one by one.
    QByteArray unpackedIdentity(const QString &name);
    // Every page and record file unpacked so far, with that identity.
    QHash<QString, QByteArray> unpackedIdentities();
    // The file is still to be unpacked (or held back): it may yet come from the package.
    bool isPacked(const QString &name);
    // A resumed unpacking found its package changed since the open: what it still lacked is lost.
    bool packageChanged();
    // Nothing is held back or lost: the folder holds every file of its package.
    bool isComplete();
    bool isResumed() const { return m_bResumed; }
    // The working folder unpacked into.
    QString folder() const { return m_strFolder; }
    // The package the pages come from (as the open named it) and its identity then.
    QString archive()
    {
        QMutexLocker lock(&m_mutex);
        return m_strArchive;
    }
    QByteArray identity()
    {
        QMutexLocker lock(&m_mutex);
        return m_identity;
    }
    // The names of the package's entries, folders among them, in order.
    QStringList entryNames() const { return m_names; }

    // The entry (a relative path) lies at or below a name the working folder keeps for its own
    // records or for the save's package: whatever a package holds there is never unpacked.
    static bool isOwnName(const QString &entry);
    // The mark of a folder being unpacked from archive, written through before anything else: the
    // package's absolute path and its identity (fileIdentity) as the open took it before reading,
    // and beside it, when known, its content (fileContentIdentity, or the line of a large file as
    // written): a package whose identity changed while its bytes did not is still the one read.
    static bool markUnfinished(
        const QString &folder, const QString &archive, const QByteArray &identity, const QByteArray &content = {});
    static void markFinished(const QString &folder);
    // Before a save puts its archive in place of the package: the mark takes that archive's content
    // (the line as markUnfinished keeps it) too, so that a kill just after the rename still finds
    // the package the mark names to be one that holds the pages still to come.
    static void acceptContent(const QString &folder, const QByteArray &content);
    // After that save: the pages still to come are taken from the file now at path, of identity.
    void followPackage(const QString &path, const QByteArray &identity);
    // The folder carries the mark of an unpacking that never finished.
    static bool isUnfinished(const QString &folder);
    // The package a folder was being unpacked from when its unpacking stopped, and the identity it
    // had then (empty in a mark of an older version, which kept none); empty when the folder holds
    // no such mark.
    static QString unfinishedPackage(const QString &folder, QByteArray *identity = nullptr);
    // Called with each file a resumed unpacking has just unpacked, before it looks at the package
    // once more: lets a test change the package while a restore reads it. None in the program.
    static void setCompletionHook(std::function<void(const QString &file)> hook);

private:
    QPackageUnpack(const QString &folder);
    // The package holds the content the folder's mark keeps for it; *identity then its identity now.
    static bool keepsUnfinishedContent(const QString &folder, const QString &archive, QByteArray *identity);
    // Loads the zip plug-in; false (and said) when it cannot be had.
    bool loadPacker();
    void run();
    // Called with the lock held.
    void unpackLocked(const QString &name, Room room);
    // The file would leave the reserve free in the folder's file system (or the room is unknown).
    bool leavesReserve(const QString &name) const;
    void holdBackLocked(const QString &name, int error);
    // A resumed unpacking takes from its package only while it is the one the open read.
    bool packageKeptLocked();
    void loseEverythingLocked();
    void loseLocked(const QSet<QString> &names);

    QString m_strFolder;
    QModuleLibrary m_library;
    IPackrell *m_pPacker = nullptr;
    QMutex m_mutex;
    // Page and record files still packed, by name, with their index in the archive; in order.
    QHash<QString, qint64> m_pending;
    QStringList m_order;
    // Those of them that could not be written so far.
    QSet<QString> m_heldBack;
    QSet<QString> m_lost;
    QHash<QString, QByteArray> m_unpacked;
    // The unpacked size of each page and record file, as the package's directory gives it.
    QHash<QString, qint64> m_sizes;
    quint64 m_nReserve = 0;
    QStringList m_names;
    // The package and its identity as the open read it; a resumed unpacking takes nothing once it
    // changed.
    bool m_bResumed = false;
    QString m_strArchive;
    QByteArray m_identity;
    bool m_bPackageChanged = false;
    std::atomic<bool> m_bStop {false};
    std::thread m_thread;
};

#endif // QPACKAGEUNPACK_H
