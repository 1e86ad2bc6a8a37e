// The on-screen keyboard through the real main window, its storage and the real options manager:
// the palette's toggle and the keyboard's close mark, and the keyboard beside the Save As dialog,
// typing the file name through the X server.
#include "guestwindow.h"
#include "idrawfacade.h"
#include "iextoolstorage.h"
#include "mainwindow.h"
#include "qsoftkeyboard.h"
#include "qsoftkeyboard_keys.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

// Last: the X11 headers define names the Qt headers use.
#include "screentesthelpers.h"

#include <X11/XKBlib.h>

namespace {

// Runs the action once a visible file dialog of that object name exists.
void whenDialogShown(const QString &name, std::function<void(QFileDialog *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, action] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (dialog && dialog->isVisible() && dialog->objectName() == name) {
                timer->stop();
                timer->deleteLater();
                action(dialog);
                return;
            }
        }
    });
    timer->start();
}

QPoint keyCentre(unsigned int keysym)
{
    for (const SoftKeys::Key &key : SoftKeys::mainKeys())
        if (key.keysym == keysym)
            return key.rect.center() + QPoint(0, 30);
    return QPoint();
}

} // namespace

class SoftKeyboardWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void paletteToggleAndCloseMark();
    void besideSaveAs_data();
    void besideSaveAs();
    void capsLockEndsWithTheSaveAs();

private:
    QSoftKeyboard *keyboard() const;
    bool keyboardShown() const { return m_window->property("m_bKeyboardShown").toBool(); }

    MainWindow *m_window = nullptr;
};

void SoftKeyboardWindowTest::initTestCase()
{
    m_window = newGuestWindow();
    QVERIFY(m_window);
    QVERIFY(m_window->slotToWindowMode());
}

void SoftKeyboardWindowTest::cleanupTestCase()
{
    closeGuestWindow(m_window);
}

QSoftKeyboard *SoftKeyboardWindowTest::keyboard() const
{
    return m_window->exToolStorage() ? qobject_cast<QSoftKeyboard *>(m_window->exToolStorage()->softKeyboard())
                                     : nullptr;
}

void SoftKeyboardWindowTest::paletteToggleAndCloseMark()
{
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    m_window->slotToKeyboard();
    QSoftKeyboard *shown = keyboard();
    QVERIFY(shown && shown->isVisible());
    QVERIFY(keyboardShown());
    QCOMPARE(shown->pos(), QPoint((desktop.width() - 505) / 2, desktop.height() - 200));
    QVERIFY(!shown->launchParent());
    // The close mark ends it through the window's toggle.
    xtestClick(shown->mapToGlobal(QPoint(shown->width() - 15, 10)));
    QTRY_VERIFY(shown->isHidden());
    QVERIFY(!keyboardShown());
    QVERIFY(!m_window->isKeyboardClosedByUser());
    // And the toggle brings the same keyboard back.
    m_window->slotToKeyboard();
    QCOMPARE(keyboard(), shown);
    QVERIFY(shown->isVisible());
    m_window->slotToKeyboard();
    QVERIFY(shown->isHidden());
}

void SoftKeyboardWindowTest::besideSaveAs_data()
{
    QTest::addColumn<bool>("closeMark");
    QTest::newRow("typed and saved") << false;
    QTest::newRow("closed by its own mark") << true;
}

