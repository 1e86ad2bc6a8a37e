// Export: every page of the document, one PDF page each, drawn as it is drawn on screen. The
// objects go into the PDF as vector paths; only page templates are images.
//
// Writing a PDF page (paths turned into text, compressed) costs far more than drawing it, so
// the pages are drawn here, one at a time, into recordings, and runs of them are written on
// worker threads into PDFs of their own, which are then joined in page order. A recording
// replays text a fraction of a pixel off its place, and a pixmap belongs to this thread, so a
// page with text or a pixmap is drawn again, here, straight into a PDF of its own, as before.
#include "qpdfengine.h"

#include "idrawfacade.h"
#include "idrawpage.h"
#include "pdfjoin.h"

#include <QBuffer>
#include <QDataStream>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QProgressDialog>
#include <QSaveFile>
#include <QThread>

#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <vector>

namespace {

// One page loaded while it is drawn and let go again, also on an early return: the export holds
// one page at a time, however long the document.
class PrintedPage
{
public:
    PrintedPage(IDrawFacade *facade, int index) : m_pFacade(facade), m_pPage(facade->beginPrintPage(index)) { }
    ~PrintedPage()
    {
        if (m_pPage)
            m_pFacade->endPrintPage(m_pPage);
    }
    PrintedPage(const PrintedPage &) = delete;
    PrintedPage &operator=(const PrintedPage &) = delete;
    IDrawPage *page() const { return m_pPage; }

private:
    IDrawFacade *m_pFacade;
    IDrawPage *m_pPage;
};

struct RecordedPage
{
    QSize size;
    QPicture picture;
};

using Run = std::vector<RecordedPage>;

QPageSize pdfPageSize(QSize pixels)
{
    return QPageSize(QSizeF(pixels.width() * IPdfEngine::PointsPerPixel, pixels.height() * IPdfEngine::PointsPerPixel),
        QPageSize::Point, QString(), QPageSize::ExactMatch);
}

// A run of recorded pages as a PDF of its own; empty when it cannot be written. Runs on a worker
// thread: it touches nothing but its own writer, buffer and pictures.
QByteArray writeRun(const Run &run, const QString &title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    bool ok = true;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(IPdfEngine::PixelsPerInch);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("KARVELO"));
        writer.setTitle(title);
        QPainter painter;
        for (size_t i = 0; i < run.size() && ok; ++i) {
            writer.setPageSize(pdfPageSize(run[i].size));
            if (i == 0 ? !painter.begin(&writer) : !writer.newPage()) {
                ok = false;
                break;
            }
            painter.drawPicture(QPointF(0, 0), run[i].picture);
        }
        if (painter.isActive() && !painter.end())
            ok = false;
    }
    return ok ? bytes : QByteArray();
}

// Whether a recording holds text or a pixmap. It walks the recording's records (tag "QPIC",
// version, then the first record with the bounding box and record count, then code, length,
// data), and says yes also when the recording does not read as expected, which only costs speed.
bool needsThisThread(const QPicture &picture)
{
    constexpr quint8 PixmapRecord = 17;
    constexpr quint8 TextRecord = 21;
    constexpr quint8 TiledPixmapRecord = 24;
    const QByteArray bytes = QByteArray::fromRawData(picture.data(), picture.size());
    QDataStream in(bytes);
    char tag[4];
    quint16 checksum = 0;
    quint16 major = 0;
    quint16 minor = 0;
    if (in.readRawData(tag, 4) != 4 || std::memcmp(tag, "QPIC", 4) != 0)
        return true;
    in >> checksum >> major >> minor;
    if (major < 4)
        return true;
    quint8 code = 0;
    quint8 shortLength = 0;
    qint32 box[4];
    quint32 records = 0;
    in >> code >> shortLength >> box[0] >> box[1] >> box[2] >> box[3] >> records;
    for (quint32 i = 0; i < records; ++i) {
        quint32 length = 0;
        in >> code >> shortLength;
        length = shortLength;
        if (shortLength == 255)
            in >> length;
        if (in.status() != QDataStream::Ok || code == TextRecord || code == PixmapRecord || code == TiledPixmapRecord)
            return true;
        if (in.skipRawData(int(length)) != int(length))
            return true;
    }
    return in.status() != QDataStream::Ok;
}

// Pages per run: enough runs to keep every thread busy to the end, few enough that the parts'
// own overhead stays small.
int pagesPerRun(int count, int threads)
{
    return qBound(1, count / (threads * 4), 4);
}

