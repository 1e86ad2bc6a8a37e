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

// Loads every page for the export and unloads them again, also on an early return.
class PrintBracket
{
public:
    explicit PrintBracket(IDrawFacade *facade) : m_pFacade(facade) { m_pFacade->beginPrint(); }
    ~PrintBracket() { m_pFacade->endPrint(); }
    PrintBracket(const PrintBracket &) = delete;
    PrintBracket &operator=(const PrintBracket &) = delete;

private:
    IDrawFacade *m_pFacade;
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
        IDrawPage *page = facade->getPageByIndex(i, false);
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
        PrintBracket loaded(m_pDrawFacade);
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
