// The palette's dispatch under a real X server on the real drawing core: last-used recording,
// key injection, commands, popups, the external-program launcher, the external catalogue
// entries and the button states.
#include "fakeupdatefacade.h"
#include "idrawpage.h"
#include "iextoolstorage.h"
#include "palettefixture.h"
#include "privateappfolder.h"
#include "qhotkeypopu.h"
#include "qmyapplication.h"
#include "qpopupfamily.h"

#include <QDesktopServices>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>

using namespace PaletteFixture;

namespace {

// A window that keeps the keys it is sent, pressed and released.
class KeyRecorder : public QWidget
{
public:
    // Kept in order of arrival, so a test can compare the sequence as well as the contents.
    QList<QPair<QEvent::Type, int>> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys.append({QEvent::KeyPress, event->key()}); }
    void keyReleaseEvent(QKeyEvent *event) override { keys.append({QEvent::KeyRelease, event->key()}); }
};

// Stands for the desktop's default program: keeps every address it is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name, "open", so it has to stay a slot with that name and
    // a single QUrl argument.
    void open(const QUrl &url) { urls.append(url); }
};

// Popups can be stacked, and Qt reports just the topmost one. Hiding it brings up the next, until
// none is left.
void hidePopups()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->hide();
}

// The script's one effect is to create the marker file, so the marker's existence proves that the
// script ran. The quotes around the marker keep a path with blanks in one piece.
bool writeScript(const QString &path, const QString &marker)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(marker).toUtf8());
    // Closed before the script can be started: Linux refuses to execute a file that is still open
    // for writing.
    file.close();
    // Adds the owner's execute bit to the permissions the file already has; a newly written file
    // has none, and the script could not be started directly.
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// Presses the key on a strip button when the strip carries it, else on a push button of its own.
void press(QFloatToolBar *bar, const QString &key)
{
    if (QDrapButton *button = stripButton(bar, key)) {
        button->click();
        return;
    }
    // This button lives until the function returns, which is enough because click() runs directly
    // connected handlers before it comes back.
    KeyButton button(bar, key);
    button.click();
}

} // namespace

// Drives a whole main window from the outside: a test stores tools or button lists, presses a key,
// then reads the palette's members, the drawing facades or the window system. Tests of the button
// states swap the palette's update facade for a fake with chosen answers and put the real one back
// at the end. The mode numbers used throughout are 0 for control, 1 for window, 2 for full screen
// and 3 for annotation.
class PaletteDispatchTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void lastUsedFromEmpty();
    void keys();
    void dispatch_data();
    void dispatch();
    void undoRedo();
    void insertPageAfterTheCurrentPage();
    void debugOnlyKeys_data();
    void debugOnlyKeys();
    void backgroundLeavesNoPageColourMode();
    void popups_data();
    void popups();
    void panelsHoldTheirLastRows_data();
    void panelsHoldTheirLastRows();
    void shapePopupRowSelectsRectangle();
    void launcher_data();
    void launcher();
    void externalEntries_data();
    void externalEntries();
    void refresh_data();
    void refresh();
    void zoomRows_data();
    void zoomRows();
    void lastButtonRefresh_data();
    void lastButtonRefresh();
    void colourClickFlattens();
    void penRowClosesTheMagnifier();
};

// Qt Test calls this before every test function and again for each data row. The flag is a global
// that popups() changes, and a popup left open by a failed row would be taken for the next row's
// own.
void PaletteDispatchTest::init()
{
    bChangeFlag = false;
    hidePopups();
}

// Eight keys are pressed but four are recorded, newest first: mytool (3464), insertPageBefor
// (3361), pageGrid (3371) and sigile (3461). The keys pageUp, file, shortcutKey and stamp leave no
// record.
void PaletteDispatchTest::lastUsedFromEmpty()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QList<tagFLOATBTNINFO *> used;
    QCOMPARE(floatBarOptions(window.get())->readUsedList(used, true), 0);
    storeTools(window.get(), {{"mytool", "/nonexistent/mytool"}});
    bar->setOutToolButtonMap();
    // The fixed catalogue ends at 3463, so the first stored tool gets 3464.
    QCOMPARE(bar->m_mapButtonInfo.value(3464).name, QStringLiteral("mytool"));
    // An expected message that never comes fails the test, so this also checks that the launcher
    // reports the missing program. The tool is recorded as used all the same.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The tool mytool names no program"));
    for (const char *key :
        {"pageUp", "file", "shortcutKey", "sigile", "pageGrid", "insertPageBefor", "stamp", "mytool"}) {
        // Has to be announced before the press, because the message is written while the click is
        // being handled.
        if (qstrcmp(key, "insertPageBefor") == 0)
            QTest::ignoreMessage(QtDebugMsg, "insertPageBefor");
        press(bar, QLatin1String(key));
        // Keys such as "file" open a popup, which would otherwise still be up when the next key is
        // pressed.
        hidePopups();
    }
    floatBarOptions(window.get())->readUsedList(used, true);
    QList<unsigned int> ids;
    for (const tagFLOATBTNINFO *record : std::as_const(used))
        ids.append(record->id);
    // The records are handed out as pointers that the caller frees. The ids are copied first, and
    // the comparison comes after the release so that a failure does not leak them.
    qDeleteAll(used);
    QCOMPARE(ids, QList<unsigned int>({3464, 3361, 3371, 3461}));
    // The recorded buttons are in the stored list, and nothing may be left over in the palette's
    // own list.
    QVERIFY(bar->m_listLastBtnInfo.isEmpty());
}

