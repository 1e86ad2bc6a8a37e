// The print job from the page set-up and from the preview, against a private scheduler with
// the queues "Alpha", "Beta", "PDF" (the default) and "Reject" (refuses jobs): what reaches the
// queue, the job's options, the sheets' text and colours, and the print file's place.
#include "cupsscheduler.h"
#include "forwardingfacade.h"
#include "modalanswer.h"
#include "printdocument.h"
#include "privateappfolder.h"
#include "qprinterdialog_p.h"
#include "qprintpreviewdialog_c.h"
#include "qprintwidget.h"
#include "sheetimages.h"
#include "sheetlayout.h"
#include "temproot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>
#include <poppler-qt6.h>

#include <memory>

namespace {
// One colour per page, different enough to tell from a sheet which page was put there: page n has
// entry n - 1.
const QList<QColor> kColours {
    QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255), QColor(255, 200, 0), QColor(160, 0, 160)};
const QByteArray kUserBytes("the user's own file, not ours");

// What runAnswered() enters in the printer dialog. The defaults are the default queue, A4 and one
// copy. beforePrint runs once the choices are made and before Print is clicked, so a test can
// change the queues under an open dialog.
struct Answer
{
    QString printer = QStringLiteral("PDF");
    QString pageSize = QStringLiteral("A4");
    int copies = 1;
    bool cancel = false;
    std::function<void()> beforePrint;
};
} // namespace

// The tests share one scheduler, document and working folder, and Qt Test runs them in the order
// of declaration. The two that delete queues come last, because Alpha and Beta do not come back.
class TestPrintJob : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void wholeDocument();
    void letterAndCopies();
    void printedRange();
    void refusedJob();
    void pagesThatCannotBeHad();
    void cancelledDialog();
    void fromThePreview();
    void chosenQueueDeleted();
    void otherQueueDeleted();

private:
    // Runs flow while answering the printer dialog as told; the warning shown, if any.
    QString runAnswered(const Answer &answer, const std::function<void()> &flow);
    // Waits for a job newer than after to finish; its id, 0 when none came. The job as the
    // scheduler told it while it still held its attributes goes to seen.
    int finishedJob(int after, CupsScheduler::Job *seen = nullptr);
    std::unique_ptr<Poppler::Document> output(const QString &queue);
    void checkNothingLeft();

    CupsScheduler m_scheduler;
    PrintDocument m_doc;
    QTemporaryDir m_work;
    QString m_strDocPath;
    // The temporary root's entries once the set-up is done; checkNothingLeft() expects exactly
    // these again.
    QStringList m_listTempBefore;
    // Remembers a failure in one test until the end, when the scheduler is stopped.
    bool m_bFailed = false;
};

