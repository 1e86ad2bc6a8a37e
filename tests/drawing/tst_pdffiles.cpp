// PDF documents through the loaded drawing plug-in and the real pdf plug-in: a PDF made here with
// QPdfWriter imported page by page, failed imports, the host's events during an import, and a
// document saved as PDF read back with poppler and pdfinfo.
#include "enginefixture.h"
#include "filesfixture.h"
#include "privateappfolder.h"
#include "pythonprogram.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

#include <poppler-qt6.h>

using namespace FilesFixture;

namespace {

// Page n (from 1) of the test PDFs carries a black square at this place, in page pixels.
QRect squareOf(int n)
{
    return QRect(40 + 80 * (n - 1), 40, 80, 80);
}

// A PDF of `count` pages of 300 x 225 points, which the import makes 400 x 300 pixels, with a
// line of text on each page when one is given.
bool makePdf(const QString &path, int count, const QString &text = QString())
{
    QPdfWriter writer(path);
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QSizeF(300, 225), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int n = 1; n <= count; ++n) {
        if (n > 1 && !writer.newPage())
            return false;
        painter.fillRect(squareOf(n), Qt::black);
        if (!text.isEmpty())
            painter.drawText(QPointF(40, 200), text);
    }
    return painter.end();
}

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// Dark pixels in a small square around a point.
int inkAround(const QImage &image, QPoint centre, int radius = 4)
{
    int count = 0;
    for (int y = centre.y() - radius; y <= centre.y() + radius; ++y)
        for (int x = centre.x() - radius; x <= centre.x() + radius; ++x)
            count += image.rect().contains(x, y) && isInk(image.pixel(x, y));
    return count;
}

QString pdfinfo(const QString &path)
{
    QProcess process;
    process.start("pdfinfo", {path});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString infoValue(const QString &info, const QString &key)
{
    const QRegularExpression line(
        "^" + QRegularExpression::escape(key) + ":\\s*(.*)$", QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

} // namespace

class TestPdfFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importPdf_data();
    void importPdf();
    void importFailures_data();
    void importFailures();
    void hostEventsDuringImport();
    void saveAsPdf();
    void saveAsPdfLeavesOutUnreadable();
    void pdfCopyLeavesTheDocument_data();
    void pdfCopyLeavesTheDocument();

private:
    EngineFixture *m_fixture = nullptr;
};

void TestPdfFiles::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
}

void TestPdfFiles::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

void TestPdfFiles::importPdf_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("lower case") << "three.pdf";
    QTest::newRow("upper case") << "THREE.PDF";
}

// Every PDF page becomes a page of its own size, titled "Page <n>", whose template is the page
// rendered into "res<n>.png" of the working folder's images.
void TestPdfFiles::importPdf()
{
    QFETCH(QString, name);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString path = tmp.filePath(name);
    QVERIFY(makePdf(path, 3));
    m_fixture->observer->records.clear();
    m_fixture->view->records.clear();
    QProgressDialog progress;
    progress.setAutoReset(false);

    QVERIFY(facade->openFile(path, true, &progress));
    QCOMPARE(m_fixture->observer->subTypes(), QList<int>({2, 5}));
    QCOMPARE(m_fixture->observer->records.first().value, 3);
    QCOMPARE(m_fixture->view->subTypes(), QList<int>({6}));
    QVERIFY(m_fixture->view->plainEvents.isEmpty());
    QCOMPARE(progress.value(), 3);
    QCOMPARE(facade->getPagesCount(), 3);
    QCOMPARE(facade->getCurPageIndex(), 0);
    QCOMPARE(facade->getFilePathName(), path);
    QVERIFY(!facade->isFileModified());

    IDrawDoc *doc = m_fixture->engine()->getDrawDoc();
    const QString images = facade->getDocPath() + "/images/";
    for (int n = 1; n <= 3; ++n) {
        IDrawPage *page = doc->getPageByIndex(n - 1, false);
        const bool load = page != facade->getCurPage();
        if (load)
            doc->attachPage(page, 7);
        QCOMPARE(page->getPageTitle(), QString("Page %1").arg(n));
        QCOMPARE(page->getPageSize(), QSize(400, 300));
        QCOMPARE(page->getBgTemplate(), images + QString("res%1.png").arg(n));
        const QImage image(page->getBgTemplate());
        QCOMPARE(image.size(), QSize(400, 300));
        for (int m = 1; m <= 3; ++m)
            QCOMPARE(inkAround(image, squareOf(m).center()) > 0, m == n);
        QPixmap drawn(page->getPageSize());
        page->drawPage(drawn, 1.0f, nullptr, true);
        QVERIFY(inkAround(drawn.toImage(), squareOf(n).center()) > 0);
        QVERIFY(QFileInfo::exists(facade->getDocPath() + QString("/previews/preview%1.bmp").arg(page->getPageId())));
        if (load)
            doc->detachPage(page, 7);
    }
    QVERIFY(m_fixture->inkIn(QRectF(squareOf(1))) > 0);
    QCOMPARE(m_fixture->view->size(), QSize(400, 300));
}

