// The font dialog over the real options plug-in: style flags, families and sizes that are not
// offered, the preview, Default, white, and the window manager's close that counts as accepted.
#include "modalanswerer.h"
#include "presetfixture.h"
#include "qtextcust.h"

#include <QCheckBox>
#include <QFontComboBox>

#include <functional>

using namespace PresetUi;

namespace {

using TextStep = std::function<void(QTextCust *)>;
using TextCheck = std::function<void(const QList<tagText *> &)>;

// Brings a dialog to the state the tests start from: the texts read from manager, row 0 current
// and its item handed to getItemInfo. Callers declare their OptionsSession ahead of the dialog, so
// the dialog is destroyed while the manager still exists.
void prepareText(QTextCust &dialog, IOptionsMgr *manager)
{
    dialog.init();
    dialog.setDrawFacade(nullptr);
    dialog.getTextList(manager);
    dialog.listWidget()->setCurrentRow(0);
    dialog.getItemInfo(dialog.listWidget()->item(0));
}

// Finds a check box at any depth by its exact label. A mnemonic ampersand is part of text(), so
// "&Bold" would not match "Bold"; no match gives null, which the callers do not expect.
QCheckBox *styleBox(QTextCust *d, const QString &text)
{
    const QList<QCheckBox *> boxes = d->findChildren<QCheckBox *>();
    for (QCheckBox *b : boxes) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// QFontComboBox derives from QComboBox, so the search returns the family box as well; the cast
// filters it out and leaves the size box.
QComboBox *sizeBox(QTextCust *d)
{
    const QList<QComboBox *> boxes = d->findChildren<QComboBox *>(QString(), Qt::FindDirectChildrenOnly);
    for (QComboBox *b : boxes) {
        if (!qobject_cast<QFontComboBox *>(b))
            return b;
    }
    return nullptr;
}

// Rows of the preview panel that carry ink.
QList<int> inkRows(QTextCust *d)
{
    // grab() renders the whole dialog, so the bounds below are dialog coordinates, valid for a
    // device pixel ratio of 1.
    const QImage image = d->grab().toImage();
    QList<int> rows;
    for (int y = 22; y < 374; ++y) {
        for (int x = 412; x < 658; ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                // Each row is added once, at its first pixel that is not pure white, and from the
                // top down, so first() and last() are the upper and lower edges of the ink.
                rows << y;
                break;
            }
        }
    }
    return rows;
}

} // namespace

// QTest columns carry their values by meta type, so both function types are declared as such; the
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TextStep)
Q_DECLARE_METATYPE(TextCheck)

class TestTextCust : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void stored_data();
    void stored();
    void unlistedFamilyAndSize();
    void preview_data();
    void preview();
    void defaults();
    void fewerPresetsArePadded();

private:
    // Replaces one stored preset by reading the whole list, overwriting the entry at index and
    // writing the list back. The index must lie within the presets read.
    void storePreset(int index, const tagText &text);
    // Reads the presets through the plug-in's entry, not through a dialog's session; the caller
    // deletes the objects.
    QList<tagText *> readStored();
    ConfigFixture m_fixture;
};

void TestTextCust::initTestCase()
{
    QVERIFY(m_fixture.loadPlugin());
}

void TestTextCust::init()
{
    // Qt Test calls this before each test function and each data row. The rows that expect
    // untouched values, such as style 0 after Cancel, count on it because other tests write
    // presets.
    m_fixture.resetPrograms();
}

void TestTextCust::storePreset(int index, const tagText &text)
{
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    QList<tagText *> list;
    m->getTextOptions()->readPresets(list);
    *list[index] = text;
    // Writing leaves the objects with this function, which deletes them next.
    QVERIFY(m->getTextOptions()->writePresets(list, true));
    qDeleteAll(list);
}

QList<tagText *> TestTextCust::readStored()
{
    return readStoredPresets<tagText>(m_fixture.entry(), &IOptionsMgr::getTextOptions);
}

