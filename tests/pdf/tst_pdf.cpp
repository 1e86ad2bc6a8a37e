// The pdf plug-in as the drawing core loads it: the page-size mapping and its cap, PDF pages
// rendered into image files, damaged input, and the export: pen strokes as one path each that
// look as on screen, one page loaded at a time, pages written on several threads that render
// exactly as pages written one after another, and a damaged page, an unwritable target or a
// failed join that fails without touching the file there.
#include "igraphicbase.h"
#include "ipdfengine.h"
#include "isombrix.h"
#include "pdfjoin.h"
#include "qgparam.h"
#include "qmodulelibrary.h"
#include "qpdfengine.h"
#include "shardrows.h"
#include "stubdrawpage.h"
#include "stubfacadebase.h"

#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <functional>
#include <limits>

#include <fcntl.h>
#include <poppler-qt6.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Everything in the folder, hidden entries too.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Files written by this process may grow to `bytes` at most while it lives, as on a disk that
// is nearly full; a write beyond fails instead of stopping the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_old {};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};

// A page of pen strokes made by the object plug-in; with no size it stands for a page whose
// content could not be loaded.
class StrokesPage : public StubDrawPageBase
{
public:
    // Each stroke a pen object of its own, or with `oneObject` all strokes lines of one object.
    StrokesPage(ISombrix *sombrix, const QList<QList<QPointF>> &strokes, QSize size, bool oneObject = false)
        : m_size(size)
    {
        for (const QList<QPointF> &points : strokes) {
            if (m_graphics.isEmpty() || !oneObject) {
                IGraphicBase *g = sombrix->newGraphic(QStringLiteral("normalpen"));
                tagPen pen;
                pen.fWidth = 2;
                QGParam param(&pen);
                g->init(param);
                m_graphics.append(g);
            }
            IGraphicBase *g = m_graphics.last();
            g->mousePress(points.first());
            for (int i = 1; i < points.size(); ++i)
                g->mouseMove(points.at(i));
            g->mouseRelease(points.last());
        }
    }
    ~StrokesPage() override
    {
        for (IGraphicBase *g : std::as_const(m_graphics))
            g->release();
    }
    QSize getPageSize() override { return m_size; }
    void drawPage(QPainter *painter, QRectF *, bool, float) override
    {
        QRectF area(QPointF(0, 0), QSizeF(m_size));
        painter->fillRect(area, Qt::white);
        for (IGraphicBase *g : std::as_const(m_graphics))
            g->draw(painter, &area, true);
    }

private:
    QSize m_size;
    QList<IGraphicBase *> m_graphics;
};

// A page drawn by a function: text, images and shapes other than pen strokes.
class PaintedPage : public StubDrawPageBase
{
public:
    PaintedPage(QSize size, std::function<void(QPainter *)> paint) : m_size(size), m_paint(std::move(paint)) { }
    QSize getPageSize() override { return m_size; }
    void drawPage(QPainter *painter, QRectF *, bool, float) override { m_paint(painter); }

private:
    QSize m_size;
    std::function<void(QPainter *)> m_paint;
};

// A device that takes `room` bytes and then fails, as a full disk does.
class FullDevice : public QIODevice
{
public:
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    qint64 taken = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        if (taken + len > m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        taken += len;
        return len;
    }

private:
    qint64 m_room;
};

// The pages drawn one after another into one writer, as a reference for the export.
bool writeDirect(const QString &path, const QList<IDrawPage *> &pages)
{
    QPdfWriter writer(path);
    writer.setResolution(IPdfEngine::PixelsPerInch);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    for (int i = 0; i < pages.size(); ++i) {
        const QSize size = pages.at(i)->getPageSize();
        writer.setPageSize(
            QPageSize(QSizeF(size) * IPdfEngine::PointsPerPixel, QPageSize::Point, QString(), QPageSize::ExactMatch));
        if (i == 0 ? !painter.begin(&writer) : !writer.newPage())
            return false;
        painter.save();
        pages.at(i)->drawPage(&painter, nullptr, true, 1.0f);
        painter.restore();
    }
    return painter.end();
}

// A document of those pages; counts the pages loaded for drawing and let go again.
class PagesFacade : public StubDrawFacadeBase
{
public:
    int getPagesCount() override { return pages.size(); }
    IDrawPage *beginPrintPage(int index) override
    {
        if (index < 0 || index >= pages.size())
            return nullptr;
        ++begun;
        loaded = qMax(loaded, begun - ended);
        return pages.at(index);
    }
    bool endPrintPage(IDrawPage *) override { return ++ended, true; }
    QList<IDrawPage *> pages;
    int begun = 0;
    int ended = 0;
    int loaded = 0; // most pages held at once
};

// A handwritten-looking wiggle of `count` points from `start`; `pause` repeats every fifth point,
// as a pen held still does, which makes straight pieces.
QList<QPointF> wiggle(QPointF start, int count, bool pause)
{
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const QPointF p = start + QPointF(3.1 * i + 5 * std::sin(i * 0.9), 11 * std::sin(i * 0.7));
        points.append(p);
        if (pause && i % 5 == 0)
            points.append(p);
    }
    return points;
}

