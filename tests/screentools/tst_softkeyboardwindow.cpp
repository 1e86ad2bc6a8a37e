// The on-screen keyboard through the real main window, its storage and the real options manager:
// the palette's toggle and the keyboard's close mark, and the keyboard beside the Save As dialog,
// typing the file name through the X server.
#include "guestwindow.h"
#include "idrawfacade.h"
#include "iextoolstorage.h"
#include "iscreentooloptions.h"
#include "mainwindow.h"
#include "qcamera.h"
#include "qcamerascreen.h"
#include "qsoftkeyboard.h"
#include "qsoftkeyboard_keys.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

// Last: the X11 headers define names the Qt headers use.
#include "screentesthelpers.h"

#include <X11/XKBlib.h>

namespace {

// Runs the action once a visible file dialog of that object name (any, when empty) exists.
void whenDialogShown(const QString &name, std::function<void(QFileDialog *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, action] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (dialog && dialog->isVisible() && (name.isEmpty() || dialog->objectName() == name)) {
                timer->stop();
                timer->deleteLater();
                action(dialog);
                return;
            }
        }
    });
    timer->start();
}

// The on-screen keyboards on the screen.
QList<QSoftKeyboard *> shownKeyboards()
{
    QList<QSoftKeyboard *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *keyboard = qobject_cast<QSoftKeyboard *>(widget); keyboard && keyboard->isVisible())
            shown.append(keyboard);
    return shown;
}

QPoint closeMarkOf(const QWidget *keyboard)
{
    return keyboard->mapToGlobal(QPoint(keyboard->width() - 15, 10));
}

void xtestKey(unsigned int keysym)
{
    Display *display = x11Display();
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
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
    void desktopKeyboardOutlivesTheDialog_data();
    void desktopKeyboardOutlivesTheDialog();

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
    QVERIFY(keyboardAt.isValid());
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
    // Afterwards the keyboard has gone with the dialog and both flags are clear.
    QVERIFY(!during);
    QVERIFY(shownKeyboards().isEmpty());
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

void SoftKeyboardWindowTest::desktopKeyboardOutlivesTheDialog_data()
{
    QTest::addColumn<bool>("camera"); // the capture's save, else the window's Save As
    QTest::addColumn<bool>("escape"); // Escape, else the dialog's Cancel
    QTest::addColumn<bool>("pops"); // "Pop-up when Save"
    QTest::newRow("capture saved, Escape") << true << true << true;
    QTest::newRow("capture saved, Cancel") << true << false << true;
    QTest::newRow("Save As, Escape") << false << true << true;
    QTest::newRow("Save As, Escape, no keyboard of its own") << false << true << false;
}

// The teacher's keyboard is open on the desktop when a save dialog brings up a keyboard of its
// own: that one goes with the dialog, the teacher's is back as it was, and one click on its close
// mark ends it.
void SoftKeyboardWindowTest::desktopKeyboardOutlivesTheDialog()
{
    QFETCH(bool, camera);
    QFETCH(bool, escape);
    QFETCH(bool, pops);
    m_window->screenToolOptions()->setPopKeyboardOnSave(pops, false);
    m_window->slotToKeyboard();
    const QPointer<QSoftKeyboard> desktop = keyboard();
    QVERIFY(desktop && desktop->isVisible());
    QVERIFY(!desktop->launchParent());
    // Switched to the keypad and moved aside by the teacher, off the capture's bar.
    const QSize screen = QGuiApplication::primaryScreen()->virtualGeometry().size();
    desktop->setKeyboardStat(2, SoftKeys::layoutSize(2).width, SoftKeys::layoutSize(2).height);
    desktop->move(screen.width() - 200, screen.height() / 3);
    const QRect before = desktop->geometry();

    QCamera *control = nullptr;
    if (camera) {
        m_window->slotCamera();
        control = qobject_cast<QCamera *>(m_window->exToolStorage()->cameraControl());
        QVERIFY(control);
        control->slotsScreen();
        QVERIFY(control->saveButton()->isEnabled());
        m_window->drawFacade()->setFileModified(false);
    }
    QList<QSoftKeyboard *> during;
    bool served = false;
    bool seen = false;
    whenDialogShown(camera ? QString() : QStringLiteral("saveAsDialog"), [&, escape](QFileDialog *dialog) {
        seen = true;
        during = shownKeyboards();
        served = during.size() == 1 && during.constFirst()->launchParent() == dialog;
        if (escape) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (QTest::qWaitFor([name] { return name && name->hasFocus(); }))
                xtestKey(0xFF1B);
            else
                dialog->reject();
            return;
        }
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QPushButton *cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        if (cancel)
            xtestClick(cancel->mapToGlobal(cancel->rect().center()));
        else
            dialog->reject();
    });
    if (camera)
        xtestClick(control->saveButton()->mapToGlobal(control->saveButton()->rect().center()));
    else
        m_window->slotSaveAs();
    // The click's dialog runs inside this wait.
    QTRY_VERIFY(seen);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Without the pop-up the teacher's keyboard makes way for the dialog.
    if (pops)
        QVERIFY2(served, "the dialog had no keyboard of its own beside it");
    else
        QVERIFY(during.isEmpty());
    QVERIFY(!during.contains(desktop.data()));

    // Only the teacher's keyboard is left, where and as it was.
    QTRY_COMPARE(shownKeyboards(), QList<QSoftKeyboard *> {desktop.data()});
    QCOMPARE(keyboard(), desktop.data());
    QCOMPARE(desktop->geometry(), before);
    QCOMPARE(desktop->layout(), 2);
    QVERIFY(keyboardShown());
    QVERIFY(!m_window->isKeyboardClosedByUser());
    xtestClick(closeMarkOf(desktop));
    QTRY_VERIFY(shownKeyboards().isEmpty());
    QVERIFY(!keyboardShown());
    if (camera)
        m_window->slotCamera();
    m_window->screenToolOptions()->setPopKeyboardOnSave(true, false);
}

int main(int argc, char **argv)
{
    return runWindowTest<SoftKeyboardWindowTest>(argc, argv);
}

#include "tst_softkeyboardwindow.moc"
