// The pen dialog and the pieces every preset dialog shares (list, colour grid, Default / Ok /
// Cancel), over the real options plug-in; what Ok stores is read back by a second manager.
#include "modalanswerer.h"
#include "presetfixture.h"
#include "qcustpen.h"

#include <QCheckBox>
#include <QTemporaryDir>

#include <functional>

using namespace PresetUi;

namespace {

// Owns the records that readPresets() puts into the two lists, so a failed check that leaves a
// test early still frees them. Pass it by reference: a copy would hold the same pointers and
// delete them a second time.
struct StoredPens
{
    QList<tagPenNode *> pens;
    QList<tagTexturePen *> textures;
    ~StoredPens()
    {
        qDeleteAll(pens);
        qDeleteAll(textures);
    }
};

using PenStep = std::function<void(QCustPen *, ModalAnswerer *)>;
using PenCheck = std::function<void(const StoredPens &)>;

// The pen dialog prepared as the main window prepares it.
void preparePen(QCustPen &dialog, IOptionsMgr *manager)
{
    // Row 0 becomes current and its preset is loaded into the controls before a test's first step,
    // so a test that edits without selecting a row is working on penPresets()[0].
    dialog.init();
    dialog.setDrawFacade(nullptr);
    dialog.getPenList(manager);
    dialog.listWidget()->setCurrentRow(0);
    dialog.getItemInfo(dialog.listWidget()->item(0));
}

// The path edit is looked up by type, without a name. The search stops at direct children because
// each spin box holds a line edit of its own, which a recursive search could return instead.
QLineEdit *pathEdit(QCustPen *dialog)
{
    return dialog->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

// The caption must match exactly, and the first match wins. Callers click the result without
// testing it for null, so a caption changed in the dialog has to be changed in the tests too.
QPushButton *buttonNamed(QWidget *dialog, const QString &text)
{
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Turns the name of an ending into the user action behind it. A name that isn't listed does
// nothing, which would leave a dialog running in exec() open.
void end(QWidget *dialog, const QString &how)
{
    if (how == "ok")
        dialog->findChild<QPushButton *>("pushButton")->click();
    else if (how == "cancel")
        dialog->findChild<QPushButton *>("pushButton_2")->click();
    else if (how == "escape")
        QTest::keyClick(dialog, Qt::Key_Escape);
    else if (how == "close")
        dialog->close();
    else if (how == "default+cancel") {
        // Default does not close the dialog, so the Cancel click has to follow it. The pair checks
        // leaving after the presets were replaced, not just after they were loaded.
        dialog->findChild<QPushButton *>("pushButton_3")->click();
        dialog->findChild<QPushButton *>("pushButton_2")->click();
    }
}

// Alpha takes part in QColor's comparison, so an expected value built here also fixes how
// transparent the stored colour must be.
QColor rgba(int r, int g, int b, int a)
{
    return QColor(r, g, b, a);
}

} // namespace

// The data functions pass these function types through addColumn() and QFETCH, which need them
// known to the meta-type system. The macro has to stand at global scope, hence after the unnamed
// namespace.
Q_DECLARE_METATYPE(PenStep)
Q_DECLARE_METATYPE(PenCheck)

class TestCustPen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once before the other slots and init() before each data row. A
    // slot ending in _data supplies the rows for the slot of the same name without the ending.
    void initTestCase();
    void init();

    void colourCells_data();
    void colourCells();
    void colourDialogMatching_data();
    void colourDialogMatching();
    void hoverGaps();
    void pressesOutsideTheGrid();
    void onlyCurrentItemFramed();
    void stored_data();
    void stored();
    void blockedTextureRow_data();
    void blockedTextureRow();
    void drawPenProbes_data();
    void drawPenProbes();
    void texturePicturesStayInTheUserFolder_data();
    void texturePicturesStayInTheUserFolder();
    void fewerPresetsArePadded();
    void endings_data();
    void endings();

private:
    // Not a slot, so Qt Test does not run it as a test. It fills a reference because QCOMPARE
    // returns without a value on failure and therefore needs a void function.
    void readStored(StoredPens &stored);
    ConfigFixture m_fixture;
    // Holds the pictures a user would choose from. The rows "climbing out" and "a link out" count
    // on this folder lying outside the user's folder.
    QTemporaryDir m_files;
};

void TestCustPen::initTestCase()
{
    QVERIFY(m_fixture.loadPlugin());
    QVERIFY(m_files.isValid());
    // Solid magenta lets the picture test recognise this image by pixel value. moon.png gets the
    // same content, so the test notices when it is drawn through a link as well.
    QImage star(16, 16, QImage::Format_RGB32);
    star.fill(Qt::magenta);
    QVERIFY(star.save(m_files.filePath("star.png")));
    QVERIFY(star.save(m_files.filePath("moon.png")));
    // A directory with a picture's suffix: it exists and its name looks right, so only a check for
    // a regular file turns it away.
    QVERIFY(QDir().mkpath(m_files.filePath("folder.png")));
}

// Runs before each data row, not just once per function. Rows that press Ok change Guest's
// options, and the rows after them expect the default presets again.
void TestCustPen::init()
{
    m_fixture.resetPrograms();
}

// Loads through a new session, so the lists show what was really stored and not what the dialog's
// own manager still has in memory. A failed load returns from here only, and the caller carries on
// with empty lists.
void TestCustPen::readStored(StoredPens &stored)
{
    OptionsSession second(m_fixture.entry());
    QCOMPARE(second->load("Guest", ""), 0);
    second->getPenOptions()->readPresets(stored.pens);
    second->getTexturePenOptions()->readPresets(stored.textures);
}

void TestCustPen::colourCells_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QColor>("colour");
    // The colours run left to right, then down, six to a line. Index 12, shown as "cell 13", is
    // the first cell of the third line: red.
    const QRgb table[30] = {qRgb(0, 0, 0), qRgb(165, 42, 0), qRgb(0, 64, 64), qRgb(0, 85, 0), qRgb(0, 0, 139),
        qRgb(54, 107, 107), qRgb(139, 0, 0), qRgb(255, 104, 32), qRgb(139, 139, 0), qRgb(0, 147, 0), qRgb(0, 0, 255),
        qRgb(123, 123, 19), qRgb(255, 0, 0), qRgb(255, 173, 91), qRgb(50, 185, 21), qRgb(127, 255, 212),
        qRgb(125, 158, 192), qRgb(128, 128, 128), qRgb(255, 192, 183), qRgb(255, 215, 0), qRgb(255, 255, 0),
        qRgb(0, 255, 0), qRgb(64, 224, 188), qRgb(192, 192, 192), qRgb(0, 170, 255), qRgb(210, 180, 140),
        qRgb(255, 85, 255), qRgb(104, 131, 139), qRgb(255, 170, 255), qRgb(200, 200, 200)};
    for (int cell = 0; cell < 30; ++cell)
        QTest::addRow("cell %d", cell + 1) << cell << QColor(table[cell]);
}