// Checks the whole way of a key: the palette sends it through the X server and it comes back as an
// ordinary key event in another window. That needs an open display and a target window that is
// active.
void PaletteDispatchTest::keys()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QVERIFY(bar->m_pDisplay);
    KeyRecorder target;
    target.setGeometry(100, 100, 200, 200);
    target.show();
    target.activateWindow();
    // Keys go to the active window, so nothing may be pressed before the window manager has really
    // activated the target.
    QVERIFY(QTest::qWaitForWindowActive(&target));
    press(bar, QStringLiteral("esc"));
    press(bar, QStringLiteral("enter"));
    press(bar, QStringLiteral("pageUp"));
    press(bar, QStringLiteral("pageDown"));
    // A release on the text of a row clicks its button: both panels close, then the key goes out.
    QHotKeyPopu *hotKeys = bar->m_pMenuPopu->m_pHotKeyPopu;
    bar->m_pMenuPopu->show();
    hotKeys->show();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(100, 75), QPointF(hotKeys->mapToGlobal(QPoint(100, 75))),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent() delivers at once, so whether the panels are closed can be checked directly
    // afterwards without waiting.
    QApplication::sendEvent(hotKeys, &release);
    QVERIFY(!hotKeys->isVisible());
    QVERIFY(!bar->m_pMenuPopu->isVisible());
    // The panels may have taken the activation while they were shown, so the target asks for it
    // again.
    target.activateWindow();
    // Five keys with a press and a release each make ten events. The "enter" key arrives as
    // Key_Return, not Key_Enter, and the last pair comes from the hot key row.
    const QList<QPair<QEvent::Type, int>> expected {{QEvent::KeyPress, Qt::Key_Escape},
        {QEvent::KeyRelease, Qt::Key_Escape}, {QEvent::KeyPress, Qt::Key_Return}, {QEvent::KeyRelease, Qt::Key_Return},
        {QEvent::KeyPress, Qt::Key_PageUp}, {QEvent::KeyRelease, Qt::Key_PageUp}, {QEvent::KeyPress, Qt::Key_PageDown},
        {QEvent::KeyRelease, Qt::Key_PageDown}, {QEvent::KeyPress, Qt::Key_PageUp},
        {QEvent::KeyRelease, Qt::Key_PageUp}};
    // The events travel through the X server and arrive later, so the count is awaited first; the
    // comparison after it then sees a complete list.
    QTRY_COMPARE(target.keys.size(), expected.size());
    QCOMPARE(target.keys, expected);
}

// The column start is the mode before the press and mode the one expected after it; state names
// the check to make, and an empty one checks the mode alone. A pen pressed in control mode (0)
// moves to annotation (3), but in window mode (1) it stays there, while erasers and multiple
// select leave control mode as it is.
void PaletteDispatchTest::dispatch_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("state");
    QTest::newRow("normal pen from control") << "normalPen1" << 0 << 3 << "normalpen";
    QTest::newRow("normal pen from window") << "normalPen1" << 1 << 1 << "normalpen";
    QTest::newRow("transparent pen from control") << "transPen1" << 0 << 3 << "transpen";
    // The number in the key is not the preset index: normalPen3 is expected to give index 1, and
    // the mode stays 0.
    QTest::newRow("third normal pen is preset 1") << "normalPen3" << 0 << 0 << "pen index 1";
    QTest::newRow("circle from control") << "geometrice3" << 0 << 3 << "circle";
    QTest::newRow("medium eraser") << "eraser2" << 0 << 0 << "eraser normal";
    QTest::newRow("section eraser") << "eraser4" << 0 << 0 << "eraser rect";
    QTest::newRow("multiple select") << "multiSelect" << 0 << 0 << "mulitarrow";
    QTest::newRow("compass") << "compass" << 0 << 1 << "";
    QTest::newRow("stamp editor") << "sigileCust" << 0 << 1 << "dialog Customize Stamp";
    QTest::newRow("zoom 75") << "zoom75" << 1 << 1 << "zoom 0.75";
    QTest::newRow("about") << "about" << 0 << 0 << "";
    QTest::newRow("text1") << "text1" << 0 << 0 << "";
}

