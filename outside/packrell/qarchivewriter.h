#ifndef QARCHIVEWRITER_H
#define QARCHIVEWRITER_H

#include <QString>
#include <QStringList>

#include <functional>

typedef struct zip zip_t;

// Writes one zip archive beside its target and puts it in place only when it is complete,
// so a failed write (full disk, unwritable folder) leaves the old file byte for byte.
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
    // The names of the entries of the archive written, from its directory alone; false when it
    // cannot be read.
    bool writtenNames(QStringList &names) const;
    bool commit();
    // The temporary file that holds the archive written, until commit; empty otherwise.
    // A nameless archive is reached through its descriptor.
    QString writtenFile() const
    {
        if (!m_bWritten)
            return QString();
        return m_strTempFile.isEmpty() && m_fd >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(m_fd) : m_strTempFile;
    }
    // Drops an archive that was begun but not finished.
    void discard();
    // Told how far the archive's write has come (0 to 1) while addFolderAndWrite writes it.
    void setProgress(std::function<void(double)> progress) { m_progress = std::move(progress); }

private:
    bool addTree(const QString &dir, const QString &prefix, int &count);
    bool write(int count);

    zip_t *m_pZip = nullptr;
    // The temporary file the archive is written into, open while the archive is.
    int m_fd = -1;
    QString m_strTarget;
    // Its path; empty while it has no name (see MarkedTemporary::createHeld).
    QString m_strTempFile;
    QString m_strTempPrefix;
    // The archive is whole in the temporary file, not yet in place.
    bool m_bWritten = false;
    std::function<void(double)> m_progress;
};

#endif // QARCHIVEWRITER_H
