// The text box properties dialog, the text colour popup and the symbol picker.
#include "recordingview.h"

#include "qtextboxproperties.h"
#include "qtextcolordialog.h"
#include "qtexteditsymboldialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

void press(QWidget *w, QPoint pos)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, pos);
}

// Bit 1 of nFlags stands for the border; tests that also want a fill add bit 2 themselves.
tagTextFrame border(const QColor &color, int width, int style = Qt::DashLine)
{
    tagTextFrame frame;
    frame.nFlags = 1;
    frame.borderColor = color;
    frame.nBorderWidth = width;
    frame.nPenStyle = style;
    return frame;
}

} // namespace

class TestTextDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void freshDialogReportsNoFrame();
    void whiteBorderSwatchIsGrey();
    void swatchWithoutFrameOnlyClearsSelection();
    void noFrameResetsTheBorder();
    void frameWithoutBorderSelectsNoFrame();
    void noFillPaintsWhite();
    void loadingMarksPaletteSwatches();
    void unknownPenStyleKeepsTheEntry();
    void previewFill_data();
    void previewFill();
    void widthControlsFollowEachOther();
    void paletteSwatches_data();
    void paletteSwatches();
    void paletteMoreStartsAtTheLastSwatch();
    void paletteGapsAndOutside_data();
    void paletteGapsAndOutside();
    void pickerCells_data();
    void pickerCells();
    void pickerGapsAndOutside_data();
    void pickerGapsAndOutside();
    void pickerHover();

private:
    // Parent of the dialogs under test. Those live on the stack of a test function, so they are
    // gone before cleanup() deletes the view.
    std::unique_ptr<RecordingView> m_view;
};