// Each cell gives its colour to the current pen and carries the selected frame.
void TestCustPen::colourCells()
{
    QFETCH(int, cell);
    QFETCH(QColor, colour);
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    QCustPen dialog(nullptr, {});
    preparePen(dialog, m.get());
    dialog.show();
    pick(&dialog, cellCentre(cell));
    QCOMPARE(dialog.penPresets()[0]->pen.color, colour);
    const QRect expected(185 + 22 * (cell % 6), 55 + 22 * (cell / 6), 18, 18);
    QCOMPARE(dialog.colorGrid().selected(), expected);
    // The pointer still rests on the cell after the click, so the hover frame and the selected
    // frame coincide.
    QCOMPARE(dialog.colorGrid().hover(), expected);
}

void TestCustPen::colourDialogMatching_data()
{
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QColor>("stored");
    // An empty rectangle at (-4, -4) is the grid's way of showing no frame, and the tests compare
    // with exactly this value.
    const QRect hidden(-4, -4, 0, 0);
    QTest::newRow("red to cell 13") << QColor(255, 0, 0) << QRect(185, 99, 18, 18) << QColor(255, 0, 0);
    // Matching a colour to a cell ignores alpha: red with alpha 100 frames the same cell as opaque
    // red.
    QTest::newRow("half-transparent red still cell 13")
        << rgba(255, 0, 0, 100) << QRect(185, 99, 18, 18) << QColor(255, 0, 0);
    // Opaque white turns grey in the preset once its icon is drawn.
    QTest::newRow("white to cell 30") << QColor(255, 255, 255) << QRect(295, 143, 18, 18) << QColor(200, 200, 200);
    QTest::newRow("off the grid hides the frame") << QColor(12, 34, 56) << hidden << QColor(12, 34, 56);
    // The match is exact, not the nearest cell. (1, 1, 1) is one step away from the black of cell
    // 1 and still gets no frame.
    QTest::newRow("(1, 1, 1) hides the frame") << QColor(1, 1, 1) << hidden << QColor(1, 1, 1);
    // An invalid QColor is what a cancelled colour dialog returns. The pen of row 0 is black, so
    // the frame stays on cell 1 at (185, 55).
    QTest::newRow("cancelled changes nothing") << QColor() << QRect(185, 55, 18, 18) << QColor(0, 0, 0);
}

