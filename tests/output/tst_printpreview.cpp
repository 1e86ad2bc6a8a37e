// The print preview on the sheets of a real document (offscreen): the column of sheets, the
// navigation, the page-number field, the zoom and the painting of one sheet.
#include "graphicsview.h"
#include "modalanswer.h"
#include "pagesitem.h"
#include "printdocument.h"
#include "privateappfolder.h"
#include "qprintpreviewdialog_c.h"
#include "qprintwidget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

// Checks the print preview dialog against sheets rendered from real document pages. Most tests go
// the same way: sheets() fills the shared document with coloured pages, a QPrintWidget renders
// them into pictures, and a QPrintPreviewDialog_C is put on those pictures and shown before its
// state is read. Five pages at two per sheet give the three sheets that the navigation and
// scrolling tests count on. The document is opened once before the tests and closed after them, so
// a test has to make its own pages and not rely on those left by another.
class TestPrintPreview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void sheetsInAColumn();
    void oneSheet();
    void noPicture();
    void navigation_data();
    void navigation();
    void equallyVisibleSheets();
    void pageNumberField();
    void closedWithANumberTyped();
    void zoom();
    void previewFlowDeletesPictures();
    void sheetPainting();

private:
    // A print widget on a document of the given pages at the given pages per sheet, its
    // sheets rendered for printer.
    std::unique_ptr<QPrintWidget> sheets(int pages, int perSheet, QPrinter &printer);

    // Shared by the tests. makePages() gives it new content, while its facade is what the print
    // widgets read the pages through.
    PrintDocument m_doc;
};

// QTest runs no test function when this one fails, so the tests may take an open document for
// granted.
void TestPrintPreview::initTestCase()
{
    QString error;
    QVERIFY2(m_doc.open(&error), qPrintable(error));
}

void TestPrintPreview::cleanupTestCase()
{
    m_doc.close();
}

// Returns null when the pages cannot be made. QVERIFY cannot be used here because it returns
// without a value, so each caller checks the pointer itself.
std::unique_ptr<QPrintWidget> TestPrintPreview::sheets(int pages, int perSheet, QPrinter &printer)
{
    QList<QColor> colours;
    // Hues 40 degrees apart keep the pages distinct: 0, 40, 80 and so on. QColor takes hues up to
    // 359, so this serves at most nine pages.
    for (int i = 0; i < pages; ++i)
        colours << QColor::fromHsv(i * 40, 255, 255);
    if (!m_doc.makePages(colours))
        return nullptr;
    auto widget = std::make_unique<QPrintWidget>(nullptr, m_doc.facade);
    // The number is matched against the texts of the combo box, so perSheet has to be one of the
    // choices it offers. It must be set before previewPages() lays out the sheets.
    widget->cbPagePerSheet->setCurrentText(QString::number(perSheet));
    widget->previewPages(&printer);
    return widget;
}

void TestPrintPreview::sheetsInAColumn()
{
    QPrinter printer(QPrinter::ScreenResolution);
    // Five pages in pairs fill two sheets and half of a third, hence three pictures.
    auto widget = sheets(5, 2, printer);
    QVERIFY(widget);
    QCOMPARE(widget->pictures().size(), 3);
    // The widget is the dialog's parent and holds the list of pictures. Declared after the widget,
    // the dialog is destroyed first and leaves its parent before that goes.
    QPrintPreviewDialog_C preview(&printer, widget->pictures(), widget.get());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.numPages(), 3);
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    // The border round a sheet is a twenty-fifth of the longer paper edge. A paper of 800 by 1000
    // would give 40.
    const qreal b = qMax(paper.width(), paper.height()) / 25.0;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(preview.sheets().at(i)->pos().x(), 0.0);
        // The item's origin is the top left corner of the paper, so the border reaches into
        // negative coordinates and adds 2b to both width and height.
        QCOMPARE(preview.sheets().at(i)->boundingRect(), QRectF(-b, -b, paper.width() + 2 * b, paper.height() + 2 * b));
    }
    // Paper edges 2b apart.
    QCOMPARE(preview.sheets().at(1)->pos().y() - (preview.sheets().at(0)->pos().y() + paper.height()), 2 * b);
    // One step down the column is a paper height plus a border below and one above: 1000 + 2 * 40
    // = 1080 for a paper of 800 by 1000.
    QCOMPARE(preview.sheets().at(2)->pos().y() - preview.sheets().at(1)->pos().y(), paper.height() + 2 * b);

    const int w = printer.pageRect(QPrinter::DevicePixel).toRect().width();
    const QRect desk = QGuiApplication::primaryScreen()->geometry();
    // The dialog is a third wider than the printable page, in whole pixels: a page 600 wide gives
    // 800.
    QCOMPARE(preview.width(), w + w / 3);
    QCOMPARE(preview.height(), desk.height() - 80);
    QCOMPARE(preview.currentPage(), 1);
    QCOMPARE(preview.pageNumLabel()->text(), QStringLiteral("/ 3"));
    QCOMPARE(preview.pageNumEdit()->text(), QStringLiteral("1"));
    QVERIFY(preview.nextPageAction()->isEnabled());
    QVERIFY(preview.lastPageAction()->isEnabled());
    QVERIFY(!preview.prevPageAction()->isEnabled());
    QVERIFY(!preview.firstPageAction()->isEnabled());
    QCOMPARE(preview.nextPageAction()->text(), QStringLiteral("Next page"));
    // Without an icon the action has only its text to show.
    QVERIFY(preview.nextPageAction()->icon().isNull());
}