// The page content streams of a PDF written by the export, inflated.
QList<QByteArray> contentStreams(const QByteArray &pdf)
{
    QList<QByteArray> streams;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        QByteArray deflated = pdf.mid(start, end - start);
        // qUncompress wants the inflated size first; a bound far above a test page will do.
        const quint32 bound = 1 << 24;
        deflated.prepend(char(bound & 0xff)).prepend(char((bound >> 8) & 0xff));
        deflated.prepend(char((bound >> 16) & 0xff)).prepend(char((bound >> 24) & 0xff));
        const QByteArray inflated = qUncompress(deflated);
        if (inflated.contains(" cm\n"))
            streams.append(inflated);
        at = end + 9;
    }
    return streams;
}

int countOperator(const QByteArray &content, const char *op)
{
    return int(content.count(QByteArray(" ") + op + "\n") + content.count(QByteArray("\n") + op + "\n"));
}

// Whether every dark pixel of one image has a dark pixel of the other within one pixel.
bool sameInk(const QImage &a, const QImage &b, QString *where)
{
    const auto dark = [](const QImage &image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
    };
    for (const auto &[one, other] : {std::pair(&a, &b), std::pair(&b, &a)}) {
        for (int y = 0; y < one->height(); ++y) {
            for (int x = 0; x < one->width(); ++x) {
                if (!dark(*one, x, y))
                    continue;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = dark(*other, x + dx, y + dy);
                if (!near) {
                    *where = QString("%1, %2").arg(x).arg(y);
                    return false;
                }
            }
        }
    }
    return true;
}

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
    void exportStrokes_data();
    void exportStrokes();
    void exportFails_data();
    void exportFails();
    void exportLeavesOutUnreadable_data();
    void exportLeavesOutUnreadable();
    void exportOverLinks_data();
    void exportOverLinks();
    void exportRemovesKilledExports_data();
    void exportRemovesKilledExports();
    void killedExportLeavesWhatTheNextExportRemoves();
    void exportKeepsTheTitle_data();
    void exportKeepsTheTitle();
    void exportCancelled_data();
    void exportCancelled();
    void exportFullDisk_data();
    void exportFullDisk();
    void exportMatchesDirect_data();
    void exportMatchesDirect();
    void joinFails_data();
    void joinFails();

private:
    QModuleLibrary m_library {QStringLiteral("pdf")};
    IPdfEngine *m_pdf = nullptr;
    QModuleLibrary m_sombrixLibrary {QStringLiteral("Sombrix")};
    ISombrix *m_sombrix = nullptr;
};

void TestPdf::initTestCase()
{
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    const auto entry = m_library.entryPoint<PdfEngineEntry>();
    QVERIFY(entry);
    m_pdf = entry();
    QVERIFY(m_pdf);
    QVERIFY2(m_sombrixLibrary.load(), qPrintable(m_sombrixLibrary.errorString()));
    const auto sombrixEntry = m_sombrixLibrary.entryPoint<ISombrix *(*)()>();
    QVERIFY(sombrixEntry);
    m_sombrix = sombrixEntry();
    QVERIFY(m_sombrix);
}

void TestPdf::cleanupTestCase()
{
    // Through the virtual destructor, before the library closes.
    delete m_pdf;
    m_pdf = nullptr;
    m_library.unload();
    if (m_sombrix)
        m_sombrix->release();
    m_sombrix = nullptr;
    m_sombrixLibrary.unload();
}

void TestPdf::imageSize_data()
{
    QTest::addColumn<QSizeF>("points");
    QTest::addColumn<QSize>("pixels");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    newRow("A4") << QSizeF(595.276, 841.89) << QSize(794, 1123);
    newRow("small") << QSizeF(300, 225) << QSize(400, 300);
    newRow("tiny") << QSizeF(0.1, 0.1) << QSize(1, 1);
    newRow("wide, capped") << QSizeF(12000, 3000) << QSize(4096, 1024);
    newRow("tall, capped") << QSizeF(3000, 14400) << QSize(853, 4096);
    newRow("at the cap") << QSizeF(3072, 3072) << QSize(4096, 4096);
    newRow("empty") << QSizeF(0, 100) << QSize();
    newRow("negative") << QSizeF(-10, 100) << QSize();
    newRow("not a number") << QSizeF(nan, 100) << QSize();
    newRow("absurd") << QSizeF(1e300, 100) << QSize();
}

void TestPdf::imageSize()
{
    QFETCH(QSizeF, points);
    QFETCH(QSize, pixels);
    QCOMPARE(QPdfEngine::imageSize(points), pixels);
}

void TestPdf::renderPages()
{
    if (!shard().take())
        QSKIP("another shard's");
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
    if (!shard().take())
        QSKIP("another shard's");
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
    newRow("empty file") << QByteArray();
    newRow("not a PDF") << QByteArray("plain text, no PDF");
    newRow("header only") << QByteArray("%PDF-1.4\n%%EOF\n");
}

void TestPdf::damagedInput()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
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

