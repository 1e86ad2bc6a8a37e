/*
 * Combines an archive writer and an archive reader behind one interface. Write progress, carried
 * entries and write errors go to the writer, while read progress and the bytes of single entries
 * go to the reader. Both are held by value, so they live exactly as long as this object.
 */
#ifndef QPACKRELL_H
#define QPACKRELL_H

#include "ipackrell.h"
#include "qarchivereader.h"
#include "qarchivewriter.h"

// The archiver handed out by Packrell.so: one archive being written and one opened for
// reading single entries. It never changes the process's working folder.
class QPackrell : public IPackrell
{
public:
    QPackrell() = default;
    virtual ~QPackrell() = default;

    qint64 locateEntry(QString name, int flags) override;
    bool extractEntry(QString folder, qint64 index) override;
    bool extractEntries(QString folder, QList<qint64> indexes) override;
    void closeArchive() override;
    bool openArchive(QString path, int mode) override;
    bool addFolderToArchive(QString folder, QString archivePath) override;
    bool extractArchive(QString archivePath, QString folder) override;
    void releaseArchiver() override;
    bool openArchiveForReading(QString path) override;
    void closeArchiveForReading() override;
    QStringList checkedEntryNames() override;
    qint64 entrySize(qint64 index) override;
    bool writeFolderToArchive(QString folder, QString archivePath) override;
    bool writtenEntryNames(QStringList &names) override;
    bool commitArchive() override;
    QString writtenArchiveFile() override;
    // The callback is taken by value and moved on; whatever it captures by reference must outlive
    // the writer's use of it.
    void setWriteProgress(std::function<void(double)> progress) override { m_writer.setProgress(std::move(progress)); }
    void setReadProgress(std::function<void(double)> progress) override { m_reader.setProgress(std::move(progress)); }

    bool carryEntriesFrom(QString source, QStringList names) override { return m_writer.carryFrom(source, names); }
    // The bytes come back through the reference and the result is the reader's own; `limit` is
    // passed on unchecked.
    bool readEntry(qint64 index, QByteArray &bytes, qint64 limit) override
    {
        return m_reader.readBytes(index, bytes, limit);
    }
    int lastWriteError(Where *where) override { return m_writer.lastError(where); }

private:
    // Members are destroyed in reverse order, so the reader goes before the writer.
    QArchiveWriter m_writer;
    QArchiveReader m_reader;
};

#endif // QPACKRELL_H
