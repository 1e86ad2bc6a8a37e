#include "qprintjob.h"

#include "dialoglock.h"
#include "markedtemporary.h"
#include "outsidetext.h"
#include "qprinterdialog_p.h"
#include "qprintwidget.h"
#include "temproot.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryFile>

namespace {
void warn(QWidget *owner, const char *text)
{
    const DialogLock lock(owner);
    OutsideText::warning(owner, QStringLiteral("KARVELO"), QCoreApplication::translate("this", text));
}
} // namespace

QPrintJob::Result QPrintJob::run(QPrintWidget *renderer, QWidget *owner)
{
    // The printer keeps its default page settings; the chosen paper only travels as "media".
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrinterDialog_p dialog(&printer, owner);
    const DialogLock lock(owner);
    if (dialog.exec() != QDialog::Accepted)
        return Cancelled;
    if (!dialog.hasPrinters()) {
        warn(owner, "No printer is available!");
        return NoPrinter;
    }
    // A unique file in the user's private folder, never a fixed name in the working directory;
    // it is removed when this routine ends, whatever became of the job.
    QTemporaryFile file(karveloTempRoot() + QStringLiteral("print-XXXXXX.pdf"));
    if (!file.open()) {
        warn(owner, "The document could not be printed!");
        return Failed;
    }
    // Kept open and held until the job is handed over: another window's clean-up of the root
    // leaves it. The printer writes it through a descriptor of its own.
    MarkedTemporary::holdOwn(file.handle());
    printer.setOutputFileName(file.fileName());
    // Sheets that lack pages are never handed to the printer.
    if ((renderer && !renderer->print(&printer)) || dialog.printing() <= 0) {
        warn(owner, "The document could not be printed!");
        return Failed;
    }
    return Submitted;
}