// With nothing to write the export fails and the file at the target stays as it was.
void TestPdf::exportWithoutPages()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    const QString target = tmp.filePath("old.pdf");
    QVERIFY(makePdf(target, {QSizeF(300, 225)}));
    const QByteArray before = fileBytes(target);

    m_pdf->setDrawFacade(nullptr);
    QVERIFY(!m_pdf->exportPdf(target, nullptr));
    PagesFacade facade;
    m_pdf->setDrawFacade(&facade);
    QVERIFY(!m_pdf->exportPdf(target, nullptr));
    QCOMPARE(fileBytes(target), before);
    QCOMPARE(entries(tmp.path()), QStringList({"old.pdf"}));
    m_pdf->setDrawFacade(nullptr);
}

void TestPdf::exportStrokes_data()
{
    QTest::addColumn<QList<QList<QPointF>>>("strokes");
    QTest::addColumn<bool>("oneObject");
    const QList<QList<QPointF>> three {
        wiggle(QPointF(30, 60), 30, false), wiggle(QPointF(150, 140), 20, false), wiggle(QPointF(40, 220), 40, false)};
    newRow("one stroke") << QList<QList<QPointF>> {wiggle(QPointF(30, 60), 30, false)} << false;
    newRow("three strokes") << three << false;
    newRow("three lines of one object") << three << true;
    newRow("pen held still") << QList<QList<QPointF>> {wiggle(QPointF(30, 100), 30, true)} << false;
    newRow("two-point strokes") << QList<QList<QPointF>> {{QPointF(20, 20), QPointF(300, 40)},
        {QPointF(40, 250), QPointF(350, 120)}}
                                << false;
}

// Each stroke is one path in the page's content, and the page renders as it is drawn on screen;
// the pages are loaded one at a time.
void TestPdf::exportStrokes()
{
    QFETCH(QList<QList<QPointF>>, strokes);
    QFETCH(bool, oneObject);
    QTemporaryDir tmp;
    const QSize size(400, 300);
    StrokesPage first(m_sombrix, strokes, size, oneObject);
    StrokesPage second(m_sombrix, strokes, size, oneObject);
    PagesFacade facade;
    facade.pages = {&first, &second};
    m_pdf->setDrawFacade(&facade);
    const QString target = tmp.filePath("strokes.pdf");
    QVERIFY(m_pdf->exportPdf(target, nullptr));
    m_pdf->setDrawFacade(nullptr);
    QCOMPARE(facade.begun, 2);
    QCOMPARE(facade.ended, 2);
    QCOMPARE(facade.loaded, 1);

    const QList<QByteArray> pages = contentStreams(fileBytes(target));
    QCOMPARE(pages.size(), 2);
    for (const QByteArray &content : pages) {
        // Clipping adds a rectangle of its own, closed by "W n" or "W* n", and so may the white
        // page filled as a path, closed by "f" or "f*".
        const int clips = int(content.count("W n\n") + content.count("W* n\n"));
        const int fills = countOperator(content, "f") + countOperator(content, "f*");
        QCOMPARE(countOperator(content, "m") - clips - fills, int(strokes.size()));
        QCOMPARE(countOperator(content, "S"), int(strokes.size()));
    }

    QImage screen(size, QImage::Format_RGB32);
    QPainter painter(&screen);
    first.drawPage(&painter, nullptr, true, 1);
    painter.end();
    QVERIFY(m_pdf->openPdf(target));
    m_pdf->setImageFolder(tmp.filePath("page"));
    QVERIFY(m_pdf->renderPage(1));
    m_pdf->closePdf();
    const QImage rendered(tmp.filePath("page1.png"));
    QCOMPARE(rendered.size(), size);
    QString where;
    QVERIFY2(sameInk(screen, rendered, &where), qPrintable("ink differs at " + where));
}

void TestPdf::exportFails_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    newRow("target in a file") << "file/old.pdf"
                               << "cannot write";
    newRow("target is a folder") << "folder"
                                 << "cannot write";
}

// A target that cannot be written fails the export; what was at the target stays, no temporary
// file is left, and every page loaded is let go.
void TestPdf::exportFails()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, target);
    QFETCH(QString, message);
    QTemporaryDir tmp;
    QVERIFY(makePdf(tmp.filePath("old.pdf"), {QSizeF(300, 225)}));
    QVERIFY(QFile::copy(tmp.filePath("old.pdf"), tmp.filePath("file")));
    QVERIFY(QDir(tmp.path()).mkdir("folder"));
    const QByteArray before = fileBytes(tmp.filePath("old.pdf"));

    const QList<QList<QPointF>> strokes {wiggle(QPointF(30, 60), 30, false)};
    StrokesPage good(m_sombrix, strokes, QSize(400, 300));
    PagesFacade facade;
    facade.pages = {&good, &good, &good};
    m_pdf->setDrawFacade(&facade);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(message)));
    QVERIFY(!m_pdf->exportPdf(tmp.filePath(target), nullptr));
    m_pdf->setDrawFacade(nullptr);
    QCOMPARE(facade.ended, facade.begun);
    QCOMPARE(fileBytes(tmp.filePath("old.pdf")), before);
    QCOMPARE(entries(tmp.path()), QStringList({"file", "folder", "old.pdf"}));
    QVERIFY(QDir(tmp.filePath("folder")).isEmpty());
}