void TestTextDialogs::init()
{
    m_view = std::make_unique<RecordingView>();
    m_view->setGeometry(0, 0, 800, 600);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestTextDialogs::cleanup()
{
    m_view.reset();
}

void TestTextDialogs::freshDialogReportsNoFrame()
{
    QTextboxProperties dialog(m_view.get());
    // The answer has to be armed before exec(), which does not return until the dialog is closed.
    answerModal([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    const tagTextFrame frame = dialog.getTextFrame();
    QCOMPARE(frame.nFlags, 0);
    QCOMPARE(frame.nBorderWidth, 2);
    QVERIFY(!dialog.widthSpinBox()->isEnabled());
}

void TestTextDialogs::whiteBorderSwatchIsGrey()
{
    QTextboxProperties dialog(m_view.get());
    // A border must be loaded first, because without one a click on a swatch leaves the colour
    // alone.
    dialog.setTextFrame(border(Qt::black, 3, Qt::SolidLine));
    dialog.show();
    // Cell 29 is the white swatch on the border side. Clicking it yields a light grey, although
    // loading a white border marks this same cell.
    press(&dialog, dialog.cells().at(29).center());
    QCOMPARE(dialog.borderColor(), QColor(200, 200, 200));
    const tagTextFrame frame = dialog.getTextFrame();
    QCOMPARE(frame.borderColor, QColor(200, 200, 200));

    // Not a palette colour: loading it again marks the border's "more..." box.
    QTextboxProperties again(m_view.get());
    again.setTextFrame(frame);
    QCOMPARE(again.borderSelection(), again.cells().at(60));
}

// With no frame chosen, a click on a border swatch must neither change the colour nor leave a
// mark.
void TestTextDialogs::swatchWithoutFrameOnlyClearsSelection()
{
    QTextboxProperties dialog(m_view.get());
    dialog.show();
    press(&dialog, dialog.cells().at(12).center());
    QCOMPARE(dialog.borderColor(), QColor(Qt::black));
    QVERIFY(dialog.borderSelection().isNull());
}

void TestTextDialogs::noFrameResetsTheBorder()
{
    QTextboxProperties dialog(m_view.get());
    dialog.setTextFrame(border(Qt::red, 6));
    // The entry's index equals the Qt pen style, and border() defaults to Qt::DashLine, which is
    // 2.
    QCOMPARE(dialog.frameBox()->currentIndex(), 2);
    // Choosing entry 0 drops the loaded red and 6 for black and 1. Going back to a line style
    // afterwards must not revive the old values, which the frame read at the end confirms.
    dialog.frameBox()->setCurrentIndex(0);
    QCOMPARE(dialog.borderColor(), QColor(Qt::black));
    QCOMPARE(dialog.widthSpinBox()->value(), 1);
    QVERIFY(!dialog.widthSlider()->isEnabled());
    dialog.frameBox()->setCurrentIndex(1);
    const tagTextFrame frame = dialog.getTextFrame();
    QCOMPARE(frame.nFlags, 1);
    QCOMPARE(frame.borderColor, QColor(Qt::black));
    QCOMPARE(frame.nBorderWidth, 1);
}

void TestTextDialogs::frameWithoutBorderSelectsNoFrame()
{
    QTextboxProperties dialog(m_view.get());
    dialog.setTextFrame(border(Qt::red, 6));
    // The user cancels that showing; the next one opens on a box without a border.
    tagTextFrame plain;
    plain.nFlags = 2;
    plain.fillColor = Qt::yellow;
    // Loading into the same dialog must replace what the earlier call left, so the red border may
    // not survive and just the fill bit comes back.
    dialog.setTextFrame(plain);
    QCOMPARE(dialog.frameBox()->currentIndex(), 0);
    QCOMPARE(dialog.getTextFrame().nFlags, 2);
}

void TestTextDialogs::noFillPaintsWhite()
{
    QTextboxProperties dialog(m_view.get());
    tagTextFrame frame;
    frame.nFlags = 2;
    frame.fillColor = Qt::yellow;
    dialog.setTextFrame(frame);
    dialog.show();
    // Cell 61 removes the fill. That shows in two ways: fillColor() turns white, the colour the
    // preview paints, while the reported frame carries an invalid colour and no fill bit.
    press(&dialog, dialog.cells().at(61).center());
    QCOMPARE(dialog.fillColor(), QColor(Qt::white));
    QCOMPARE(dialog.getTextFrame().nFlags & 2, 0);
    QVERIFY(!dialog.getTextFrame().fillColor.isValid());
    const QImage image = dialog.grab().toImage();
    // Three pixels in from the corner, to sample the area rather than its edge.
    QCOMPARE(QColor(image.pixel(dialog.previewFillRect().topLeft() + QPoint(3, 3))), QColor(Qt::white));
}

void TestTextDialogs::loadingMarksPaletteSwatches()
{
    QTextboxProperties dialog(m_view.get());
    tagTextFrame frame = border(Qt::white, 2);
    frame.nFlags |= 2;
    frame.fillColor = QColor(255, 0, 0);
    dialog.setTextFrame(frame);
    QCOMPARE(dialog.borderSelection(), dialog.cells().at(29));
    // The fill's swatches follow the border's 30 in the same order, so red, number 12, is cell 42
    // here.
    QCOMPARE(dialog.fillSelection(), dialog.cells().at(30 + 12));
}

// Qt::DotLine is entry 3. Neither 6 nor 0 may select another entry, so the combo box stays at 3
// although the rest of the frame is loaded anew.
void TestTextDialogs::unknownPenStyleKeepsTheEntry()
{
    QTextboxProperties dialog(m_view.get());
    dialog.setTextFrame(border(Qt::red, 4, Qt::DotLine));
    dialog.setTextFrame(border(Qt::blue, 4, 6));
    QCOMPARE(dialog.frameBox()->currentIndex(), int(Qt::DotLine));
    dialog.setTextFrame(border(Qt::blue, 4, 0));
    QCOMPARE(dialog.frameBox()->currentIndex(), int(Qt::DotLine));
}

// The rectangles come from an area of 240 x 260 at (300, 10). Its size shrinks by the border
// width, and its corner moves in by half that width, rounded up: width 1 gives (301, 11) and 239 x
// 259, width 12 gives (306, 16) and 228 x 248.
void TestTextDialogs::previewFill_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("fill");
    QTest::newRow("1") << 1 << QRect(301, 11, 239, 259);
    QTest::newRow("4") << 4 << QRect(302, 12, 236, 256);
    QTest::newRow("12") << 12 << QRect(306, 16, 228, 248);
}

void TestTextDialogs::previewFill()
{
    QFETCH(int, width);
    QFETCH(QRect, fill);
    QTextboxProperties dialog(m_view.get());
    tagTextFrame frame = border(Qt::blue, width, Qt::SolidLine);
    frame.nFlags |= 2;
    frame.fillColor = QColor(0, 255, 0);
    dialog.setTextFrame(frame);
    QCOMPARE(dialog.previewFillRect(), fill);
    const QImage image = dialog.grab().toImage();
    // Inside the fill, away from the border and the demo text.
    QCOMPARE(QColor(image.pixel(fill.left() + width / 2 + 1, fill.center().y() + 60)), QColor(0, 255, 0));
    // Going half the width plus one further in keeps the sample clear of a border that reaches
    // into the fill: at width 12 that is 7 pixels from the edge.
    QCOMPARE(QColor(image.pixel(fill.right() - width / 2 - 1, fill.top() + width / 2 + 1)), QColor(0, 255, 0));
}

void TestTextDialogs::widthControlsFollowEachOther()
{
    QTextboxProperties dialog(m_view.get());
    // The width controls are disabled while no frame is selected, so a line style is chosen first.
    dialog.frameBox()->setCurrentIndex(1);
    dialog.widthSlider()->setValue(7);
    QCOMPARE(dialog.widthSpinBox()->value(), 7);
    // The second change goes the other way, from spin box to slider, to show that the link works
    // in both directions.
    dialog.widthSpinBox()->setValue(3);
    QCOMPARE(dialog.widthSlider()->value(), 3);
    QCOMPARE(dialog.getTextFrame().nBorderWidth, 3);
}

void TestTextDialogs::paletteSwatches_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QColor>("color");
    QTest::newRow("0") << 0 << QColor(0, 0, 0);
    QTest::newRow("12") << 12 << QColor(255, 0, 0);
    // Here white stays pure white, unlike the border swatch of the properties dialog, which turns
    // grey.
    QTest::newRow("29 pure white") << 29 << QColor(255, 255, 255);
}

void TestTextDialogs::paletteSwatches()
{
    QFETCH(int, cell);
    QFETCH(QColor, color);
    QTextColorDialog palette(m_view.get());
    // The click on a swatch closes the palette with Accepted by itself; the answer does not call
    // accept().
    answerModal([&palette, cell](QWidget *) { press(&palette, palette.cells().at(cell).center()); });
    QCOMPARE(palette.exec(), int(QDialog::Accepted));
    QCOMPARE(palette.getColor(), color);
}

void TestTextDialogs::paletteMoreStartsAtTheLastSwatch()
{
    QTextColorDialog palette(m_view.get());
    QColor offered;
    answerModal([&palette, &offered](QWidget *) {
        // The inner answer is armed before the click, because the click opens a second modal
        // dialog and does not return until that one closes.
        answerModal([&offered](QWidget *w) {
            auto *dialog = qobject_cast<QColorDialog *>(w);
            QVERIFY(dialog);
            offered = dialog->currentColor();
            // A colour unlike the offered one, so the result can be told apart from the preset.
            dialog->setCurrentColor(QColor(1, 2, 3));
            dialog->accept();
        });
        press(&palette, palette.cells().at(30).center());
    });
    QCOMPARE(palette.exec(), int(QDialog::Accepted));
    // The dialog must open on this brown, and not on the white of cell 29, when nothing has been
    // picked before.
    QCOMPARE(offered, QColor(165, 42, 0));
    QCOMPARE(palette.getColor(), QColor(1, 2, 3));
}

void TestTextDialogs::paletteGapsAndOutside_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("closes");
    QTest::newRow("gap between swatches") << QPoint(29, 15) << false;
    QTest::newRow("on the border frame") << QPoint(5, 60) << false;
    QTest::newRow("outside") << QPoint(300, 300) << true;
}