void PaletteDispatchTest::dispatch()
{
    QFETCH(QString, key);
    QFETCH(int, start);
    QFETCH(int, mode);
    QFETCH(QString, state);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    // A new window starts in control mode, so a click is needed only for the rows that start in
    // window mode.
    if (start == 1)
        bar->m_pBtnWindowMode->click();
    QCOMPARE(bar->m_nMode, start);
    QString dialogTitle;
    // Has to be set up before the press: the dialog is answered while the press is still being
    // handled, and its title is kept for the comparison below.
    if (state.startsWith(QLatin1String("dialog ")))
        answerNext<QDialog>([&dialogTitle](QDialog *dialog) {
            dialogTitle = dialog->windowTitle();
            dialog->reject();
        });
    press(bar, key);
    QCOMPARE(bar->m_nMode, mode);
    // The main window's own work mode is compared for control and window mode only; in annotation
    // mode the palette's number is the one checked.
    if (mode <= 1)
        QCOMPARE(window->workMode(), mode);
    IUpdateFacade *update = window->updateFacade();
    if (state == QLatin1String("normalpen"))
        QVERIFY(update->isSelectNormalPen());
    else if (state == QLatin1String("transpen"))
        QVERIFY(update->isSelectTransPen());
    else if (state == QLatin1String("pen index 1"))
        QCOMPARE(update->getSelectPenIndex(), 1);
    else if (state == QLatin1String("circle"))
        QVERIFY(update->isSelectCircle());
    else if (state == QLatin1String("eraser normal"))
        QVERIFY(update->isSelectEraserNormal());
    else if (state == QLatin1String("eraser rect"))
        QVERIFY(update->isSelectEraserRect());
    else if (state == QLatin1String("mulitarrow"))
        QVERIFY(update->isSelectMultiArrow());
    else if (state.startsWith(QLatin1String("dialog ")))
        QCOMPARE(dialogTitle, state.mid(7));
    else if (state == QLatin1String("zoom 0.75"))
        QCOMPARE(window->drawFacade()->getViewZoom(), 0.75f);
    // Every press ends in the refresh: the mode buttons show the mode.
    QCOMPARE(bar->m_pBtnControlMode->isChecked(), mode == 0);
    QCOMPARE(bar->m_pBtnAnnotationMode->isChecked(), mode == 3);
}

// One stroke is undone and redone through the strip. The page is empty after the undo and filled
// again after the redo, and the enabled states of the two buttons swap with it.
void PaletteDispatchTest::undoRedo()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    IDrawFacade *facade = window->drawFacade();
    bar->m_pBtnFullScreenMode->click();
    facade->selectPen(QStringLiteral("normalpen"));
    stroke(facade);
    QVERIFY(!window->updateFacade()->isPageEmpty());
    // The views refresh the palette after every stroke.
    bar->updateFloatBarBtn();
    QDrapButton *undo = stripButton(bar, QStringLiteral("undo"));
    QDrapButton *redo = stripButton(bar, QStringLiteral("redo"));
    QVERIFY(undo && redo);
    // Serves as a mark: handling the click is expected to set the button back to not checkable,
    // which is checked after the press.
    undo->setCheckable(true);
    undo->click();
    QVERIFY(window->updateFacade()->isPageEmpty());
    QVERIFY(!undo->isCheckable());
    QVERIFY(redo->isEnabled());
    QVERIFY(!undo->isEnabled());
    redo->setCheckable(true);
    redo->click();
    QVERIFY(!window->updateFacade()->isPageEmpty());
    QVERIFY(!redo->isCheckable());
}

// With pages a, b, c and a selected, the result has to be a, new, b, c. Three pages are needed to
// tell inserting after the current page from appending at the end.
void PaletteDispatchTest::insertPageAfterTheCurrentPage()
{
    auto window = guestWindow();
    QVERIFY(window);
    IDrawFacade *facade = window->drawFacade();
    // An index equal to the page count appends, so these two calls turn the single starting page
    // into three.
    facade->insertPage(facade->getPagesCount());
    facade->insertPage(facade->getPagesCount());
    QCOMPARE(facade->getPagesCount(), 3);
    // Goes back to the first page, because the key works from the current page.
    QCOMPARE(facade->selectPageByIndex(0), 0);
    auto ids = [facade] {
        QList<int> list;
        for (int i = 0; i < facade->getPagesCount(); ++i)
            list.append(facade->getPageByIndex(i, false)->getPageId());
        return list;
    };
    const QList<int> before = ids();
    press(window->floatBar(), QStringLiteral("insertPageAfter"));
    const QList<int> after = ids();
    QCOMPARE(after.size(), 4);
    QCOMPARE(after.at(0), before.at(0));
    QVERIFY(!before.contains(after.at(1)));
    // Everything from index 2 on has to be the old list from index 1 on: b and c, in the same
    // order.
    QCOMPARE(after.mid(2), before.mid(1));
}