void TestCustPen::colourDialogMatching()
{
    QFETCH(QColor, answer);
    QFETCH(QRect, frame);
    QFETCH(QColor, stored);
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    QCustPen dialog(nullptr, {});
    preparePen(dialog, m.get());
    dialog.show();
    // Read before the click, because the answer given to the colour dialog replaces the current
    // colour.
    const QColor inUse = dialog.colorGrid().current();
    // Has to exist before the click: the colour dialog opens and is answered while pick() is still
    // running, as the count checked right after it shows.
    ColorAnswer colours(answer);
    pick(&dialog, moreBox());
    QCOMPARE(colours.answered, 1);
    // The dialog opens on the colour in use.
    QCOMPARE(colours.opened, inUse);
    QCOMPARE(dialog.colorGrid().selected(), frame);
    // Rows 0-3 store their colours opaque, whatever alpha the colour dialog gave.
    QColor opaque = stored;
    opaque.setAlpha(255);
    QCOMPARE(dialog.penPresets()[0]->pen.color, opaque);
}

// Between two cells the hover frame leaves and a colour is no longer counted as picked.
void TestCustPen::hoverGaps()
{
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    QCustPen dialog(nullptr, {});
    preparePen(dialog, m.get());
    dialog.show();
    pick(&dialog, cellCentre(7));
    QVERIFY(dialog.colorGrid().colorPicked());
    // Cell 2 covers x from 207 to 224 and the next cell begins at 229, so x = 226 falls between
    // them, while y = 60 is still inside the first line of cells.
    hover(&dialog, QPoint(185 + 22 + 19, 60)); // the gap right of cell 2
    QCOMPARE(dialog.colorGrid().hover(), QRect(-4, -4, 0, 0));
    QVERIFY(!dialog.colorGrid().colorPicked());
    QCOMPARE(dialog.colorGrid().selected(), QRect(185 + 22, 55 + 22, 18, 18));
    hover(&dialog, moreBox());
    QCOMPARE(dialog.cursor().shape(), Qt::PointingHandCursor);
    // y = 20 lies above the grid, which begins at 55, so the hand cursor shown over the colour
    // dialog's box has to go back to the arrow.
    hover(&dialog, QPoint(300, 20));
    QCOMPARE(dialog.cursor().shape(), Qt::ArrowCursor);
}

