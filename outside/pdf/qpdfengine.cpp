// Import: every PDF page becomes one image at 96 pixels per inch, the page's size in pixels.
#include "qpdfengine.h"

#include "replacingsave.h"
#include "safenumbers.h"

#include <QFileInfo>
#include <QImage>

#include <poppler-qt6.h>

#include <cmath>

QPdfEngine::QPdfEngine() = default;

// Defined here, where Poppler::Document is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
QPdfEngine::~QPdfEngine() = default;

// At 96 pixels per inch a point is 0.75 pixel-steps, so 600 by 750 points give 800 by 1000 pixels
// if MaxRenderSide allows that. Unusable sizes give an empty QSize, which renderPage treats as
// failure.
QSize QPdfEngine::imageSize(QSizeF points)
{
    if (!SafeNumbers::isSane(points.width()) || !SafeNumbers::isSane(points.height()) || points.width() <= 0
        || points.height() <= 0)
        return QSize();
    double width = points.width() / PointsPerPixel;
    double height = points.height() / PointsPerPixel;
    const double longer = std::max(width, height);
    // Both sides shrink by the same factor, which keeps the proportions: a page twice as long as
    // the limit is halved in both directions.
    if (longer > MaxRenderSide) {
        width = width * MaxRenderSide / longer;
        height = height * MaxRenderSide / longer;
    }
    // A very thin page could round to 0, and an empty size would make it impossible to render, so
    // each side is at least 1.
    return QSize(std::max(1, SafeNumbers::roundToInt(width)), std::max(1, SafeNumbers::roundToInt(height)));
}

bool QPdfEngine::openPdf(const QString &path)
{
    // Closing first means that after a failed open no document is left and the page count is 0.
    closePdf();
    if (!QFileInfo(path).isFile())
        return false;
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked()) {
        qWarning("pdf: %s cannot be opened as a PDF document", qPrintable(path));
        return false;
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    m_document = std::move(document);
    return true;
}

int QPdfEngine::getPageCount()
{
    return m_document ? m_document->numPages() : 0;
}

QSize QPdfEngine::getPageSize(int n)
{
    if (!m_document || n < 1 || n > m_document->numPages())
        return QSize();
    // Page numbers here start at 1, Poppler's at 0.
    const std::unique_ptr<Poppler::Page> page = m_document->page(n - 1);
    return page ? imageSize(page->pageSizeF()) : QSize();
}

bool QPdfEngine::renderPage(int n)
{
    if (!m_document || n < 1 || n > m_document->numPages() || m_strImagePrefix.isEmpty())
        return false;
    const std::unique_ptr<Poppler::Page> page = m_document->page(n - 1);
    if (!page)
        return false;
    const QSizeF points = page->pageSizeF();
    const QSize size = imageSize(points);
    if (size.isEmpty())
        return false;
    // Resolution chosen so that the rendered image has the reported size.
    const double xres = size.width() * 72.0 / points.width();
    // The axes are computed apart because each side was rounded on its own: 595 by 842 points
    // become 793 by 1123 pixels, which needs about 95.96 across and 96.03 down.
    const double yres = size.height() * 72.0 / points.height();
    QImage image = page->renderToImage(xres, yres);
    if (image.isNull())
        return false;
    // Poppler does its own rounding, so the image is scaled if needed to match what getPageSize
    // reports.
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The number follows the prefix directly, so a prefix of "out/p" gives "out/p3.png" for page
    // 3; a folder must bring its own slash.
    const QString target = m_strImagePrefix + QString::number(n) + ".png";
    QString why;
    if (!ReplacingSave::writeThrough(
            target, [&image](QIODevice &device) { return image.save(&device, "PNG"); },
            ReplacingSave::File::Permissions::KeepReplaced, DiskSync::Wait, ReplacingSave::File::Placement::Replace,
            &why)) {
        qWarning("pdf: cannot write the image of page %d to %s: %s", n, qPrintable(target), qPrintable(why));
        return false;
    }
    return true;
}

void QPdfEngine::closePdf()
{
    // Does nothing when no document is open, and leaves the image prefix set for the next one.
    m_document.reset();
}
