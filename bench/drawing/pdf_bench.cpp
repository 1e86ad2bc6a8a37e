// PDF export and import of the large handwriting document (pages x 200 strokes x 30 points):
// the document is saved as a package once per size (50 and 200 pages); then, each in a process
// of its own so that its peak memory is its own, the package is opened through the drawing
// facade and saved as PDF through pdf.so, and the PDF so made is imported page by page through
// pdf.so. Each prints its wall time, the cost per page, the PDF's size and the peak resident
// memory. The plug-ins (Sombrix, Verrick, Folvane, Packrell, Options, pdf) are loaded from the
// program's folder.

#include "../common/handwritingpages.h"
#include "../common/largedocument.h"
#include "idrawpage.h"
#include "igraphicbase.h"
#include "ipdfengine.h"
#include "isombrix.h"
#include "qdrawdoc.h"
#include "qdrawfacade.h"
#include "qdrawpage.h"
#include "qgparam.h"
#include "qmodulelibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace HandwritingPages;

// The first `count` pages of the handwriting saved as a package.
bool buildPackage(ISombrix *sombrix, const QList<Page> &pages, int count, const QString &path)
{
    return LargeDocument::savePages(sombrix, pages, count, path, true).saved;
}

// Child: the package opened through the facade, then saved as PDF through pdf.so.
int runExport(const QString &package, const QString &pdf)
{
    QElapsedTimer opening;
    opening.start();
    QDrawFacade facade;
    if (!facade.initialize() || !facade.openFile(package, true, nullptr)) {
        std::printf("export: cannot open %s\n", qPrintable(package));
        return 1;
    }
    const int pages = facade.getPagesCount();
    const double openMs = opening.nsecsElapsed() / 1e6;
    resetPeakMemory();
    const double before = peakMemoryMiB();
    QElapsedTimer timer;
    timer.start();
    const int result = facade.saveFile(pdf, true, nullptr);
    const double ms = timer.nsecsElapsed() / 1e6;
    const double peak = peakMemoryMiB();
    facade.release();
    std::printf("export %4d pages %10.1f ms %8.1f pages/s   PDF %10lld bytes   peak %8.1f MiB (+%.1f MiB over the open "
                "document)   open + export %.1f ms%s\n",
        pages, ms, pages * 1000.0 / ms, QFileInfo(pdf).size(), peak, peak - before, openMs + ms,
        result == 0 ? "" : "   FAILED");
    return result == 0 ? 0 : 1;
}

// Child: every page of the PDF rendered into its image by pdf.so, as the import asks for it.
int runImport(const QString &pdfPath, const QString &folder)
{
    QModuleLibrary library(QStringLiteral("pdf"));
    const auto entry = library.load() ? library.entryPoint<PdfEngineEntry>() : nullptr;
    std::unique_ptr<IPdfEngine> pdf(entry ? entry() : nullptr);
    if (!pdf) {
        std::printf("import: cannot load pdf.so: %s\n", qPrintable(library.errorString()));
        return 1;
    }
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    bool ok = pdf->openPdf(pdfPath);
    const int pages = ok ? pdf->getPageCount() : 0;
    pdf->setImageFolder(folder + "/res");
    for (int n = 1; ok && n <= pages; ++n)
        ok = pdf->renderPage(n) && pdf->getPageSize(n).isValid();
    pdf->closePdf();
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("import %4d pages %10.1f ms %8.2f ms/page   (+%d ms per page the engine waits for the host)   "
                "peak %8.1f MiB%s\n",
        pages, ms, pages ? ms / pages : 0.0, 500, peakMemoryMiB(), ok && pages > 0 ? "" : "   FAILED");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--export"))
        return runExport(args.at(2), args.at(3));
    if (args.size() == 4 && args.at(1) == QLatin1String("--import"))
        return runImport(args.at(2), args.at(3));

    QModuleLibrary library(QStringLiteral("Sombrix"));
    ISombrix *sombrix = LargeDocument::loadSombrix(library);
    if (!sombrix)
        return 1;
    QTemporaryDir dir;
    const QList<Page> pages = loadStrokes(dir.path());
    if (pages.isEmpty()) {
        std::printf("Cannot generate the handwriting strokes with %s\n", qPrintable(handwritingGenerator()));
        return 1;
    }
    // --package N FILE: only save the first N pages as a package, for profiling the phases.
    if (args.size() == 4 && args.at(1) == QLatin1String("--package")) {
        const bool saved = buildPackage(sombrix, pages, args.at(2).toInt(), args.at(3));
        LargeDocument::releaseSombrix(sombrix);
        return saved ? 0 : 1;
    }
    // The export before each stroke became one path and pages were loaded one at a time, and
    // before pages were written on several threads, measured with this benchmark on the same
    // machine; and the goal for 200 pages.
    std::printf(
        "before: export   50 pages  28 pages/s   PDF  7711435 bytes   +10.8 MiB over the open document\n"
        "before: export  200 pages  29 pages/s   PDF 30836465 bytes   +37.3 MiB over the open document\n"
        "before: export  200 pages on one thread  5993 ms   PDF 12049461 bytes   +4.0 MiB (load 10)\n"
        "before: export  200 pages, finished parts held in memory  2547 ms   PDF 11935981 bytes   peak 77.1 MiB\n"
        "goal:   export  200 pages  open + export <= 925 ms   PDF <= 8.8 MB\n"
        "goal:   export  200 pages  <= 2750 ms   peak <= 45 MiB\n");
    std::fflush(stdout);
    int rc = 0;
    for (const int count : {50, 200}) {
        const QString package = dir.filePath(QString("large%1.kvd").arg(count));
        if (!buildPackage(sombrix, pages, count, package)) {
            std::printf("Cannot save the %d-page document\n", count);
            return 1;
        }
        std::fflush(stdout);
        const QString pdf = dir.filePath(QString("large%1.pdf").arg(count));
        rc |= LargeDocument::runChild({QStringLiteral("--export"), package, pdf});
        const QString images = dir.filePath(QString("images%1").arg(count));
        QDir().mkpath(images);
        rc |= LargeDocument::runChild({QStringLiteral("--import"), pdf, images});
    }
    LargeDocument::releaseSombrix(sombrix);
    return rc;
}
