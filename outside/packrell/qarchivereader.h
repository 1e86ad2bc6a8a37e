#ifndef QARCHIVEREADER_H
#define QARCHIVEREADER_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <sys/types.h>

typedef struct zip zip_t;
class QArchiveReaderSource;

// Unpacks zip archives that come from outside. Every entry must name a regular file or a
// folder strictly inside the destination; archives that are too big, pack too tightly or
// hold links or devices are refused as a whole, and a failed unpack leaves nothing behind.
class QArchiveReader
{
public:
    static const qint64 MaxEntries = 100000;
    static const quint64 MaxTotalSize = quint64(4) << 30;
    static const quint64 MaxRatio = 1000;

    QArchiveReader() = default;
    ~QArchiveReader();

    QArchiveReader(const QArchiveReader &) = delete;
    QArchiveReader &operator=(const QArchiveReader &) = delete;

    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_pZip != nullptr; }

    // The index of the entry called name (flags 1: any letter case), -1 when there is none.
    qint64 locate(const QString &name, int flags);
    // Whether the whole archive passes the checks made before anything is written: every entry a
    // regular file or folder with a clean relative name, no name twice, within the size, count
    // and ratio bounds.
    bool checkAll() const;
    // The relative names of the entries, in index order, when checkAll passes; else empty.
    QStringList checkedNames() const;
    // Writes every entry into folder, which must exist; an existing file is never replaced.
    bool extractAll(const QString &folder);
    // Writes one entry into folder under its relative path, replacing a file of that name.
    bool extractOne(const QString &folder, qint64 index);
    // Writes the entries into folder as extractOne does, the folder resolved once; stops at the
    // first that fails, taking back only what that one made (errno tells why).
    bool extractSome(const QString &folder, const QList<qint64> &indexes);
    // The unpacked size the directory gives the entry; -1 when there is no such entry.
    qint64 entrySize(qint64 index) const;
    // The entry unpacked into memory; false when it cannot be read or is larger than limit.
    bool readBytes(qint64 index, QByteArray &bytes, qint64 limit);
    // Told the fraction of its entries an unpack has written, as each further hundredth is.
    void setProgress(std::function<void(double)> progress) { m_progress = std::move(progress); }

private:
    struct Entry
    {
        quint64 index = 0;
        QString relPath;
        bool isDir = false;
        quint64 size = 0;
        quint64 packedSize = 0;
    };

    // Tracks what an unpack made so that a failure can take it back.
    struct Made
    {
        QStringList files;
        QStringList dirs;
    };

    bool readEntry(quint64 index, Entry &entry) const;
    bool checkedEntries(QList<Entry> &entries) const;
    // The destination's canonical path into base, and a descriptor of it; -1 when it is no folder.
    static int openBase(const QString &folder, QString &base);
    // A descriptor of the folder relDir below baseFd, made where missing; -1 when a link or a file
    // stands in the way.
    int openDirAt(int baseFd, const QString &base, const QString &relDir, Made &made) const;
    bool writeEntryAt(
        int dirFd, const QString &dirPath, const Entry &entry, bool replace, mode_t mode, Made &made) const;
    // undoAll takes back everything on a failure; else only what the failing entry made.
    bool writeEntries(const QString &base, int baseFd, const QList<Entry> &entries, bool replace, bool undoAll);
    static void undo(const Made &made);

    zip_t *m_pZip = nullptr;
    // The bytes libzip reads m_pZip from; owned by m_pZip.
    QArchiveReaderSource *m_pSource = nullptr;
    std::function<void(double)> m_progress;
};

#endif // QARCHIVEREADER_H
