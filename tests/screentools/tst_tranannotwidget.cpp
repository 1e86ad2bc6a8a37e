// The desktop annotation overlay: strokes drawn in green over a transparent window that stays on
// top of the others.
#include "qtranannotwidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

namespace {

QStringList g_debugMessages;
QtMessageHandler g_previousHandler = nullptr;

// Debug texts are kept and go no further. Other types pass on to the handler that was there
// before, so warnings still reach the test's log.
void recordDebug(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg)
        g_debugMessages.append(text);
    else if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// Records debug messages while it lives.
class DebugRecorder
{
public:
    // Only one recorder may live at a time. A second would store recordDebug itself as the
    // previous handler, and the next warning would make it call itself without end.
    DebugRecorder()
    {
        g_debugMessages.clear();
        g_previousHandler = qInstallMessageHandler(recordDebug);
    }
    ~DebugRecorder() { qInstallMessageHandler(g_previousHandler); }
    // A copy would put the old handler back when it died and so end the recording while the first
    // recorder still lived.
    DebugRecorder(const DebugRecorder &) = delete;
    DebugRecorder &operator=(const DebugRecorder &) = delete;
};

// Delivers the event directly, so the widget has handled it by the time this returns.
void mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    // Qt reports the buttons still down after the event: none on a release, the dragged one on a
    // press or move. A move names no button as its cause, hence NoButton there.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at) + QPointF(0.5, 0.5), QPointF(widget->mapToGlobal(at)),
        type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Passes through the midpoint, so the widget sees two moves: (20,20) to (120,20) goes by way of
// (70,20).
void drag(QWidget *widget, Qt::MouseButton button, QPoint from, QPoint to)
{
    mouse(widget, QEvent::MouseButtonPress, from, button);
    mouse(widget, QEvent::MouseMove, (from + to) / 2, button);
    mouse(widget, QEvent::MouseMove, to, button);
    mouse(widget, QEvent::MouseButtonRelease, to, button);
}

// Red and blue must be exactly zero, but alpha and green only above 100, so a pixel an opaque line
// half covers, at about 127, still counts.
bool isStrokeGreen(QRgb pixel)
{
    return qAlpha(pixel) > 100 && qGreen(pixel) > 100 && qRed(pixel) == 0 && qBlue(pixel) == 0;
}

} // namespace

class TranAnnotWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void strokes_data();
    void strokes();
    void staysOnTopAloneAndOwnWindow();
};

void TranAnnotWidgetTest::strokes_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("onStroke");
    QTest::addColumn<QPoint>("offStroke");
    QTest::newRow("left drag") << int(Qt::LeftButton) << QPoint(20, 20) << QPoint(120, 20) << QPoint(70, 20)
                               << QPoint(70, 60);
    // Another button never starts a stroke: the line comes from the widget's origin.
    QTest::newRow("right drag first") << int(Qt::RightButton) << QPoint(150, 150) << QPoint(100, 100) << QPoint(40, 40)
                                      << QPoint(40, 120);
}

void TranAnnotWidgetTest::strokes()
{
    QFETCH(int, button);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, onStroke);
    QFETCH(QPoint, offStroke);
    QTranAnnotWidget overlay(nullptr);
    overlay.setAttribute(Qt::WA_TranslucentBackground);
    overlay.resize(200, 200);
    overlay.show();
    QVERIFY(QTest::qWaitForWindowExposed(&overlay));
    {
        // Recording ends with this block, but the list keeps its texts for the check below. The
        // drag runs no event loop of its own, so the message has to come while the mouse events
        // are being handled.
        const DebugRecorder recorder;
        drag(&overlay, Qt::MouseButton(button), from, to);
    }
    QVERIFY(g_debugMessages.contains(QStringLiteral("painter this")));
    const QImage image = overlay.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // A one-pixel antialiased line covers the rows on either side of its centre.
    const QRgb on = isStrokeGreen(image.pixel(onStroke)) ? image.pixel(onStroke) : image.pixel(onStroke + QPoint(0, 1));
    QVERIFY2(isStrokeGreen(on), qPrintable(QString::number(on, 16)));
    // Zero alpha shows that the window stays see-through away from the line, which a merely
    // different colour would not.
    QCOMPARE(qAlpha(image.pixel(offStroke)), 0);
    QCOMPARE(qAlpha(image.pixel(QPoint(199, 5))), 0);
}

void TranAnnotWidgetTest::staysOnTopAloneAndOwnWindow()
{
    QWidget owner;
    QTranAnnotWidget overlay(&owner);
    overlay.setAttribute(Qt::WA_TranslucentBackground);
    // Qt fills in further window flags by itself, so the expected value is taken from a plain
    // widget built with the same hint.
    const QWidget reference(nullptr, Qt::WindowStaysOnTopHint);
    QCOMPARE(overlay.windowFlags(), reference.windowFlags());
    // An owner was passed in, yet the overlay must not become its child.
    QVERIFY(!overlay.parentWidget());
    QVERIFY(overlay.isWindow());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TranAnnotWidgetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tranannotwidget.moc"
