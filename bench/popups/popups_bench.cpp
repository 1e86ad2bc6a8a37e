// The popups' work per user step, offscreen, with the real Options.so from a private application
// folder. Run from the build's program folder:  popups_bench
#include "ioptionsmgr.h"
#include "previewsbench.h"
#include "privateappfolder.h"
#include "qmodulelibrary.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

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
    IOptionsMgr *manager = entry();
    if (manager->load(QStringLiteral("Guest"), QString()) != 0 || !preparePreviewPresets(manager)) {
        std::fprintf(stderr, "cannot prepare the guest's stamps\n");
        manager->release(true);
        return 1;
    }
    g_previewOptions = manager;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    manager->release(true);
    return 0;
}
