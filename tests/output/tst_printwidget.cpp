// The page set-up dialog and the sheet renderer on a real document (offscreen, no printer):
// the opening state, the layout picture, the ranges, the sheets' content and the pages that
// cannot be drawn.
#include "forwardingfacade.h"
#include "idrawpage.h"
#include "printdocument.h"
#include "privateappfolder.h"
#include "qprintwidget.h"
#include "sheetimages.h"
#include "sheetlayout.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Page n is filled with entry n - 1, so a colour found on a sheet tells which page was drawn
// there. The entries must stay distinct from each other and from white, and their number limits
// the test documents to seven pages.
const QList<QColor> kColours {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255), QColor(255, 200, 0),
    QColor(160, 0, 160), QColor(0, 160, 160), QColor(120, 60, 0)};

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    // Returning false lets every event go on to the widget, so counting does not change what it
    // does.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};
} // namespace

// Tests QPrintWidget through a ForwardingFacade that stands between it and a real document, so a
// test can replace the page count, the current page or a page size, or refuse printing. Before
// each test init() takes these replacements back and makes five pages. What was printed is judged
// by colour: sheetContents() renders the pictures and turns the colour in each box into a page
// number. Replacements have to be set before the widget is made, since it fills its boxes from
// them as it opens.
class TestPrintWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void openingState();
    void title_data();
    void title();
    void layoutPicture_data();
    void layoutPicture();
    void layoutPaintedAgainAfterTo();
    void sheets_data();
    void sheets();
    void noCurrentPage();
    void pageOutsideDocument();
    void pageWithoutHeight();
    void printBracketsEveryRendering();
    void nothingRenderedWithoutEveryPage();
    void documentWithoutPages();

private:
    void makeDocument(int pages);
    // The page numbers (1-based, 0 for blank) whose colours fill the boxes of each sheet.
    QList<QList<int>> sheetContents(QPrintWidget &widget, int perSheet);

    PrintDocument m_doc;
    // Wraps the facade of m_doc, so it is created after the document is opened and deleted before
    // it is closed.
    ForwardingFacade *m_pFacade = nullptr;
};

void TestPrintWidget::initTestCase()
{
    QString error;
    QVERIFY2(m_doc.open(&error), qPrintable(error));
    m_pFacade = new ForwardingFacade(m_doc.facade);
}

void TestPrintWidget::cleanupTestCase()
{
    delete m_pFacade;
    m_doc.close();
}

// QTest calls this before every test function and every data row, so no replacement reaches the
// next one. The begun and ended counters are not reset here; the tests that read them do so.
void TestPrintWidget::init()
{
    m_pFacade->curPageIndex = ForwardingFacade::AskTheCore;
    m_pFacade->pagesCount = ForwardingFacade::AskTheCore;
    m_pFacade->pageSizes.clear();
    m_pFacade->refusePrint = false;
    makeDocument(5);
}

// A QVERIFY that fails in here leaves only this helper; the calling test runs on, though it is
// marked as failed.
void TestPrintWidget::makeDocument(int pages)
{
    QVERIFY(m_doc.makePages(kColours.mid(0, pages)));
    // The last part of the path is the title that openingState() expects.
    m_doc.doc()->setFilePathName(QStringLiteral("/lessons/week 3/lesson.kvd"));
}