// A left press anywhere on the dialog writes the current colour into the current pen again; the
// right button does nothing.
void TestCustPen::pressesOutsideTheGrid()
{
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    QCustPen dialog(nullptr, {});
    preparePen(dialog, m.get());
    dialog.show();
    pick(&dialog, cellCentre(10)); // blue
    const QRect frame = dialog.colorGrid().selected();
    // Written straight into the preset, behind the dialog's back. The grid still holds blue, so a
    // press that writes the current colour again shows up as a change from (10, 20, 30).
    dialog.penPresets()[0]->pen.color = QColor(10, 20, 30);
    press(&dialog, QPoint(300, 395), Qt::RightButton);
    QCOMPARE(dialog.penPresets()[0]->pen.color, QColor(10, 20, 30));
    // A right click on the red cell must neither choose red nor write blue again, so the marker
    // colour has to survive.
    pick(&dialog, cellCentre(12), Qt::RightButton);
    QCOMPARE(dialog.penPresets()[0]->pen.color, QColor(10, 20, 30));
    press(&dialog, QPoint(300, 395));
    QCOMPARE(dialog.penPresets()[0]->pen.color, QColor(0, 0, 255));
    QCOMPARE(dialog.colorGrid().selected(), frame);
}

void TestCustPen::onlyCurrentItemFramed()
{
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    QCustPen dialog(nullptr, {});
    preparePen(dialog, m.get());
    dialog.show();
    // rgb() gives the colour with full alpha, as pixel() does for an opaque icon, so the two can
    // be compared as plain numbers.
    const QRgb highlight = QApplication::palette().color(QPalette::Current, QPalette::Highlight).rgb();
    // A framed icon has the highlight colour in its corner pixel, so testing (0, 0) of each row
    // finds the framed rows. The result is a list so that two frames at once, or none, also fail.
    auto framedRows = [&] {
        QList<int> rows;
        for (int row = 0; row < QCustPen::kRows; ++row) {
            if (rowIcon(dialog.listWidget(), row, QSize(120, 48)).pixel(0, 0) == highlight)
                rows << row;
        }
        return rows;
    };
    QCOMPARE(framedRows(), QList<int>({0}));
    selectRow(dialog.listWidget(), 6);
    QCOMPARE(framedRows(), QList<int>({6}));
    // Default must leave the user on row 6, with the frame still there, instead of falling back to
    // row 0.
    dialog.findChild<QPushButton *>("pushButton_3")->click();
    QCOMPARE(dialog.listWidget()->currentRow(), 6);
    QCOMPARE(framedRows(), QList<int>({6}));
}