void PaletteDispatchTest::debugOnlyKeys_data()
{
    QTest::addColumn<QString>("key");
    for (const char *key : {"help", "textureCust", "insertPageLast"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

// For these keys the dispatch writes the key's name as a debug message and leaves the mode at 0.
// The message must match exactly, and a missing one fails the row.
void PaletteDispatchTest::debugOnlyKeys()
{
    QFETCH(QString, key);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    QTest::ignoreMessage(QtDebugMsg, qPrintable(key));
    press(bar, key);
    QCOMPARE(bar->m_nMode, 0);
}

void PaletteDispatchTest::backgroundLeavesNoPageColourMode()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    press(bar, QStringLiteral("background"));
    // No picker showed, so the next colour must not go to the page background.
    QVERIFY(!bar->pickBgColor());
}

// The expected rectangles follow from the inputs. With the bar at 900 a popup 180 wide starts at
// 720, and at 540 when opened from the panel, which is another 180 wide. With the bar at 0 it
// starts at 73, right of the bar. The bottom edge lies at mouseY, so a height of 330 gives 600 -
// 330 = 270.
void PaletteDispatchTest::popups_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("changeFlag");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("mouseY");
    QTest::addColumn<bool>("inPanel");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("file") << "file" << false << 900 << 600 << false << QRect(720, 270, 180, 330);
    QTest::newRow("file from the panel") << "file" << false << 900 << 600 << true << QRect(540, 270, 180, 330);
    QTest::newRow("zoom to the right") << "zoom" << true << 0 << 600 << false << QRect(73, 450, 180, 150);
    // 100 - 330 would put the top at -230; it is held at 50 instead.
    QTest::newRow("top at 50") << "file" << false << 900 << 100 << false << QRect(720, 50, 180, 330);
    QTest::newRow("stamp button") << "sigile" << false << 900 << 600 << false << QRect(720, 408, 180, 192);
    // Placed by the height it gets, not by the stamp panel's earlier one.
    QTest::newRow("stamp key") << "stamp" << false << 900 << 600 << false << QRect(720, 480, 180, 120);
    QTest::newRow("hot keys") << "shortcutKey" << false << 900 << 600 << false << QRect(720, 480, 180, 120);
    // The view panel needs its whole width and height for the replay label and the zoom arrow.
    QTest::newRow("view") << "view" << false << 900 << 600 << false << QRect(670, 330, 230, 270);
}

void PaletteDispatchTest::popups()
{
    QFETCH(QString, key);
    QFETCH(bool, changeFlag);
    QFETCH(int, x);
    QFETCH(int, mouseY);
    QFETCH(bool, inPanel);
    QFETCH(QRect, geometry);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->move(x, 300);
    // On X11 a move is confirmed by the window system later, and the popup's position is derived
    // from the bar's, so the test waits for it.
    QTRY_COMPARE(bar->x(), x);
    bChangeFlag = changeFlag;
    // Set directly in place of a real mouse press; the popup's bottom edge is worked out from it.
    bar->m_nMouseY = mouseY;
    // The panel's width enters the position of a popup opened from inside it, so it is fixed at
    // 180 to match the expected rectangle.
    bar->m_pMoreButtonWidget->resize(180, 30);
    // The button's parent decides the case: inside the panel the popup is placed beside the panel,
    // otherwise beside the bar.
    KeyButton button(bar, key, inPanel ? static_cast<QWidget *>(bar->m_pMoreButtonWidget) : nullptr);
    button.click();
    QVERIFY(bar->m_bPopuShown);
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QCOMPARE(popup->geometry(), geometry);
    hidePopups();
}

void PaletteDispatchTest::panelsHoldTheirLastRows_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("tools");
    QTest::addColumn<QStringList>("lastRows");
    QTest::newRow("line: Customize...") << "line" << QStringList() << QStringList {"custBeeline"};
    QTest::newRow("tool: two stored tools")
        << "tool" << QStringList {"first", "second"} << QStringList {"exterTool", "first", "second"};
}

// A panel opened from the strip is tall enough for its last rows: the line panel's ninth row
// ("Customize...", the band 384 to 431) and the tool panel's stored tools.
void PaletteDispatchTest::panelsHoldTheirLastRows()
{
    QFETCH(QString, key);
    QFETCH(QStringList, tools);
    QFETCH(QStringList, lastRows);
    auto window = guestWindow();
    QVERIFY(window);
    QList<QPair<QString, QString>> stored;
    for (const QString &name : std::as_const(tools))
        stored.append({name, QStringLiteral("/bin/true")});
    // The tools are stored before the panel is opened, because its height has to allow for their
    // rows.
    storeTools(window.get(), stored);
    QFloatToolBar *bar = window->floatBar();
    bar->move(900, 300);
    QTRY_COMPARE(bar->x(), 900);
    bar->m_nMouseY = 600;
    KeyButton button(bar, key);
    button.click();
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    if (key == QLatin1String("line"))
        QVERIFY2(popup->rect().contains(QRect(0, 8 * 48, 180, 48)), qPrintable(QString::number(popup->height())));
    for (const QString &row : std::as_const(lastRows)) {
        // Limited to direct children because geometry() is relative to the parent; for a deeper
        // child the comparison with the popup's own rectangle would mix two coordinate systems.
        auto *rowButton = popup->findChild<QWidget *>(row, Qt::FindDirectChildrenOnly);
        QVERIFY2(rowButton, qPrintable(row));
        QVERIFY2(popup->rect().contains(rowButton->geometry()), qPrintable(row));
    }
    hidePopups();
}

