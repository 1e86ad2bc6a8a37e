// A fast pen on a full page through the real X server: every position the pointer reports
// while the button is held reaches the stroke. Input from outside (the command port) ends a
// stroke in progress first, and a remote control's page turns all run, in order.
#include "guestwindow.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "igraphicbase.h"
#include "isombrix.h"
#include "mainwindow.h"
#include "pointertrail.h"
#include "qform.h"
#include "qfullscreen.h"
#include "qgparam.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <dlfcn.h>

namespace {

Display *display()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

// Short handwriting-like strokes over the whole page, `count` of them.
void fillPage(IDrawPage *page, int count)
{
    void *handle
        = dlopen(QString(QCoreApplication::applicationDirPath() + "/Sombrix.so").toUtf8().constData(), RTLD_NOW);
    auto entry = handle ? reinterpret_cast<ISombrix *(*)()>(dlsym(handle, "get_interface")) : nullptr;
    QVERIFY(entry);
    ISombrix *sombrix = entry();
    QRandomGenerator random(7);
    QList<IGraphicBase *> strokes;
    for (int i = 0; i < count; ++i) {
        IGraphicBase *g = sombrix->newGraphic(QStringLiteral("normalpen"));
        tagPen pen;
        pen.fWidth = 2;
        pen.color = QColor(20, 20, 120);
        QGParam param(&pen);
        g->init(param);
        QPointF at(random.bounded(1200.0), random.bounded(900.0));
        g->mousePress(at);
        for (int k = 0; k < 30; ++k) {
            at += QPointF(random.bounded(6.0) - 2, random.bounded(6.0) - 3);
            g->mouseMove(at);
        }
        g->mouseRelease(at);
        strokes.append(g);
    }
    page->addGraphics(strokes, true, false);
    sombrix->release();
}

// The points of the newest object's stroke.
QList<QPointF> newestStroke(IDrawPage *page)
{
    QList<IGraphicBase *> all;
    page->getAllGraphics(all, false);
    QList<QPointF> points;
    if (!all.isEmpty())
        all.last()->invoke(81, &points, 0);
    return points;
}

// Counts the pointer moves a widget is handed and, for each paint, how many it had by then.
class MoveAndPaintLog : public QObject
{
public:
    int moves = 0;
    QList<int> paintedAfter;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            ++moves;
        else if (event->type() == QEvent::Paint)
            paintedAfter.append(moves);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class ShellPenInputTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void burstOfMovesIsInkedWhole();
    void longRunOfMovesIsShownEveryFrame();
    void outsideInputEndsTheStroke_data();
    void outsideInputEndsTheStroke();
    void pageTurnsKeepTheirOrder_data();
    void pageTurnsKeepTheirOrder();

private:
    MainWindow *m_window = nullptr;
    PointerTrail m_trail;
};

void ShellPenInputTest::initTestCase()
{
    qApp->installNativeEventFilter(&m_trail);
    m_window = newGuestWindow();
    QVERIFY(m_window);
}

void ShellPenInputTest::cleanupTestCase()
{
    const bool closed = closeGuestWindow(m_window);
    qApp->removeNativeEventFilter(&m_trail);
    QVERIFY(closed);
}

// 2,000 moves sent at once queue up behind the drawing of a 10,000-stroke page; the stroke
// gets every one of them, as the same points handed to the core one by one give it.
void ShellPenInputTest::burstOfMovesIsInkedWhole()
{
    MainWindow &window = *m_window;
    IDrawFacade *facade = window.drawFacade();
    fillPage(facade->getCurPage(), 10000);
    window.slotNormalPen1();
    window.slotToFullscreenMode();
    QFullScreen *view = window.fullScreen();
    QTRY_VERIFY(view->isVisible());
    facade->setViewZoom(0.5f);
    facade->setViewZoom(1.0f); // the page image is drawn again with the strokes
    QTest::qWait(100);

    // A zigzag of distinct positions, 5 pixels apart.
    QList<QPoint> points;
    for (int i = 0; i < 2000; ++i) {
        const int row = i / 200;
        const int along = row % 2 ? 199 - i % 200 : i % 200;
        points.append(QPoint(100 + along * 5, 100 + row * 40 + (i % 2) * 6));
    }
    const QPoint origin = view->mapToGlobal(QPoint(0, 0));
    const int before = facade->getCurPage()->getGraphicsCount();
    MoveAndPaintLog log;
    view->installEventFilter(&log);
    Display *d = display();
    XTestFakeMotionEvent(d, -1, origin.x() + points.first().x(), origin.y() + points.first().y(), 0);
    XFlush(d);
    QTest::qWait(50);
    XTestFakeButtonEvent(d, 1, True, 0);
    for (const QPoint &p : points.mid(1))
        XTestFakeMotionEvent(d, -1, origin.x() + p.x(), origin.y() + p.y(), 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
    QTRY_COMPARE_WITH_TIMEOUT(facade->getCurPage()->getGraphicsCount(), before + 1, 60000);
    view->removeEventFilter(&log);
    const QList<QPointF> inked = newestStroke(facade->getCurPage());
    // The moves that queued up are drawn together: a paint and a trip to the X server for each
    // one would leave the ink ever further behind the pen.
    QVERIFY2(log.paintedAfter.size() < points.size() / 10,
        qPrintable(QString("%1 paints for %2 moves").arg(log.paintedAfter.size()).arg(points.size())));

    // The same points straight into the core.
    facade->mousePressEvent(0, QPointF(points.first()), 0);
    for (int i = 1; i < points.size(); ++i)
        facade->mouseMoveEvent(0, QPointF(points.at(i)), 0);
    facade->mouseReleaseEvent(0, QPointF(points.last()), 0);
    // Drawn over the first one at once, the stroke may join its object as a second line.
    const QList<QPointF> expected = newestStroke(facade->getCurPage());
    QCOMPARE(expected.size(), points.size());
    QCOMPARE(inked.size(), expected.size());
    QCOMPARE(inked, expected);
}

// Moves that keep coming for longer than a few frames (here all queued at once behind a full
// page) are not all taken before anything is shown: the ink follows at least once a frame.
void ShellPenInputTest::longRunOfMovesIsShownEveryFrame()
{
    MainWindow &window = *m_window;
    IDrawFacade *facade = window.drawFacade();
    if (facade->getCurPage()->getGraphicsCount() < 10000)
        fillPage(facade->getCurPage(), 10000);
    window.slotNormalPen1();
    window.slotToFullscreenMode();
    QFullScreen *view = window.fullScreen();
    QTRY_VERIFY(view->isVisible());
    const int before = facade->getCurPage()->getGraphicsCount();

    // A fast machine takes a short run within a few frames: the run doubles until it spans them.
    int count = 2000;
    qint64 ms = 0;
    MoveAndPaintLog log;
    while (ms <= 100 && count < 64000) {
        count *= 2;
        log.moves = 0;
        log.paintedAfter.clear();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 500));
        for (int i = 1; i <= count; ++i) {
            const QPointF at(100 + (i % 400) * 2, 500 + (i / 400 % 60) * 10 + (i % 2) * 3);
            QCoreApplication::postEvent(view,
                new QMouseEvent(
                    QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
        }
        view->installEventFilter(&log);
        QElapsedTimer handling;
        handling.start();
        QTRY_COMPARE_WITH_TIMEOUT(log.moves, count, 60000);
        ms = handling.elapsed();
        view->removeEventFilter(&log);
        QTest::mouseRelease(
            view, Qt::LeftButton, Qt::NoModifier, QPoint(100 + (count % 400) * 2, 500 + (count / 400 % 60) * 10));
        QTRY_COMPARE(facade->getCurPage()->getGraphicsCount(), before + 1);
        facade->doUndo();
        QCOMPARE(facade->getCurPage()->getGraphicsCount(), before);
    }

    // Taking the moves spans several frames; some ink shows before the last of them is taken.
    QVERIFY2(ms > 100, qPrintable(QString("the moves took only %1 ms").arg(ms)));
    const bool shownDuring = std::any_of(
        log.paintedAfter.cbegin(), log.paintedAfter.cend(), [&](int moves) { return moves > 0 && moves < count; });
    QVERIFY2(shownDuring, qPrintable(QString("no paint during %1 ms of moves").arg(ms)));
}

void ShellPenInputTest::outsideInputEndsTheStroke_data()
{
    QTest::addColumn<QByteArray>("command"); // sent on the port while the pen is down
    QTest::addColumn<int>("pageAfter"); // the page shown once it has run
    QTest::newRow("a page turn") << QByteArray("ToolID:8") << 1;
    // Its dialog is put away with Escape.
    QTest::newRow("the print command") << QByteArray("ToolID:16") << 0;
}

// A command from outside while the pen is down: the stroke ends as the pen's release would end
// it, on its own page, before the command acts, and the File and Edit commands answer their keys
// at once, with the button still held.
void ShellPenInputTest::outsideInputEndsTheStroke()
{
    QFETCH(QByteArray, command);
    QFETCH(int, pageAfter);
    MainWindow &window = *m_window;
    IDrawFacade *facade = window.drawFacade();
    QVERIFY(window.slotToWindowMode());
    facade->newFile(QSize(800, 600));
    QVERIFY(facade->insertPage(1));
    facade->selectPageByIndex(0);
    facade->setFileModified(false);
    window.slotNormalPen1();
    QForm *view = window.form();
    QTRY_VERIFY(view->isVisible());
    const auto pressed = [&window] { return window.form()->isLeftDown(); };
    Display *d = display();
    const auto key = [d](KeySym modifier, KeySym symbol) {
        const KeyCode code = XKeysymToKeycode(d, symbol);
        const KeyCode held = modifier ? XKeysymToKeycode(d, modifier) : 0;
        if (held)
            XTestFakeKeyEvent(d, held, True, 0);
        XTestFakeKeyEvent(d, code, True, 0);
        XTestFakeKeyEvent(d, code, False, 0);
        if (held)
            XTestFakeKeyEvent(d, held, False, 0);
        XFlush(d);
    };
    // Dialogs run loops of their own: each is put away from the event loop, and its kind kept.
    QStringList answered;
    QPointer<QWidget> escaped;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        QWidget *up = QApplication::activeModalWidget();
        if (!up || !up->isVisible() || up == escaped)
            return;
        escaped = up;
        answered.append(QString::fromLatin1(up->inherits("QFileDialog") ? "save as" : "dialog"));
        if (auto *dialog = qobject_cast<QDialog *>(up))
            dialog->reject();
    });
    answer.start(20);
    const QPoint origin = view->mapToGlobal(QPoint(0, 0));
    XTestFakeMotionEvent(d, -1, origin.x() + 100, origin.y() + 100, 0);
    XFlush(d);
    QTest::qWait(50);
    XTestFakeButtonEvent(d, 1, True, 0);
    for (int i = 1; i <= 20; ++i)
        XTestFakeMotionEvent(d, -1, origin.x() + 100 + 10 * i, origin.y() + 100 + 3 * i, 0);
    XFlush(d);
    QTRY_VERIFY(pressed());
    QTest::qWait(100);
    const int before = facade->getPageByIndex(0, true)->getGraphicsCount();
    QUdpSocket sender;
    sender.writeDatagram(command, QHostAddress::LocalHost, 4444);
    if (command == "ToolID:16")
        QTRY_COMPARE_WITH_TIMEOUT(answered, QStringList {"dialog"}, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QTRY_COMPARE(facade->getCurPageIndex(), pageAfter);
    // Kept where it was drawn, whole, and the lesson is changed.
    QCOMPARE(facade->getPageByIndex(0, true)->getGraphicsCount(), before + 1);
    QCOMPARE(facade->getPageByIndex(1, true)->getGraphicsCount(), 0);
    QVERIFY(facade->isFileModified());
    // Ctrl+S of a lesson never saved asks where.
    answered.clear();
    key(XK_Control_L, XK_s);
    QTRY_COMPARE_WITH_TIMEOUT(answered, QStringList {"save as"}, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    // The button let go at last adds nothing.
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
    QTest::qWait(100);
    QCOMPARE(facade->getPageByIndex(0, true)->getGraphicsCount(), before + 1);
    QCOMPARE(facade->getPageByIndex(1, true)->getGraphicsCount(), 0);
    facade->setFileModified(false);
}

void ShellPenInputTest::pageTurnsKeepTheirOrder_data()
{
    QTest::addColumn<int>("apart"); // milliseconds between two turns
    QTest::newRow("five at once") << 0;
    QTest::newRow("five 20 ms apart") << 20;
}

// A remote control's page turns, sent while the one before still runs, all run, in order.
void ShellPenInputTest::pageTurnsKeepTheirOrder()
{
    QFETCH(int, apart);
    MainWindow &window = *m_window;
    IDrawFacade *facade = window.drawFacade();
    facade->newFile(QSize(800, 600));
    for (int i = 1; i < 6; ++i)
        QVERIFY(facade->insertPage(i));
    QCOMPARE(facade->getPagesCount(), 6);
    facade->selectPageByIndex(0);
    facade->setFileModified(false);
    QUdpSocket sender;
    for (int i = 0; i < 5; ++i) {
        sender.writeDatagram("ToolID:8", QHostAddress::LocalHost, 4444);
        if (apart > 0)
            QTest::qWait(apart);
    }
    QTRY_COMPARE_WITH_TIMEOUT(facade->getCurPageIndex(), 5, 10000);
    facade->setFileModified(false);
}

int main(int argc, char **argv)
{
    return runWindowTest<ShellPenInputTest>(argc, argv);
}

#include "tst_shellpeninput.moc"
