// Export: every page of the document, one PDF page each, drawn as it is drawn on screen. The
// objects go into the PDF as vector paths; only page templates are images.
//
// Writing a PDF page (paths turned into text, compressed) costs far more than drawing it, so
// the pages are drawn here, one at a time, into recordings, and handed to worker threads, each
// writing the pages it gets into a PDF file of its own; the pages of those parts are then joined
// in page order. A recording replays text a fraction of a pixel off its place, and a pixmap
// belongs to this thread, so a page with text or a pixmap is drawn again, here, straight into a
// part of its own, as before. A worker holds one recording at a time and the parts wait on disk,
// so the pages held while they are written do not grow with the length of the lesson.
#include "qpdfengine.h"

#include "idrawfacade.h"
#include "idrawpage.h"
#include "markedtemporary.h"
#include "pdfjoin.h"
#include "replacingsave.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QThread>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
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

struct RecordedPage
{
    QSize size;
    QPicture picture;
};

QPageSize pdfPageSize(QSize pixels)
{
    return QPageSize(QSizeF(pixels.width() * IPdfEngine::PointsPerPixel, pixels.height() * IPdfEngine::PointsPerPixel),
        QPageSize::Point, QString(), QPageSize::ExactMatch);
}

void setUpWriter(QPdfWriter *writer, const QString &title)
{
    writer->setResolution(IPdfEngine::PixelsPerInch);
    writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    writer->setCreator(QStringLiteral("KARVELO"));
    writer->setTitle(title);
}

// Why a file could not be written. A write cut short by a full disk leaves no reason of its own.
QString fileError(const QFileDevice &file)
{
    if (file.error() == QFileDevice::WriteError)
        return QStringLiteral("%1 (the disk may be full)").arg(file.errorString());
    return file.errorString();
}

// The writer goes on past failed writes; the file remembers them. The error, or empty when the
// whole file is there.
QString closePart(QFile &file, bool painted)
{
    bool written = painted && file.flush() && file.error() == QFileDevice::NoError;
    QString error = file.error() == QFileDevice::NoError ? QString() : fileError(file);
    file.close();
    if (written && file.error() != QFileDevice::NoError) {
        written = false;
        error = fileError(file);
    }
    if (written)
        return QString();
    return error.isEmpty() ? QStringLiteral("the pages could not be drawn") : error;
}

// Where a page of the document went: which part, and its place in that part.
struct PagePlace
{
    int part;
    int index;
};

// Worker threads, each writing the recordings it is handed, in turn, into a part of its own.
class PartWriters
{
public:
    PartWriters(int workers, const QString &title, const QString &folder) : m_writers(size_t(workers))
    {
        for (int w = 0; w < workers; ++w) {
            m_writers[size_t(w)].path = QStringLiteral("%1/part%2.pdf").arg(folder).arg(w + 1);
            m_writers[size_t(w)].thread = std::thread([this, w, title]() { work(w, title); });
        }
    }
    // Pages still waiting are let go unwritten; every thread ends before its pictures go.
    ~PartWriters()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_abandoned = true;
        }
        for (Writer &writer : m_writers)
            writer.work.notify_one();
        for (Writer &writer : m_writers)
            if (writer.thread.joinable())
                writer.thread.join();
    }
    PartWriters(const PartWriters &) = delete;
    PartWriters &operator=(const PartWriters &) = delete;

    // Hands the page to a writer with nothing to do, first waiting until there is one: so each
    // holds one recording at most. Where the page goes; false when a part has failed.
    bool add(RecordedPage page, PagePlace *place)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        Writer *least = nullptr;
        m_room.wait(lock, [&]() {
            least = nullptr;
            for (Writer &writer : m_writers)
                if (!least || writer.load() < least->load())
                    least = &writer;
            return m_failed || least->load() == 0;
        });
        if (m_failed)
            return false;
        *place = {int(least - m_writers.data()), least->pages++};
        least->queue.push_back(std::move(page));
        lock.unlock();
        least->work.notify_one();
        return true;
    }
    // Lets the recordings already written go. Here rather than on the workers: freeing them
    // there fights this thread's allocations for the heap they came from.
    void reclaim()
    {
        std::vector<QPicture> spent;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            spent.swap(m_spent);
        }
    }
    // Waits until every page handed over is written and each part is closed. False with a
    // warning when a part failed.
    bool finish()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
        }
        for (Writer &writer : m_writers)
            writer.work.notify_one();
        for (Writer &writer : m_writers)
            writer.thread.join();
        for (const Writer &writer : m_writers) {
            if (!writer.error.isEmpty()) {
                qWarning(
                    "pdf: the pages could not be written to %s: %s", qPrintable(writer.path), qPrintable(writer.error));
                return false;
            }
        }
        return !m_failed;
    }
    int parts() const { return int(m_writers.size()); }
    QString path(int part) const { return m_writers[size_t(part)].path; }
    int pages(int part) const { return m_writers[size_t(part)].pages; }