void TestPdf::exportLeavesOutUnreadable_data()
{
    QTest::addColumn<QString>("pages"); // r: a page that reads, u: one that does not
    QTest::addColumn<QString>("message"); // what the teacher is told; empty: nothing
    newRow("all read") << "rrr" << QString();
    newRow("one in the middle") << "rur"
                                << "Page 2 of this lesson cannot be read and is left out of the PDF; the "
                                   "other pages are in it.";
    newRow("first and a run") << "urruuur"
                              << "Pages 1, 4-6 of this lesson cannot be read and are left out of the PDF; "
                                 "the other pages are in it.";
    newRow("none") << "uu"
                   << "No page of this lesson can be read, so no PDF was written.";
}

// A page that cannot be read costs that page, not the export: the others are written in their
// order and the teacher is told which pages are missing. With no page to write, the file at the
// target stays and the teacher is told why. Every page loaded is let go.
void TestPdf::exportLeavesOutUnreadable()
{
    QFETCH(QString, pages);
    QFETCH(QString, message);
    QTemporaryDir tmp;
    const QString target = tmp.filePath("old.pdf");
    QVERIFY(makePdf(target, {QSizeF(300, 225)}));
    const QByteArray before = fileBytes(target);
    std::vector<std::unique_ptr<PaintedPage>> owned;
    PagesFacade facade;
    QList<QSize> readable;
    for (int i = 0; i < pages.size(); ++i) {
        // Each readable page of a width of its own, so that the order shows.
        const QSize size = pages.at(i) == 'r' ? QSize(300 + 20 * i, 200) : QSize();
        if (size.isValid())
            readable.append(size);
        owned.push_back(std::make_unique<PaintedPage>(size, [](QPainter *p) { p->drawLine(10, 10, 100, 100); }));
        facade.pages.append(owned.back().get());
    }
    QWidget view;
    m_pdf->setViewWidget(&view);
    m_pdf->setDrawFacade(&facade);
    for (int i = 0; i < pages.size(); ++i)
        if (pages.at(i) == 'u')
            QTest::ignoreMessage(QtWarningMsg,
                qPrintable(QString("pdf: page %1 could not be loaded for the export "
                                   "and is left out")
                               .arg(i + 1)));
    if (readable.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, "pdf: no page of the lesson can be read; nothing is exported");
    QCOMPARE(m_pdf->exportPdf(target, nullptr), !readable.isEmpty());
    m_pdf->setDrawFacade(nullptr);
    m_pdf->setViewWidget(nullptr);
    QCOMPARE(facade.ended, facade.begun);
    QCOMPARE(facade.begun, int(pages.size()));

    QStringList told;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget)) {
            told << box->text();
            delete box;
        }
    }
    QCOMPARE(told, message.isEmpty() ? QStringList() : QStringList {message});
    if (readable.isEmpty()) {
        QCOMPARE(fileBytes(target), before);
    } else {
        QVERIFY(m_pdf->openPdf(target));
        QCOMPARE(m_pdf->getPageCount(), int(readable.size()));
        for (int n = 1; n <= readable.size(); ++n)
            QCOMPARE(m_pdf->getPageSize(n), readable.at(n - 1));
        m_pdf->closePdf();
    }
    QCOMPARE(entries(tmp.path()), QStringList({"old.pdf"}));
}

void TestPdf::exportOverLinks_data()
{
    QTest::addColumn<QString>("linkTo"); // empty: a regular file of the teacher's is there
    newRow("link to a file") << "../outside/keep.txt";
    newRow("dangling link") << "../outside/none.pdf";
    newRow("regular file") << QString();
}

// A link under the chosen name is replaced by the PDF, never written through: the file it points
// to keeps its bytes, a dangling one stays dangling. A regular file there keeps its permissions.
void TestPdf::exportOverLinks()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, linkTo);
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkpath("out") && QDir(tmp.path()).mkpath("outside"));
    const QString keep = tmp.filePath("outside/keep.txt");
    QFile file(keep);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("the teacher's") == 13);
    file.close();
    const QString target = tmp.filePath("out/lesson.pdf");
    if (linkTo.isEmpty()) {
        QVERIFY(QFile::copy(keep, target));
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0604) == 0);
    } else {
        QVERIFY(::symlink(QFile::encodeName(linkTo).constData(), QFile::encodeName(target).constData()) == 0);
    }
    const QList<QList<QPointF>> strokes {wiggle(QPointF(30, 60), 30, false)};
    StrokesPage page(m_sombrix, strokes, QSize(400, 300));
    PagesFacade facade;
    facade.pages = {&page};
    m_pdf->setDrawFacade(&facade);
    QVERIFY(m_pdf->exportPdf(target, nullptr));
    m_pdf->setDrawFacade(nullptr);
    QVERIFY(!QFileInfo(target).isSymLink());
    QVERIFY(fileBytes(target).startsWith("%PDF-"));
    QCOMPARE(fileBytes(keep), QByteArray("the teacher's"));
    QCOMPARE(entries(tmp.filePath("outside")), QStringList({"keep.txt"}));
    QCOMPARE(entries(tmp.filePath("out")), QStringList({"lesson.pdf"}));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
    if (linkTo.isEmpty()) {
        QCOMPARE(st.st_mode & 07777, mode_t(0604));
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(st.st_mode & 07777, mode_t(0666 & ~mask));
    }
}

