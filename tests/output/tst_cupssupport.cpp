// CUPS access and the printer dialog's destination list against a private scheduler with the
// queues "Alpha" (stopped, no location), "PDF" (the default) and the raw queue "Raw".
#include "cupsscheduler.h"
#include "qcupssupport_c.h"
#include "qprinterdialog_p.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QTest>

#include <cstring>

namespace {
const char *const kPdfInfo = "Hand-outs printer";
const char *const kAlphaInfo = "Alpha queue";

// Returns the first option whose name matches exactly. A missing option gives a null string, which
// QCOMPARE holds equal to an empty one, so the callers compare with non-empty values.
QString optionValue(const cups_dest_t &dest, const char *name)
{
    for (int i = 0; i < dest.num_options; ++i) {
        if (std::strcmp(dest.options[i].name, name) == 0)
            return QString::fromLatin1(dest.options[i].value);
    }
    return QString();
}

// The result points into the list that cups hands out and is no copy, so use it only while that
// object lives. An absent queue gives nullptr.
const cups_dest_t *findDest(const QCUPSSupport_C &cups, const char *name)
{
    for (int i = 0; i < cups.availablePrintersCount(); ++i) {
        if (std::strcmp(cups.availablePrinters()[i].name, name) == 0)
            return &cups.availablePrinters()[i];
    }
    return nullptr;
}
} // namespace

// Qt Test runs the private slots in the order declared here, with one scheduler for them all.
// Tests that save options therefore delete the option files again, and dialogWithoutDefault()
// comes last because it deletes the PDF queue. The indexes used in the tests are Alpha 0, PDF 1
// and Raw 2.
class TestCupsSupport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void construction();
    void rawQueueHasNoPpd();
    void addOption_data();
    void addOption();
    void saveOptions();
    void printerRecord_data();
    void printerRecord();
    void dialogLabels();
    void dialogWithoutDefault();

private:
    void removeSavedOptions();
    CupsScheduler m_scheduler;
    // Collected by cleanup() from test to test, because currentTestFailed() speaks only for the
    // test at hand.
    bool m_bFailed = false;
};

void TestCupsSupport::initTestCase()
{
    // The first flag is set only for Alpha and the third only for PDF; the last is clear only for
    // Raw.
    CupsScheduler::Queue alpha {"Alpha", kAlphaInfo, QString(), "Test PDF", true, true, false, true};
    CupsScheduler::Queue pdf {"PDF", kPdfInfo, "Room 12", "Test PDF", false, true, true, true};
    CupsScheduler::Queue raw {"Raw", "Raw queue", "Cellar", QString(), false, true, false, false};
    QString error;
    QVERIFY2(m_scheduler.start({alpha, pdf, raw}, &error), qPrintable(error));
}

void TestCupsSupport::cleanup()
{
    if (QTest::currentTestFailed())
        m_bFailed = true;
}

void TestCupsSupport::cleanupTestCase()
{
    // A failed check leaves its test function before that function's own removal, so the files are
    // removed once more here.
    removeSavedOptions();
    m_scheduler.stop(m_bFailed);
}

void TestCupsSupport::removeSavedOptions()
{
    QFile::remove(m_scheduler.folder() + "/client/lpoptions");
    QFile::remove(QDir::homePath() + "/.cups/lpoptions");
}

void TestCupsSupport::construction()
{
    QVERIFY(QCUPSSupport_C::isAvailable());
    QCUPSSupport_C cups;
    QCOMPARE(cups.availablePrintersCount(), 3);
    QCOMPARE(cups.currentPrinterIndex(), 1);
    QVERIFY(cups.currentPPD());
    const ppd_option_t *sizes = cups.pageSizes();
    QVERIFY(sizes);
    QCOMPARE(QByteArray(sizes->keyword), QByteArray("PageSize"));
    QCOMPARE(sizes->num_choices, 2);
    QCOMPARE(QByteArray(sizes->choices[0].choice), QByteArray("A4"));
    QCOMPARE(QByteArray(sizes->choices[1].choice), QByteArray("Letter"));
    QCOMPARE(cups.paperRect("A4"), QRect(0, 0, 595, 842));
    // The printable part ends at 18 + 559 = 577 and 36 + 770 = 806, which leaves 18 points at each
    // side and 36 above and below.
    QCOMPARE(cups.pageRect("A4"), QRect(18, 36, 559, 770));
    QVERIFY(cups.paperRect("Tabloid").isNull());
    QVERIFY(cups.options().isEmpty());
    QCOMPARE(cups.markOption("PageSize", "Letter"), 0);
    QCOMPARE(cups.options(), QStringList({"PageSize", "Letter"}));
    const cups_option_t *info = cups.printerOption("printer-info");
    QVERIFY(info);
    QCOMPARE(QString::fromLatin1(info->value), QString::fromLatin1(kPdfInfo));
    QCOMPARE(cups.unicodeString("Room 12"), QStringLiteral("Room 12"));

    // One past the end changes nothing.
    const ppd_file_t *ppd = cups.currentPPD();
    // Three queues have the indexes 0 to 2, so 3 must be refused.
    QVERIFY(!cups.setCurrentPrinter(cups.availablePrintersCount()));
    QCOMPARE(cups.currentPrinterIndex(), 1);
    QCOMPARE(cups.currentPPD(), ppd);
    QVERIFY(cups.pageSizes());
}

