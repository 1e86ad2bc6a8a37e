// The Options dialog as the teacher waits for it: constructed, loaded from the real options
// manager and shown on its first page, over a shade folder of 200 pictures of screen size, the
// stored one among them previewed. The pen presets dialog opened with three texture pens on
// pictures of 2,000 x 2,000, and one pointer move over its colour grid, which repaints the whole
// dialog with a texture preview. Run from the build's program folder:  dialogs_bench
#include "ioptionsmgr.h"
#include "privateappfolder.h"
#include "qconfigwindow.h"
#include "qcustlistwidget.h"
#include "qcustpen.h"
#include "qmodulelibrary.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

IOptionsMgr *g_manager = nullptr;

bool fillShadeFolder(IOptionsMgr *manager)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/Users/" + manager->getUserOptions()->getUserName()
        + "/Image/Shade/";
    if (!QDir().mkpath(folder))
        return false;
    QImage image(1024, 768, QImage::Format_RGB32);
    for (int i = 0; i < 200; ++i) {
        image.fill(QColor::fromHsv((i * 7) % 360, 120, 200));
        QPainter(&image).drawEllipse(100 + i, 100, 600, 500);
        if (!image.save(folder + QStringLiteral("shade%1.jpg").arg(i, 3, 10, QLatin1Char('0')), "JPG", 85))
            return false;
    }
    return manager->getScreenToolOptions()->setShadePicture({QStringLiteral("Image/Shade/shade137.jpg")}, true);
}

void BM_OpenOptionsDialog(benchmark::State &state)
{
    for (auto _ : state) {
        QConfigWindow dialog(g_manager, nullptr);
        dialog.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog.isVisible());
        dialog.hide();
    }
}
BENCHMARK(BM_OpenOptionsDialog)->Unit(benchmark::kMillisecond)->Iterations(20);

// Three large texture pictures in the Veins folder, named by the three texture presets.
bool fillVeinsFolder(IOptionsMgr *manager)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/Users/" + manager->getUserOptions()->getUserName()
        + "/Image/Veins/";
    if (!QDir().mkpath(folder))
        return false;
    QList<tagTexturePen *> textures;
    manager->getTexturePenOptions()->readPresets(textures);
    QImage image(2000, 2000, QImage::Format_RGB32);
    bool ok = textures.size() == 3;
    for (int i = 0; ok && i < textures.size(); ++i) {
        image.fill(QColor::fromHsv(i * 100, 160, 220));
        QPainter painter(&image);
        for (int k = 0; k < 2000; k += 40)
            painter.drawLine(0, k, 2000, 2000 - k);
        painter.end();
        const QString name = QStringLiteral("large%1.png").arg(i);
        ok = image.save(folder + name, "PNG");
        textures[i]->strTexture = "Image/Veins/" + name;
    }
    ok = ok && manager->getTexturePenOptions()->writePresets(textures, true);
    qDeleteAll(textures);
    return ok;
}

void preparePenDialog(QCustPen &dialog)
{
    dialog.init();
    dialog.getPenList(g_manager);
    dialog.listWidget()->setCurrentRow(0);
    dialog.getItemInfo(dialog.listWidget()->item(0));
}

void BM_OpenPenDialog(benchmark::State &state)
{
    for (auto _ : state) {
        QCustPen dialog(nullptr, {});
        preparePenDialog(dialog);
        dialog.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog.isVisible());
        dialog.hide();
    }
}
BENCHMARK(BM_OpenPenDialog)->Unit(benchmark::kMillisecond)->Iterations(10);

// The pointer moving between two colour cells while a texture pen is shown.
void BM_PenDialogHover(benchmark::State &state)
{
    QCustPen dialog(nullptr, {});
    preparePenDialog(dialog);
    dialog.listWidget()->setCurrentRow(8);
    dialog.show();
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        const QPointF at((++i % 2) ? 194 : 216, 64);
        QMouseEvent move(QEvent::MouseMove, at, dialog.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &move);
    }
}
BENCHMARK(BM_PenDialogHover)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {QStringLiteral("Options")}))
        return exitCode;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QModuleLibrary library(QStringLiteral("Options"));
    auto entry = library.load() ? library.entryPoint<OptionsGetInterface>() : nullptr;
    if (!entry) {
        std::fprintf(stderr, "Options.so: %s\n", qPrintable(library.errorString()));
        return 1;
    }
    g_manager = entry();
    if (g_manager->load(QStringLiteral("Guest"), QString()) != 0 || !fillShadeFolder(g_manager)
        || !fillVeinsFolder(g_manager)) {
        std::fprintf(stderr, "cannot prepare the guest's shade and texture folders\n");
        g_manager->release(true);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_manager->release(true);
    return 0;
}