// Two pages at two per sheet make a single sheet, which is first and last at once, so no
// navigation action has anywhere to go.
void TestPrintPreview::oneSheet()
{
    QPrinter printer(QPrinter::ScreenResolution);
    auto widget = sheets(2, 2, printer);
    QVERIFY(widget);
    QPrintPreviewDialog_C preview(&printer, widget->pictures(), widget.get());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.numPages(), 1);
    QCOMPARE(preview.pageNumLabel()->text(), QStringLiteral("/ 1"));
    for (QAction *action :
        {preview.nextPageAction(), preview.prevPageAction(), preview.firstPageAction(), preview.lastPageAction()})
        QVERIFY(!action->isEnabled());
}

// Neither a facade nor a picture is given: the dialog must still open, with an empty scene. The
// field keeps showing 1 although the label counts 0 sheets.
void TestPrintPreview::noPicture()
{
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintWidget widget(nullptr, nullptr);
    QPrintPreviewDialog_C preview(&printer, {}, &widget);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.numPages(), 0);
    QVERIFY(preview.view()->scene()->items().isEmpty());
    QCOMPARE(preview.pageNumEdit()->text(), QStringLiteral("1"));
    QCOMPARE(preview.pageNumLabel()->text(), QStringLiteral("/ 0"));
    for (QAction *action :
        {preview.nextPageAction(), preview.prevPageAction(), preview.firstPageAction(), preview.lastPageAction()})
        QVERIFY(!action->isEnabled());
}

// Each row gives the starting sheet, the action and the sheet expected out of three. A step beyond
// either end leaves the current sheet as it is.
void TestPrintPreview::navigation_data()
{
    QTest::addColumn<bool>("fromLast");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("page");
    QTest::newRow("next from the first") << false << "next" << 2;
    QTest::newRow("previous from the first") << false << "previous" << 1;
    QTest::newRow("first from the first") << false << "first" << 1;
    QTest::newRow("last from the first") << false << "last" << 3;
    QTest::newRow("next from the last") << true << "next" << 3;
    QTest::newRow("previous from the last") << true << "previous" << 2;
    QTest::newRow("first from the last") << true << "first" << 1;
    QTest::newRow("last from the last") << true << "last" << 3;
}

void TestPrintPreview::navigation()
{
    QFETCH(bool, fromLast);
    QFETCH(QString, action);
    QFETCH(int, page);
    QPrinter printer(QPrinter::ScreenResolution);
    auto widget = sheets(5, 2, printer);
    QVERIFY(widget);
    QPrintPreviewDialog_C preview(&printer, widget->pictures(), widget.get());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // The dialog opens on sheet 1, so only the rows that start from the end need a move first.
    if (fromLast) {
        preview.lastPageAction()->trigger();
        QCOMPARE(preview.currentPage(), 3);
    }
    // Any name other than the first three selects the last-page action.
    QAction *a = action == "next" ? preview.nextPageAction()
        : action == "previous"    ? preview.prevPageAction()
        : action == "first"       ? preview.firstPageAction()
                                  : preview.lastPageAction();
    // Triggering a disabled action does nothing, which is what keeps "previous" on sheet 1 and
    // "next" on sheet 3.
    a->trigger();
    QCOMPARE(preview.currentPage(), page);
    QCOMPARE(preview.pageNumEdit()->text(), QString::number(page));
    // The enabled states must follow the new sheet: on sheet 2 both are on, on sheet 3 only the
    // way back is.
    QCOMPARE(preview.nextPageAction()->isEnabled(), page < 3);
    QCOMPARE(preview.firstPageAction()->isEnabled(), page > 1);
}