// Clicks a row of the nested shape panel without opening any panel, so it checks the connection
// from the row to the drawing core and not the display.
void PaletteDispatchTest::shapePopupRowSelectsRectangle()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->m_pBtnWindowMode->click();
    QDrapButton *row = bar->m_pMenuPopu->m_pDrawPopu->m_pGeometricsPopu->rowButton(QStringLiteral("geometrice1"));
    QVERIFY(row);
    row->click();
    QVERIFY(window->updateFacade()->isSelectRectangle());
}

// A file name with a leading "-" stands for a file that is not created. The outcome says what must
// happen: "marker 0" the first script ran, "url 0" its file went to the desktop's program,
// "warning" nothing was started, and "twins" the first ran and the second was refused.
void PaletteDispatchTest::launcher_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("program in a folder with a blank")
        << QStringList {"board"} << QStringList {"my tools/run.sh"} << "board"
        << "marker 0";
    // A percent sign begins an escape in a URL. The path has to be turned into a URL as a local
    // file, or "100%.pdf" would be misread.
    QTest::newRow("pdf with percent") << QStringList {"manual"} << QStringList {"read 100%.pdf"} << "manual"
                                      << "url 0";
    QTest::newRow("png with percent") << QStringList {"picture"} << QStringList {"50% grey.png"} << "picture"
                                      << "url 0";
    // The suffix check is case-sensitive: ".PDF" does not count as a document, and the file is not
    // executable either, so a warning is all that comes.
    QTest::newRow("capital PDF") << QStringList {"upper"} << QStringList {"doc.PDF"} << "upper"
                                 << "warning";
    QTest::newRow("jpeg") << QStringList {"photo"} << QStringList {"photo.jpeg"} << "photo"
                          << "warning";
    QTest::newRow("missing program") << QStringList {"gone"} << QStringList {"-missing"} << "gone"
                                     << "warning";
    // A list that still holds two of one name: the first starts, the second is named in a warning.
    QTest::newRow("two with one name") << QStringList {"twin", "twin"} << QStringList {"a.sh", "b.sh"} << "twin"
                                       << "twins";
    QTest::newRow("calculator") << QStringList {"calculator"} << QStringList {"calc.sh"} << "calculator"
                                << "marker 0";
}

void PaletteDispatchTest::launcher()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, files);
    QFETCH(QString, key);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QList<QPair<QString, QString>> tools;
    QStringList markers;
    for (int i = 0; i < names.size(); ++i) {
        const bool missing = files.at(i).startsWith('-');
        const QString path = dir.filePath(missing ? files.at(i).mid(1) : files.at(i));
        // Every tool gets a marker path, also a document that will never write one, so the indexes
        // of tools and markers stay the same.
        markers.append(dir.filePath(QStringLiteral("marker%1").arg(i)));
        if (!missing) {
            // Makes the folder in front of the file, needed for names such as "my tools/run.sh".
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (path.endsWith(QLatin1String(".sh")))
                QVERIFY(writeScript(path, markers.last()));
            else
                QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        }
        tools.append({names.at(i), path});
    }
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    storeTools(window.get(), tools);
    UrlRecorder recorder;
    // Redirects file addresses to the recorder, so that no real viewer starts on the machine
    // running the test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    if (outcome == QLatin1String("warning"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("The (tool|document) ")));
    // The text is matched in full, including both paths, so this also checks which of the two
    // tools is named as started and which as refused.
    if (outcome == QLatin1String("twins"))
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(QStringLiteral("Two tools are named twin; only the first (%1) is started, not %2.")
                           .arg(tools.at(0).second, tools.at(1).second)));
    KeyButton button(bar, key);
    button.click();
    // Removed before the checks: a failing check returns from the function at once, and the
    // handler would then point to a destroyed recorder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (outcome == QLatin1String("marker 0") || outcome == QLatin1String("twins")) {
        // The script runs as a process of its own, so its marker can appear some time after the
        // click.
        QTRY_VERIFY(QFile::exists(markers.at(0)));
        if (markers.size() > 1) {
            // The absence of a marker can only be judged after a delay: the second script gets 200
            // ms in which it could have shown itself.
            QTest::qWait(200);
            QVERIFY(!QFile::exists(markers.at(1)));
        }
    } else if (outcome == QLatin1String("url 0")) {
        QCOMPARE(recorder.urls, QList<QUrl>({QUrl::fromLocalFile(tools.at(0).second)}));
    } else {
        QVERIFY(recorder.urls.isEmpty());
        // The refusal comes before anything is started.
        for (const QString &marker : std::as_const(markers))
            QVERIFY(!QFile::exists(marker));
    }
}