// Each row has edits to run in the open dialog, the way to close it, the expected result of exec()
// and a check on what was stored. An empty "how" means that the edits close the dialog themselves.
void TestTextCust::stored_data()
{
    QTest::addColumn<TextStep>("edits");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<TextCheck>("check");
    // The style values add up as bits: from 0, two of 1, 2 and 4 are set, and 1 + 4 = 5, which
    // leaves 2 for Italic.
    QTest::newRow("Bold and Underline give 5") << TextStep([](QTextCust *d) {
        selectRow(d->listWidget(), 1);
        styleBox(d, "Bold")->click();
        styleBox(d, "Underline")->click();
    }) << "ok" << int(QDialog::Accepted) << TextCheck([](const QList<tagText *> &s) { QCOMPARE(s[1]->nStyle, 5); });
    QTest::newRow("white stored grey") << TextStep([](QTextCust *d) {
        selectRow(d->listWidget(), 4);
        pick(d, cellCentre(29));
        // The marked cell is checked while the dialog is open; the colour, 200 in each channel,
        // only after Ok has stored it.
        QCOMPARE(d->colorGrid().selected(), QRect(295, 143, 18, 18));
    }) << "ok" << int(QDialog::Accepted)
                                       << TextCheck([](const QList<tagText *> &s) {
                                              QCOMPARE(s[4]->color, QColor(200, 200, 200));
                                          });
    QTest::newRow("size from the box") << TextStep([](QTextCust *d) {
        selectRow(d->listWidget(), 2);
        QComboBox *sizes = sizeBox(d);
        // Setting the index from code would not emit activated(), which is kept for the user's
        // choice, so the signal is emitted by hand. findText() gives -1 for a size the box lacks,
        // so 36 must be on offer.
        Q_EMIT sizes->activated(sizes->findText("36"));
    }) << "ok" << int(QDialog::Accepted)
                                       << TextCheck([](const QList<tagText *> &s) { QCOMPARE(s[2]->nPointSize, 36); });
    // No row is selected here, so the press would act on text 0, which prepareText made current.
    QTest::newRow("a right press changes no colour")
        << TextStep([](QTextCust *d) { pick(d, cellCentre(12), Qt::RightButton); }) << "ok" << int(QDialog::Accepted)
        << TextCheck([](const QList<tagText *> &s) { QCOMPARE(s[0]->color, QColor(0, 0, 0)); });
    // Here exec() reports Accepted although style and colour stay as they were, so the result
    // alone does not tell a caller that anything was stored.
    QTest::newRow("the window manager's close accepts, stores nothing") << TextStep([](QTextCust *d) {
        styleBox(d, "Italic")->click();
        pick(d, cellCentre(12));
        d->close();
    }) << "" << int(QDialog::Accepted) << TextCheck([](const QList<tagText *> &s) {
        QCOMPARE(s[0]->nStyle, 0);
        QCOMPARE(s[0]->color, QColor(0, 0, 0));
    });
    QTest::newRow("Cancel stores nothing")
        << TextStep([](QTextCust *d) { styleBox(d, "Bold")->click(); }) << "cancel" << int(QDialog::Rejected)
        << TextCheck([](const QList<tagText *> &s) { QCOMPARE(s[0]->nStyle, 0); });
    QTest::newRow("Escape stores nothing")
        << TextStep([](QTextCust *d) { styleBox(d, "Bold")->click(); }) << "escape" << int(QDialog::Rejected)
        << TextCheck([](const QList<tagText *> &s) { QCOMPARE(s[0]->nStyle, 0); });
}

void TestTextCust::stored()
{
    QFETCH(TextStep, edits);
    QFETCH(QString, how);
    QFETCH(int, result);
    QFETCH(TextCheck, check);
    {
        // The block ends the dialog and its session before readStored() runs, so the check sees
        // what was written and not what the dialog held in memory.
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        QTextCust dialog(nullptr, {});
        prepareText(dialog, m.get());
        ModalAnswerer answerer;
        // exec() blocks until the dialog closes, so the edits and the closing click have to come
        // from this callback, set beforehand.
        answerer.onDialog = [&](QWidget *) {
            edits(&dialog);
            if (how == "ok")
                dialog.findChild<QPushButton *>("pushButton")->click();
            else if (how == "cancel")
                dialog.findChild<QPushButton *>("pushButton_2")->click();
            else if (how == "escape")
                QTest::keyClick(&dialog, Qt::Key_Escape);
        };
        QCOMPARE(dialog.exec(), result);
    }
    const QList<tagText *> stored = readStored();
    QCOMPARE(stored.size(), 6);
    check(stored);
    qDeleteAll(stored);
}

// A family or size the boxes do not offer shows no selection and is kept; style bits other than
// 1, 2 and 4 are kept too.
void TestTextCust::unlistedFamilyAndSize()
{
    tagText odd;
    odd.strFamily = "No Such Family";
    odd.nPointSize = 13;
    odd.color = QColor(0, 0, 255);
    // 255 is 7 + 248: the low three bits tick all three boxes, and the other 248 have no box and
    // must survive the save.
    odd.nStyle = 255;
    storePreset(3, odd);
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        QTextCust dialog(nullptr, {});
        prepareText(dialog, m.get());
        dialog.show();
        selectRow(dialog.listWidget(), 3);
        QCOMPARE(dialog.findChild<QFontComboBox *>()->currentIndex(), -1);
        QCOMPARE(sizeBox(&dialog)->currentIndex(), -1);
        QVERIFY(styleBox(&dialog, "Bold")->isChecked());
        QVERIFY(styleBox(&dialog, "Italic")->isChecked());
        QVERIFY(styleBox(&dialog, "Underline")->isChecked());
        // Leaving row 3 with both boxes empty must not write that emptiness into the preset; Ok
        // then stores it unchanged.
        selectRow(dialog.listWidget(), 0);
        dialog.findChild<QPushButton *>("pushButton")->click();
    }
    const QList<tagText *> stored = readStored();
    QCOMPARE(stored[3]->strFamily, odd.strFamily);
    QCOMPARE(stored[3]->nPointSize, 13);
    QCOMPARE(stored[3]->nStyle, 255);
    qDeleteAll(stored);
}

