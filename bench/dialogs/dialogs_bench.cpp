// The Options dialog as the teacher waits for it: constructed, loaded from the real options
// manager and shown on its first page, over a shade folder of 200 pictures of screen size, the
// stored one among them previewed. Run from the build's program folder:  dialogs_bench
#include "ioptionsmgr.h"
#include "privateappfolder.h"
#include "qconfigwindow.h"
#include "qmodulelibrary.h"

#include <QApplication>
#include <QDir>
#include <QImage>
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
    if (g_manager->load(QStringLiteral("Guest"), QString()) != 0 || !fillShadeFolder(g_manager)) {
        std::fprintf(stderr, "cannot prepare the guest's shade folder\n");
        g_manager->release(true);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_manager->release(true);
    return 0;
}
