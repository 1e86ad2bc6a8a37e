#ifndef QARCHIVEWRITER_H
#define QARCHIVEWRITER_H

#include <QList>
#include <QString>
#include <QStringList>

#include "ipackrell.h"
#include "replacingsave.h"

#include <functional>
#include <memory>
#include <sys/types.h>

typedef struct zip zip_t;

// Writes one zip archive beside its target and puts it in place only when it is complete,
// so a failed write (full disk, unwritable folder) leaves the old file byte for byte. The file is
// the replacing save's, as every file the program writes.
class QArchiveWriter
{
public:
    QArchiveWriter() = default;
    ~QArchiveWriter();

    QArchiveWriter(const QArchiveWriter &) = delete;
    QArchiveWriter &operator=(const QArchiveWriter &) = delete;

    // Begins a new, empty archive for target.
    bool begin(const QString &target);
    // Adds the folder's regular files and sub-folders (relative paths, no symbolic link
    // followed), finishes the archive and moves it over the target.
    bool addFolderAndFinish(const QString &folder, const QString &target);
    // The same in steps: the archive is written whole and on disk beside the target, which is left
    // as it was until commit puts the archive in place.
    bool addFolderAndWrite(const QString &folder, const QString &target);
    // Takes the named entries of the archive at source as it stores them (still compressed) into
    // the archive begun; a file of the folder added later by the same name takes its place. The
    // source stays open until the archive is written or dropped.
    bool carryFrom(const QString &source, const QStringList &names);
    // The errno of the step that failed last and where it failed (0 and Nowhere after a success).
    int lastError(IPackrell::Where *where) const
    {
        if (where)
            *where = m_failedWhere;
        return m_nError;
    }
    // The names of the entries of the archive written, from its directory alone; false when it
    // cannot be read.
    bool writtenNames(QStringList &names) const;
    bool commit();
    // The temporary file that holds the archive written, until commit; empty otherwise.
    // A nameless archive is reached through its descriptor.
    QString writtenFile() const { return m_bWritten && m_pFile ? m_pFile->finishedPath() : QString(); }
    // Drops an archive that was begun but not finished.
    void discard();
    // Told how far the archive's write has come (0 to 1) while addFolderAndWrite writes it.
    void setProgress(std::function<void(double)> progress) { m_progress = std::move(progress); }

private:
    bool addTree(const QString &dir, const QString &prefix, int &count);
    bool write(int count);
    // Notes errno (or error, when given) as the failure of a step at where.
    void fail(IPackrell::Where where, int error = 0);
    void closeSources();

    zip_t *m_pZip = nullptr;
    // The file the archive is written into beside the target, held until it takes the target's
    // place; its descriptor (the file's own), which libzip writes through, and its identity.
    std::unique_ptr<ReplacingSave::File> m_pFile;
    int m_fd = -1;
    dev_t m_tempDevice = 0;
    ino_t m_tempInode = 0;
    QString m_strTarget;
    // The archive is whole in the temporary file, not yet in place.
    bool m_bWritten = false;
    std::function<void(double)> m_progress;
    // The archives entries are carried from, open until the archive is written; and how many
    // entries were carried.
    QList<zip_t *> m_sources;
    int m_nCarried = 0;
    int m_nError = 0;
    IPackrell::Where m_failedWhere = IPackrell::Where::Nowhere;
};

#endif // QARCHIVEWRITER_H