// Compares the widget's drawing with boxes worked out separately by SheetLayout, by looking at the
// pixel in the middle of each box.
QList<QList<int>> TestPrintWidget::sheetContents(QPrintWidget &widget, int perSheet)
{
    QPrinter printer(QPrinter::ScreenResolution);
    widget.cbPagePerSheet->setCurrentText(QString::number(perSheet));
    widget.previewPages(&printer);
    const QRect D = SheetImages::drawArea(printer);
    const int T = SheetImages::topMargin(printer);
    // Every box is laid out for a page of 800 by 600, those left blank included, so the list
    // always has perSheet entries.
    const QList<QRect> boxes = SheetLayout::sheetPages(perSheet, D, T, QList<QSize>(perSheet, QSize(800, 600)));
    QList<QList<int>> sheets;
    for (const QPicture *picture : widget.pictures()) {
        // Rendered at the size of the printer's page in device pixels, so the box coordinates can
        // be used on the image directly.
        const QImage image = SheetImages::render(picture, printer.pageRect(QPrinter::DevicePixel).toRect().size());
        QList<int> pages;
        for (const QRect &box : boxes) {
            const QColor c = image.pixelColor(box.center());
            // A blue centre matches index 2 and gives page 3. White matches nothing and stays 0.
            int found = 0;
            for (int i = 0; i < kColours.size(); ++i) {
                if (SheetImages::near(c, kColours.at(i)))
                    found = i + 1;
            }
            // A centre that is neither a page colour nor white becomes -1, which no expected list
            // contains, so stray drawing is not taken for a blank box.
            if (!found && !SheetImages::near(c, Qt::white))
                found = -1;
            pages << found;
        }
        sheets << pages;
    }
    return sheets;
}

void TestPrintWidget::openingState()
{
    // The index counts from 0, so both range boxes must open on page 3.
    m_pFacade->curPageIndex = 2;
    QPrintWidget widget(nullptr, m_pFacade);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(widget.windowTitle(), QStringLiteral("Page Setup"));
    QCOMPARE(widget.size(), QSize(515, 305));
    QVERIFY(widget.rbAllPages->isChecked());
    QVERIFY(!widget.cbFrom->isEnabled());
    QVERIFY(!widget.cbTo->isEnabled());
    QCOMPARE(widget.cbFrom->currentText(), QStringLiteral("3"));
    QCOMPARE(widget.cbTo->currentText(), QStringLiteral("3"));
    QCOMPARE(widget.cbFrom->count(), 5);
    // To offers only the pages from From onwards: 3, 4 and 5.
    QCOMPARE(widget.cbTo->count(), 3);
    QCOMPARE(widget.cbPagePerSheet->currentText(), QStringLiteral("2"));
    QCOMPARE(widget.leTitle->text(), QStringLiteral("lesson.kvd"));
    QCOMPARE(widget.leSpeaker->text(), QStringLiteral("Guest"));
    QCOMPARE(widget.deDate->date(), QDate::currentDate());
    // With all pages chosen, the range reads 0 to 0 whatever the two disabled boxes show.
    QCOMPARE(widget.fromPage(), quint64(0));
    QCOMPARE(widget.toPage(), quint64(0));
}

// A path that holds no file name, being empty, blank or ending in a slash, falls back to
// "Untitled".
void TestPrintWidget::title_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("file name with extension") << "/home/t/Maths 1.kvd"
                                              << "Maths 1.kvd";
    QTest::newRow("no path") << ""
                             << "Untitled";
    QTest::newRow("blank path") << "   "
                                << "Untitled";
    QTest::newRow("folder path") << "/home/t/"
                                 << "Untitled";
}

void TestPrintWidget::title()
{
    QFETCH(QString, path);
    // Set before the widget is made, because the title is read right after its construction.
    m_doc.doc()->setFilePathName(path);
    QPrintWidget widget(nullptr, m_pFacade);
    QTEST(widget.leTitle->text(), "title");
}

// The index is the position in the pages-per-sheet box, and the rectangles lie within a picture of
// 90 by 90. For six pages the rows are 20 high and 5 apart, so they start at 10, 35 and 60.
void TestPrintWidget::layoutPicture_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<QRect>>("boxes");
    QTest::newRow("1") << 0 << QList<QRect> {QRect(20, 20, 50, 50)};
    QTest::newRow("2") << 1 << QList<QRect> {QRect(20, 10, 50, 30), QRect(20, 50, 50, 30)};
    QTest::newRow("4") << 2
                       << QList<QRect> {QRect(10, 10, 30, 30), QRect(50, 10, 30, 30), QRect(10, 50, 30, 30),
                              QRect(50, 50, 30, 30)};
    QTest::newRow("6") << 3
                       << QList<QRect> {QRect(10, 10, 30, 20), QRect(50, 10, 30, 20), QRect(10, 35, 30, 20),
                              QRect(50, 35, 30, 20), QRect(10, 60, 30, 20), QRect(50, 60, 30, 20)};
}

