// The annotation page over a real X server: the picture of the desktop that becomes its
// template shows a window where the window stands.
#include "enginefixture.h"
#include "privateappfolder.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

// Puts a window of a known colour on the desktop, starts the annotation and looks for that colour
// at the same place in the page's template.
class TestAnnotationX11 : public QObject
{
    Q_OBJECT

private slots:
    void desktopBecomesTemplate();
};

void TestAnnotationX11::desktopBecomesTemplate()
{
    EngineFixture fixture;
    QString error;
    QVERIFY2(fixture.open(&error), qPrintable(error));
    QCOMPARE(fixture.facade->newFile(QSize(800, 600)), 0);

    const QColor colour(30, 160, 90);
    QWidget window;
    // Without a frame, geometry() is the whole painted window, and staying on top keeps other
    // windows from covering the sampled pixels.
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, colour);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setGeometry(120, 140, 200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint centre = window.geometry().center();
    QScreen *screen = QGuiApplication::primaryScreen();
    // An exposed window may not have reached the screen yet, so the root window is polled until
    // the colour shows; only then may the annotation take its picture.
    QTRY_COMPARE(screen->grabWindow(0).toImage().pixelColor(centre), colour);

    QVERIFY(fixture.facade->startAnnotation(false));
    IDrawPage *page = fixture.facade->getCurPage();
    QVERIFY(page->isHadTemplate());
    const QImage shot(page->getBgTemplate());
    // Equal sizes let screen coordinates index the picture directly.
    QCOMPARE(shot.size(), screen->size());
    QCOMPARE(shot.pixelColor(centre), colour);
    // The window starts at (120, 140), so this samples (122, 142); a picture shifted further right
    // or down would miss the colour here though the centre still matched.
    QCOMPARE(shot.pixelColor(window.geometry().topLeft() + QPoint(2, 2)), colour);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    QApplication app(argc, argv);
    TestAnnotationX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_annotation_x11.moc"