void TestPdf::exportRemovesKilledExports_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("old");
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("recentPart"); // a part written a moment ago in an old folder
    QTest::addColumn<bool>("othersFolder"); // the folder belongs to another user
    QTest::addColumn<bool>("gone");
    newRow("killed export's") << ".karvelo-export-Ab12Cd" << true << false << false << false << true;
    newRow("running export's") << ".karvelo-export-Held01" << true << true << false << false << false;
    newRow("just made") << ".karvelo-export-New001" << false << false << false << false << false;
    // A running export writes its parts, not its folder: the folder's own time says nothing.
    newRow("old folder, a part just written") << ".karvelo-export-Part01" << true << false << true << false << false;
    newRow("another user's") << ".karvelo-export-Other1" << true << false << false << true << false;
    newRow("a folder of the teacher's") << ".karvelo-exports" << true << false << false << false << false;
    newRow("unmarked") << ".lesson.pdf.Ab12Cd" << true << false << false << false << false;
}

// A killed export leaves its folder of parts beside the target: the next export to that folder
// removes it, links in it removed and not followed, and leaves every other folder alone: one an
// export may still be writing to, and another user's.
void TestPdf::exportRemovesKilledExports()
{
    QFETCH(QString, name);
    QFETCH(bool, old);
    QFETCH(bool, held);
    QFETCH(bool, recentPart);
    QFETCH(bool, othersFolder);
    QFETCH(bool, gone);
    if (othersFolder && ::geteuid() != 0)
        QSKIP("giving a folder to another user needs root");
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(name);
    QVERIFY(QDir(tmp.path()).mkdir(name));
    QFile part(folder + "/part1.pdf");
    QVERIFY(part.open(QIODevice::WriteOnly) && part.write("%PDF-1.4\n") == 9);
    part.close();
    const QString keep = tmp.filePath("keep.txt");
    QVERIFY(QFile::copy(folder + "/part1.pdf", keep));
    QVERIFY(QFile::link(keep, folder + "/part2.pdf"));
    if (old) {
        const struct timeval then = {time_t(QDateTime::currentSecsSinceEpoch() - 2 * 24 * 3600), 0};
        const struct timeval times[2] = {then, then};
        const QStringList aged = recentPart ? QStringList {folder} : QStringList {folder + "/part1.pdf", folder};
        for (const QString &path : aged)
            QCOMPARE(::utimes(QFile::encodeName(path).constData(), times), 0);
        QCOMPARE(::lutimes(QFile::encodeName(folder + "/part2.pdf").constData(), times), 0);
    }
    // Only the owner changes; the times stay as set.
    if (othersFolder)
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), ::geteuid() + 4321, ::getegid() + 4321), 0);
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    if (held)
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);

    const QList<QList<QPointF>> strokes {wiggle(QPointF(30, 60), 30, false)};
    StrokesPage page(m_sombrix, strokes, QSize(400, 300));
    PagesFacade facade;
    facade.pages = {&page};
    m_pdf->setDrawFacade(&facade);
    QVERIFY(m_pdf->exportPdf(tmp.filePath("lesson.pdf"), nullptr));
    m_pdf->setDrawFacade(nullptr);
    ::close(fd);
    QStringList expected {"keep.txt", "lesson.pdf"};
    if (!gone)
        expected << name;
    expected.sort();
    QCOMPARE(entries(tmp.path()), expected);
    QCOMPARE(fileBytes(keep), QByteArray("%PDF-1.4\n"));
    if (!gone)
        QCOMPARE(entries(folder), QStringList({"part1.pdf", "part2.pdf"}));
}

// An export killed on its way leaves its folder of parts beside the target (the unfinished PDF
// has no name until it is whole); the next export there keeps the folder while it could be a
// running export's and removes it once it is older than that.
void TestPdf::killedExportLeavesWhatTheNextExportRemoves()
{
    if (!shard().take())
        QSKIP("another shard's");
    QTemporaryDir tmp;
    const QString target = tmp.filePath("lesson.pdf");
    const QList<QList<QPointF>> strokes {wiggle(QPointF(30, 60), 30, false)};
    StrokesPage page(m_sombrix, strokes, QSize(400, 300));
    PaintedPage killed(QSize(400, 300), [](QPainter *) { ::_exit(0); });
    PagesFacade facade;
    facade.pages = {&page, &killed};
    m_pdf->setDrawFacade(&facade);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        m_pdf->exportPdf(target, nullptr);
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QStringList left = entries(tmp.path());
    QVERIFY2(left.size() == 1 && left.at(0).startsWith(".karvelo-export-"), qPrintable(left.join(' ')));

    facade.pages = {&page};
    QVERIFY(m_pdf->exportPdf(target, nullptr));
    QCOMPARE(entries(tmp.path()), left + QStringList {"lesson.pdf"});
    const struct timeval then = {time_t(QDateTime::currentSecsSinceEpoch() - 2 * 24 * 3600), 0};
    const struct timeval times[2] = {then, then};
    QStringList aged {tmp.filePath(left.at(0))};
    for (const QString &part : entries(tmp.filePath(left.at(0))))
        aged << tmp.filePath(left.at(0) + "/" + part);
    for (const QString &path : std::as_const(aged))
        QCOMPARE(::utimes(QFile::encodeName(path).constData(), times), 0);
    QVERIFY(m_pdf->exportPdf(target, nullptr));
    m_pdf->setDrawFacade(nullptr);
    QCOMPARE(entries(tmp.path()), QStringList({"lesson.pdf"}));
}