void TestPrintWidget::layoutPicture()
{
    QFETCH(int, index);
    QFETCH(QList<QRect>, boxes);
    QPrintWidget widget(nullptr, m_pFacade);
    widget.cbPagePerSheet->setCurrentIndex(index);
    // Setting the index from code does not emit activated(), which Qt keeps for a choice by the
    // user, so the test emits it itself.
    emit widget.cbPagePerSheet->activated(index);
    const QImage grabbed = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The place of the layout picture within the dialog. It has to move along if the dialog's
    // arrangement changes.
    const QImage picture = grabbed.copy(195, 180, 90, 90);
    const QImage expected = QPrintWidget::layoutPicture(index).toImage().convertToFormat(QImage::Format_RGB32);
    // The group box around it tints what lies inside it a little.
    int differing = 0;
    // Counts the pixels that differ by more than the tolerance of 8, so one comparison covers the
    // whole picture.
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 90; ++x)
            differing += !SheetImages::near(picture.pixelColor(x, y), expected.pixelColor(x, y), 8);
    }
    QCOMPARE(differing, 0);
    // The sheet's outline and each box's top edge are drawn, the box's inside stays white.
    QVERIFY(qGray(picture.pixel(0, 45)) < 128);
    for (const QRect &box : boxes) {
        QVERIFY(qGray(picture.pixel(box.center().x(), box.top())) < 128);
        // Two pixels in from the corner is past the outline, so this samples the inside of the
        // box.
        QVERIFY(qGray(picture.pixel(box.left() + 2, box.top() + 2)) > 240);
    }
}

void TestPrintWidget::layoutPaintedAgainAfterTo()
{
    QPrintWidget widget(nullptr, m_pFacade);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    PaintCounter counter;
    // Installed once the window is exposed, to keep the painting of its first appearance out of
    // the count.
    widget.installEventFilter(&counter);
    widget.rbSelPages->click();
    widget.cbTo->setCurrentIndex(1);
    // Stands for the user's choice, since setCurrentIndex() alone does not emit activated().
    emit widget.cbTo->activated(1);
    QTRY_VERIFY(counter.count > 0);
    widget.removeEventFilter(&counter);
}

// Empty from and to mean all pages. The expected lists hold one entry per box, with 0 for the
// boxes left over on the last sheet.
void TestPrintWidget::sheets_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<QList<int>>>("expected");
    using Sheets = QList<QList<int>>;
    QTest::newRow("all pages, 2 per sheet") << 5 << 2 << ""
                                            << "" << Sheets {{1, 2}, {3, 4}, {5, 0}};
    QTest::newRow("all pages, 1 per sheet") << 2 << 1 << ""
                                            << "" << Sheets {{1}, {2}};
    QTest::newRow("4 per sheet") << 5 << 4 << ""
                                 << "" << Sheets {{1, 2, 3, 4}, {5, 0, 0, 0}};
    QTest::newRow("6 per sheet on 7 pages") << 7 << 6 << ""
                                            << "" << Sheets {{1, 2, 3, 4, 5, 6}, {7, 0, 0, 0, 0, 0}};
    QTest::newRow("from 4 to 4") << 5 << 2 << "4"
                                 << "4" << Sheets {{4, 0}};
    // From passes To, which has to follow it up to 6, so page 6 comes out alone.
    QTest::newRow("from 6 after to was 3") << 7 << 2 << "6"
                                           << "3" << Sheets {{6, 0}};
    // A range starts at the first box of a sheet whatever its page number: 2 and 3 share the first
    // sheet.
    QTest::newRow("from 2 to 5") << 7 << 2 << "2"
                                 << "5" << Sheets {{2, 3}, {4, 5}};
}