void TestCupsSupport::rawQueueHasNoPpd()
{
    QCUPSSupport_C cups;
    QVERIFY(QCUPSSupport_C::printerHasPPD("PDF"));
    QVERIFY(!QCUPSSupport_C::printerHasPPD("Raw"));
    // Asking for the raw queue's PPD by name keeps the one that is open.
    QVERIFY(!cups.currentPPD("Raw"));
    QVERIFY(cups.currentPPD());
    // False here means that no PPD is open, not that the selection was refused: the index still
    // moves to 2.
    QVERIFY(!cups.setCurrentPrinter(2));
    QCOMPARE(cups.currentPrinterIndex(), 2);
    QVERIFY(!cups.currentPPD());
    QVERIFY(!cups.pageSizes());
    QVERIFY(!cups.ppdOption("PageSize"));
    QVERIFY(cups.options().isEmpty());
    QVERIFY(cups.paperRect("A4").isNull());
    QVERIFY(cups.pageRect("A4").isNull());
    // The result is 0 without a PPD as well as after a mark that took effect, so 0 alone does not
    // prove that something was marked.
    QCOMPARE(cups.markOption("PageSize", "A4"), 0);
}

void TestCupsSupport::addOption_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("growth");
    QTest::newRow("new option") << QByteArray("media") << QByteArray("Letter") << 1;
    QTest::newRow("copies already saved") << QByteArray("copies") << QByteArray("5") << 0;
}

void TestCupsSupport::addOption()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QFETCH(int, growth);
    // "copies" among the queue's saved options.
    {
        // This object is destroyed before the next one is made, so the 2 read below comes from the
        // saved options and not from the object that saved it.
        QCUPSSupport_C cups;
        QVERIFY(cups.setCurrentPrinter(1));
        cups.saveOptions({}, {"copies", "2"});
    }
    QCUPSSupport_C cups;
    cups_dest_t *dest = const_cast<cups_dest_t *>(findDest(cups, "PDF"));
    QVERIFY(dest);
    QCOMPARE(optionValue(*dest, "copies"), QStringLiteral("2"));
    const int before = dest->num_options;
    // The call gets the address of the array pointer, so it can replace the array, and returns the
    // new count. Both must end up in the same entry, because optionValue() looks no further than
    // num_options.
    dest->num_options
        = cups.CustomCupsAddOption("PDF", name.constData(), value.constData(), dest->num_options, &dest->options);
    // The new name adds one entry. The saved "copies" goes from 2 to 5 in its own entry, so the
    // count stays.
    QCOMPARE(dest->num_options, before + growth);
    QCOMPARE(optionValue(*dest, name.constData()), QString::fromLatin1(value));
    removeSavedOptions();
}

void TestCupsSupport::saveOptions()
{
    {
        QCUPSSupport_C cups;
        QCOMPARE(cups.currentPrinterIndex(), 1);
        QVERIFY(cups.markOption("PageSize", "Letter") == 0);
        cups.saveOptions({cups.pageSizes()}, {"PageSize", "Letter"});
    }
    QCUPSSupport_C again;
    const cups_dest_t *dest = findDest(again, "PDF");
    QVERIFY(dest);
    QCOMPARE(optionValue(*dest, "PageSize"), QStringLiteral("Letter"));
    QCOMPARE(again.currentPrinterIndex(), 1);
    // The saved choice is marked over the PPD's default and listed.
    QCOMPARE(again.options(), QStringList({"PageSize", "Letter"}));
    removeSavedOptions();
}