void TestPdf::exportKeepsTheTitle_data()
{
    QTest::addColumn<QString>("pages"); // s: pen strokes, written on a worker; t: text, written here
    newRow("one page") << "s";
    newRow("one page with text") << "t";
    newRow("pages on the workers and here") << "sts";
}

// The PDF is titled with the name it is saved under, whether it is one part or joined from several.
void TestPdf::exportKeepsTheTitle()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, pages);
    QTemporaryDir tmp;
    const QList<QList<QPointF>> strokes {wiggle(QPointF(30, 60), 30, false)};
    StrokesPage stroke(m_sombrix, strokes, QSize(400, 300));
    PaintedPage text(QSize(400, 300), [](QPainter *p) { p->drawText(QPointF(30, 60), QStringLiteral("Text")); });
    PagesFacade facade;
    for (const QChar kind : pages)
        facade.pages.append(kind == 's' ? static_cast<IDrawPage *>(&stroke) : &text);
    m_pdf->setDrawFacade(&facade);
    const QString title = QString::fromUtf8("Lesson \xC3\xBC 3");
    const QString target = tmp.filePath(title + ".pdf");
    QVERIFY(m_pdf->exportPdf(target, nullptr));
    m_pdf->setDrawFacade(nullptr);
    const std::unique_ptr<Poppler::Document> document(Poppler::Document::load(target));
    QVERIFY(document);
    QCOMPARE(document->numPages(), int(pages.size()));
    QCOMPARE(document->info(QStringLiteral("Title")), title);
    QCOMPARE(document->info(QStringLiteral("Creator")), QStringLiteral("KARVELO"));
}

void TestPdf::exportCancelled_data()
{
    QTest::addColumn<QString>("pages"); // s: strokes, written on a worker; t: with text, written here
    QTest::addColumn<int>("cancelOn"); // the page (from 0) being drawn when Cancel is pressed
    newRow("strokes only") << "ssss" << 1;
    newRow("text among strokes") << "stst" << 2;
}

// Cancel in the progress box stops the export at the page it was pressed on: the PDF that was at
// the target stays as it was, nothing of the new one is left, and every page loaded is let go.
void TestPdf::exportCancelled()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, pages);
    QFETCH(int, cancelOn);
    QTemporaryDir tmp;
    const QString target = tmp.filePath("lesson.pdf");
    QVERIFY(makePdf(target, {QSizeF(300, 225), QSizeF(225, 300)}));
    const QByteArray before = fileBytes(target);
    QProgressDialog progress;
    std::vector<std::unique_ptr<PaintedPage>> owned;
    PagesFacade facade;
    for (int i = 0; i < pages.size(); ++i) {
        const bool text = pages.at(i) == 't';
        owned.push_back(std::make_unique<PaintedPage>(QSize(400, 300), [&progress, i, text, cancelOn](QPainter *p) {
            p->drawLine(10, 10 + 5 * i, 300, 200);
            if (text)
                p->drawText(QPointF(30, 60), QStringLiteral("Page %1").arg(i + 1));
            if (i == cancelOn)
                progress.cancel();
        }));
        facade.pages.append(owned.back().get());
    }
    m_pdf->setDrawFacade(&facade);
    QVERIFY(!m_pdf->exportPdf(target, &progress));
    m_pdf->setDrawFacade(nullptr);
    QVERIFY(progress.wasCanceled());
    QCOMPARE(facade.begun, cancelOn + 1);
    QCOMPARE(facade.ended, facade.begun);
    QCOMPARE(fileBytes(target), before);
    QCOMPARE(entries(tmp.path()), QStringList({"lesson.pdf"}));
}

void TestPdf::exportFullDisk_data()
{
    QTest::addColumn<double>("room"); // for each file, as a share of the whole PDF
    QTest::addColumn<QString>("message"); // a pattern
    newRow("no room for a part") << 0.01 << "the pages could not be written to .*part.*disk may be full";
    // The end of the PDF may wait in the file's buffer until it is committed.
    newRow("room for the parts, not the whole")
        << 0.9 << "cannot join the parts of the export|cannot write .*old\\.pdf.*disk may be full";
}

