// Start-up of the program as main() builds it for the guest: time to the window shown, to the
// first paint of page 1 and to the idle event loop, with the peak memory, for an empty start and
// for a document given on the command line. Run under an X server from the program's folder
// (the real Pelanor.so beside it):  xvfb-run -a startup_bench [lesson.kvd]
#include "idrawfacade.h"
#include "mainwindow.h"
#include "qform.h"
#include "qmyapplication.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {
long peakKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void report(const char *what, qint64 ms)
{
    printf("%-34s %6lld ms   peak %7ld kB\n", what, static_cast<long long>(ms), peakKb());
}
} // namespace

int main(int argc, char **argv)
{
    QMyApplication app(argc, argv);
    Q_INIT_RESOURCE(shell);
    const QString document = argc > 1 ? QFile::decodeName(argv[1]) : QString();
    QElapsedTimer clock;
    clock.start();
    MainWindow window;
    if (!window.init()) {
        printf("startup_bench: the drawing core cannot be loaded: %s\n", qPrintable(window.errorString()));
        return 1;
    }
    window.drawFacade()->load(QStringLiteral("Guest"), QString());
    window.userLoaded();
    window.slotToWindowMode();
    report("window shown", clock.elapsed());
    if (!document.isEmpty()) {
        QString path;
        if (!MainWindow::isOpenableDocument(document, &path)) {
            printf("startup_bench: %s is not a document\n", qPrintable(document));
            return 1;
        }
        QElapsedTimer open;
        open.start();
        window.openDocument(path, &window);
        report("document read (all pages)", open.elapsed());
    }
    window.form()->repaint();
    report("page 1 painted", clock.elapsed());
    QTimer::singleShot(0, &app, [&] {
        report("event loop idle", clock.elapsed());
        window.drawFacade()->setFileModified(false);
        window.close();
        app.quit();
    });
    app.exec();
    return 0;
}