void TestPrintJob::initTestCase()
{
    QString error;
    // Reject differs from the ordinary queues in the second flag, PDF in the third.
    const QList<CupsScheduler::Queue> queues {
        {"Alpha", "Alpha queue", "Room 1", QString(), false, true, false, true},
        {"Beta", "Beta queue", "Room 2", QString(), false, true, false, true},
        {"PDF", "Hand-outs", "Room 3", QString(), false, true, true, true},
        {"Reject", "Closed queue", "Room 4", QString(), false, false, false, true},
    };
    QVERIFY2(m_scheduler.start(queues, &error), qPrintable(error));
    QVERIFY2(m_doc.open(&error), qPrintable(error));
    QVERIFY(m_doc.makePages(kColours));
    QVERIFY(m_work.isValid());
    m_strDocPath = m_work.filePath("lesson.kvd");
    // The document is saved because the printed sheets carry its file name, which wholeDocument()
    // looks for.
    QVERIFY(m_doc.save(m_strDocPath));
    QCOMPARE(m_doc.facade->getFilePathName(), m_strDocPath);

    // The old print file's name in the working directory holds a file of the user's.
    QVERIFY(QDir::setCurrent(m_work.path()));
    QFile user(m_work.filePath("tempPrintFile.pdf"));
    QVERIFY(user.open(QIODevice::WriteOnly));
    user.write(kUserBytes);
    user.close();
    // Taken last, so that what the scheduler, the document and the working folder put there is not
    // counted as left behind by a print.
    m_listTempBefore = QDir(karveloTempRoot()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
}

void TestPrintJob::cleanup()
{
    // currentTestFailed() speaks of the test that has just run, so the result is kept here for
    // cleanupTestCase(), which passes it to the scheduler's stop().
    if (QTest::currentTestFailed())
        m_bFailed = true;
}

void TestPrintJob::cleanupTestCase()
{
    m_doc.close();
    m_scheduler.stop(m_bFailed);
}

QString TestPrintJob::runAnswered(const Answer &answer, const std::function<void()> &flow)
{
    // The callbacks write to this local by reference, which is why both timers have to be gone
    // before the function returns.
    QString warning;
    QPointer<QTimer> boxAnswer;
    // The dialog is modal and flow() does not return while it is open, so the answer is armed
    // first.
    QPointer<QTimer> dialogAnswer = answerModal<QPrinterDialog_p>([&](QPrinterDialog_p *dialog) {
        if (answer.cancel) {
            dialog->btnCancel->click();
            return;
        }
        dialog->cbPrinter->setCurrentIndex(dialog->cbPrinter->findText(answer.printer));
        dialog->cbPageSize->setCurrentText(answer.pageSize);
        dialog->sbCopies->setValue(answer.copies);
        if (answer.beforePrint)
            answer.beforePrint();
        // The warning can appear while the click on Print is still being handled, so its answer
        // has to be waiting before that click.
        boxAnswer = answerModal<QMessageBox>([&](QMessageBox *box) {
            warning = box->windowTitle() + ": " + box->text();
            box->accept();
        });
        dialog->btnPrint->click();
    });
    flow();
    // A timer whose dialog or box did not come would still be waiting and could answer one in a
    // later test. The QPointer is null if the timer is already gone, and deleting null does
    // nothing.
    delete dialogAnswer;
    delete boxAnswer;
    return warning;
}

int TestPrintJob::finishedJob(int after, CupsScheduler::Job *seen)
{
    // A finished job soon keeps only its summary (id, state, printer): its name, media and
    // copies are taken from the first answer that still holds them.
    CupsScheduler::Job full;
    // Asks for the job and keeps the first answer that has a title; later answers do not overwrite
    // it.
    const auto look = [&](int id) {
        const CupsScheduler::Job job = m_scheduler.job(id);
        if (!job.title.isEmpty() && full.title.isEmpty())
            full = job;
        return job;
    };
    int id = 0;
    // On a timeout the QTRY macro leaves the function with a plain return, which a function
    // returning int does not allow. The lambda takes that return; the failure is recorded and the
    // code below still runs.
    [&] { QTRY_VERIFY_WITH_TIMEOUT((id = m_scheduler.lastJobId()) > after, 20000); }();
    if (!id)
        return 0;
    int state = 0;
    // The IPP states from cancelled upwards, which are cancelled, aborted and completed, are the
    // final ones, so the wait ends however the job ends.
    [&] { QTRY_VERIFY_WITH_TIMEOUT((state = look(id).state) >= IPP_JSTATE_CANCELED, 60000); }();
    if (seen)
        *seen = full;
    // A cancelled or aborted job counts as none, so the callers' QVERIFY on the id also checks
    // that the job was completed.
    return state == IPP_JSTATE_COMPLETED ? id : 0;
}

// Null when the file is missing or cannot be read as a PDF, so callers check the pointer before
// they use it.
std::unique_ptr<Poppler::Document> TestPrintJob::output(const QString &queue)
{
    return Poppler::Document::load(m_scheduler.outputFile(queue));
}

// The user's file must hold its own bytes, the working folder must have nothing besides the two
// files of the set-up, and the temporary root must look as it did then. A failed check leaves this
// helper alone; the calling test goes on but is marked as failed.
void TestPrintJob::checkNothingLeft()
{
    QFile user(m_work.filePath("tempPrintFile.pdf"));
    QVERIFY(user.open(QIODevice::ReadOnly));
    QCOMPARE(user.readAll(), kUserBytes);
    QCOMPARE(QDir(m_work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList({"lesson.kvd", "tempPrintFile.pdf"}));
    QCOMPARE(QDir(karveloTempRoot()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), m_listTempBefore);
}

void TestPrintJob::wholeDocument()
{
    // Job ids grow, so the last id before the print is what lets finishedJob() tell the new job
    // from those of earlier tests.
    const int before = m_scheduler.lastJobId();
    QPrintWidget widget(nullptr, m_doc.facade);
    // Taken from the widget and not from the clock, so the expected text is the date the sheets
    // are given.
    const QString date = widget.deDate->text();
    QCOMPARE(runAnswered(Answer(), [&] { widget.printing(); }), QString());
    CupsScheduler::Job job;
    QVERIFY(finishedJob(before, &job));
    QCOMPARE(job.title, QStringLiteral("UnTitle"));
    checkNothingLeft();

    auto pdf = output("PDF");
    QVERIFY(pdf);
    // Five pages, two to a sheet: the third sheet is half full.
    QCOMPARE(pdf->numPages(), 3);
    QString text;
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<Poppler::Page> page = pdf->page(i);
        // A4 in points, with room for rounding.
        QVERIFY(qAbs(page->pageSizeF().width() - 595) < 2 && qAbs(page->pageSizeF().height() - 842) < 2);
        text += page->text(QRectF()) + "\n";
    }
    for (const QString &expected : {QStringLiteral("lesson.kvd"), QStringLiteral("Speech person: Guest"),
             "Speech Date: " + date, QStringLiteral("page1"), QStringLiteral("page2"), QStringLiteral("page3")})
        QVERIFY2(text.contains(expected), qPrintable(expected));
    for (int n = 1; n <= 5; ++n)
        QVERIFY(text.contains(QString::number(n)));

    // The pages' colours in reading order, the third sheet's lower box blank.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    // From the printer's pixels to points: at 96 dots per inch the factor is 0.75, and pixel 400
    // lies at point 300.
    const qreal toPoints = 72.0 / printer.resolution();
    const QList<QRect> boxes = SheetLayout::sheetPages(
        2, SheetImages::drawArea(printer), SheetImages::topMargin(printer), {QSize(800, 600), QSize(800, 600)});
    for (int sheet = 0; sheet < 3; ++sheet) {
        // At 72 dots per inch one pixel is one point, so a box's centre in points can be used as a
        // pixel position.
        const QImage image = pdf->page(sheet)->renderToImage(72, 72);
        for (int b = 0; b < 2; ++b) {
            // The boxes are measured from the corner of the printable area, so that corner is
            // added to get a place on the paper.
            const QPointF centre = (QPointF(page.topLeft()) + QPointF(boxes.at(b).center())) * toPoints;
            const QColor got = image.pixelColor(centre.toPoint());
            // Sheet index 1, box 0 is page index 2; sheet index 2, box 1 is index 5, for which
            // there is no page, so white is expected.
            const int n = sheet * 2 + b;
            const QColor expected = n < 5 ? kColours.at(n) : QColor(Qt::white);
            QVERIFY2(SheetImages::near(got, expected),
                qPrintable(
                    QString("sheet %1 box %2: %3 not %4").arg(sheet + 1).arg(b + 1).arg(got.name(), expected.name())));
        }
    }
}

void TestPrintJob::letterAndCopies()
{
    const int before = m_scheduler.lastJobId();
    QPrintWidget widget(nullptr, m_doc.facade);
    Answer answer;
    answer.pageSize = QStringLiteral("Letter");
    answer.copies = 3;
    QCOMPARE(runAnswered(answer, [&] { widget.printing(); }), QString());
    CupsScheduler::Job job;
    QVERIFY(finishedJob(before, &job));
    QCOMPARE(job.media, QStringLiteral("Letter"));
    QCOMPARE(job.copies, 3);
    auto pdf = output("PDF");
    QVERIFY(pdf);
    // Three sheets in three copies. The copies are in the queue's output, not just in the job's
    // options.
    QCOMPARE(pdf->numPages(), 9);
    for (int i = 0; i < 9; ++i) {
        const QSizeF size = pdf->page(i)->pageSizeF();
        // Letter is 612 by 792 points, so the sheets themselves must change size and not just the
        // medium named in the job.
        QVERIFY2(qAbs(size.width() - 612) < 2 && qAbs(size.height() - 792) < 2,
            qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height())));
    }
    checkNothingLeft();
}

