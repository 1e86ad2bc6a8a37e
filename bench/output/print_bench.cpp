// Printing a 60-page document of 300 strokes a page: the preview's sheets (every sheet kept in
// memory as a picture) and a print into a PDF file, at 1 and at 6 pages per sheet. Each phase
// runs once and prints its wall time and the peak resident memory reached during it. To show
// which step of the preview costs, loading the pages, recording them into pictures and
// replaying the sheets are timed apart too. Sombrix.so and Folvane.so are loaded from the
// program's folder; the strokes come from the shared handwriting generator.

#include "../common/handwritingpages.h"
#include "../common/largedocument.h"
#include "icommandbase.h"
#include "igraphicbase.h"
#include "isombrix.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "qgparam.h"
#include "qmodulelibrary.h"
#include "qprintwidget.h"
#include "stubfacadebase.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace HandwritingPages;

constexpr int kPages = 60;
constexpr int kStrokes = 300;

// The document's pages as the printing code reaches them through the drawing facade.
class DocFacade final : public StubDrawFacadeBase
{
public:
    explicit DocFacade(QDrawDoc *doc) : m_pDoc(doc) { }
    QString getFilePathName() const override { return QStringLiteral("bench.kvd"); }
    int getPagesCount() override { return m_pDoc->getPagesCount(); }
    QSize getPageSize(int index) override
    {
        IDrawPage *page = m_pDoc->getPagesList().value(index);
        return page ? page->getPageSize() : QSize();
    }
    int getCurPageIndex() override { return 0; }
    const QList<IDrawPage *> &getPagesList() const override { return m_pDoc->getPagesList(); }
    bool beginPrint() override { return m_pDoc->beginPrint(); }
    bool endPrint() override { return m_pDoc->endPrint(); }

private:
    QDrawDoc *m_pDoc;
};

template<typename Phase> void runPhase(const char *name, Phase phase)
{
    timePhase(name, 40, phase);
}

// Opens the saved document as the engine does: pages read and let go again.
bool openDetached(QDrawDoc *doc, const QString &path)
{
    const int count = doc->openFile(path);
    for (int i = 0; i < count; ++i) {
        IDrawPage *page = doc->openPage(i);
        if (!page)
            return false;
        doc->detachPage(page, 7);
    }
    doc->openFileFinish();
    QDrawPage::m_strCurDocPath = doc->getDocPath();
    return count == kPages;
}

void previewAndPrint(IDrawFacade *facade, int perSheet, const QString &folder)
{
    const QByteArray suffix = ", " + QByteArray::number(perSheet) + " per sheet";
    {
        // The widget keeps the preview's pictures until it ends, as during a preview.
        QPrintWidget widget(nullptr, facade);
        widget.cbPagePerSheet->setCurrentText(QString::number(perSheet));
        QPrinter printer(QPrinter::ScreenResolution);
        runPhase(("preview" + suffix).constData(), [&] {
            widget.previewPages(&printer);
            return !widget.pictures().isEmpty();
        });
        runPhase(("  replay the preview's sheets" + suffix).constData(), [&] {
            QImage sheet(printer.pageRect(QPrinter::DevicePixel).toRect().size(), QImage::Format_RGB32);
            for (const QPicture *picture : widget.pictures()) {
                sheet.fill(Qt::white);
                QPainter painter(&sheet);
                painter.drawPicture(0, 0, *picture);
            }
            return true;
        });
        std::printf("  %lld sheets\n", qlonglong(widget.pictures().size()));
    }
    QPrintWidget widget(nullptr, facade);
    widget.cbPagePerSheet->setCurrentText(QString::number(perSheet));
    runPhase(("print into a PDF file" + suffix).constData(), [&] {
        QPrinter pdf(QPrinter::ScreenResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(folder + "/print.pdf");
        widget.print(&pdf);
        return QFileInfo(folder + "/print.pdf").size() > 0;
    });
}

int runPhases(const QString &path, const QString &folder)
{
    auto *doc = new QDrawDoc;
    if (!doc->init() || !openDetached(doc, path))
        return 1;
    DocFacade facade(doc);
    runPhase("load every page (beginPrint)", [&] { return doc->beginPrint(); });
    runPhase("  record every page into a picture", [&] {
        for (IDrawPage *page : doc->getPagesList()) {
            QPicture picture;
            page->drawPage(picture, 1.0f, nullptr, false);
        }
        return true;
    });
    doc->endPrint();
    previewAndPrint(&facade, 1, folder);
    previewAndPrint(&facade, 6, folder);
    doc->release();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QModuleLibrary library(QStringLiteral("Sombrix"));
    ISombrix *sombrix = LargeDocument::loadSombrix(library);
    if (!sombrix)
        return 1;
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--phases")) {
        const int rc = runPhases(args.at(2), QFileInfo(args.at(2)).absolutePath());
        LargeDocument::releaseSombrix(sombrix);
        return rc;
    }

    QTemporaryDir dir;
    const QList<Page> pages = loadStrokes(dir.path(), kPages, kStrokes);
    if (pages.size() != kPages) {
        std::printf("Cannot generate the handwriting strokes with %s\n", qPrintable(handwritingGenerator()));
        return 1;
    }
    const QString path = dir.filePath("print.kvd");
    const LargeDocument::Saved built = LargeDocument::savePages(sombrix, pages, int(pages.size()), path, false);
    LargeDocument::releaseSombrix(sombrix);
    if (!built.made) {
        std::printf("Cannot make a document\n");
        return 1;
    }
    std::printf("document: %d pages of %d strokes, %lld bytes%s\n", kPages, kStrokes, QFileInfo(path).size(),
        built.saved ? "" : " (save FAILED)");
    std::fflush(stdout);
    // The phases run in a process of their own, so the building's memory is not counted as theirs.
    return LargeDocument::runChild({QStringLiteral("--phases"), path});
}
