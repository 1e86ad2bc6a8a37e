// A scheduler without any queue: CUPS stays unavailable for the whole process (the count is
// taken once), the printer dialog opens empty and Print says so instead of rendering.
#include "cupsscheduler.h"
#include "modalanswer.h"
#include "qcupssupport_c.h"
#include "qprinterdialog_p.h"
#include "qprintjob.h"
#include "qprintwidget.h"
#include "temproot.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

// Qt Test runs the slots in the order declared, with initTestCase first. The scheduler must be up
// before any slot touches CUPS, since the availability found first holds for the rest of the
// process.
class TestCupsNoQueue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void unavailable();
    void dialogOpensEmpty();
    void printSaysNoPrinter();

private:
    CupsScheduler m_scheduler;
};

void TestCupsNoQueue::initTestCase()
{
    QString error;
    // With an empty queue list, start() succeeds as soon as the scheduler answers at all.
    QVERIFY2(m_scheduler.start({}, &error), qPrintable(error));
}

void TestCupsNoQueue::cleanupTestCase()
{
    m_scheduler.stop(QTest::currentTestFailed());
}

void TestCupsNoQueue::unavailable()
{
    QVERIFY(!QCUPSSupport_C::isAvailable());
    QCUPSSupport_C cups;
    QCOMPARE(cups.availablePrintersCount(), 0);
    QVERIFY(!cups.availablePrinters());
    QVERIFY(!cups.currentPPD());
    // Even index 0 is out of range when there are no printers.
    QVERIFY(!cups.setCurrentPrinter(0));
    QVERIFY(cups.options().isEmpty());
    QVERIFY(!cups.printerOption("printer-info"));
    QCOMPARE(cups.unicodeString("x"), QString());
    // Asked again, the answer stays: the lookup is never retried.
    QVERIFY(!QCUPSSupport_C::isAvailable());
}

void TestCupsNoQueue::dialogOpensEmpty()
{
    QPrinter printer(QPrinter::ScreenResolution);
    QPrinterDialog_p dialog(&printer, nullptr);
    QCOMPARE(dialog.cbPrinter->count(), 0);
    QVERIFY(!dialog.hasPrinters());
    QCOMPARE(dialog.lbInfoValue->text(), QString());
    QCOMPARE(dialog.lbStateValue->text(), QString());
    QCOMPARE(dialog.printing(), 0);
}

void TestCupsNoQueue::printSaysNoPrinter()
{
    const QString tempRoot = karveloTempRoot();
    // A snapshot of the temporary folder, compared after the run to show that the refused print
    // left nothing behind.
    const QStringList before = QDir(tempRoot).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    QPrintWidget widget(nullptr, nullptr);
    QString message;
    QString title;
    answerModal<QPrinterDialog_p>([&](QPrinterDialog_p *dialog) {
        // Armed before the click, because the click may not return until the message box is
        // closed. The timer then fires inside the box's own event loop and reads its text.
        answerModal<QMessageBox>([&](QMessageBox *box) {
            message = box->text();
            title = box->windowTitle();
            box->accept();
        });
        dialog->btnPrint->click();
    });
    // run() blocks in the dialog while the timers answer it, so the locals captured by reference
    // are still alive.
    QCOMPARE(QPrintJob::run(&widget, &widget), QPrintJob::NoPrinter);
    QCOMPARE(title, QStringLiteral("KARVELO"));
    QCOMPARE(message, QStringLiteral("No printer is available!"));
    QCOMPARE(QDir(tempRoot).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);

    // Cancel stays silent.
    answerModal<QPrinterDialog_p>([](QPrinterDialog_p *dialog) { dialog->btnCancel->click(); });
    // No answer for a message box is armed here, so one appearing would leave the run waiting
    // instead of returning Cancelled.
    QCOMPARE(QPrintJob::run(&widget, &widget), QPrintJob::Cancelled);
}

QTEST_MAIN(TestCupsNoQueue)
#include "tst_cupsnoqueue.moc"