void TestCupsSupport::printerRecord_data()
{
    QTest::addColumn<QList<QByteArray>>("options");
    QTest::addColumn<QStringList>("record");
    using Options = QList<QByteArray>;
    // Options are a flat list of names and values. The record has fixed places: name, info,
    // location, make and model, state. A missing option leaves its place empty, so the model stays
    // fourth without a location.
    QTest::newRow("everything") << Options {"printer-info", "Info", "printer-location", "Hall",
        "printer-make-and-model", "Model", "printer-state", "3"}
                                << QStringList {"Q", "Info", "Hall", "Model", "Idle"};
    QTest::newRow("no location, processing") << Options {"printer-info", "Info", "printer-make-and-model", "Model",
        "printer-state", "1"} << QStringList {"Q", "Info", QString(), "Model", "Active"};
    // The state comes before the model here, unlike in the record, so the texts have to be found
    // by option name and not by position.
    QTest::newRow("state 4 gives no text") << Options {"printer-info", "Info", "printer-state", "4",
        "printer-make-and-model", "Model"} << QStringList {"Q", "Info", QString(), "Model", QString()};
    QTest::newRow("nothing told") << Options {"copies", "1"}
                                  << QStringList {"Q", QString(), QString(), QString(), QString()};
}

void TestCupsSupport::printerRecord()
{
    QFETCH(QList<QByteArray>, options);
    // The entries point into the buffers of options, which must stay unchanged until
    // printerRecord() returns. Eight strings give four entries.
    QList<cups_option_t> list;
    for (int i = 0; i + 1 < options.size(); i += 2)
        list.append(cups_option_t {options[i].data(), options[i + 1].data()});
    QByteArray name("Q");
    cups_dest_t dest {name.data(), nullptr, 0, int(list.size()), list.data()};
    QTEST(QPrinterDialog_p::printerRecord(dest), "record");
}

void TestCupsSupport::dialogLabels()
{
    QPrinter printer(QPrinter::ScreenResolution);
    QPrinterDialog_p dialog(&printer, nullptr);
    QCOMPARE(dialog.cbPrinter->count(), 3);
    QCOMPARE(dialog.cbPrinter->currentText(), QStringLiteral("PDF"));
    QCOMPARE(dialog.lbInfoValue->text(), QString::fromLatin1(kPdfInfo));
    QCOMPARE(dialog.lbLocationValue->text(), QStringLiteral("Room 12"));
    // The scheduler reports the PPD's own name as the make and model.
    QCOMPARE(dialog.lbTypeValue->text(), QStringLiteral("Test PDF"));
    QCOMPARE(dialog.lbStateValue->text(), QStringLiteral("Idle"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Print Document"));
    QCOMPARE(dialog.size(), QSize(432, 322));
    QCOMPARE(dialog.cbPageSize->count(), 30);
    QCOMPARE(dialog.cbPageSize->currentText(), QStringLiteral("A4"));
    QCOMPARE(dialog.cbPageSize->itemText(29), QStringLiteral("Custom"));

    // A stopped queue without a location: its own texts, nothing shifted into the wrong label.
    dialog.cbPrinter->setCurrentIndex(0);
    QCOMPARE(dialog.lbInfoValue->text(), QString::fromLatin1(kAlphaInfo));
    QCOMPARE(dialog.lbLocationValue->text(), QString());
    QCOMPARE(dialog.lbTypeValue->text(), QStringLiteral("Test PDF"));
    // The stopped queue has to clear the "Idle" that PDF left in this label.
    QCOMPARE(dialog.lbStateValue->text(), QString());
}

void TestCupsSupport::dialogWithoutDefault()
{
    // Without PDF, Alpha is at 0 and Raw at 1. The box stands on Alpha, yet the labels stay empty
    // until another queue is picked. The step to 1 is a real change; QComboBox reports none when
    // the index stays the same.
    QVERIFY(m_scheduler.deletePrinter("PDF"));
    QPrinter printer(QPrinter::ScreenResolution);
    QPrinterDialog_p dialog(&printer, nullptr);
    QCOMPARE(dialog.cbPrinter->count(), 2);
    QCOMPARE(dialog.cbPrinter->currentIndex(), 0);
    QCOMPARE(dialog.lbInfoValue->text(), QString());
    QCOMPARE(dialog.lbStateValue->text(), QString());
    dialog.cbPrinter->setCurrentIndex(1);
    QCOMPARE(dialog.lbInfoValue->text(), QStringLiteral("Raw queue"));
    QCOMPARE(dialog.lbLocationValue->text(), QStringLiteral("Cellar"));
    QCOMPARE(dialog.lbStateValue->text(), QStringLiteral("Idle"));
}

QTEST_MAIN(TestCupsSupport)
#include "tst_cupssupport.moc"