// A disk that fills up while the pages are written, or while they are joined, fails the export
// with a message; what was at the target stays, no temporary file or folder is left, and every
// page loaded is let go.
void TestPdf::exportFullDisk()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(double, room);
    QFETCH(QString, message);
    QTemporaryDir tmp;
    const QString target = tmp.filePath("old.pdf");
    QVERIFY(makePdf(target, {QSizeF(300, 225)}));
    const QByteArray before = fileBytes(target);
    // Pages written on the workers and pages with text written here, of about the same size,
    // so that no part comes near the whole however many workers there are.
    std::vector<std::unique_ptr<PaintedPage>> owned;
    PagesFacade facade;
    for (int i = 0; i < 12; ++i) {
        owned.push_back(std::make_unique<PaintedPage>(QSize(400, 300), [i](QPainter *p) {
            p->setPen(QPen(Qt::black, 1.5));
            for (int line = 0; line < 25; ++line) {
                QPainterPath path(QPointF(5, 10 + 11 * line));
                for (const QPointF &point : wiggle(QPointF(5 + i, 10 + 11 * line), 40, false))
                    path.lineTo(point);
                p->drawPath(path);
            }
            if (i % 2)
                p->drawText(QPointF(30, 290), QStringLiteral("%1").arg(i + 1));
        }));
        facade.pages.append(owned.back().get());
    }
    m_pdf->setDrawFacade(&facade);
    const QString whole = tmp.filePath("whole.pdf");
    QVERIFY(m_pdf->exportPdf(whole, nullptr));
    const qint64 size = QFileInfo(whole).size();
    QVERIFY(QFile::remove(whole));
    facade.begun = facade.ended = 0;
    {
        FileSizeLimit limit(rlim_t(size * room));
        QVERIFY(limit.isSet());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(message));
        QVERIFY(!m_pdf->exportPdf(target, nullptr));
    }
    m_pdf->setDrawFacade(nullptr);
    QCOMPARE(facade.ended, facade.begun);
    QCOMPARE(fileBytes(target), before);
    QCOMPARE(entries(tmp.path()), QStringList({"old.pdf"}));
}

// Pages as rows of (size, content); the content differs from page to page so that a page out
// of place shows.
using PageList = QList<QPair<QSize, std::function<void(QPainter *)>>>;
Q_DECLARE_METATYPE(PageList)

void TestPdf::exportMatchesDirect_data()
{
    QTest::addColumn<PageList>("pages");
    PageList mixed;
    for (int i = 0; i < 11; ++i) {
        const QSize size = i % 3 == 0 ? QSize(400, 300) : QSize(300 + 10 * i, 420);
        mixed.append({size, [i, size](QPainter *p) {
                          p->fillRect(QRect(QPoint(0, 0), size), Qt::white);
                          p->setRenderHint(QPainter::Antialiasing);
                          p->setPen(QPen(QColor::fromHsv(i * 30, 255, 200), 1.5 + i % 4));
                          QPainterPath path(QPointF(20, 30 + 7 * i));
                          for (const QPointF &point : wiggle(QPointF(20, 60 + 9 * i), 25 + i, i % 2))
                              path.lineTo(point);
                          p->drawPath(path);
                          p->drawEllipse(QRectF(150, 150, 20 + 5 * i, 30));
                      }});
    }
    newRow("strokes on pages of several sizes") << mixed;
    QImage image(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 6, y * 8, 120, 128 + x));
    PageList drawn;
    for (int i = 0; i < 4; ++i) {
        drawn.append({QSize(400, 300), [i, image](QPainter *p) {
                          p->fillRect(QRect(0, 0, 400, 300), QColor(250, 250, 235));
                          p->drawImage(QRectF(30 + 10 * i, 40, 120, 90), image);
                          QFont font(QStringLiteral("DejaVu Sans"));
                          font.setPointSizeF(14 + i);
                          p->setFont(font);
                          p->setPen(Qt::darkBlue);
                          p->drawText(QPointF(40, 200), QStringLiteral("Page %1: äöü ß").arg(i + 1));
                          p->setClipRect(QRect(200, 20, 80, 80));
                          p->fillRect(QRect(180, 0, 200, 200), Qt::red);
                      }});
    }
    newRow("text, an image and a clip") << drawn;
    // Pages drawn here and pages written on the workers take turns, so the parts' pages must be
    // woven back in order.
    PageList woven;
    for (int i = 0; i < 19; ++i) {
        woven.append({QSize(400, 300), [i](QPainter *p) {
                          p->fillRect(QRect(0, 0, 400, 300), Qt::white);
                          p->setPen(QPen(QColor::fromHsv(i * 19, 255, 180), 2));
                          QPainterPath path(QPointF(10, 20 + 12 * i));
                          for (const QPointF &point : wiggle(QPointF(10 + 9 * i, 40 + 11 * i), 30, false))
                              path.lineTo(point);
                          p->drawPath(path);
                          if (i % 3 == 1) {
                              p->setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
                              p->drawText(QPointF(30, 280), QStringLiteral("%1").arg(i + 1));
                          }
                      }});
    }
    newRow("text pages among stroke pages") << woven;
}