// The points are in the palette's own coordinates. One beyond its edge still reaches it, since the
// click is sent straight to the widget.
void TestTextDialogs::paletteGapsAndOutside()
{
    QFETCH(QPoint, point);
    QFETCH(bool, closes);
    QTextColorDialog palette(m_view.get());
    palette.move(10, 10);
    bool stillOpen = false;
    answerModal([&palette, point, &stillOpen](QWidget *) {
        press(&palette, point);
        // Read before reject(), because a click that closes the palette and the reject() below
        // both make exec() return Rejected; this flag is what tells them apart.
        stillOpen = palette.isVisible();
        // Ends exec() in the rows where the click leaves the palette open.
        palette.reject();
    });
    QCOMPARE(palette.exec(), int(QDialog::Rejected));
    QCOMPARE(stillOpen, !closes);
    QVERIFY(!palette.getColor().isValid());
}

void TestTextDialogs::pickerCells_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("symbol");
    QTest::newRow("0") << 0 << "~";
    QTest::newRow("7") << 7 << "$";
    QTest::newRow("25") << 25 << "9";
    // An escaped literal: the expected symbol is a single backslash.
    QTest::newRow("34") << 34 << "\\";
    QTest::newRow("39") << 39 << "}";
}

void TestTextDialogs::pickerCells()
{
    QFETCH(int, cell);
    QFETCH(QString, symbol);
    QTextEditSymbolDialog picker(m_view.get());
    // As in the colour palette, clicking a cell both picks its symbol and accepts the dialog.
    answerModal([&picker, cell](QWidget *) { press(&picker, picker.cells().at(cell).center()); });
    QCOMPARE(picker.exec(), int(QDialog::Accepted));
    QCOMPARE(picker.getSymbol(), symbol);
}

