#ifndef KARVELO_XMLSTREAM_QXMLWRITEBATCH_H
#define KARVELO_XMLSTREAM_QXMLWRITEBATCH_H

#include <QString>

#include <functional>

class QIODevice;

// XML files written into one folder as a batch. While a batch runs for a folder, every write of a
// file in it goes to a temporary name beside the target, without a sync; commit syncs the folder's
// file system once and then renames each temporary file over its target. A crash before the
// renames leaves every real file as it was. Reading a file of a running batch reads what was last
// written for it. Batches belong to the thread that writes the documents.
namespace QXmlWriteBatch {

// Starts a batch for folder; false when one is already running there.
bool begin(const QString &folder);
// Syncs once and puts every file of the batch in place; false when the sync or a rename failed
// (files not yet renamed then keep their old contents).
bool commit(const QString &folder);
// Drops the batch and its temporary files; the real files keep their old contents.
void discard(const QString &folder);
bool isRunning(const QString &folder);

// For the XML wrapper: whether a write of path belongs to a running batch, and if so writes it
// there through write (false when writing failed: nothing of it is kept).
bool isBatched(const QString &path);
// New: the file did not exist and is put in place only if nothing appeared under its name since.
enum class Target { Replace, New };
bool stage(const QString &path, const std::function<bool(QIODevice &)> &write, Target target = Target::Replace);
// The temporary file that holds path's latest contents, or an empty string.
QString pendingFile(const QString &path);

} // namespace QXmlWriteBatch

#endif // KARVELO_XMLSTREAM_QXMLWRITEBATCH_H