void TestPrintWidget::sheets()
{
    QFETCH(int, pages);
    QFETCH(int, perSheet);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<QList<int>>, expected);
    makeDocument(pages);
    QPrintWidget widget(nullptr, m_pFacade);
    widget.show();
    if (!from.isEmpty()) {
        // The range boxes are disabled while all pages are chosen, so the choice of a range comes
        // first.
        widget.rbSelPages->click();
        // To first, then From, as a teacher who changes their mind would.
        widget.cbTo->setCurrentIndex(widget.cbTo->findText(to));
        emit widget.cbTo->activated(widget.cbTo->currentIndex());
        widget.cbFrom->setCurrentIndex(widget.cbFrom->findText(from));
        emit widget.cbFrom->activated(widget.cbFrom->currentIndex());
        // To must end as the larger of the two. From 6 with To at 3 gives 6, while from 2 with To
        // at 5 leaves 5.
        QCOMPARE(widget.cbTo->currentText(), qMax(from.toInt(), to.toInt()) == from.toInt() ? from : to);
    }
    QCOMPARE(sheetContents(widget, perSheet), expected);
}

// With no current page the index is -1. Adding 1 to it would give page 0, so the range has to open
// on page 1 instead.
void TestPrintWidget::noCurrentPage()
{
    m_pFacade->curPageIndex = -1;
    QPrintWidget widget(nullptr, m_pFacade);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(widget.cbFrom->currentText(), QStringLiteral("1"));
    QCOMPARE(widget.cbTo->currentText(), QStringLiteral("1"));
    // findText() gives -1 for a text that is not in the list, so page 0 is not on offer.
    QCOMPARE(widget.cbTo->findText("0"), -1);
    widget.rbSelPages->click();
    QCOMPARE(widget.fromPage(), quint64(1));
    QCOMPARE(widget.toPage(), quint64(1));
    // The range 1 to 1 fills one box and leaves the other one blank.
    QCOMPARE(sheetContents(widget, 2), QList<QList<int>>({{1, 0}}));

    // An empty From reads as page 1, never as page 0.
    widget.cbFrom->setCurrentIndex(-1);
    widget.rbSelPages->click();
    QCOMPARE(widget.fromPage(), quint64(1));
}

void TestPrintWidget::pageOutsideDocument()
{
    QPrintWidget widget(nullptr, m_pFacade);
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRect box(50, 50, 350, 280);
    // Page 0 lies just below the valid 1 to 5 and page 6 just above. The returned position is 21
    // below the box even then: the bottom of this box is 50 + 280 - 1 = 329, which gives 350.
    QCOMPARE(widget.drawPicture(&painter, box, 0), box.bottom() + 21);
    QCOMPARE(widget.drawPicture(&painter, box.translated(360, 0), 6), box.bottom() + 21);
    painter.end();
    // The frame is drawn although there is no page to put in it; the middle stays white.
    QVERIFY(qGray(image.pixel(box.center().x(), box.top())) < 128);
    QCOMPARE(image.pixel(box.center()), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(box.translated(360, 0).center()), qRgb(255, 255, 255));
}