// Each row gives the steps to run in the open dialog, the way it ends, and a check on what a
// second manager reads. List rows 0 to 7 are pens and 8 to 10 textures, so list row 9 is
// textures[1].
void TestCustPen::stored_data()
{
    QTest::addColumn<PenStep>("edits");
    QTest::addColumn<QString>("button");
    QTest::addColumn<PenCheck>("check");
    const QString star = m_files.filePath("star.png");
    const QString moon = m_files.filePath("moon.png");

    // The order of the two selections matters. Showing row 5 moves the slider, and that change
    // rewrites its alpha as 127. Row 4 then finds the slider already in place, nothing is
    // signalled, and its 125 stays.
    QTest::newRow("alpha 127 when showing moves the slider, 125 when it stood") << PenStep(
        [](QCustPen *d, ModalAnswerer *) {
            selectRow(d->listWidget(), 5);
            selectRow(d->listWidget(), 4);
        }) << "ok" << PenCheck([](const StoredPens &s) {
        QCOMPARE(s.pens[5]->pen.color, rgba(0, 255, 0, 127));
        QCOMPARE(s.pens[4]->pen.color, rgba(255, 255, 0, 125));
    });
    // Cell indexes 10, 12 and 29 are blue, red and light grey. Row 4 takes the red but stays half
    // transparent at alpha 127, while rows 2 and 6 are stored opaque.
    QTest::newRow("grid colours by row") << PenStep([](QCustPen *d, ModalAnswerer *) {
        selectRow(d->listWidget(), 2);
        pick(d, cellCentre(10));
        selectRow(d->listWidget(), 4);
        pick(d, cellCentre(12));
        selectRow(d->listWidget(), 6);
        pick(d, cellCentre(29));
    }) << "ok" << PenCheck([](const StoredPens &s) {
        QCOMPARE(s.pens[2]->pen.color, rgba(0, 0, 255, 255));
        QCOMPARE(s.pens[4]->pen.color, rgba(255, 0, 0, 127));
        QCOMPARE(s.pens[6]->pen.color, rgba(200, 200, 200, 255));
    });
    QTest::newRow("width typed and dragged") << PenStep([](QCustPen *d, ModalAnswerer *) {
        // Two spin boxes share this object name, so findChild() could not tell them apart. Index 0
        // is the width and index 1 the transparency.
        const QList<QSpinBox *> boxes = d->findChildren<QSpinBox *>("ledPenWidth");
        boxes[0]->setValue(10);
        selectRow(d->listWidget(), 9);
        boxes[0]->setValue(7);
    }) << "ok" << PenCheck([](const StoredPens &s) {
        QCOMPARE(s.pens[0]->pen.fWidth, 10.0f);
        QCOMPARE(s.textures[1]->pen.fWidth, 7.0f);
    });
    // The box counts transparency in percent: 20 leaves 80 percent of 255, which is an alpha of
    // 204.
    QTest::newRow("transparency box on row 5") << PenStep([](QCustPen *d, ModalAnswerer *) {
        selectRow(d->listWidget(), 5);
        d->findChildren<QSpinBox *>("ledPenWidth")[1]->setValue(20);
    }) << "ok" << PenCheck([](const StoredPens &s) { QCOMPARE(s.pens[5]->pen.color.alpha(), 204); });
    // Row 10 starts without a border, so no cell is framed and picking red there has no effect.
    // Ticking the box shows the frame on cell 30, where white is matched, and the stored colour is
    // still white.
    QTest::newRow("texture border ticked, colour kept while unbordered") << PenStep([](QCustPen *d, ModalAnswerer *) {
        selectRow(d->listWidget(), 10);
        QCOMPARE(d->colorGrid().selected(), QRect(-4, -4, 0, 0));
        pick(d, cellCentre(12));
        d->findChild<QCheckBox *>()->setChecked(true);
        QCOMPARE(d->colorGrid().selected(), QRect(295, 143, 18, 18));
    }) << "ok" << PenCheck([](const StoredPens &s) {
        QVERIFY(s.textures[2]->bBorder);
        QCOMPARE(s.textures[2]->pen.color, QColor(255, 255, 255));
    });
    // The typed file lies outside the user's folder. Ok copies it to Image/Veins and stores the
    // path relative to the user's folder, so the check looks at both the text and the copied file.
    QTest::newRow("typed texture path") << PenStep([star](QCustPen *d, ModalAnswerer *) {
        selectRow(d->listWidget(), 9);
        ConfigUi::typeInto(pathEdit(d), star);
    }) << "ok" << PenCheck([](const StoredPens &s) {
        QCOMPARE(s.textures[1]->strTexture, QString("Image/Veins/star.png"));
        QVERIFY(QFileInfo(ConfigFixture::userDir("Guest") + "/Image/Veins/star.png").isFile());
    });
    QTest::newRow("browsed texture path") << PenStep([moon](QCustPen *d, ModalAnswerer *answerer) {
        selectRow(d->listWidget(), 8);
        // The answer is set before the click because the file dialog opens and closes inside it.
        // Until Ok, the edit shows the full path of the chosen file.
        answerer->filePick = moon;
        buttonNamed(d, "Brower...")->click();
        QCOMPARE(answerer->fileDialogs, 1);
        QCOMPARE(pathEdit(d)->text(), moon);
    }) << "ok" << PenCheck([](const StoredPens &s) {
        QCOMPARE(s.textures[0]->strTexture, QString("Image/Veins/moon.png"));
    });
    QTest::newRow("Ok on row 3 stores") << PenStep([](QCustPen *d, ModalAnswerer *) {
        selectRow(d->listWidget(), 3);
        pick(d, cellCentre(0));
    }) << "ok" << PenCheck([](const StoredPens &s) { QCOMPARE(s.pens[3]->pen.color, rgba(0, 0, 0, 255)); });
    // Shared by the two rows that leave without storing. It changes a pen colour and a texture
    // border, so a leak into either of the two stored lists would be seen.
    const PenStep edits = [](QCustPen *d, ModalAnswerer *) {
        selectRow(d->listWidget(), 1);
        pick(d, cellCentre(21));
        selectRow(d->listWidget(), 9);
        d->findChild<QCheckBox *>()->setChecked(false);
    };
    const PenCheck unchanged = [](const StoredPens &s) {
        QCOMPARE(s.pens[1]->pen.color, rgba(255, 0, 0, 255));
        QVERIFY(s.textures[1]->bBorder);
    };
    QTest::newRow("Cancel stores nothing") << edits << "cancel" << unchanged;
    QTest::newRow("the close button stores nothing") << edits << "close" << unchanged;
}

