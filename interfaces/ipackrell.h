#ifndef IPACKRELL_H
#define IPACKRELL_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// The archiver of the zip plug-in Packrell.so. The plug-in is opened for one archive job
// at a time; its get_interface() hands out a new archiver, which ends with releaseArchiver().
class IPackrell
{
public:
    // Reading single entries: openArchiveForReading, locateEntry, extractEntry,
    // closeArchiveForReading. flags 1 makes the name lookup ignore letter case.
    // Gives the entry's index, or -1 when there is no such entry.
    virtual qint64 locateEntry(QString name, int flags) = 0;
    // Writes one entry of the archive opened for reading into folder, under its own
    // relative path.
    virtual bool extractEntry(QString folder, qint64 index) = 0;
    // Writes the entries of the archive opened for reading into folder as extractEntry does each,
    // the folder resolved once; stops at the first that fails (errno tells why), keeping those
    // written before it.
    virtual bool extractEntries(QString folder, QList<qint64> indexes) = 0;

    // Writing: openArchive, addFolderToArchive, closeArchive. Until the folder has been
    // added successfully the file at path is left exactly as it was.
    virtual void closeArchive() = 0;
    virtual bool openArchive(QString path, int mode) = 0;
    virtual bool addFolderToArchive(QString folder, QString archivePath) = 0;

    // Unpacks every entry into the existing folder; on failure nothing is left behind.
    virtual bool extractArchive(QString archivePath, QString folder) = 0;
    // Frees the archiver; the last call before the plug-in is closed.
    virtual void releaseArchiver() = 0;

    virtual bool openArchiveForReading(QString path) = 0;
    virtual void closeArchiveForReading() = 0;
    // The relative names of the entries of the archive opened for reading, in index order, when
    // the whole archive passes the checks extractArchive makes before writing anything; empty
    // otherwise. Lets a reader unpack entries one by one, each with extractEntry.
    virtual QStringList checkedEntryNames() = 0;
    // The bytes the entry of the archive opened for reading takes once unpacked, as the archive's
    // directory gives it; -1 when there is no such entry.
    virtual qint64 entrySize(qint64 index) = 0;

    // Writing in steps, for a caller that looks at the archive before it replaces the file at
    // path: openArchive, writeFolderToArchive (the archive is written whole beside path, which is
    // left as it was), writtenEntryNames, then commitArchive to put it in place, or closeArchive
    // to drop it.
    virtual bool writeFolderToArchive(QString folder, QString archivePath) = 0;
    // The names of the entries of the archive written, read from its directory (nothing is
    // unpacked); false when it cannot be read.
    virtual bool writtenEntryNames(QStringList &names) = 0;
    virtual bool commitArchive() = 0;
    // The file the archive written by writeFolderToArchive is in until commitArchive puts it in
    // place, for a caller that reads what is about to be saved; empty when no archive is written.
    virtual QString writtenArchiveFile() = 0;

    // How far writeFolderToArchive has come, a fraction from 0 to 1, told while it writes (the
    // caller keeps a window answering on a long write). Set for one save, cleared with an empty
    // function after it.
    virtual void setWriteProgress(std::function<void(double)> /*progress*/) { }
    // How far extractEntries has come, the fraction of its entries written, told on the caller's
    // thread as each further hundredth is written (the caller keeps a window answering while a
    // lesson of many files is unpacked). Cleared with an empty function.
    virtual void setReadProgress(std::function<void(double)> /*progress*/) { }

    // Between openArchive and writeFolderToArchive: the named entries of the archive at source go
    // into the archive being written as that archive stores them, still compressed, nothing
    // inflated; a file of the folder of the same name takes an entry's place. The source is read
    // until the archive is written. False (errno telling why, ENOENT for an entry it lacks) when
    // the source cannot be read or lacks one of them; the archive is then dropped.
    virtual bool carryEntriesFrom(QString /*source*/, QStringList /*names*/) { return false; }
    // The bytes of an entry of the archive opened for reading, unpacked into memory; false when it
    // cannot be read or unpacks to more than limit bytes.
    virtual bool readEntry(qint64 /*index*/, QByteArray & /*bytes*/, qint64 /*limit*/) { return false; }
    // Why the last write, carry or commit failed: the errno of the step (0 when unknown) and where
    // (Where::Target: the target's folder or its disk; Where::Source: a file or entry carried into it).
    enum class Where { Nowhere, Target, Source };
    virtual int lastWriteError(Where * /*where*/) { return 0; }

protected:
    ~IPackrell() = default;
};

typedef IPackrell *(*PackrellEntry)();

#endif // IPACKRELL_H