// When two sheets show equally much, the one with the lower number is the current one.
void TestPrintPreview::equallyVisibleSheets()
{
    QPrinter printer(QPrinter::ScreenResolution);
    auto widget = sheets(5, 2, printer);
    QVERIFY(widget);
    QPrintPreviewDialog_C preview(&printer, widget->pictures(), widget.get());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // An odd height has no exact middle: 601 rows would split into 300 and 301 and one sheet would
    // win by a row. One more pixel of dialog height makes it even.
    if (preview.view()->viewport()->height() % 2)
        preview.resize(preview.width(), preview.height() + 1);
    QTRY_COMPARE(preview.view()->viewport()->height() % 2, 0);
    // Starting from sheet 3 makes sure that the 1 expected below comes from the scrolling and is
    // not left over from the opening.
    preview.lastPageAction()->trigger();
    QCOMPARE(preview.currentPage(), 3);
    // Put the border between sheets 1 and 2 across the middle of the view.
    const qreal border = preview.sheets().at(1)->pos().y() + preview.sheets().at(1)->boundingRect().top();
    QScrollBar *bar = preview.view()->verticalScrollBar();
    const int shown = preview.view()->mapFromScene(QPointF(0, border)).y();
    // Scrolls by the distance between the border and the middle. With the border at 500 in a view
    // 600 high, the bar moves on by 200 and the border lands at 300.
    bar->setValue(bar->value() + shown - preview.view()->viewport()->height() / 2);
    // Fails if the scroll bar stopped at the end of its range before the border reached the
    // middle.
    QCOMPARE(preview.view()->mapFromScene(QPointF(0, border)).y(), preview.view()->viewport()->height() / 2);
    QCOMPARE(preview.currentPage(), 1);
    QCOMPARE(preview.pageNumEdit()->text(), QStringLiteral("1"));
}

void TestPrintPreview::pageNumberField()
{
    QPrinter printer(QPrinter::ScreenResolution);
    auto widget = sheets(5, 2, printer);
    QVERIFY(widget);
    QPrintPreviewDialog_C preview(&printer, widget->pictures(), widget.get());
    preview.show();
    // Typing needs the keyboard focus, which only an active window can give, so being exposed is
    // not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    QLineEdit *field = preview.pageNumEdit();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // The numbers just outside the valid range of 1 to 3. Entering them must leave the preview on
    // sheet 1.
    for (const char *typed : {"0", "4"}) {
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(preview.currentPage(), 1);
    }
    field->selectAll();
    QTest::keyClicks(field, "3");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(preview.currentPage(), 3);
    // An unfinished number is put back when the field is left.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QString());
    // Moving the focus to the view is what ends the editing, as Return is not pressed this time.
    preview.view()->setFocus();
    QTRY_VERIFY(!field->hasFocus());
    QCOMPARE(field->text(), QStringLiteral("3"));
    QCOMPARE(preview.currentPage(), 3);
}

// The preview goes while a page number typed, not yet entered, waits in the field: the field
// loses the focus as the dialog goes, and nothing of the dialog's own may be reached then.
void TestPrintPreview::closedWithANumberTyped()
{
    QPrinter printer(QPrinter::ScreenResolution);
    auto widget = sheets(5, 2, printer);
    QVERIFY(widget);
    // Created on the heap so that the test itself decides when the dialog is destroyed.
    auto *preview = new QPrintPreviewDialog_C(&printer, widget->pictures(), widget.get());
    preview->show();
    QVERIFY(QTest::qWaitForWindowActive(preview));
    QLineEdit *field = preview->pageNumEdit();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, "2");
    int changes = 0;
    // Connected after the set-up, so only signals sent during the destruction count. The
    // connection lasts until the QObject part of the dialog is destroyed, so a signal sent by an
    // earlier destructor step would still arrive.
    connect(preview, &QPrintPreviewDialog_C::previewChanged, this, [&changes] { ++changes; });
    delete preview;
    QCOMPARE(changes, 0);
}

