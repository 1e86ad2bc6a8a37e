/*
 * Forwards packing calls to m_writer and unpacking calls to m_reader, which hold the state between
 * calls. Packing runs openArchive, then addFolderToArchive, or writeFolderToArchive followed by
 * commitArchive.
 */
#include "qpackrell.h"

qint64 QPackrell::locateEntry(QString name, int flags)
{
    return m_reader.locate(name, flags);
}

bool QPackrell::extractEntry(QString folder, qint64 index)
{
    return m_reader.extractOne(folder, index);
}

bool QPackrell::extractEntries(QString folder, QList<qint64> indexes)
{
    return m_reader.extractSome(folder, indexes);
}

void QPackrell::closeArchive()
{
    // A finished archive is already in place; anything else is dropped.
    m_writer.discard();
}

bool QPackrell::openArchive(QString path, int)
{
    // The int is ignored; an archive begun earlier and not committed is dropped first.
    return m_writer.begin(path);
}

bool QPackrell::addFolderToArchive(QString folder, QString archivePath)
{
    // Returns false unless archivePath resolves to the same absolute path openArchive was given.
    return m_writer.addFolderAndFinish(folder, archivePath);
}

bool QPackrell::extractArchive(QString archivePath, QString folder)
{
    // A local reader leaves whatever m_reader has open undisturbed.
    QArchiveReader reader;
    return reader.open(archivePath) && reader.extractAll(folder);
}

void QPackrell::releaseArchiver()
{
    // Needs an object made with new; the caller's pointer dangles afterwards.
    delete this;
}

bool QPackrell::openArchiveForReading(QString path)
{
    return m_reader.open(path);
}

void QPackrell::closeArchiveForReading()
{
    m_reader.close();
}

QStringList QPackrell::checkedEntryNames()
{
    return m_reader.checkedNames();
}

qint64 QPackrell::entrySize(qint64 index)
{
    return m_reader.entrySize(index);
}

bool QPackrell::writeFolderToArchive(QString folder, QString archivePath)
{
    return m_writer.addFolderAndWrite(folder, archivePath);
}

bool QPackrell::writtenEntryNames(QStringList &names)
{
    return m_writer.writtenNames(names);
}

bool QPackrell::commitArchive()
{
    return m_writer.commit();
}

QString QPackrell::writtenArchiveFile()
{
    // Empty before a successful write and again after commitArchive.
    return m_writer.writtenFile();
}
