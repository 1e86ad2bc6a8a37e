// The straight-line dialog over the real options plug-in: defaults, the preset pictures with
// their markers, the combo pictures, transparency and white, styles, and what Ok stores.
#include "modalanswerer.h"
#include "presetfixture.h"
#include "qcustbeeline.h"

#include <QComboBox>

#include <functional>

using namespace PresetUi;

namespace {

using LineStep = std::function<void(QCustBeeline *)>;

// Loads the presets from the manager, then makes row 0 current and passes that item to
// getItemInfo, so each test starts from a known selection. Callers declare their OptionsSession
// before the dialog, so the dialog is destroyed first and the manager outlives it.
void prepareBeeline(QCustBeeline &dialog, IOptionsMgr *manager)
{
    dialog.init(nullptr);
    dialog.setDrawFacade(nullptr);
    dialog.getBeelineList(manager);
    dialog.listWidget()->setCurrentItem(dialog.listWidget()->item(0));
    dialog.getItemInfo(dialog.listWidget()->item(0));
}

// Callers pick a combo by position; index 1 is the pen style, whose entry n stands for nPenStyle n
// + 1. Searching direct children only leaves out combos nested in child widgets, which would shift
// the positions.
QList<QComboBox *> combos(QCustBeeline *d)
{
    return d->findChildren<QComboBox *>(QString(), Qt::FindDirectChildrenOnly);
}

QSpinBox *transBox(QCustBeeline *d)
{
    const QList<QSpinBox *> boxes = d->findChildren<QSpinBox *>(QString(), Qt::FindDirectChildrenOnly);
    // The transparency box is the second spin box among the direct children. value(1) yields a
    // null pointer instead of asserting when there are fewer than two.
    return boxes.value(1);
}

// Any pixel other than opaque white counts as ink, so a faint antialiased edge does too.
bool inked(const QImage &image, QPoint p)
{
    return image.pixelColor(p) != QColor(Qt::white);
}

} // namespace

// Lets the callable travel through a QTest data column and QFETCH. The macro has to stand at
// global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(LineStep)

class TestCustBeeline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void defaults_data();
    void defaults();
    void drawLineProbes_data();
    void drawLineProbes();
    void comboPictures_data();
    void comboPictures();
    void stored_data();
    void stored();

private:
    QList<tagPen *> readStored();
    ConfigFixture m_fixture;
};

void TestCustBeeline::initTestCase()
{
    // A failure here makes QTest skip every test function, since they all work on the loaded
    // plug-in.
    QVERIFY(m_fixture.loadPlugin());
}

void TestCustBeeline::init()
{
    // QTest calls init before each data row, not just each function. Some rows of stored() save
    // their edits with Ok while others expect built-in values, such as style 2 in row 3, so rows
    // must not inherit state.
    m_fixture.resetPrograms();
}

// The caller owns the returned presets and frees them with qDeleteAll.
QList<tagPen *> TestCustBeeline::readStored()
{
    return readStoredPresets<tagPen>(m_fixture.entry(), &IOptionsMgr::getBeelineOptions);
}

// Tags count from 1 but rows from 0. The style column holds nPenStyle, one more than the matching
// combo index.
void TestCustBeeline::defaults_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("style");
    QTest::newRow("1") << 0 << 0 << 0 << 1;
    QTest::newRow("2") << 1 << 0 << 1 << 1;
    QTest::newRow("3") << 2 << 1 << 1 << 1;
    QTest::newRow("4") << 3 << 0 << 0 << 2;
    QTest::newRow("5") << 4 << 0 << 1 << 4;
    QTest::newRow("6") << 5 << 1 << 1 << 4;
    QTest::newRow("7") << 6 << 0 << 0 << 4;
    QTest::newRow("8") << 7 << 0 << 0 << 5;
}

