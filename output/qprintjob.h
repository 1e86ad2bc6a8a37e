#ifndef QPRINTJOB_H
#define QPRINTJOB_H

class QPrintWidget;
class QWidget;

// The one print job flow that the page set-up and the preview share: the printer dialog,
// rendering into a private temporary PDF file, submission to CUPS, removal of the file.
class QPrintJob
{
public:
    enum Result { Cancelled, NoPrinter, Failed, Submitted };

    // Runs the flow with owner as the printer dialog's owner and renderer drawing the sheets.
    // Failures are told to the user here; the result says what happened.
    static Result run(QPrintWidget *renderer, QWidget *owner);
};

#endif // QPRINTJOB_H
