// Export: every page of the document, one PDF page each, drawn as it is drawn on screen. The
// objects go into the PDF as vector paths; only page templates are images.
#include "qpdfengine.h"

#include "idrawfacade.h"
#include "idrawpage.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QSaveFile>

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

QPageSize pdfPageSize(QSize pixels)
{
    return QPageSize(QSizeF(pixels.width() * IPdfEngine::PointsPerPixel, pixels.height() * IPdfEngine::PointsPerPixel),
        QPageSize::Point, QString(), QPageSize::ExactMatch);
}

// Draws every page into the writer; false when a page cannot be drawn or Cancel was pressed.
bool writePages(IDrawFacade *facade, QPdfWriter &writer, QProgressDialog *progress)
{
    const int count = facade->getPagesCount();
    if (progress)
        progress->setRange(0, count);
    QPainter painter;
    int written = 0;
    bool ok = true;
    for (int i = 0; i < count; ++i) {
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
        writer.setPageSize(pdfPageSize(size));
        if (written == 0 ? !painter.begin(&writer) : !writer.newPage()) {
            ok = false;
            break;
        }
        painter.save();
        page->drawPage(&painter, nullptr, true, 1.0f);
        painter.restore();
        ++written;
        if (progress)
            progress->setValue(i + 1);
    }
    if (painter.isActive() && !painter.end())
        ok = false;
    return ok && written > 0;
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
    bool ok = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(PixelsPerInch);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("KARVELO"));
        writer.setTitle(QFileInfo(path).completeBaseName());
        ok = writePages(m_pDrawFacade, writer, progress);
    }
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning("pdf: cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}
