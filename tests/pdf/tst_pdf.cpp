// The pdf plug-in as the drawing core loads it: the page-size mapping and its cap, PDF pages
// rendered into image files, damaged input, and an export that must not touch the target when
// it has nothing to write.
#include "ipdfengine.h"
#include "qmodulelibrary.h"
#include "qpdfengine.h"
#include "stubfacadebase.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Pages of the given sizes in points, each with a black square at (20, 20) points.
bool makePdf(const QString &path, const QList<QSizeF> &pages)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    for (int i = 0; i < pages.size(); ++i) {
        writer.setPageSize(QPageSize(pages.at(i), QPageSize::Point, QString(), QPageSize::ExactMatch));
        if (i == 0 ? !painter.begin(&writer) : !writer.newPage())
            return false;
        painter.fillRect(QRectF(20, 20, 40, 40), Qt::black);
    }
    return painter.end();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class BracketFacade : public StubDrawFacadeBase
{
public:
    bool beginPrint() override { return ++begun, true; }
    bool endPrint() override { return ++ended, true; }
    int begun = 0;
    int ended = 0;
};

} // namespace

class TestPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void imageSize_data();
    void imageSize();
    void renderPages();
    void renderCapped();
    void damagedInput_data();
    void damagedInput();
    void exportWithoutPages();

private:
    QModuleLibrary m_library {QStringLiteral("pdf")};
    IPdfEngine *m_pdf = nullptr;
};

void TestPdf::initTestCase()
{
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    const auto entry = m_library.entryPoint<PdfEngineEntry>();
    QVERIFY(entry);
    m_pdf = entry();
    QVERIFY(m_pdf);
}

void TestPdf::cleanupTestCase()
{
    // Through the virtual destructor, before the library closes.
    delete m_pdf;
    m_pdf = nullptr;
    m_library.unload();
}

void TestPdf::imageSize_data()
{
    QTest::addColumn<QSizeF>("points");
    QTest::addColumn<QSize>("pixels");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("A4") << QSizeF(595.276, 841.89) << QSize(794, 1123);
    QTest::newRow("small") << QSizeF(300, 225) << QSize(400, 300);
    QTest::newRow("tiny") << QSizeF(0.1, 0.1) << QSize(1, 1);
    QTest::newRow("wide, capped") << QSizeF(12000, 3000) << QSize(4096, 1024);
    QTest::newRow("tall, capped") << QSizeF(3000, 14400) << QSize(853, 4096);
    QTest::newRow("at the cap") << QSizeF(3072, 3072) << QSize(4096, 4096);
    QTest::newRow("empty") << QSizeF(0, 100) << QSize();
    QTest::newRow("negative") << QSizeF(-10, 100) << QSize();
    QTest::newRow("not a number") << QSizeF(nan, 100) << QSize();
    QTest::newRow("absurd") << QSizeF(1e300, 100) << QSize();
}

void TestPdf::imageSize()
{
    QFETCH(QSizeF, points);
    QFETCH(QSize, pixels);
    QCOMPARE(QPdfEngine::imageSize(points), pixels);
}

void TestPdf::renderPages()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("two.pdf");
    QVERIFY(makePdf(path, {QSizeF(300, 225), QSizeF(225, 300)}));
    QVERIFY(m_pdf->openPdf(path));
    QCOMPARE(m_pdf->getPageCount(), 2);
    QCOMPARE(m_pdf->getPageSize(1), QSize(400, 300));
    QCOMPARE(m_pdf->getPageSize(2), QSize(300, 400));
    QVERIFY(!m_pdf->getPageSize(0).isValid());
    QVERIFY(!m_pdf->getPageSize(3).isValid());
    // No image folder yet: nothing is written anywhere.
    QVERIFY(!m_pdf->renderPage(1));

    m_pdf->setImageFolder(tmp.filePath("res"));
    for (int n = 1; n <= 2; ++n) {
        QVERIFY(m_pdf->renderPage(n));
        const QImage image(tmp.filePath(QString("res%1.png").arg(n)));
        QCOMPARE(image.size(), m_pdf->getPageSize(n));
        // The square at (20, 20) points is at (27 .. 80) pixels; the far corner stays white.
        QVERIFY(qGray(image.pixel(53, 53)) < 64);
        QVERIFY(qGray(image.pixel(image.width() - 5, image.height() - 5)) > 240);
    }
    QVERIFY(!m_pdf->renderPage(3));
    QVERIFY(!QFileInfo::exists(tmp.filePath("res3.png")));
    m_pdf->closePdf();
    QCOMPARE(m_pdf->getPageCount(), 0);
    QVERIFY(!m_pdf->renderPage(1));
}

// A page far larger than any screen is rendered at the capped size it reports.
void TestPdf::renderCapped()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("wide.pdf");
    QVERIFY(makePdf(path, {QSizeF(12000, 3000)}));
    QVERIFY(m_pdf->openPdf(path));
    QCOMPARE(m_pdf->getPageSize(1), QSize(4096, 1024));
    m_pdf->setImageFolder(tmp.filePath("res"));
    QVERIFY(m_pdf->renderPage(1));
    QCOMPARE(QImage(tmp.filePath("res1.png")).size(), QSize(4096, 1024));
    m_pdf->closePdf();
}

void TestPdf::damagedInput_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not a PDF") << QByteArray("plain text, no PDF");
    QTest::newRow("header only") << QByteArray("%PDF-1.4\n%%EOF\n");
}

void TestPdf::damagedInput()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir tmp;
    const QString path = tmp.filePath("damaged.pdf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be opened as a PDF document"));
    QVERIFY(!m_pdf->openPdf(path));
    QCOMPARE(m_pdf->getPageCount(), 0);
    QVERIFY(!m_pdf->openPdf(tmp.filePath("missing.pdf")));
    QVERIFY(!m_pdf->openPdf(tmp.path()));
}

// With nothing to write the export fails and the file at the target stays as it was; the pages
// are loaded and unloaded once around it.
void TestPdf::exportWithoutPages()
{
    QTemporaryDir tmp;
    const QString target = tmp.filePath("old.pdf");
    QVERIFY(makePdf(target, {QSizeF(300, 225)}));
    const QByteArray before = fileBytes(target);

    m_pdf->setDrawFacade(nullptr);
    QVERIFY(!m_pdf->exportPdf(target, nullptr));
    BracketFacade facade;
    m_pdf->setDrawFacade(&facade);
    QVERIFY(!m_pdf->exportPdf(target, nullptr));
    QCOMPARE(facade.begun, 1);
    QCOMPARE(facade.ended, 1);
    QCOMPARE(fileBytes(target), before);
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList({"old.pdf"}));
    m_pdf->setDrawFacade(nullptr);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestPdf test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pdf.moc"