private:
    struct Writer
    {
        std::deque<RecordedPage> queue;
        bool busy = false;
        int pages = 0; // handed over
        QString path;
        QString error;
        std::thread thread;
        std::condition_variable work; // a page to write, or the end
        int load() const { return int(queue.size()) + (busy ? 1 : 0); }
    };

    // The next page for writer `w`, in place of the one it wrote; false when there is none left.
    bool take(int w, RecordedPage *page)
    {
        Writer &writer = m_writers[size_t(w)];
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!page->picture.isNull())
            m_spent.push_back(std::move(page->picture));
        page->picture = QPicture();
        writer.busy = false;
        m_room.notify_all();
        writer.work.wait(lock, [&]() { return m_abandoned || m_closing || !writer.queue.empty(); });
        if (m_abandoned || writer.queue.empty())
            return false;
        *page = std::move(writer.queue.front());
        writer.queue.pop_front();
        writer.busy = true;
        return true;
    }
    void fail(int w, const QString &error)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_writers[size_t(w)].error = error;
        m_writers[size_t(w)].busy = false;
        m_failed = true;
        m_room.notify_all();
    }
    // A worker's thread: it touches nothing but its own writer, file and pictures.
    void work(int w, const QString &title)
    {
        QFile file(m_writers[size_t(w)].path);
        if (!file.open(QIODevice::WriteOnly)) {
            fail(w, file.errorString());
            return;
        }
        QString error;
        {
            QPdfWriter writer(&file);
            setUpWriter(&writer, title);
            QPainter painter;
            int written = 0;
            bool ok = true;
            RecordedPage page;
            while (ok && take(w, &page)) {
                writer.setPageSize(pdfPageSize(page.size));
                ok = written == 0 ? painter.begin(&writer) : writer.newPage();
                if (ok)
                    painter.drawPicture(QPointF(0, 0), page.picture);
                ++written;
            }
            if (written > 0 && painter.isActive() && !painter.end())
                ok = false;
            if (written > 0 || !ok)
                error = closePart(file, ok);
        }
        if (!error.isEmpty())
            fail(w, error);
    }

    std::vector<Writer> m_writers;
    std::mutex m_mutex;
    std::condition_variable m_room; // a writer with room, or a failure
    std::vector<QPicture> m_spent;
    bool m_closing = false;
    bool m_abandoned = false;
    bool m_failed = false;
};