// An empty second list means that there is no second fill, while "-" means a second fill from an
// emptied store.
void PaletteDispatchTest::externalEntries_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<bool>("firstHidden");
    QTest::addColumn<QStringList>("expected"); // names under 3464, 3465, ...
    QTest::newRow("hidden then shown") << QStringList {"hidden", "shown"} << QStringList {} << true
                                       << QStringList {"hidden", "shown"};
    // A refill writes from 3464 upwards and removes nothing: "solo" replaces "one", while "two"
    // and "three" stay at 3465 and 3466.
    QTest::newRow("three then one") << QStringList {"one", "two", "three"} << QStringList {"solo"} << false
                                    << QStringList {"solo", "two", "three"};
    QTest::newRow("twenty characters") << QStringList {"abcdefghijklmnopqrst"} << QStringList {} << false
                                       << QStringList {"abcdefghijklmnopqrst"};
    QTest::newRow("emptied list keeps entries")
        << QStringList {"kept"} << QStringList {"-"} << false << QStringList {"kept"};
}

void PaletteDispatchTest::externalEntries()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(bool, firstHidden);
    QFETCH(QStringList, expected);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    auto toTools = [](const QStringList &names) {
        QList<QPair<QString, QString>> tools;
        // Drops the "-" placeholder, so a list holding nothing else becomes an empty tool list.
        for (const QString &name : names)
            if (name != QLatin1String("-"))
                tools.append({name, QStringLiteral("/usr/bin/true")});
        return tools;
    };
    // Tools stored as hidden still get their catalogue entries; the row "hidden then shown"
    // expects both names.
    storeTools(window.get(), toTools(first), firstHidden);
    bar->setOutToolButtonMap();
    if (!second.isEmpty()) {
        storeTools(window.get(), toTools(second));
        bar->setOutToolButtonMap();
    }
    // The external entries come on top of the 144 fixed ones, so "three then one" ends with 147.
    QCOMPARE(bar->m_mapButtonInfo.size(), 144 + expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QButtonInfo info = bar->m_mapButtonInfo.value(3464 + i);
        QCOMPARE(info.name, expected.at(i));
        QCOMPARE(info.toolTip, expected.at(i));
        QCOMPARE(info.icon, QStringLiteral(":/externTool"));
    }
    QVERIFY(!bar->m_mapButtonInfo.contains(3326));
}

// The map answers holds what the fake facade returns, by method name. The list checked is
// complete, so a button not named in it must be unchecked. The list disabled is one-sided: a
// button not named there is not tested for being enabled, apart from "cut".
void PaletteDispatchTest::refresh_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVariantMap>("answers");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("disabled");
    const QVariantMap none;
    QTest::newRow("nothing") << 2 << none << QStringList {}
                             << QStringList {"copy", "delete", "clone", "undo", "redo", "paste", "save"};
    // The index counts from 0, so index 2 checks the button beeline3.
    QTest::newRow("line preset 2") << 2 << QVariantMap {{"isSelectBeeline", true}, {"getSelectBeelineIndex", 2}}
                                   << QStringList {"beeline3"}
                                   << QStringList {"copy", "delete", "clone", "undo", "redo", "paste", "save"};
    // An index alone checks nothing; the facade also has to say that the line tool is selected.
    QTest::newRow("line index without the tool")
        << 2 << QVariantMap {{"getSelectBeelineIndex", 2}} << QStringList {}
        << QStringList {"copy", "delete", "clone", "undo", "redo", "paste", "save"};
    QTest::newRow("texture pen 2") << 2 << QVariantMap {{"isSelectPen", true}, {"getSelectPenIndex", 9}}
                                   << QStringList {"texturePen2"}
                                   << QStringList {"copy", "delete", "clone", "undo", "redo", "paste", "save"};
    // First and last at once means a single page: there is nowhere to go, and the page cannot be
    // deleted.
    QTest::newRow("one page") << 2 << QVariantMap {{"isFirstPage", true}, {"isLastPage", true}} << QStringList {}
                              << QStringList {"prevPage", "firstPage", "nextPage", "lastPage", "deletePage"};
    QTest::newRow("flood fill, full screen")
        << 2 << QVariantMap {{"isSelectFloodFill", true}} << QStringList {"spray"} << QStringList {"copy"};
    // The fill button is checked and disabled at the same time in annotation and control mode; the
    // two states are set independently.
    QTest::newRow("flood fill, annotation")
        << 3 << QVariantMap {{"isSelectFloodFill", true}} << QStringList {"spray"} << QStringList {"spray", "copy"};
    QTest::newRow("flood fill, control") << 0 << QVariantMap {{"isSelectFloodFill", true}} << QStringList {"spray"}
                                         << QStringList {"spray", "copy"};
    QTest::newRow("selection") << 2 << QVariantMap {{"isGraphicsInFocus", true}, {"isCanUndo", true}} << QStringList {}
                               << QStringList {"redo", "paste", "save"};
    QTest::newRow("flat pen") << 2 << QVariantMap {{"isSelectFlatPen", true}} << QStringList {"flatPen"}
                              << QStringList {"copy"};
    QTest::newRow("arrow and grid") << 2 << QVariantMap {{"isSelectArrow", true}, {"isShowGrid", true}}
                                    << QStringList {"arrow", "showGrid"} << QStringList {"copy"};
}