void SoftKeyboardWindowTest::besideSaveAs()
{
    QFETCH(bool, closeMark);
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    const QString target = QDir::home().filePath(QStringLiteral("shot.kvd"));
    QFile::remove(target);
    QPoint placed;
    QRect keyboardAt;
    QRect dialogAt;
    QPointer<QSoftKeyboard> during;
    whenDialogShown(QStringLiteral("saveAsDialog"), [&, closeMark](QFileDialog *dialog) {
        during = keyboard();
        if (!during || !during->isVisible()) {
            dialog->reject();
            return;
        }
        placed = during->pos();
        keyboardAt = during->frameGeometry();
        dialogAt = dialog->frameGeometry();
        QCOMPARE(during->launchParent(), dialog);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        if (closeMark) {
            xtestClick(during->mapToGlobal(QPoint(during->width() - 15, 10)));
            QTRY_VERIFY(during->isHidden());
            static_cast<QDialog *>(dialog)->reject();
            return;
        }
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QTRY_VERIFY(name->hasFocus());
        // Each click once the previous letter arrived: a press during another's wait is handled
        // inside it.
        const QList<std::pair<unsigned int, QString>> letters {
            {0x0053u, "s"}, {0x0048u, "sh"}, {0x004Fu, "sho"}, {0x0054u, "shot"}};
        for (const auto &[keysym, typed] : letters) {
            xtestClick(during->mapToGlobal(keyCentre(keysym)));
            QTRY_COMPARE(name->text(), typed);
        }
        static_cast<QDialog *>(dialog)->accept();
    });
    m_window->slotSaveAs();
    QVERIFY(during);
    // Below the centred dialog, lower still without a compositing manager, where the desktop has
    // room; on a lower one (the run at 1366 x 768) the dialog moves up. Never over the dialog.
    if (desktop.height() >= 1024)
        QCOMPARE(placed, QPoint((desktop.width() - 505) / 2, (desktop.height() + 390) / 2 + 28));
    QVERIFY2(!keyboardAt.intersects(dialogAt),
        qPrintable(QStringLiteral("keyboard %1,%2 %3x%4 over the dialog %5,%6 %7x%8")
                       .arg(keyboardAt.x())
                       .arg(keyboardAt.y())
                       .arg(keyboardAt.width())
                       .arg(keyboardAt.height())
                       .arg(dialogAt.x())
                       .arg(dialogAt.y())
                       .arg(dialogAt.width())
                       .arg(dialogAt.height())));
    const QRect screen(QPoint(0, 0), desktop);
    QVERIFY(screen.contains(keyboardAt) && screen.contains(dialogAt));
    QCOMPARE(QFile::exists(target), !closeMark);
    // Afterwards the keyboard is gone and both flags are clear.
    QVERIFY(during->isHidden());
    QVERIFY(!keyboardShown());
    QVERIFY(!m_window->isKeyboardClosedByUser());
}

// Caps Lock switched on with the keyboard beside Save As is off again once the dialog is
// cancelled, and the keyboard of the next Save As shows it off.
void SoftKeyboardWindowTest::capsLockEndsWithTheSaveAs()
{
    auto capsLocked = [] {
        XkbStateRec state;
        XkbGetState(x11Display(), XkbUseCoreKbd, &state);
        return bool(state.locked_mods & LockMask);
    };
    QVERIFY(!capsLocked());
    bool lockedDuring = false;
    bool shownDuring = false;
    whenDialogShown(QStringLiteral("saveAsDialog"), [&](QFileDialog *dialog) {
        QSoftKeyboard *shown = keyboard();
        if (shown && shown->isVisible()) {
            xtestClick(shown->mapToGlobal(SoftKeys::capsLockKey().rect.center() + QPoint(0, 30)));
            lockedDuring = QTest::qWaitFor(capsLocked);
            shownDuring = shown->isCapsOn();
        }
        static_cast<QDialog *>(dialog)->reject();
    });
    m_window->slotSaveAs();
    QVERIFY(lockedDuring);
    QVERIFY(shownDuring);
    QTRY_VERIFY(!capsLocked());
    bool shownNext = true;
    whenDialogShown(QStringLiteral("saveAsDialog"), [&](QFileDialog *dialog) {
        shownNext = keyboard() && keyboard()->isCapsOn();
        static_cast<QDialog *>(dialog)->reject();
    });
    m_window->slotSaveAs();
    QVERIFY(!shownNext);
}

int main(int argc, char **argv)
{
    return runWindowTest<SoftKeyboardWindowTest>(argc, argv);
}

#include "tst_softkeyboardwindow.moc"