// Pages drawn straight into a PDF on this thread, as they were before recordings.
class DirectPart
{
public:
    explicit DirectPart(const QString &title) : m_buffer(&m_bytes), m_writer(&m_buffer)
    {
        // The writer opens nothing itself; it writes from the first page on.
        m_buffer.open(QIODevice::WriteOnly);
        m_writer.setResolution(IPdfEngine::PixelsPerInch);
        m_writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        m_writer.setCreator(QStringLiteral("KARVELO"));
        m_writer.setTitle(title);
    }
    bool add(IDrawPage *page, QSize size)
    {
        m_writer.setPageSize(pdfPageSize(size));
        if (m_pages == 0 ? !m_painter.begin(&m_writer) : !m_writer.newPage())
            return false;
        m_painter.save();
        page->drawPage(&m_painter, nullptr, true, 1.0f);
        m_painter.restore();
        ++m_pages;
        return true;
    }
    int pages() const { return m_pages; }
    // The finished PDF; empty when it could not be written.
    QByteArray finish() { return m_painter.isActive() && m_painter.end() ? m_bytes : QByteArray(); }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfWriter m_writer;
    QPainter m_painter;
    int m_pages = 0;
};

// Draws every page into runs written on worker threads; the PDFs of the runs, in page order, or
// an empty list when a page cannot be drawn or written or Cancel was pressed.
QByteArrayList writePages(IDrawFacade *facade, const QString &title, QProgressDialog *progress)
{
    const int count = facade->getPagesCount();
    if (progress)
        progress->setRange(0, count);
    const int threads = qMax(1, QThread::idealThreadCount());
    const int perRun = pagesPerRun(count, threads);
    // Bounds the pages held as recordings to about one run per thread.
    const size_t maxPending = size_t(threads) + 1;

    QByteArrayList parts;
    std::deque<std::pair<std::future<QByteArray>, int>> pending;
    int written = 0;
    bool ok = true;
    // Takes the oldest part's PDF; a part that failed fails the export.
    const auto collect = [&]() {
        std::pair<std::future<QByteArray>, int> oldest = std::move(pending.front());
        pending.pop_front();
        const QByteArray part = oldest.first.get();
        if (part.isEmpty()) {
            qWarning("pdf: pages %d to %d could not be written", written + 1, written + oldest.second);
            ok = false;
            return;
        }
        parts.append(part);
        written += oldest.second;
        if (progress)
            progress->setValue(written);
    };
    const auto queue = [&](std::future<QByteArray> part, int pages) {
        while (pending.size() >= maxPending && ok)
            collect();
        if (ok)
            pending.emplace_back(std::move(part), pages);
    };

    Run run;
    std::unique_ptr<DirectPart> direct;
    const auto flushRun = [&]() {
        if (run.empty())
            return;
        const int pages = int(run.size());
        queue(std::async(std::launch::async, [r = std::move(run), title]() { return writeRun(r, title); }), pages);
        run = Run();
    };
    const auto flushDirect = [&]() {
        if (!direct)
            return;
        std::promise<QByteArray> done;
        done.set_value(direct->finish());
        queue(done.get_future(), direct->pages());
        direct.reset();
    };

    int recorded = 0;
    for (int i = 0; i < count && ok; ++i) {
        if (progress && progress->wasCanceled()) {
            ok = false;
            break;
        }
        // The count includes pages flagged deleted, which have no position: those come last.
        const PrintedPage loaded(facade, i);
        IDrawPage *page = loaded.page();
        if (!page)
            break;
        const QSize size = page->getPageSize();
        if (size.isEmpty()) {
            qWarning("pdf: page %d could not be loaded for the export", i + 1);
            ok = false;
            break;
        }
        RecordedPage recording {size, QPicture()};
        QPainter painter;
        if (!painter.begin(&recording.picture)) {
            ok = false;
            break;
        }
        page->drawPage(&painter, nullptr, true, 1.0f);
        painter.end();
        ++recorded;
        if (needsThisThread(recording.picture)) {
            flushRun();
            if (!direct)
                direct = std::make_unique<DirectPart>(title);
            if (!direct->add(page, size))
                ok = false;
            continue;
        }
        flushDirect();
        run.push_back(std::move(recording));
        if (int(run.size()) >= perRun)
            flushRun();
    }
    if (ok) {
        flushRun();
        flushDirect();
    }
    // Every worker finishes before its pictures go, also after a failure or Cancel.
    while (!pending.empty()) {
        if (ok)
            collect();
        else {
            pending.front().first.wait();
            pending.pop_front();
        }
    }
    if (!ok || recorded == 0)
        return QByteArrayList();
    return parts;
}

} // namespace

bool QPdfEngine::exportPdf(const QString &path, QProgressDialog *progress)
{
    if (!m_pDrawFacade || path.isEmpty())
        return false;
    // The file that is there stays until the whole PDF is written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("pdf: cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    const QByteArrayList parts = writePages(m_pDrawFacade, QFileInfo(path).completeBaseName(), progress);
    if (parts.isEmpty() || !joinPdfs(parts, &file)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning("pdf: cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}