void TestCustPen::stored()
{
    QFETCH(PenStep, edits);
    QFETCH(QString, button);
    QFETCH(PenCheck, check);
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        QCustPen dialog(nullptr, {});
        preparePen(dialog, m.get());
        ModalAnswerer answerer;
        // exec() does not return until the dialog ends, so the steps and the ending have to run
        // from this callback. The first check makes sure it was handed the pen dialog and not some
        // other window.
        answerer.onDialog = [&](QWidget *shown) {
            QCOMPARE(shown, &dialog);
            edits(&dialog, &answerer);
            end(&dialog, button);
        };
        const int result = dialog.exec();
        // QCOMPARE needs both sides to have the same type, so the enum value is converted to the
        // int that exec() returns.
        QCOMPARE(result, int(button == "ok" ? QDialog::Accepted : QDialog::Rejected));
        QVERIFY(answerer.messages.isEmpty());
    }
    // The block above has ended, so the dialog and then its manager are gone before the second
    // session reads the options.
    StoredPens stored;
    readStored(stored);
    // The sizes are checked first because the row's check indexes the lists directly.
    QCOMPARE(stored.pens.size(), 8);
    QCOMPARE(stored.textures.size(), 3);
    check(stored);
}

void TestCustPen::blockedTextureRow_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing file") << QString("/nonexistent/none.png");
    QTest::newRow("a folder") << m_files.filePath("folder.png");
}