void TestTextDialogs::pickerGapsAndOutside_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("closes");
    QTest::newRow("gap between cells") << QPoint(34, 20) << false;
    QTest::newRow("frame outside the cells") << QPoint(9, 60) << false;
    QTest::newRow("outside") << QPoint(400, 400) << true;
}

void TestTextDialogs::pickerGapsAndOutside()
{
    QFETCH(QPoint, point);
    QFETCH(bool, closes);
    QTextEditSymbolDialog picker(m_view.get());
    picker.move(10, 10);
    bool stillOpen = false;
    answerModal([&picker, point, &stillOpen](QWidget *) {
        press(&picker, point);
        // Taken before reject() for the same reason as in paletteGapsAndOutside().
        stillOpen = picker.isVisible();
        picker.reject();
    });
    QCOMPARE(picker.exec(), int(QDialog::Rejected));
    QCOMPARE(stillOpen, !closes);
    QVERIFY(picker.getSymbol().isEmpty());
}

void TestTextDialogs::pickerHover()
{
    QTextEditSymbolDialog picker(m_view.get());
    // Shown without exec(), as the moves are made from the test itself and no result is awaited.
    picker.show();
    QTest::mouseMove(&picker, picker.cells().at(3).center());
    QTRY_COMPARE(picker.hoverRect(), picker.cells().at(3));
    QTest::mouseMove(&picker, QPoint(34, 20));
    // Over the gap between cells the last hovered cell keeps its mark; the mark goes when the
    // pointer reaches (3, 3), outside the cells.
    QTRY_COMPARE(picker.hoverRect(), picker.cells().at(3));
    QTest::mouseMove(&picker, QPoint(3, 3));
    QTRY_VERIFY(picker.hoverRect().isNull());
}

QTEST_MAIN(TestTextDialogs)
#include "tst_textdialogs.moc"
