#ifndef COPYFAILURE_H
#define COPYFAILURE_H

#include "copyfault.h"

#include <QString>

class QWidget;

// Words why a file the teacher inserts or attaches could not be copied into the working folder:
// the cause the copy itself met and handed back with its failure (the file itself gone, not a
// plain file or unreadable; the working folder full, read-only or refusing the copy). The one
// place that words a copy's failure; it guesses no cause of its own.
namespace CopyFailure {

// The cause in words for a box, ending in a full stop; workingFolder is named where it is the
// cause, and where no cause came.
QString cause(const tagCopyFault &fault, const QString &workingFolder);

// A box titled "KARVELO" with text (which ends in ": ") and the cause, the file named below it
// (nothing when source is empty: a pasted picture has no file of the teacher's).
void tell(QWidget *parent, const QString &text, const QString &source, const QString &workingFolder,
    const tagCopyFault &fault);

} // namespace CopyFailure

#endif // COPYFAILURE_H