// Default replaces edited presets by the built-in ones; the current row stays and nothing is
// stored before Ok.
void TestCustBeeline::defaults()
{
    QFETCH(int, row);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, style);
    {
        // The inner block destroys the dialog and then the session before the presets are read
        // back.
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        QCustBeeline dialog(nullptr);
        prepareBeeline(dialog, m.get());
        ModalAnswerer answerer;
        // The answerer must be in place before exec(), which blocks until the dialog closes;
        // everything inside the lambda runs while it is open.
        answerer.onDialog = [&](QWidget *) {
            selectRow(dialog.listWidget(), row);
            pick(&dialog, cellCentre(12));
            // Emitting activated runs the connected handlers as a user's choice would. Style index
            // 2 means nPenStyle 3, and the width becomes 9; no built-in preset has either, so an
            // edit that survived Default would show.
            Q_EMIT combos(&dialog)[0]->activated(3);
            Q_EMIT combos(&dialog)[1]->activated(2);
            dialog.findChildren<QSpinBox *>()[0]->setValue(9);
            dialog.findChild<QPushButton *>("pushButton_3")->click();
            QCOMPARE(dialog.listWidget()->currentRow(), row);
            const tagPen *p = dialog.presets()[row];
            QCOMPARE(p->fWidth, 2.0f);
            QCOMPARE(p->color, QColor(0, 0, 0, 255));
            QCOMPARE(p->nStartCap, start);
            QCOMPARE(p->nEndCap, end);
            QCOMPARE(p->nPenStyle, style);
            QCOMPARE(combos(&dialog)[1]->currentIndex(), style - 1);
            dialog.findChild<QPushButton *>("pushButton_2")->click();
        };
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
    // The dialog was rejected, so storage must still hold the built-in style and colour, not the
    // edits made above.
    const QList<tagPen *> stored = readStored();
    QCOMPARE(stored.size(), 8);
    QCOMPARE(stored[row]->nPenStyle, style);
    QCOMPARE(stored[row]->color, QColor(0, 0, 0));
    qDeleteAll(stored);
}

void TestCustBeeline::drawLineProbes_data()
{
    // As the row tags show, cap 0 is no marker, 1 an arrow, 2 a square, 3 a round end and 4 a
    // diamond.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("ink");
    QTest::addColumn<QPoint>("white");
    QTest::addColumn<int>("widthAfter");
    QTest::newRow("no markers: line from 2") << 0 << 0 << 2 << QPoint(3, 24) << QPoint(1, 24) << 2;
    QTest::newRow("no markers: line to 112") << 0 << 0 << 2 << QPoint(111, 24) << QPoint(113, 24) << 2;
    QTest::newRow("arrow drawn for width 16") << 1 << 0 << 20 << QPoint(10, 24) << QPoint(10, 10) << 20;
    // Around y = 24 a 20 pixel line reaches up to about y = 14, a 16 pixel one only to about 16.
    // Ink at y = 15 therefore proves the line kept its full width, and y = 12 lies outside both.
    QTest::newRow("line keeps the full width") << 1 << 0 << 20 << QPoint(30, 15) << QPoint(30, 12) << 20;
    QTest::newRow("both arrows lower the pen") << 1 << 1 << 20 << QPoint(100, 24) << QPoint(108, 10) << 16;
    // The line itself reaches only about y = 14, so ink at y = 6 can come only from the marker; at
    // x = 60, away from the end, the same height stays white.
    QTest::newRow("square end for width 20") << 0 << 2 << 20 << QPoint(110, 6) << QPoint(60, 6) << 20;
    QTest::newRow("round end two pixels right") << 0 << 3 << 5 << QPoint(113, 24) << QPoint(116, 24) << 5;
    // Probes x = 113 as the round row does, but expects white there, which tells the two end
    // markers apart.
    QTest::newRow("square end stops before") << 0 << 2 << 5 << QPoint(111, 24) << QPoint(113, 24) << 5;
    QTest::newRow("diamond start") << 4 << 0 << 4 << QPoint(5, 24) << QPoint(5, 20) << 4;
}

void TestCustBeeline::drawLineProbes()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, width);
    QFETCH(QPoint, ink);
    QFETCH(QPoint, white);
    QFETCH(int, widthAfter);
    QCustBeeline dialog(nullptr);
    // A new QPixmap has undefined content, so the white probes depend on drawLine painting the
    // background itself.
    QPixmap pixmap(120, 48);
    // Both corners belong to a QRect built this way, so it covers the whole 120 by 48 pixmap.
    QRect r(QPoint(0, 0), QPoint(119, 47));
    QPen pen(Qt::black);
    pen.setWidth(width);
    dialog.drawLine(&pixmap, r, pen, LineCapStyle(start), LineCapStyle(end));
    const QImage image = pixmap.toImage();
    QVERIFY2(inked(image, ink), "no ink where the line or marker lies");
    QVERIFY2(!inked(image, white), "ink where nothing is drawn");
    // drawLine may change the caller's pen: with two arrows, width 20 comes back as 16.
    QCOMPARE(pen.width(), widthAfter);
}

void TestCustBeeline::comboPictures_data()
{
    // The tens digit selects the combo (1 start, 2 style, 3 end) and the units digit its entry, so
    // 33 is the round end.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("shown");
    QTest::addColumn<QPoint>("masked");
    QTest::newRow("start none") << 10 << QPoint(20, 15) << QPoint(20, 5);
    QTest::newRow("start arrow") << 11 << QPoint(8, 15) << QPoint(1, 10);
    QTest::newRow("style dash reaches 40 at most") << 21 << QPoint(7, 15) << QPoint(20, 25);
    QTest::newRow("end round") << 33 << QPoint(30, 15) << QPoint(36, 15);
    QTest::newRow("end diamond") << 34 << QPoint(30, 15) << QPoint(30, 22);
}

