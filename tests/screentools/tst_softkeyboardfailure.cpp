// The on-screen keyboard where it cannot type: offscreen, and on an X server without XTEST. It
// still shows, types nothing and says so once.
#include "keyboardtesthelpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace {

// Shared with the message handler, which is a plain function pointer and so cannot carry state of
// its own.
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings.append(text);
    else if (g_previousHandler)
        g_previousHandler(type, context, text);
}

} // namespace

class SoftKeyboardFailureTest : public QObject
{
    Q_OBJECT

private slots:
    void showsAndTypesNothing();
};

void SoftKeyboardFailureTest::showsAndTypesNothing()
{
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    QSoftKeyboard keyboard(nullptr, Qt::WindowFlags());
    keyboard.initialize(nullptr, nullptr);
    keyboard.run();
    QVERIFY(keyboard.isVisible());
    QVERIFY(!keyboard.canType());
    g_warnings.clear();
    // Installed only now, on an emptied list, so warnings raised while the keyboard starts up are
    // not counted.
    g_previousHandler = qInstallMessageHandler(recordWarnings);
    tapKeyboard(&keyboard, mainKeyAt(0x0051));
    tapKeyboard(&keyboard, mainKeyAt(0x0057));
    // The third attempt, this time without a tap. One recorded warning after three attempts shows
    // that the later ones stay silent.
    keyboard.sendKey(0x07E1);
    // Put back before the checks: a failing QCOMPARE or QVERIFY returns at once and would leave
    // the recorder installed.
    qInstallMessageHandler(g_previousHandler);
    QCOMPARE(g_warnings.size(), 1);
    QVERIFY(g_warnings.constFirst().contains(QLatin1String("types nothing")));
    QCOMPARE(edit.text(), QString());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SoftKeyboardFailureTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_softkeyboardfailure.moc"