void TestPrintPreview::zoom()
{
    QPrinter printer(QPrinter::ScreenResolution);
    auto widget = sheets(5, 2, printer);
    QVERIFY(widget);
    QPrintPreviewDialog_C preview(&printer, widget->pictures(), widget.get());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.view()->transform().m11(), 1.0);
    // Holding a button down repeats the zoom step every 200 milliseconds, after a first wait of
    // the same length.
    for (QToolButton *button : {preview.zoomInButton(), preview.zoomOutButton()}) {
        QVERIFY(button->autoRepeat());
        QCOMPARE(button->autoRepeatDelay(), 200);
        QCOMPARE(button->autoRepeatInterval(), 200);
    }
    preview.zoomInButton()->click();
    // One step scales both axes by 1.1 and the opposite step undoes it. The tolerance absorbs
    // floating-point rounding.
    QVERIFY(qAbs(preview.view()->transform().m11() - 1.1) < 1e-9);
    QVERIFY(qAbs(preview.view()->transform().m22() - 1.1) < 1e-9);
    preview.zoomOutButton()->click();
    QVERIFY(qAbs(preview.view()->transform().m11() - 1.0) < 1e-9);
    QVERIFY(qAbs(preview.view()->transform().m22() - 1.0) < 1e-9);

    preview.zoomInButton()->click();
    const QTransform zoomed = preview.view()->transform();
    // The label is emptied so that its text coming back shows that the resize has been handled.
    // Without this the zoom could be compared too early.
    preview.pageNumLabel()->clear();
    preview.resize(preview.width() - 40, preview.height() - 40);
    QTRY_COMPARE(preview.pageNumLabel()->text(), QStringLiteral("/ 3"));
    QCOMPARE(preview.view()->transform(), zoomed);
}

void TestPrintPreview::previewFlowDeletesPictures()
{
    QList<QColor> colours {Qt::red, Qt::green, Qt::blue};
    QVERIFY(m_doc.makePages(colours));
    QPrintWidget widget(nullptr, m_doc.facade);
    // Stays at -1 if the dialog is never answered, which tells that case from a preview of no
    // sheets.
    int sheetsShown = -1;
    QString title;
    // The answer is set up before printPreview() is called. It reads what it needs while the
    // dialog exists and then closes it through its own action.
    answerModal<QPrintPreviewDialog_C>([&](QPrintPreviewDialog_C *preview) {
        sheetsShown = preview->numPages();
        title = preview->windowTitle();
        preview->closeAction()->trigger();
    });
    widget.printPreview();
    // Three pages at the widget's opening choice of two per sheet.
    QCOMPARE(sheetsShown, 2);
    QCOMPARE(title, QStringLiteral("Print Preview"));
    // The pictures are for the preview only, so none may be left once printPreview() has returned.
    QVERIFY(widget.pictures().isEmpty());
}

void TestPrintPreview::sheetPainting()
{
    // The border is 200 / 25 = 8 here, so the item covers -8 to 208 across and -8 to 108 down,
    // which is 216 by 116.
    const QSize paper(200, 100);
    const QRect page(10, 10, 180, 80);
    // Declared outside the loop because the item is given a pointer to it.
    QPicture picture;
    {
        QPainter painter(&picture);
        // The picture's origin is the corner of the printable page at (10, 10). Starting at -10
        // therefore blackens the whole paper, margins included.
        painter.fillRect(QRect(-10, -10, 200, 100), Qt::black);
    }
    for (bool withPicture : {true, false}) {
        QGraphicsScene scene;
        scene.setBackgroundBrush(Qt::gray);
        auto *item = new PagesItem(1, withPicture ? &picture : nullptr, paper, page);
        scene.addItem(item);
        QCOMPARE(item->boundingRect(), QRectF(-8, -8, 216, 116));
        QImage image(216, 116, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        // Source and target have the same size, so one scene unit is one pixel and the samples
        // below are exact.
        scene.render(&painter, QRectF(0, 0, 216, 116), QRectF(-8, -8, 216, 116));
        painter.end();
        // Takes paper coordinates and adds the border: (100, 50) on the paper is pixel (108, 58)
        // of the image.
        const auto at = [&](int x, int y) { return QColor(image.pixel(x + 8, y + 8)); };
        if (withPicture) {
            QCOMPARE(at(100, 50), QColor(Qt::black));
            // The margin is washed out with white at alpha 180.
            QVERIFY(qAbs(at(5, 50).red() - 180) <= 2);
            // The drop shadow right of and below the paper.
            QVERIFY(at(200, 50).red() < 60);
            // The paper covers rows 0 to 99, so row 100 is the first one below it.
            QVERIFY(at(100, 100).red() < 60);
        } else {
            // Without a picture the paper is plain white right into the margin and has no shadow,
            // so the background shows beside it.
            QCOMPARE(at(100, 50), QColor(Qt::white));
            QCOMPARE(at(5, 50), QColor(Qt::white));
            QCOMPARE(at(200, 50), QColor(Qt::gray));
        }
    }
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // Comes before QApplication is created: when it returns true, the run is already over and only
    // its exit code has to be passed on.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, PrintDocument::plugins()))
        return exitCode;
    QApplication app(argc, argv);
    TestPrintPreview test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printpreview.moc"
