// What the preset dialogs and the page-grid dialog hand to the real drawing core on Ok: the
// facade of the built plug-in with its own options manager, logged in as Guest.
#include "idrawfacade.h"
#include "iupdatefacade.h"
#include "iwbfrontpage.h"
#include "modalanswerer.h"
#include "presetfixture.h"
#include "qcustbeeline.h"
#include "qcustpen.h"
#include "qpagegridstyledialog.h"
#include "qtextcust.h"

#include <QComboBox>

#include <functional>

using namespace PresetUi;

namespace {

// release() frees what the facade holds; the object itself stays reachable until the process ends.
IDrawFacade *s_releasedFacade = nullptr;

using GridStep = std::function<void(QPageGridStyleDialog *)>;

// Direct children only, in the order they were added to the dialog. The tests rely on that order:
// index 2 is the horizontal spacing and index 3 the vertical one.
QList<QComboBox *> gridBoxes(QPageGridStyleDialog *d)
{
    return d->findChildren<QComboBox *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// Lets a GridStep travel through addColumn() and QFETCH. The macro has to stand at global scope,
// outside the unnamed namespace, and ahead of the first use.
Q_DECLARE_METATYPE(GridStep)

class TestPresetHandBack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // First: only a facade that never had a pen reports none.
    void noPenSelectedStoresOnly();
    void penPreset();
    void texturePen();
    void beelinePreset();
    void textPreset();
    void pageGrid_data();
    void pageGrid();

private:
    // Shows the state the drawing core works with, so the tests can compare it with what was
    // edited in the dialog.
    IUpdateFacade *update() const { return m_facade->getUpdateFacade(); }
    // Runs step while the dialog is inside exec() and returns the dialog's result. Each step given
    // here clicks Ok itself, since exec() returns only when the dialog has ended. A QCOMPARE that
    // fails inside a step leaves the step, not the test function.
    template<class Dialog> int run(Dialog &dialog, const std::function<void()> &step)
    {
        ModalAnswerer answerer;
        answerer.onDialog = [&](QWidget *) { step(); };
        return dialog.exec();
    }

    QModuleLibrary m_library {"Pelanor"};
    // One facade serves the whole class and is not reset between tests, so the selected tool and
    // the edited presets carry over from one test to the next.
    IDrawFacade *m_facade = nullptr;
    QWidget *m_view = nullptr;
    QWidget *m_observer = nullptr;
};

// Builds the core in order: library, entry point, initialize(), the Guest options, the two widgets
// and then an empty 800 by 600 page. A check that fails here returns at once, and the test
// functions are then skipped.
void TestPresetHandBack::initTestCase()
{
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    const auto entry = m_library.entryPoint<DrawFacadeGetInterface>();
    QVERIFY(entry);
    m_facade = entry();
    QVERIFY(m_facade && m_facade->initialize());
    QCOMPARE(m_facade->load("Guest", ""), 0);
    m_view = new QWidget;
    m_view->resize(800, 600);
    m_observer = new QWidget;
    m_facade->setViewWidget(m_view);
    m_facade->setPageObserver(m_observer);
    QCOMPARE(m_facade->newFile(QSize(800, 600)), 0);
}

void TestPresetHandBack::cleanupTestCase()
{
    // m_facade is still null if initTestCase() stopped before the entry point was called.
    if (m_facade)
        m_facade->release();
    s_releasedFacade = m_facade;
    // The widgets go after release(), because the facade was handed both of them.
    delete m_view;
    delete m_observer;
}

// The transparent pen in use takes the edited preset at once.
void TestPresetHandBack::penPreset()
{
    // Pen 5 is made the pen in use, and the step below edits row 5, the same preset. That match is
    // what lets the edit show up in the core.
    m_facade->selectPen(5);
    QCOMPARE(m_facade->getSelectPenIndex(), 5);
    QCustPen dialog(nullptr, {});
    dialog.init();
    dialog.setDrawFacade(m_facade);
    dialog.getPenList(m_facade->getOptionsMgr());
    // The dialog starts on row 0, so the step's move to row 5 is a real change of row.
    dialog.listWidget()->setCurrentRow(0);
    dialog.getItemInfo(dialog.listWidget()->item(0));
    const int result = run(dialog, [&] {
        selectRow(dialog.listWidget(), 5);
        pick(&dialog, cellCentre(10));
        dialog.findChildren<QSpinBox *>("ledPenWidth")[0]->setValue(12);
        dialog.findChild<QPushButton *>("pushButton")->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(update()->isSelectTransPen());
    // The cell gives only the blue: in textPreset() cell 10 gives an opaque (0, 0, 255), while
    // this pen has alpha 127.
    QCOMPARE(update()->getTransPenColor(), QColor(0, 0, 255, 127));
    QCOMPARE(update()->getCurPenWidth(), 12.0f);
}

// A texture pen in use receives its preset with the picture's absolute path.
void TestPresetHandBack::texturePen()
{
    // Row 9 of the pen dialog is a texture pen, so this goes through the texture presets and not
    // the plain ones. Only the width is edited.
    m_facade->selectPen(9);
    QCOMPARE(m_facade->getSelectPenIndex(), 9);
    QCustPen dialog(nullptr, {});
    dialog.init();
    dialog.setDrawFacade(m_facade);
    dialog.getPenList(m_facade->getOptionsMgr());
    dialog.listWidget()->setCurrentRow(0);
    dialog.getItemInfo(dialog.listWidget()->item(0));
    const int result = run(dialog, [&] {
        selectRow(dialog.listWidget(), 9);
        dialog.findChildren<QSpinBox *>("ledPenWidth")[0]->setValue(7);
        dialog.findChild<QPushButton *>("pushButton")->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(update()->isSelectTexturePen());
    QCOMPARE(update()->getCurPenWidth(), 7.0f);
}

void TestPresetHandBack::noPenSelectedStoresOnly()
{
    // Holds only while no earlier test has called selectPen(), which is why this slot is declared
    // first: Qt Test runs slots in the order of declaration.
    QCOMPARE(m_facade->getSelectPenIndex(), -1);
    QCustPen dialog(nullptr, {});
    dialog.init();
    dialog.setDrawFacade(m_facade);
    dialog.getPenList(m_facade->getOptionsMgr());
    dialog.listWidget()->setCurrentRow(0);
    dialog.getItemInfo(dialog.listWidget()->item(0));
    // No row is selected in this step, so cell 21, green, goes to preset 0.
    const int result = run(dialog, [&] {
        pick(&dialog, cellCentre(21));
        dialog.findChild<QPushButton *>("pushButton")->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // Ok stores the preset without selecting a pen: the index stays -1, while the manager's preset
    // 0 is now green.
    QCOMPARE(m_facade->getSelectPenIndex(), -1);
    QVERIFY(!update()->isSelectPen());
    QCOMPARE(m_facade->getOptionsMgr()->getPenOptions()->getPreset(0)->pen.color, QColor(0, 255, 0));
}

void TestPresetHandBack::beelinePreset()
{
    m_facade->selectBeeline(3);
    QCOMPARE(update()->getSelectBeelineIndex(), 3);
    QCustBeeline dialog(nullptr);
    dialog.init(nullptr);
    dialog.setDrawFacade(m_facade);
    dialog.getBeelineList(m_facade->getOptionsMgr());
    dialog.listWidget()->setCurrentItem(dialog.listWidget()->item(0));
    dialog.getItemInfo(dialog.listWidget()->item(0));
    const int result = run(dialog, [&] {
        selectRow(dialog.listWidget(), 3);
        pick(&dialog, cellCentre(12));
        dialog.findChildren<QSpinBox *>()[0]->setValue(6);
        dialog.findChild<QPushButton *>("pushButton")->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(update()->getCurPenColor(), QColor(255, 0, 0));
    QCOMPARE(update()->getCurPenWidth(), 6.0f);
    // The step leaves the dash style alone, so this has to come through Ok unchanged.
    QCOMPARE(update()->getCurDashStyle(), Qt::DashLine);
}

void TestPresetHandBack::textPreset()
{
    m_facade->selectText(2);
    QCOMPARE(update()->getSelectTextIndex(), 2);
    QTextCust dialog(nullptr, {});
    dialog.init();
    dialog.setDrawFacade(m_facade);
    dialog.getTextList(m_facade->getOptionsMgr());
    dialog.listWidget()->setCurrentRow(0);
    dialog.getItemInfo(dialog.listWidget()->item(0));
    const int result = run(dialog, [&] {
        selectRow(dialog.listWidget(), 2);
        pick(&dialog, cellCentre(10));
        dialog.findChild<QPushButton *>("pushButton")->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // The engine reads the preset in use from its own manager, which now holds the edit.
    QCOMPARE(m_facade->getOptionsMgr()->getTextOptions()->getPreset(2)->color, QColor(0, 0, 255));
    QCOMPARE(update()->getSelectTextIndex(), 2);
}

// shown, spacing and colour describe the grid set before the dialog opens; opens is the text its
// horizontal box then shows; the stored columns are what the facade returns after Ok. The box
// counts in tens: 30 opens as "3" and is stored as 30, while 55 opens as "5" and comes back as 50.
// Alpha is dropped too: black with alpha 100 returns opaque.
void TestPresetHandBack::pageGrid_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<GridStep>("edits");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QColor>("storedColour");
    QTest::addColumn<int>("storedStyle");
    const GridStep nothing = [](QPageGridStyleDialog *) {};
    QTest::newRow("spacing 55 opens 5, stores 50")
        << true << 55 << QColor(0, 0, 0, 100) << nothing << "5" << 50 << QColor(0, 0, 0) << int(Qt::DashLine);
    // The hidden grid's 80, red and dashes are all ignored: the dialog opens on "5" and stores 50,
    // black and dots.
    QTest::newRow("a hidden grid opens on the defaults")
        << false << 80 << QColor(255, 0, 0) << nothing << "5" << 50 << QColor(0, 0, 0) << int(Qt::DotLine);
    // The press lands on (149, 132), the sixth column of the fifth row.
    QTest::newRow("white cell gives grey")
        << true << 30 << QColor(0, 0, 0, 100)
        << GridStep([](QPageGridStyleDialog *d) { press(d, QPoint(30 + 22 * 5 + 9, 35 + 22 * 4 + 9)); }) << "3" << 30
        << QColor(200, 200, 200) << int(Qt::DashLine);
    QTest::newRow("More... cancelled keeps the colour")
        << true << 30 << QColor(255, 0, 0) << GridStep([](QPageGridStyleDialog *d) {
               // An invalid colour stands for a cancelled colour dialog. The answerer has to exist
               // before the press, because the press opens that dialog and returns only after it
               // is closed.
               ColorAnswer cancel {QColor()};
               press(d, QPoint(180, 130));
               QCOMPARE(cancel.answered, 1);
               // The wide field that was pressed stays selected although no colour was chosen; the
               // press at (180, 130) lies within it.
               QCOMPARE(d->selectedCell(), QRect(163, 123, 48, 18));
           })
        << "3" << 30 << QColor(255, 0, 0) << int(Qt::DashLine);
    QTest::newRow("typed 0 and empty") << true << 40 << QColor(0, 0, 0) << GridStep([](QPageGridStyleDialog *d) {
        // A typed 0 counts as a spacing of 0, but an empty box keeps the 40 the grid came with.
        gridBoxes(d)[2]->setEditText("0");
        gridBoxes(d)[3]->setEditText("");
        QCOMPARE(d->horizontalSpacing(), 0);
        QCOMPARE(d->verticalSpacing(), 40);
        // Only vertical lines are drawn: between them the preview stays white.
        const QImage image = d->grab().toImage();
        int between = 0;
        int onLine = 0;
        for (int y = 140; y < 160; ++y) {
            between += image.pixelColor(270, y) != QColor(Qt::white);
            onLine += image.pixelColor(290, y) != QColor(Qt::white);
        }
        QCOMPARE(between, 0);
        QVERIFY(onLine > 0);
    }) << "4" << 0 << QColor(0, 0, 0) << int(Qt::DashLine);
}

void TestPresetHandBack::pageGrid()
{
    QFETCH(bool, shown);
    QFETCH(int, spacing);
    QFETCH(QColor, colour);
    QFETCH(GridStep, edits);
    QFETCH(QString, opens);
    QFETCH(int, stored);
    QFETCH(QColor, storedColour);
    QFETCH(int, storedStyle);
    tagPageGrid grid;
    grid.nHorizontal = spacing;
    grid.nVertical = spacing;
    grid.color = colour;
    grid.fWidth = 1.0f;
    grid.nPenStyle = Qt::DashLine;
    grid.bVisible = shown;
    // The grid goes to the facade first, since the dialog takes its opening values from there.
    QVERIFY(m_facade->setPageGrid(&grid));
    QCOMPARE(update()->isShowGrid(), shown);
    QPageGridStyleDialog dialog(m_facade, nullptr);
    const int result = run(dialog, [&] {
        QCOMPARE(gridBoxes(&dialog)[2]->currentText(), opens);
        edits(&dialog);
        const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
        for (QPushButton *b : buttons) {
            if (b->text() == "Ok")
                b->click();
        }
    });
    QCOMPARE(result, int(QDialog::Accepted));
    tagPageGrid after;
    QVERIFY(m_facade->getPageGrid(&after));
    // Holds for the hidden grid as well: Ok makes the grid visible.
    QVERIFY(update()->isShowGrid());
    QCOMPARE(after.nHorizontal, stored);
    QCOMPARE(after.color, storedColour);
    QCOMPARE(after.nPenStyle, storedStyle);
}

int main(int argc, char **argv)
{
    int rc = 0;
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc,
            {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options", "Morvish", "Lettrova"}))
        return rc;
    QApplication app(argc, argv);
    TestPresetHandBack test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_presethandback.moc"