void TestPrintJob::printedRange()
{
    const int before = m_scheduler.lastJobId();
    QPrintWidget widget(nullptr, m_doc.facade);
    widget.show();
    widget.rbSelPages->click();
    widget.cbFrom->setCurrentIndex(widget.cbFrom->findText("4"));
    // Setting the index from code does not emit activated(), so the user's choice is completed by
    // hand. From comes before To, as in the page choice of the export.
    emit widget.cbFrom->activated(widget.cbFrom->currentIndex());
    widget.cbTo->setCurrentIndex(widget.cbTo->findText("4"));
    emit widget.cbTo->activated(widget.cbTo->currentIndex());
    widget.hide();
    QCOMPARE(runAnswered(Answer(), [&] { widget.printing(); }), QString());
    QVERIFY(finishedJob(before));
    auto pdf = output("PDF");
    QVERIFY(pdf);
    QCOMPARE(pdf->numPages(), 1);
    const QString text = pdf->page(0)->text(QRectF());
    // The printed number counts sheets and not document pages: page 4 alone is on the sheet marked
    // page1.
    QVERIFY(text.contains("page1"));
    QVERIFY(!text.contains("page2"));

    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // One page is still laid out two to a sheet, so it is expected in the first box with the
    // colour of page 4, entry 3.
    const QRect box
        = SheetLayout::sheetPages(2, SheetImages::drawArea(printer), SheetImages::topMargin(printer), {QSize(800, 600)})
              .first();
    const QPointF centre = (QPointF(printer.pageRect(QPrinter::DevicePixel).topLeft()) + QPointF(box.center()))
        * (72.0 / printer.resolution());
    QVERIFY(SheetImages::near(pdf->page(0)->renderToImage(72, 72).pixelColor(centre.toPoint()), kColours.at(3)));
}