void PaletteDispatchTest::refresh()
{
    QFETCH(int, mode);
    QFETCH(QVariantMap, answers);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, disabled);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    const QList<unsigned int> ids {3399, 3385, 3349, 3351, 3350, 3352, 3345, 3414, 3325, 3342, 3341, 3339, 3337, 3338,
        3340, 3322, 3383, 3375, 3372, 3356};
    // Between them the two calls store the same ids in both lists, whatever the mode; the flag
    // true stands for the control-mode list.
    storeList(window.get(), mode == 0, ids);
    storeList(window.get(), mode != 0, ids);
    if (mode != 0)
        bar->m_pBtnFullScreenMode->click();
    else
        bar->loadControlModeBtns();
    // Only the number is changed, so the strip keeps its full-screen buttons while the refresh
    // treats the palette as being in annotation mode.
    if (mode == 3)
        bar->m_nMode = 3;
    FakeUpdateFacade fake;
    for (auto it = answers.constBegin(); it != answers.constEnd(); ++it)
        fake.answers.insert(it.key(), it.value());
    // The palette works through this pointer, so replacing it lets the refresh see chosen answers
    // without bringing the drawing core into that state.
    IUpdateFacade *real = bar->m_pUpdateFacade;
    bar->m_pUpdateFacade = &fake;
    bar->updateFloatBarBtn();
    // Each of the 20 ids must have produced a button; otherwise the loop below would pass over the
    // missing ones unnoticed.
    QCOMPARE(bar->m_vecBtn.size(), ids.size());
    for (QDrapButton *button : std::as_const(bar->m_vecBtn)) {
        const QString key = button->objectName();
        // Left out because its check mark follows the view zoom of the real drawing facade, which
        // the fake's answers do not control.
        if (key != QLatin1String("zoom75"))
            QVERIFY2(button->isChecked() == checked.contains(key), qPrintable(key));
        // "cut" has to stay enabled in every row, even where "copy" is disabled.
        if (key == QLatin1String("cut"))
            QVERIFY(button->isEnabled());
        else if (disabled.contains(key))
            QVERIFY2(!button->isEnabled(), qPrintable(key));
    }
    // The fake is destroyed before the window, so the palette must have its real facade back by
    // then.
    bar->m_pUpdateFacade = real;
}

// A zoom with no button of its own, such as 1.25, leaves all of them unchecked, with no rounding
// to the nearest one.
void PaletteDispatchTest::zoomRows_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QStringList>("checked");
    QTest::newRow("1.25") << 1.25f << QStringList {};
    QTest::newRow("0.75") << 0.75f << QStringList {"zoom75"};
    QTest::newRow("2.0") << 2.0f << QStringList {"zoom200"};
}

void PaletteDispatchTest::zoomRows()
{
    QFETCH(float, zoom);
    QFETCH(QStringList, checked);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    // The list is stored before the strip is loaded, since the strip's buttons are made from it.
    storeList(window.get(), true, {3355, 3356, 3357, 3358, 3359});
    bar->loadControlModeBtns();
    window->drawFacade()->setViewZoom(zoom);
    bar->updateFloatBarBtn();
    QStringList shown;
    for (QDrapButton *button : std::as_const(bar->m_vecBtn))
        if (button->isChecked())
            shown.append(button->objectName());
    // Comparing the whole list shows also that no second zoom button stays checked beside the
    // right one.
    QCOMPARE(shown, checked);
}

// In control mode undo is disabled even when the facade could undo; in full screen it follows the
// facade's answer. External tools are disabled in control mode, while page up and camera stay
// enabled.
void PaletteDispatchTest::lastButtonRefresh_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("canUndo");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("control, undo possible") << 0 << "undo" << true << false;
    QTest::newRow("control, external tool") << 0 << "mytool" << false << false;
    QTest::newRow("control, page up") << 0 << "pageUp" << false << true;
    QTest::newRow("control, camera") << 0 << "camera" << false << true;
    QTest::newRow("full screen, undo possible") << 2 << "undo" << true << true;
    QTest::newRow("full screen, undo impossible") << 2 << "undo" << false << false;
}