void TestPrintWidget::pageWithoutHeight()
{
    // The key is an index from 0, so this takes the height from page 2, which then shows up as
    // blank in the second box.
    m_pFacade->pageSizes.insert(1, QSize(800, 0));
    QPrintWidget widget(nullptr, m_pFacade);
    const QList<QList<int>> sheets = sheetContents(widget, 2);
    QCOMPARE(sheets.first(), QList<int>({1, 0}));
    // Its frame is there all the same.
    QPrinter printer(QPrinter::ScreenResolution);
    // Laid out with the real sizes this time, as the frame looked for belongs to a page of height
    // 0.
    const QRect box = SheetLayout::sheetPages(
        2, SheetImages::drawArea(printer), SheetImages::topMargin(printer), {QSize(800, 600), QSize(800, 0)})
                          .at(1);
    // Uses the pictures that sheetContents() left in the widget.
    const QImage image
        = SheetImages::render(widget.pictures().first(), printer.pageRect(QPrinter::DevicePixel).toRect().size());
    QVERIFY(qGray(image.pixel(box.center().x(), box.top())) < 128);
}

void TestPrintWidget::printBracketsEveryRendering()
{
    QPrintWidget widget(nullptr, m_pFacade);
    QPrinter printer(QPrinter::ScreenResolution);
    // Cleared after the widget is made, so only the renderings below are counted.
    m_pFacade->begun = m_pFacade->ended = 0;
    widget.previewPages(&printer);
    QCOMPARE(m_pFacade->begun, 1);
    QCOMPARE(m_pFacade->ended, 1);

    QTemporaryDir dir;
    QPrinter pdf(QPrinter::ScreenResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(dir.filePath("out.pdf"));
    // Printing goes through the same begin and end as the preview, which brings both counters to
    // 2.
    QVERIFY(widget.print(&pdf));
    QCOMPARE(m_pFacade->begun, 2);
    QCOMPARE(m_pFacade->ended, 2);
    QVERIFY(QFileInfo(dir.filePath("out.pdf")).size() > 0);
}

// Pages the core cannot have would come out as empty frames: neither the preview nor the
// printer gets a sheet, and no page is let go that was not loaded.
void TestPrintWidget::nothingRenderedWithoutEveryPage()
{
    // Each rendering must ask for the pages, be refused and stop there.
    m_pFacade->refusePrint = true;
    QPrintWidget widget(nullptr, m_pFacade);
    QPrinter printer(QPrinter::ScreenResolution);
    m_pFacade->begun = m_pFacade->ended = 0;
    QVERIFY(!widget.previewPages(&printer));
    QVERIFY(widget.pictures().isEmpty());

    QTemporaryDir dir;
    QPrinter pdf(QPrinter::ScreenResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(dir.filePath("out.pdf"));
    QVERIFY(!widget.print(&pdf));
    // QFileInfo gives size 0 for a missing file as well, so it passes whether no file or an empty
    // one is left.
    QVERIFY(QFileInfo(dir.filePath("out.pdf")).size() == 0);
    // Both attempts asked to begin. Neither may call the end, because that belongs only to a begin
    // that succeeded.
    QCOMPARE(m_pFacade->begun, 2);
    QCOMPARE(m_pFacade->ended, 0);
}

void TestPrintWidget::documentWithoutPages()
{
    // The document still holds the five pages from init(); only the count told to the widget is 0.
    m_pFacade->pagesCount = 0;
    QPrintWidget widget(nullptr, m_pFacade);
    widget.show();
    // Choosing a range while both boxes are empty must not produce a sheet either.
    widget.rbSelPages->click();
    QPrinter printer(QPrinter::ScreenResolution);
    m_pFacade->begun = m_pFacade->ended = 0;
    QCOMPARE(widget.cbFrom->count(), 0);
    widget.previewPages(&printer);
    QVERIFY(widget.pictures().isEmpty());
    // A begin that succeeds has to be matched by an end even when there is nothing to draw, unlike
    // the refused one above.
    QCOMPARE(m_pFacade->begun, 1);
    QCOMPARE(m_pFacade->ended, 1);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, PrintDocument::plugins()))
        return exitCode;
    QApplication app(argc, argv);
    // Created after the application object and therefore destroyed before it, along with the
    // document it holds.
    TestPrintWidget test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printwidget.moc"