// Pages drawn straight into a part on this thread, as they were before recordings.
class DirectPart
{
public:
    DirectPart(const QString &title, const QString &path) : m_file(path), m_writer(&m_file)
    {
        // The writer opens nothing itself; it writes from the first page on.
        m_opened = m_file.open(QIODevice::WriteOnly);
        setUpWriter(&m_writer, title);
    }
    bool add(IDrawPage *page, QSize size)
    {
        if (!m_opened)
            return false;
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
    QString path() const { return m_file.fileName(); }
    // False with a warning when the part is not whole.
    bool finish()
    {
        const QString error
            = m_opened ? closePart(m_file, m_painter.isActive() && m_painter.end()) : m_file.errorString();
        if (error.isEmpty())
            return true;
        qWarning("pdf: the pages could not be written to %s: %s", qPrintable(path()), qPrintable(error));
        return false;
    }

private:
    QFile m_file;
    QPdfWriter m_writer;
    QPainter m_painter;
    bool m_opened = false;
    int m_pages = 0;
};

// Writers beyond what this thread records pages for would only hold more pages in memory.
constexpr int MaxWorkers = 4;

// Draws every page into parts in the folder `folder` and hands their pages to `join` in page
// order. A page that cannot be read is left out and its number (from 1) added to `unreadable`.
// False when a page cannot be drawn or written, no page can be read, or Cancel was pressed.
enum class Pages { Written, NoneReadable, Failed };
Pages writePages(IDrawFacade *facade, const QString &title, QProgressDialog *progress, const QString &folder,
    PdfJoin *join, QList<int> *unreadable)
{
    const int count = facade->getPagesCount();
    if (progress)
        progress->setRange(0, count);
    // One core is left to this thread, which records the pages.
    const int workers = qBound(1, QThread::idealThreadCount() - 1, MaxWorkers);
    PartWriters writers(workers, title, folder);
    std::unique_ptr<DirectPart> direct;
    const int directPart = workers;
    std::vector<PagePlace> order;
    order.reserve(size_t(qMax(0, count)));

    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        if (progress && progress->wasCanceled()) {
            ok = false;
            break;
        }
        writers.reclaim();
        // The count includes pages flagged deleted, which have no position: those come last.
        const PrintedPage loaded(facade, i);
        IDrawPage *page = loaded.page();
        if (!page)
            break;
        const QSize size = page->getPageSize();
        if (size.isEmpty()) {
            // The rest of the lesson is still worth having; the teacher is told which pages are missing.
            qWarning("pdf: page %d could not be loaded for the export and is left out", i + 1);
            unreadable->append(i + 1);
            if (progress)
                progress->setValue(i + 1);
            continue;
        }
        RecordedPage recording {size, QPicture()};
        QPainter painter;
        if (!painter.begin(&recording.picture)) {
            ok = false;
            break;
        }
        page->drawPage(&painter, nullptr, true, 1.0f);
        painter.end();
        PagePlace place {directPart, 0};
        if (needsThisThread(recording.picture)) {
            if (!direct)
                direct = std::make_unique<DirectPart>(title, QStringLiteral("%1/direct.pdf").arg(folder));
            place.index = direct->pages();
            if (!direct->add(page, size)) {
                qWarning("pdf: page %d could not be written to %s", i + 1, qPrintable(direct->path()));
                ok = false;
            }
        } else if (!writers.add(std::move(recording), &place)) {
            // The writer that failed tells why.
            ok = false;
        }
        order.push_back(place);
        if (progress)
            progress->setValue(i + 1);
    }
    // Also after a failure or Cancel, so that a part that failed tells why.
    const bool written = writers.finish() && (!direct || direct->finish());
    if (written && ok && order.empty() && !unreadable->isEmpty()) {
        qWarning("pdf: no page of the lesson can be read; nothing is exported");
        return Pages::NoneReadable;
    }
    if (!written || !ok || order.empty())
        return Pages::Failed;
    std::vector<int> joined(size_t(workers + 1), -1);
    for (int part = 0; part <= workers; ++part) {
        const int pages = part == directPart ? (direct ? direct->pages() : 0) : writers.pages(part);
        if (pages == 0)
            continue;
        const QString path = part == directPart ? direct->path() : writers.path(part);
        joined[size_t(part)] = join->addFile(path, pages);
        if (joined[size_t(part)] < 0)
            return Pages::Failed;
    }
    for (const PagePlace &place : order)
        if (!join->addPage(joined[size_t(place.part)], place.index))
            return Pages::Failed;
    return Pages::Written;
}