void PaletteDispatchTest::lastButtonRefresh()
{
    QFETCH(int, mode);
    QFETCH(QString, key);
    QFETCH(bool, canUndo);
    QFETCH(bool, enabled);
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    FakeUpdateFacade fake;
    fake.answers.insert(QStringLiteral("isCanUndo"), canUndo);
    IUpdateFacade *real = bar->m_pUpdateFacade;
    bar->m_pUpdateFacade = &fake;
    // Set directly, with no click on a mode button, so the strip is not rebuilt and the mode alone
    // decides the result.
    bar->m_nMode = mode;
    QPushButton button;
    button.setObjectName(key);
    // updateLastBtn() takes the address of a pointer, so the button needs a pointer variable of
    // its own.
    QPushButton *pointer = &button;
    bar->updateLastBtn(&pointer);
    QCOMPARE(button.isEnabled(), enabled);
    // The name list has 74 entries after the first call, and the second call must not append them
    // again.
    QCOMPARE(bar->m_listLastName.size(), 74);
    bar->updateLastBtn(&pointer);
    QCOMPARE(bar->m_listLastName.size(), 74);
    bar->m_pUpdateFacade = real;
}

// Covers two things: the colour button's sample, which follows the engine's pen colour, and the
// click, which makes the neighbouring buttons flat again.
void PaletteDispatchTest::colourClickFlattens()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->m_pBtnFullScreenMode->click();
    FakeUpdateFacade fake;
    fake.answers.insert(QStringLiteral("isColorEnable"), true);
    // The sample is the main window's, drawn from the engine's current colours.
    window->drawFacade()->selectPen(QStringLiteral("normalpen"));
    window->drawFacade()->setPenColor(QColor(Qt::red));
    IUpdateFacade *real = bar->m_pUpdateFacade;
    bar->m_pUpdateFacade = &fake;
    bar->updateFloatBarBtn();
    QVERIFY(bar->m_pBtnColor->isEnabled());
    // The fake allows colour alone, so the pen width button has to be disabled by the same
    // refresh.
    QVERIFY(!bar->m_pBtnPenWidth->isEnabled());
    const QImage sample = bar->m_pBtnColor->icon().pixmap(24, 24).toImage();
    QCOMPARE(sample.pixelColor(5, 5), QColor(Qt::red));
    // Raises the buttons first; if they were flat already, the check after the click would prove
    // nothing.
    for (QPushButton *button : {bar->m_pBtnPenWidth, bar->m_pBtnLineStyle, bar->m_pBtnOpacity, bar->m_pBtnWindowMode})
        button->setFlat(false);
    bar->m_pBtnColor->click();
    for (QPushButton *button :
        {bar->m_pBtnPenWidth, bar->m_pBtnLineStyle, bar->m_pBtnColor, bar->m_pBtnOpacity, bar->m_pBtnWindowMode})
        QVERIFY(button->isFlat());
    // The sample shows also while the button is disabled.
    fake.answers.insert(QStringLiteral("isColorEnable"), false);
    window->drawFacade()->setPenColor(QColor(Qt::blue));
    bar->updateFloatBarBtn();
    QVERIFY(!bar->m_pBtnColor->isEnabled());
    QCOMPARE(bar->m_pBtnColor->icon().pixmap(24, 24).toImage().pixelColor(5, 5), QColor(Qt::blue));
    bar->m_pUpdateFacade = real;
}

// A pen row in full screen, where no mode change comes first: a running magnifier gives way.
void PaletteDispatchTest::penRowClosesTheMagnifier()
{
    auto window = guestWindow();
    QVERIFY(window);
    QFloatToolBar *bar = window->floatBar();
    bar->m_pBtnFullScreenMode->click();
    QCOMPARE(bar->m_nMode, 2);
    // A temporary button, destroyed at the end of the statement; whatever the click started has to
    // live on without it.
    KeyButton(bar, QStringLiteral("magnifier")).click();
    IExToolStorage *storage = window->exToolStorage();
    QVERIFY(storage);
    QTRY_VERIFY(storage->magnifierScreen() && storage->magnifierScreen()->isVisible());
    KeyButton(bar, QStringLiteral("transPen1")).click();
    // Accepts both ways of closing, whether the magnifier window is destroyed or only hidden.
    QTRY_VERIFY(!storage->magnifierScreen() || !storage->magnifierScreen()->isVisible());
    QCOMPARE(window->updateFacade()->getCurCmdSubType(), QStringLiteral("transpen"));
    // The pen must not bring a mode change with it: full screen stays full screen.
    QCOMPARE(bar->m_nMode, 2);
}

int main(int argc, char **argv)
{
    int rc = 0;
    // Comes before the application object is made. When it returns true the run is already over,
    // and rc holds the exit code to pass on.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, plugins()))
        return rc;
    QMyApplication app(argc, argv);
    // The pictures are registered before the application is initialised and before any window is
    // built, so that icons can be found from the start.
    Q_INIT_RESOURCE(shell);
    app.init(QStringLiteral("KARVELO-Linux-KARVELO"));
    app.initialize(true);
    PaletteDispatchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_palettedispatch.moc"