// A texture row that names no regular file can neither be left nor stored; Cancel still works.
void TestCustPen::blockedTextureRow()
{
    QFETCH(QString, path);
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        QCustPen dialog(nullptr, {});
        preparePen(dialog, m.get());
        ModalAnswerer answerer;
        answerer.onDialog = [&](QWidget *) {
            selectRow(dialog.listWidget(), 9);
            ConfigUi::typeInto(pathEdit(&dialog), path);
            // Leaving is refused: the selection goes back to row 9, which the next line checks.
            selectRow(dialog.listWidget(), 2);
            QCOMPARE(dialog.listWidget()->currentRow(), 9);
            // Returning to the row shows its stored path again.
            QCOMPARE(pathEdit(&dialog)->text(), ConfigFixture::userDir("Guest") + "/Image/Veins/veins1.bmp");
            // Has to be typed again, because the return to row 9 replaced the wrong path with the
            // stored one and Ok would then have nothing to refuse.
            ConfigUi::typeInto(pathEdit(&dialog), path);
            dialog.findChild<QPushButton *>("pushButton")->click();
            QVERIFY(dialog.isVisible());
            // One message comes from the attempt to change rows and one from Ok, which leaves the
            // dialog open.
            QCOMPARE(answerer.messages, QStringList({"Invalidate file path!", "Invalidate file path!"}));
            QCOMPARE(dialog.texturePresets()[1]->strTexture, QString("Image/Veins/veins1.bmp"));
            dialog.findChild<QPushButton *>("pushButton_2")->click();
        };
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
    QVERIFY(!QFileInfo::exists(ConfigFixture::userDir("Guest") + "/Image/Veins/folder.png"));
    StoredPens stored;
    readStored(stored);
    QCOMPARE(stored.textures[1]->strTexture, QString("Image/Veins/veins1.bmp"));
}

void TestCustPen::drawPenProbes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("normal pen at its start")
        << "normalpen" << QColor(255, 0, 0) << 10 << QPoint(5, 24) << QColor(255, 0, 0);
    // With alpha 125 over white, blue falls to 255 - 125 = 130, while red and green stay at 255
    // because pen and background agree there.
    QTest::newRow("transparent pen blends with white")
        << "transpen" << rgba(255, 255, 0, 125) << 10 << QPoint(5, 24) << QColor(255, 255, 130);
    QTest::newRow("brush tip body") << "brushpen" << QColor(0, 0, 255) << 4 << QPoint(50, 28) << QColor(0, 0, 255);
    QTest::newRow("flat band") << "flatpen" << QColor(0, 128, 0) << 4 << QPoint(10, 27) << QColor(0, 128, 0);
    QTest::newRow("unknown type draws nothing")
        << "other" << QColor(255, 0, 0) << 10 << QPoint(5, 24) << QColor(Qt::white);
    QTest::newRow("corner stays white") << "normalpen" << QColor(255, 0, 0) << 30 << QPoint(117, 45)
                                        << QColor(Qt::white);
}

void TestCustPen::drawPenProbes()
{
    QFETCH(QString, type);
    QFETCH(QColor, colour);
    QFETCH(int, width);
    QFETCH(QPoint, probe);
    QFETCH(QColor, expected);
    QCustPen dialog(nullptr, {});
    // The pixmap is not filled here, so the white that some rows expect must be painted by
    // drawPen() itself, even for a type it doesn't know.
    QPixmap pixmap(120, 48);
    QRect rect(0, 0, 120, 48);
    QPen pen(colour);
    pen.setWidth(width);
    QString icon;
    dialog.drawPen(&pixmap, rect, pen, icon, type, QString(), -1);
    const QColor got = pixmap.toImage().pixelColor(probe);
    // Each channel may differ by 2, which absorbs rounding when colours are blended. A failure
    // prints the colour found.
    QVERIFY2(qAbs(got.red() - expected.red()) <= 2 && qAbs(got.green() - expected.green()) <= 2
            && qAbs(got.blue() - expected.blue()) <= 2,
        qPrintable(got.name()));
}

void TestCustPen::texturePicturesStayInTheUserFolder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("shown");
    const QString user = ConfigFixture::userDir("Guest");
    QTest::newRow("inside the folder") << "Image/Veins/star.png" << true;
    // The relative path leads to a picture that really exists, so it has to be refused for where
    // it lies and not because nothing is there.
    QTest::newRow("climbing out") << QDir(user).relativeFilePath(m_files.filePath("star.png")) << false;
    QTest::newRow("a link out") << "Image/Veins/link.png" << false;
    QTest::newRow("a folder") << "Image/Veins" << false;
}