// "3, 5-7, 9" for pages 3, 5, 6, 7 and 9.
QString pageRuns(const QList<int> &pages)
{
    QStringList runs;
    for (qsizetype i = 0; i < pages.size();) {
        qsizetype end = i;
        while (end + 1 < pages.size() && pages.at(end + 1) == pages.at(end) + 1)
            ++end;
        runs << (end == i ? QString::number(pages.at(i)) : QStringLiteral("%1-%2").arg(pages.at(i)).arg(pages.at(end)));
        i = end + 1;
    }
    return runs.join(QStringLiteral(", "));
}

// Tells the teacher which pages are not in the PDF, or that none could be read. The box stays
// open after the export has returned and this library is closed, so it holds nothing of the
// library's: no slot, and no string whose characters lie in the library's constant data, as
// those of a QStringLiteral do. Every string handed to it is made at run time.
void tellUnreadable(QWidget *view, const QList<int> &unreadable, bool exported)
{
    if (unreadable.isEmpty() || !view)
        return;
    const bool one = unreadable.size() == 1;
    const QString text = !exported
        ? QCoreApplication::translate("QPdfEngine", "No page of this lesson can be read, so no PDF was written.")
        : one ? QCoreApplication::translate("QPdfEngine",
              "Page %1 of this lesson cannot be read and is left out of the PDF; the other pages are in it.")
                    .arg(unreadable.first())
              : QCoreApplication::translate("QPdfEngine",
                  "Pages %1 of this lesson cannot be read and are left out of the PDF; the other pages are in it.")
                    .arg(pageRuns(unreadable));
    auto *box
        = new QMessageBox(QMessageBox::Warning, QString::fromLatin1("KARVELO"), text, QMessageBox::Ok, view->window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

bool QPdfEngine::exportPdf(const QString &path, QProgressDialog *progress)
{
    if (!m_pDrawFacade || path.isEmpty())
        return false;
    // The file that is there stays until the whole PDF is written; a link there is replaced,
    // never written through.
    ReplacingSave::File file(path);
    if (!file.open()) {
        qWarning("pdf: cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    // The parts wait on disk, not in memory, until they are joined: beside the target, where
    // the whole PDF must fit anyway. The folder goes with everything in it, also on failure;
    // one that a killed export left there goes at the next export to that folder.
    const QString folder = QFileInfo(path).absolutePath();
    const QString prefix = MarkedTemporary::folderPrefix(QStringLiteral("export"));
    MarkedTemporary::removeStaleFolders(folder, prefix);
    QTemporaryDir parts(MarkedTemporary::pattern(folder, prefix));
    const MarkedTemporary::FolderHold inUse(parts.path());
    if (!parts.isValid() || !inUse.isHeld()) {
        qWarning("pdf: cannot write %s: %s", qPrintable(path), qPrintable(parts.errorString()));
        return false;
    }
    PdfJoin join;
    QList<int> unreadable;
    const Pages result
        = writePages(m_pDrawFacade, QFileInfo(path).completeBaseName(), progress, parts.path(), &join, &unreadable);
    if (result == Pages::NoneReadable)
        tellUnreadable(m_pViewWidget, unreadable, false);
    if (result != Pages::Written || !join.write(file.device()))
        return false;
    // The commit would not tell when the last of what waits in the file's buffer does not fit.
    if (!file.device()->flush()) {
        qWarning("pdf: cannot write %s: %s", qPrintable(path), qPrintable(fileError(*file.device())));
        return false;
    }
    if (!file.commit()) {
        qWarning("pdf: cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    tellUnreadable(m_pViewWidget, unreadable, true);
    return true;
}
