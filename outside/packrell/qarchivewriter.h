#ifndef QARCHIVEWRITER_H
#define QARCHIVEWRITER_H

#include <QString>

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
    // Drops an archive that was begun but not finished.
    void discard();

private:
    bool addTree(const QString &dir, const QString &prefix, int &count);
    bool finish(int count);

    zip_t *m_pZip = nullptr;
    // The temporary file the archive is written into, open while the archive is.
    int m_fd = -1;
    QString m_strTarget;
    QString m_strTempFile;
};

#endif // QARCHIVEWRITER_H