void TestPdfFiles::importFailures_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("withoutPlugin");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("missing file") << QByteArray() << false << false << false;
    QTest::newRow("damaged PDF") << QByteArray("%PDF-1.4\nnothing else here\n") << false << false << true;
    QTest::newRow("no pdf plug-in") << QByteArray("pdf") << true << false << false;
    QTest::newRow("cancelled") << QByteArray("pdf") << false << true << false;
}

// A PDF that cannot be imported leaves a new untitled document that can be drawn on; a damaged
// one is also reported to the view.
void TestPdfFiles::importFailures()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, withoutPlugin);
    QFETCH(bool, cancel);
    QFETCH(bool, damaged);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString path = tmp.filePath("lesson.pdf");
    if (contents == "pdf")
        QVERIFY(makePdf(path, 2));
    else if (!contents.isEmpty())
        QVERIFY(writeBytes(path, contents));
    PdfPluginAway *away = withoutPlugin ? new PdfPluginAway : nullptr;
    if (away) {
        QVERIFY(away->moved());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^createpdf: dlopen\\(\\): "));
    }
    if (damaged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read as a PDF document"));
    QProgressDialog progress;
    if (cancel)
        progress.cancel();

    const bool opened = facade->openFile(path, true, &progress);
    delete away;
    QVERIFY(!opened);
    QCOMPARE(m_fixture->view->plainEvents, damaged ? QList<int>({DamagedFileEventType}) : QList<int>());
    QVERIFY(facade->isFileUntitle());
    QCOMPARE(facade->getPagesCount(), 1);
    QVERIFY(facade->getCurPage());
    facade->selectPen(QStringLiteral("normalpen"));
    m_fixture->stroke(line(QPointF(20, 20), QPointF(120, 90), 5));
    QCOMPARE(m_fixture->graphics(), 1);
}

// The import lets the host's events run between pages: an auto-save then finds no page to write
// and answers true, and another open is refused until the import is done.
void TestPdfFiles::hostEventsDuringImport()
{
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString pdf = tmp.filePath("lesson.pdf");
    QVERIFY(makePdf(pdf, 2));
    makePages(*m_fixture, 2);
    const QString other = tmp.filePath("other.kvd");
    QCOMPARE(facade->saveFile(other, true, nullptr), 0);

    bool ran = false;
    bool autoSaved = false;
    bool reopened = true;
    int restored = 0;
    IDrawPage *pageMeanwhile = reinterpret_cast<IDrawPage *>(1);
    QTimer::singleShot(0, [&] {
        ran = true;
        pageMeanwhile = facade->getCurPage();
        autoSaved = facade->saveDocFile();
        reopened = facade->openFile(other, true, nullptr);
        restored = facade->openDoc(facade->getDocPath(), true, nullptr);
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not opened"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not restored"));
    QProgressDialog progress;
    QVERIFY(facade->openFile(pdf, true, &progress));
    QVERIFY(ran);
    QVERIFY(!pageMeanwhile);
    QVERIFY(autoSaved);
    QVERIFY(!reopened);
    QCOMPARE(restored, -1);
    QCOMPARE(facade->getPagesCount(), 2);
    QCOMPARE(facade->getFilePathName(), pdf);
}

// A document saved as PDF: one PDF page per page at 0.75 point per page pixel, ink where the
// strokes are and nowhere else. The PDF is a copy: the document stays untitled and modified.
void TestPdfFiles::saveAsPdf()
{
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, 2);
    QVERIFY(facade->isFileModified());
    const QString path = tmp.filePath("lesson.pdf");
    QCOMPARE(facade->saveFile(path, true, nullptr), 0);
    QVERIFY(facade->isFileModified());
    QVERIFY(facade->isFileUntitle());

    const QString info = pdfinfo(path);
    QCOMPARE(infoValue(info, "Pages"), QString("2"));
    QCOMPARE(infoValue(info, "Page size"), QString("600 x 450 pts"));

    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    QVERIFY(document);
    QCOMPARE(document->numPages(), 2);
    // Page 0's stroke runs from (50, 50) to (300, 200); page 1's from (40, 300) to (240, 400).
    const QPoint strokes[2] = {QPoint(175, 125), QPoint(140, 350)};
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<Poppler::Page> page = document->page(i);
        QVERIFY(page);
        QCOMPARE(page->pageSizeF(), QSizeF(600, 450));
        const QImage image = page->renderToImage(96, 96);
        QCOMPARE(image.size(), QSize(800, 600));
        QVERIFY2(inkAround(image, strokes[i]) > 0, qPrintable(QString("no ink on page %1").arg(i)));
        QCOMPARE(inkAround(image, strokes[1 - i]), 0);
        QCOMPARE(inkAround(image, QPoint(700, 550), 20), 0);
    }
}

void TestPdfFiles::pdfCopyLeavesTheDocument_data()
{
    QTest::addColumn<bool>("fromPdf");
    QTest::newRow("opened from a text PDF") << true;
    QTest::newRow("saved as a package") << false;
}