// White is masked out of the combo pictures, so only the drawing shows.
void TestCustBeeline::comboPictures()
{
    QFETCH(int, kind);
    QFETCH(QPoint, shown);
    QFETCH(QPoint, masked);
    const QImage image = QCustBeeline::comboboxPixmap(kind).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(40, 30));
    QVERIFY(qAlpha(image.pixel(shown)) > 0);
    QCOMPARE(qAlpha(image.pixel(masked)), 0);
    // Start entries run from 10 to 14, so 15 has no picture and gives a null pixmap.
    QVERIFY(QCustBeeline::comboboxPixmap(15).isNull());
}

void TestCustBeeline::stored_data()
{
    QTest::addColumn<LineStep>("edits");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("style");
    // Half of 255 is 127.5, stored as alpha 127.
    QTest::newRow("transparency 50 stores 127")
        << LineStep([](QCustBeeline *d) { transBox(d)->setValue(50); }) << "ok" << 0 << QColor(0, 0, 0, 127) << 1;
    QTest::newRow("white at transparency 0 turns grey") << LineStep([](QCustBeeline *d) {
        selectRow(d->listWidget(), 2);
        pick(d, cellCentre(29));
    }) << "ok" << 2 << QColor(200, 200, 200, 255) << 1;
    // Transparency is set before the colour is picked, so the pick already sees 50 and keeps white
    // instead of swapping it for grey 200.
    QTest::newRow("white at transparency 50 stays white") << LineStep([](QCustBeeline *d) {
        selectRow(d->listWidget(), 2);
        transBox(d)->setValue(50);
        pick(d, cellCentre(29));
    }) << "ok" << 2 << QColor(255, 255, 255, 127) << 1;
    // Row 3 starts with style 2, so a stored 1 can only come from this choice.
    QTest::newRow("style index 0 stores 1") << LineStep([](QCustBeeline *d) {
        selectRow(d->listWidget(), 3);
        Q_EMIT combos(d)[1]->activated(0);
    }) << "ok" << 3 << QColor(0, 0, 0) << 1;
    QTest::newRow("style index 4 stores 5") << LineStep([](QCustBeeline *d) {
        selectRow(d->listWidget(), 3);
        Q_EMIT combos(d)[1]->activated(4);
    }) << "ok" << 3 << QColor(0, 0, 0) << 5;
    // The preset's colour is overwritten directly with (9, 9, 9) after the pick. Finding blue in
    // storage shows that the right press wrote the dialog's current colour again.
    QTest::newRow("a right press writes the colour too") << LineStep([](QCustBeeline *d) {
        selectRow(d->listWidget(), 1);
        pick(d, cellCentre(10));
        d->presets()[1]->color = QColor(9, 9, 9);
        press(d, QPoint(300, 395), Qt::RightButton);
    }) << "ok" << 1 << QColor(0, 0, 255) << 1;
    QTest::newRow("the close button discards Default too") << LineStep([](QCustBeeline *d) {
        selectRow(d->listWidget(), 3);
        Q_EMIT combos(d)[1]->activated(0);
        d->findChild<QPushButton *>("pushButton_3")->click();
    }) << "close" << 3 << QColor(0, 0, 0) << 2;
}

void TestCustBeeline::stored()
{
    QFETCH(LineStep, edits);
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(QColor, colour);
    QFETCH(int, style);
    {
        OptionsSession m(m_fixture.entry());
        QCOMPARE(m->load("Guest", ""), 0);
        QCustBeeline dialog(nullptr);
        prepareBeeline(dialog, m.get());
        ModalAnswerer answerer;
        // The row's edits run inside the open dialog, then the button column decides how it ends.
        // Closing a QDialog this way rejects it, hence the expected Rejected for "close".
        answerer.onDialog = [&](QWidget *) {
            edits(&dialog);
            if (button == "ok")
                dialog.findChild<QPushButton *>("pushButton")->click();
            else
                dialog.close();
        };
        QCOMPARE(dialog.exec(), int(button == "ok" ? QDialog::Accepted : QDialog::Rejected));
    }
    const QList<tagPen *> stored = readStored();
    QCOMPARE(stored.size(), 8);
    QCOMPARE(stored[row]->color, colour);
    QCOMPARE(stored[row]->nPenStyle, style);
    qDeleteAll(stored);
}

int main(int argc, char **argv)
{
    int rc = 0;
    // A true result means the run has already been dealt with and rc holds its exit code, so main
    // returns before creating a QApplication or running tests here.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &rc, {"Options"}))
        return rc;
    QApplication app(argc, argv);
    TestCustBeeline test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_custbeeline.moc"
