#ifndef OPENFAILURE_H
#define OPENFAILURE_H

#include <QString>

// Why the last open of a lesson file gave no lesson, as the step that failed found it: a box then
// names that cause, and calls a file damaged only when its own bytes are.
struct tagOpenFailure
{
    enum class Cause {
        None,
        // The working folder lacked the room for what the open unpacks at once (or for the first
        // page to show): folder and the bytes it needs there, and those that were free.
        NoRoom,
        // The working folder could not be made or written for another reason (reason says which).
        WorkingFolder,
        // The file is no lesson, or its bytes are damaged.
        Damaged
    };
    Cause cause = Cause::None;
    QString folder;
    qint64 needed = 0;
    qint64 available = 0;
    QString reason;
};

#endif // OPENFAILURE_H