// Texture pictures named by the options file are drawn only from regular files inside the
// user's folder.
void TestCustPen::texturePicturesStayInTheUserFolder()
{
    QFETCH(QString, stored);
    QFETCH(bool, shown);
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    const QString veins = ConfigFixture::userDir("Guest") + "/Image/Veins/";
    // QFile::copy() and QFile::link() fail when the target exists, so each row depends on init()
    // having reset the folder.
    QVERIFY(QFile::copy(m_files.filePath("star.png"), veins + "star.png"));
    QVERIFY(QFile::link(m_files.filePath("moon.png"), veins + "link.png"));
    QCustPen dialog(nullptr, {});
    preparePen(dialog, m.get());
    // Set directly in the preset, as an options file would deliver it, which skips the checks made
    // on a typed path. List row 8 shows textures[0].
    dialog.texturePresets()[0]->strTexture = stored;
    const QImage icon = dialog.setItemPixmap(8).toImage();
    // Only exact, opaque magenta counts. No colour of the grid has this value, so a hit means that
    // the picture was drawn.
    int magenta = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x)
            magenta += icon.pixel(x, y) == qRgb(255, 0, 255);
    }
    QCOMPARE(magenta > 0, shown);
}

// An options file with five pens opens all eleven rows; Ok stores eight pens.
void TestCustPen::fewerPresetsArePadded()
{
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        QList<tagPenNode *> five;
        m->getPenOptions()->readPresets(five);
        // takeLast() removes the record from the list and hands it over, so it is deleted here.
        // qDeleteAll() below frees the five that remain.
        while (five.size() > 5)
            delete five.takeLast();
        // A colour found in no default pen cell marks the first record, so the end of the test can
        // tell that padding kept the user's own pens.
        five[0]->pen.color = QColor(1, 2, 3);
        QVERIFY(m->getPenOptions()->writePresets(five, true));
        qDeleteAll(five);
    }
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        // Confirms that the file really holds five pens. The manager reports the short count, so
        // the missing rows are filled in by the dialog.
        QCOMPARE(m->getPenOptions()->getPresetCount(), 5);
        QCustPen dialog(nullptr, {});
        preparePen(dialog, m.get());
        ModalAnswerer answerer;
        answerer.onDialog = [&](QWidget *) {
            // Row 7 exists only through padding. Its type is checked in the open dialog, and that
            // of padded pen 6 after storing.
            selectRow(dialog.listWidget(), 7);
            QCOMPARE(dialog.penPresets()[7]->strPenType, QString("flatpen"));
            end(&dialog, "ok");
        };
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(answerer.messages.isEmpty());
    }
    StoredPens stored;
    readStored(stored);
    QCOMPARE(stored.pens.size(), 8);
    QCOMPARE(stored.pens[0]->pen.color, QColor(1, 2, 3));
    QCOMPARE(stored.pens[6]->strPenType, QString("brushpen"));
}

void TestCustPen::endings_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Ok") << "ok" << int(QDialog::Accepted);
    QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected);
    QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
    QTest::newRow("close button") << "close" << int(QDialog::Rejected);
    QTest::newRow("Default then Cancel") << "default+cancel" << int(QDialog::Rejected);
}

// Every way out frees each record once (the sanitizers watch) and ends as it should.
void TestCustPen::endings()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    QCustPen dialog(nullptr, {});
    preparePen(dialog, m.get());
    ModalAnswerer answerer;
    answerer.onDialog = [&](QWidget *) {
        // Ends on a texture row instead of the row the dialog opened with, so the controls for
        // both kinds of preset have been in use.
        selectRow(dialog.listWidget(), 9);
        end(&dialog, how);
    };
    QCOMPARE(dialog.exec(), result);
}

int main(int argc, char **argv)
{
    int rc = 0;
    // Called before QApplication is created. When it returns true the run is already over and rc
    // holds its exit code; otherwise the tests run below in this process.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, {"Options"}))
        return rc;
    QApplication app(argc, argv);
    TestCustPen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_custpen.moc"