void TestTextCust::preview_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("oneLine");
    QTest::newRow("28 on one line") << 28 << true;
    QTest::newRow("36 on two lines") << 36 << false;
}

// Up to 28 points "Demo Text" is centred on the panel's middle; above, "Demo" stands above it and
// "Text" below, so the middle row stays clear.
void TestTextCust::preview()
{
    QFETCH(int, size);
    QFETCH(bool, oneLine);
    tagText text;
    text.strFamily = QApplication::font().family();
    text.nPointSize = size;
    text.color = QColor(0, 0, 0);
    // Stored at index 0 because prepareText() makes row 0 current, so the preview shows this text
    // without a further selection.
    storePreset(0, text);
    OptionsSession m(m_fixture.entry());
    QCOMPARE(m->load("Guest", ""), 0);
    QTextCust dialog(nullptr, {});
    prepareText(dialog, m.get());
    dialog.show();
    const QList<int> rows = inkRows(&dialog);
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.contains(205), oneLine);
    // Ink is required on both sides of row 205 in either case; otherwise a text drawn wholly above
    // it would pass as two lines.
    QVERIFY(rows.first() < 205);
    QCOMPARE(rows.last() > 205, true);
}

void TestTextCust::defaults()
{
    tagText odd;
    odd.strFamily = "Serif";
    odd.nPointSize = 9;
    odd.color = QColor(255, 0, 0);
    odd.nStyle = 3;
    // Differs from the default of row 5 in family, size, colour and style, so that a reset shows
    // in each of them.
    storePreset(5, odd);
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        QTextCust dialog(nullptr, {});
        prepareText(dialog, m.get());
        ModalAnswerer answerer;
        answerer.onDialog = [&](QWidget *) {
            selectRow(dialog.listWidget(), 5);
            dialog.findChild<QPushButton *>("pushButton_3")->click();
            const int sizes[6] = {12, 16, 18, 24, 36, 72};
            // All six presets are checked, as Default resets the whole list and not just the
            // selected row.
            for (int i = 0; i < 6; ++i) {
                QCOMPARE(dialog.presets()[i]->strFamily, QApplication::font().family());
                QCOMPARE(dialog.presets()[i]->nPointSize, sizes[i]);
                QCOMPARE(dialog.presets()[i]->color, QColor(0, 0, 0));
                QCOMPARE(dialog.presets()[i]->nStyle, 0);
            }
            // The selection stays on row 5 and the boxes follow the new values: 72 is sizes[5].
            QCOMPARE(dialog.listWidget()->currentRow(), 5);
            QCOMPARE(sizeBox(&dialog)->currentText(), QString("72"));
            QVERIFY(!styleBox(&dialog, "Bold")->isChecked());
            // Cancel after Default: the reset lives only in the dialog, so the stored preset keeps
            // size 9 and style 3.
            dialog.findChild<QPushButton *>("pushButton_2")->click();
        };
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
    const QList<tagText *> stored = readStored();
    QCOMPARE(stored[5]->nPointSize, 9);
    QCOMPARE(stored[5]->nStyle, 3);
    qDeleteAll(stored);
}

// Four texts in the options file: six rows open and Ok stores six.
void TestTextCust::fewerPresetsArePadded()
{
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        QList<tagText *> four;
        m->getTextOptions()->readPresets(four);
        // takeLast() hands over the object it removes, so each one cut off is deleted here; the
        // rest go after the write.
        while (four.size() > 4)
            delete four.takeLast();
        QVERIFY(m->getTextOptions()->writePresets(four, true));
        qDeleteAll(four);
    }
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        // The options themselves report four, so the two further rows come from the dialog.
        QCOMPARE(m->getTextOptions()->getPresetCount(), 4);
        QTextCust dialog(nullptr, {});
        prepareText(dialog, m.get());
        ModalAnswerer answerer;
        answerer.onDialog = [&](QWidget *) {
            // Row 5 exists only through the padding, and its 72 is the default size for that row.
            selectRow(dialog.listWidget(), 5);
            QCOMPARE(sizeBox(&dialog)->currentText(), QString("72"));
            dialog.findChild<QPushButton *>("pushButton")->click();
        };
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(answerer.messages.isEmpty());
    }
    const QList<tagText *> stored = readStored();
    QCOMPARE(stored.size(), 6);
    QCOMPARE(stored[5]->nPointSize, 72);
    qDeleteAll(stored);
}

int main(int argc, char **argv)
{
    int rc = 0;
    // On true the run is over and rc is the exit code; this comes before any QApplication is made
    // here.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, {"Options"}))
        return rc;
    QApplication app(argc, argv);
    TestTextCust test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textcust.moc"
