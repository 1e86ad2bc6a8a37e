#ifndef COPYFAILURE_H
#define COPYFAILURE_H

#include <QString>

class QWidget;

// Why a file the teacher inserts or attaches could not be copied into the working folder, read
// once the copy has failed: the file itself (gone, not a plain file, unreadable), or the working
// folder (read-only, full). The drawing core only answers that no copy was made.
namespace CopyFailure {

// The cause in words for a box, ending in a full stop: the copy went to the folder subfolder
// ("images", "attachments") of workingFolder, which is named where it is the cause.
QString cause(const QString &source, const QString &workingFolder, const QString &subfolder);

// The working folder's part of the cause, for a copy of size bytes whose source is sound (the
// program's own, as a pasted picture).
QString folderCause(const QString &workingFolder, const QString &subfolder, qint64 size);

// A box titled "KARVELO" with text (which ends in ": ") and the cause, the file named below it.
void tell(QWidget *parent, const QString &text, const QString &source, const QString &workingFolder,
    const QString &subfolder);

} // namespace CopyFailure

#endif // COPYFAILURE_H