// Neither a save with no name nor a PDF written as a copy touches the PDF the document was opened
// from, nor renames the document; the package then saved has the new ink as a stroke of its own.
void TestPdfFiles::pdfCopyLeavesTheDocument()
{
    QFETCH(bool, fromPdf);
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    const QString opened = tmp.filePath(fromPdf ? "sheet.pdf" : "sheet.kvd");
    if (fromPdf) {
        QVERIFY(makePdf(opened, 2, QStringLiteral("Fractions")));
        QVERIFY(facade->openFile(opened, true, nullptr));
    } else {
        makePages(*m_fixture, 2);
        QCOMPARE(facade->saveFile(opened, true, nullptr), 0);
    }
    const QByteArray original = fileBytes(opened);
    const int before = m_fixture->graphics();
    facade->selectPen(QStringLiteral("normalpen"));
    m_fixture->stroke(line(QPointF(200, 200), QPointF(300, 250), 5));
    QCOMPARE(m_fixture->graphics(), before + 1);
    QVERIFY(facade->isFileModified());

    const QString copy = tmp.filePath("copy.pdf");
    QCOMPARE(facade->saveFile(copy, true, nullptr), 0);
    QVERIFY(fileBytes(copy).startsWith("%PDF"));
    QCOMPARE(facade->getFilePathName(), opened);
    QVERIFY(facade->isFileModified());
    QCOMPARE(fileBytes(opened), original);

    const QString package = fromPdf ? tmp.filePath("sheet.kvd") : opened;
    if (fromPdf) {
        // Opened from a PDF there is no package yet: a save needs a name.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("saved only under a name given for it"));
        QCOMPARE(facade->saveFile(QString(), true, nullptr), -1);
        QCOMPARE(fileBytes(opened), original);
        QVERIFY(facade->isFileModified());
        QCOMPARE(facade->saveFile(package, true, nullptr), 0);
    } else {
        QCOMPARE(facade->saveFile(QString(), true, nullptr), 0);
        QVERIFY(fileBytes(opened) != original);
    }
    QVERIFY(!facade->isFileModified());
    QCOMPARE(facade->getFilePathName(), package);

    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    QVERIFY(m_fixture->openAllRead(package));
    QCOMPARE(facade->getPagesCount(), 2);
    QCOMPARE(m_fixture->graphics(), before + 1);
    QVERIFY(m_fixture->inkIn(QRectF(240, 215, 20, 20)) > 0);
}

// A lesson with a page that cannot be read saves as a PDF of the pages that can, in their order.
void TestPdfFiles::saveAsPdfLeavesOutUnreadable()
{
    QTemporaryDir tmp;
    IDrawFacade *facade = m_fixture->facade;
    makePages(*m_fixture, 3);
    const QString lesson = tmp.filePath("lesson.kvd");
    QCOMPARE(facade->saveFile(lesson, true, nullptr), 0);
    const int damaged = facade->getPageByIndex(1, false)->getPageId();
    QCOMPARE(facade->newFile(QSize(800, 600)), 0);
    // The page's file cut in half inside the package.
    QProcess python;
    python.start(pythonProgram(),
        {"-c",
            "import sys, zipfile, os\n"
            "src, name = sys.argv[1], sys.argv[2]\n"
            "with zipfile.ZipFile(src) as zin, zipfile.ZipFile(src + '.new', 'w') as zout:\n"
            "    for info in zin.infolist():\n"
            "        data = zin.read(info.filename)\n"
            "        zout.writestr(info, data[:len(data) // 2] if info.filename == name else data)\n"
            "os.replace(src + '.new', src)\n",
            lesson, QString("page%1.svg").arg(damaged)});
    QVERIFY(python.waitForFinished(60000) && python.exitCode() == 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Page 2 of .* cannot be read"));
    QVERIFY(m_fixture->openAllRead(lesson));
    QCOMPARE(m_fixture->view->unreadablePages, QList<int>({2}));

    const QString path = tmp.filePath("lesson.pdf");
    QTest::ignoreMessage(QtWarningMsg, "pdf: page 2 could not be loaded for the export and is left out");
    QCOMPARE(facade->saveFile(path, true, nullptr), 0);
    // The teacher is told over the view, by a box that lives on after the pdf library is closed.
    QMessageBox *box = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        box = box ? box : qobject_cast<QMessageBox *>(widget);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("KARVELO"));
    QCOMPARE(box->text(),
        QStringLiteral("Page 2 of this lesson cannot be read and is left out of the PDF; the other pages are in it."));
    QVERIFY(!box->grab().isNull());
    box->close();
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    QVERIFY(document);
    QCOMPARE(document->numPages(), 2);
    // Page 0's stroke runs from (50, 50) to (300, 200), page 1's from (40, 300) to (240, 400) and
    // page 2's from (80, 300) to (280, 400).
    QVERIFY(inkAround(document->page(0)->renderToImage(96, 96), QPoint(175, 125)) > 0);
    const QImage second = document->page(1)->renderToImage(96, 96);
    QVERIFY(inkAround(second, QPoint(180, 350)) > 0);
    QCOMPARE(inkAround(second, QPoint(140, 350)), 0);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options", "pdf"}))
        return exitCode;
    QApplication app(argc, argv);
    TestPdfFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pdffiles.moc"
