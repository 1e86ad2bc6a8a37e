#ifndef QPACKAGEUNPACK_H
#define QPACKAGEUNPACK_H

#include "qmodulelibrary.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

class IPackrell;

// Unpacks a package into its working folder in two steps, so that a large document opens at
// once: the manifest and every file but the page and record files first, then the page and
// record files on a thread of their own. A page file asked for before the thread reached it is
// unpacked on the spot. The whole archive is checked before anything is written, as a full
// unpack does; an entry that fails later is missing from the folder, so its page cannot be read.
class QPackageUnpack
{
public:
    ~QPackageUnpack();
    QPackageUnpack(const QPackageUnpack &) = delete;
    QPackageUnpack &operator=(const QPackageUnpack &) = delete;

    // Null when the archive is refused or one of the files unpacked at once cannot be written;
    // the folder may then hold some of them.
    static QPackageUnpack *start(const QString &archive, const QString &folder);

    // The named file of the folder's top level is unpacked when this returns (or has failed).
    void ensure(const QString &name);
    // Every file is unpacked (or has failed) when this returns.
    void finish();
    // Ends the thread as soon as it can; what it did not unpack stays packed.
    void stop();

private:
    QPackageUnpack(const QString &folder);
    void run();
    // Called with the lock held.
    void unpackLocked(const QString &name);

    QString m_strFolder;
    QModuleLibrary m_library;
    IPackrell *m_pPacker = nullptr;
    QMutex m_mutex;
    // Page and record files still packed, by name, with their index in the archive; in order.
    QHash<QString, qint16> m_pending;
    QStringList m_order;
    std::atomic<bool> m_bStop {false};
    std::thread m_thread;
};

#endif // QPACKAGEUNPACK_H
