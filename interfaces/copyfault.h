#ifndef COPYFAULT_H
#define COPYFAULT_H

// Why a file the teacher inserts or attaches was not copied into the working folder, as the copy
// met it: its source (gone, not a plain file, unreadable), or the copy written in the working
// folder, each with the errno of the call that failed. Handed from the copy to the window with
// the failure, so the window words the cause the copy met and never guesses one afterwards.
struct tagCopyFault
{
    enum Kind {
        None, // no copy failed, or the step that failed did not say why
        SourceMissing, // the file is not there
        SourceNotPlain, // a folder, a FIFO, a device, or a link where none is followed
        SourceUnreadable, // it could not be opened or read (error)
        CopyNotWritten // the copy in the working folder could not be made, written or named (error)
    };
    Kind kind = None;
    int error = 0;

    bool isNone() const { return kind == None; }
};

#endif // COPYFAULT_H