void TestPrintJob::refusedJob()
{
    const int before = m_scheduler.lastJobId();
    QPrintWidget widget(nullptr, m_doc.facade);
    Answer answer;
    answer.printer = QStringLiteral("Reject");
    QCOMPARE(
        runAnswered(answer, [&] { widget.printing(); }), QStringLiteral("KARVELO: The document could not be printed!"));
    QCOMPARE(m_scheduler.lastJobId(), before);
    // No test prints to this queue with success, so an output file would mean that the job got
    // through after all.
    QVERIFY(!QFile::exists(m_scheduler.outputFile("Reject")));
    checkNothingLeft();
}

// A document whose pages cannot all be had (held back for want of room) is not printed in part.
void TestPrintJob::pagesThatCannotBeHad()
{
    const int before = m_scheduler.lastJobId();
    ForwardingFacade facade(m_doc.facade);
    facade.refusePrint = true;
    QPrintWidget widget(nullptr, &facade);
    // The printer dialog is answered as usual; the failure shows afterwards, in the same warning
    // as for a queue that refuses the job.
    QCOMPARE(runAnswered(Answer(), [&] { widget.printing(); }),
        QStringLiteral("KARVELO: The document could not be printed!"));
    QCOMPARE(m_scheduler.lastJobId(), before);
    QCOMPARE(facade.ended, 0);
    checkNothingLeft();
}