// However the pages are shared out among threads, every page of the export renders exactly as
// the same page written straight into one PDF: same size, same pixels, same place.
void TestPdf::exportMatchesDirect()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(PageList, pages);
    QTemporaryDir tmp;
    std::vector<std::unique_ptr<PaintedPage>> owned;
    PagesFacade facade;
    for (const auto &[size, paint] : pages) {
        owned.push_back(std::make_unique<PaintedPage>(size, paint));
        facade.pages.append(owned.back().get());
    }
    const QString direct = tmp.filePath("direct.pdf");
    QVERIFY(writeDirect(direct, facade.pages));
    m_pdf->setDrawFacade(&facade);
    const QString exported = tmp.filePath("exported.pdf");
    QVERIFY(m_pdf->exportPdf(exported, nullptr));
    m_pdf->setDrawFacade(nullptr);
    QCOMPARE(facade.loaded, 1);
    QCOMPARE(facade.ended, int(pages.size()));

    QList<QImage> reference;
    QVERIFY(m_pdf->openPdf(direct));
    m_pdf->setImageFolder(tmp.filePath("direct"));
    for (int n = 1; n <= pages.size(); ++n) {
        QVERIFY(m_pdf->renderPage(n));
        reference.append(QImage(tmp.filePath(QString("direct%1.png").arg(n))));
    }
    QVERIFY(m_pdf->openPdf(exported));
    QCOMPARE(m_pdf->getPageCount(), int(pages.size()));
    m_pdf->setImageFolder(tmp.filePath("exported"));
    for (int n = 1; n <= pages.size(); ++n) {
        QVERIFY(m_pdf->renderPage(n));
        const QImage page(tmp.filePath(QString("exported%1.png").arg(n)));
        QCOMPARE(page.size(), reference.at(n - 1).size());
        QVERIFY2(page == reference.at(n - 1), qPrintable(QString("page %1 differs").arg(n)));
    }
    m_pdf->closePdf();
}

void TestPdf::joinFails_data()
{
    QTest::addColumn<QByteArray>("secondPart"); // empty: the good part; "missing": no file at all
    QTest::addColumn<int>("secondPages"); // the pages written into it
    QTest::addColumn<qint64>("room");
    const qint64 plenty = 1 << 20;
    newRow("damaged part") << QByteArray("%PDF-1.4\nnot really\n") << 1 << plenty;
    newRow("part without pages") << QByteArray(
        "%PDF-1.4\n1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n"
        "2 0 obj <</Type /Pages /Kids [] /Count 0>> endobj\ntrailer <</Root 1 0 R>>\n%%EOF\n")
                                 << 1 << plenty;
    newRow("part that lost a page") << QByteArray() << 2 << plenty;
    newRow("part with a damaged cross-reference table") << QByteArray("xref") << 1 << plenty;
    newRow("part gone") << QByteArray("missing") << 1 << plenty;
    newRow("no room at all") << QByteArray() << 1 << qint64(0);
    newRow("room for the start") << QByteArray() << 1 << qint64(600);
}

// A part that cannot be read, one that is damaged or has other pages than were written into
// it, or an output that fails part-way fails the join.
void TestPdf::joinFails()
{
    QFETCH(QByteArray, secondPart);
    QFETCH(int, secondPages);
    QFETCH(qint64, room);
    QTemporaryDir tmp;
    const QString first = tmp.filePath("a.pdf");
    QString second = tmp.filePath("b.pdf");
    QVERIFY(makePdf(first, {QSizeF(300, 225), QSizeF(200, 100)}));
    QVERIFY(makePdf(second, {QSizeF(225, 300)}));
    // The good parts join when there is room, their pages in the order asked for.
    {
        PdfJoin join;
        const int a = join.addFile(first, 2);
        const int b = join.addFile(second, 1);
        QVERIFY(a >= 0 && b >= 0);
        QVERIFY(join.addPage(a, 1) && join.addPage(b, 0) && join.addPage(a, 0));
        QSaveFile out(tmp.filePath("joined.pdf"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(join.write(&out));
        QVERIFY(out.commit());
        QVERIFY(m_pdf->openPdf(tmp.filePath("joined.pdf")));
        QCOMPARE(m_pdf->getPageCount(), 3);
        QCOMPARE(m_pdf->getPageSize(1), QPdfEngine::imageSize(QSizeF(200, 100)));
        QCOMPARE(m_pdf->getPageSize(2), QPdfEngine::imageSize(QSizeF(225, 300)));
        QCOMPARE(m_pdf->getPageSize(3), QPdfEngine::imageSize(QSizeF(300, 225)));
        m_pdf->closePdf();
    }
    if (secondPart == "missing") {
        second = tmp.filePath("gone.pdf");
    } else if (secondPart == "xref") {
        // The table's keyword lost; the objects themselves are all there.
        QByteArray bytes = fileBytes(second);
        const qsizetype at = bytes.lastIndexOf("\nxref\n");
        QVERIFY(at > 0);
        bytes[at + 4] = 'g';
        QFile file(second);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    } else if (!secondPart.isEmpty()) {
        QFile file(second);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(secondPart) == secondPart.size());
    }
    PdfJoin join;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot join the parts of the export"));
    const int a = join.addFile(first, 2);
    const int b = join.addFile(second, secondPages);
    bool joined = a >= 0 && b >= 0 && join.addPage(a, 0) && join.addPage(b, 0) && join.addPage(a, 1);
    FullDevice full(room);
    joined = joined && join.write(&full);
    QVERIFY(!joined);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestPdf test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pdf.moc"