void TestPrintJob::cancelledDialog()
{
    const int before = m_scheduler.lastJobId();
    QPrintWidget widget(nullptr, m_doc.facade);
    Answer answer;
    answer.cancel = true;
    // A cancel is no failure: no warning is shown and no job is created.
    QCOMPARE(runAnswered(answer, [&] { widget.printing(); }), QString());
    QCOMPARE(m_scheduler.lastJobId(), before);
    checkNothingLeft();
}

void TestPrintJob::fromThePreview()
{
    const int before = m_scheduler.lastJobId();
    QPrintWidget widget(nullptr, m_doc.facade);
    bool stayedOpen = false;
    // If the preview does not open, this text stays and the comparison with an empty warning
    // fails.
    QString warning = QStringLiteral("not run");
    // Two modal dialogs are nested here: the preview's callback prints through runAnswered(),
    // which answers the printer dialog on top of it. Closing the preview at the end is what lets
    // printPreview() return.
    answerModal<QPrintPreviewDialog_C>([&](QPrintPreviewDialog_C *preview) {
        warning = runAnswered(Answer(), [&] { preview->printAction()->trigger(); });
        // Read before the preview is closed, to show that printing from it does not close it.
        stayedOpen = preview->isVisible();
        preview->closeAction()->trigger();
    });
    widget.printPreview();
    QCOMPARE(warning, QString());
    QVERIFY(stayedOpen);
    QVERIFY(widget.pictures().isEmpty());
    QVERIFY(finishedJob(before));
    auto pdf = output("PDF");
    QVERIFY(pdf);
    QCOMPARE(pdf->numPages(), 3);
    checkNothingLeft();
}

void TestPrintJob::chosenQueueDeleted()
{
    const int before = m_scheduler.lastJobId();
    QPrintWidget widget(nullptr, m_doc.facade);
    Answer answer;
    answer.printer = QStringLiteral("Beta");
    // Beta is already chosen when it goes, so the dialog holds a name the scheduler no longer
    // knows. The print must end in the warning.
    answer.beforePrint = [this] { QVERIFY(m_scheduler.deletePrinter("Beta")); };
    // Nothing goes to the queue that moved into its place.
    QCOMPARE(
        runAnswered(answer, [&] { widget.printing(); }), QStringLiteral("KARVELO: The document could not be printed!"));
    QCOMPARE(m_scheduler.lastJobId(), before);
    checkNothingLeft();
}

void TestPrintJob::otherQueueDeleted()
{
    // Earlier tests have printed to this queue; without their output the check at the end can be
    // met by this job alone.
    QFile::remove(m_scheduler.outputFile("PDF"));
    const int before = m_scheduler.lastJobId();
    QPrintWidget widget(nullptr, m_doc.facade);
    Answer answer;
    answer.printer = QStringLiteral("PDF");
    // With Alpha gone the queues after it move up one place. The job must still reach PDF, so the
    // choice has to follow the name and not the position.
    answer.beforePrint = [this] { QVERIFY(m_scheduler.deletePrinter("Alpha")); };
    QCOMPARE(runAnswered(answer, [&] { widget.printing(); }), QString());
    const int id = finishedJob(before);
    QVERIFY(id);
    // The printer is in the summary a finished job keeps, so it can be asked for now, unlike the
    // title or the copies.
    QCOMPARE(m_scheduler.job(id).printer, QStringLiteral("PDF"));
    QVERIFY(QFile::exists(m_scheduler.outputFile("PDF")));
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // Comes before the QApplication, which is why main() is written out here instead of
    // QTEST_MAIN. When the call returns true, its exit code is passed on and this process runs no
    // test.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, PrintDocument::plugins()))
        return exitCode;
    QApplication app(argc, argv);
    TestPrintJob test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printjob.moc"
