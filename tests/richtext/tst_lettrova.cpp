// The editing window through the static core: the interface operations, the close box, the
// format tool bar, and the popups and dialogs it runs.
#include "fragmentdescription.h"
#include "recordingview.h"

#include "qlettrovadialog.h"
#include "qtextboxproperties.h"
#include "qtextcolordialog.h"
#include "qtexteditctrl.h"
#include "qtexteditembcontrol.h"
#include "qtexteditsymboldialog.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextList>
#include <QtTest>

#include <cmath>

#include <functional>
#include <memory>

using Action = std::function<void(QLettrovaDialog *)>;

// Lets a std::function be a column of a test table, so that a row can carry its own steps and
// checks.
Q_DECLARE_METATYPE(Action)

namespace {

const QString Family = QStringLiteral("DejaVu Sans");

// Sets family and size only; weight, colour and the rest stay unset in the inserted text.
QTextCharFormat sized(qreal points)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList {Family});
    format.setFontPointSize(points);
    return format;
}

void click(QWidget *w, QPoint pos)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, pos);
}

QTextBlock firstBlock(QLettrovaDialog *editor)
{
    return editor->textEdit()->document()->firstBlock();
}

void selectAll(QLettrovaDialog *editor)
{
    // textCursor() returns a copy, so the selection takes effect only once the cursor is set back.
    QTextCursor cursor = editor->textEdit()->textCursor();
    cursor.select(QTextCursor::Document);
    editor->textEdit()->setTextCursor(cursor);
}

// A text fragment of runs of one format each: family, size, weight and colour.
QString fragment(const QStringList &runs)
{
    // The outer tspan is the paragraph, the inner one its line. The runs are joined with nothing
    // between them, as a separator would become part of the XML between runs.
    return QStringLiteral(
        "<svg><text><tspan justification=\"left\" bullet=\"0\"><tspan>%1</tspan></tspan></text></svg>")
        .arg(runs.join(QString()));
}

// The text goes into the XML unescaped, so it must hold no markup characters. A run that is not
// bold has no font-weight attribute at all.
QString run(const QString &text, int points, bool bold, const QString &colour)
{
    return QStringLiteral("<tspan font-family=\"%1\" font-size=\"%2\"%3 fill=\"%4\">%5</tspan>")
        .arg(Family)
        .arg(points)
        .arg(bold ? QStringLiteral(" font-weight=\"600\"") : QString())
        .arg(colour, text);
}

// What the format bar shows: size, family, bold (and whether it can be switched), italic, swatch.
QString barState(QLettrovaDialog *e)
{
    // The colour button has no text to read, so the current colour is taken from the middle pixel
    // of its 16 x 16 icon.
    const QColor swatch = e->button(QLettrovaDialog::FontColor)->icon().pixmap(16, 16).toImage().pixelColor(8, 8);
    return QStringLiteral("%1 %2 bold=%3%4 italic=%5 %6")
        .arg(e->sizeBox()->currentText(), e->familyBox()->currentText())
        .arg(int(e->button(QLettrovaDialog::Bold)->isChecked()))
        .arg(e->button(QLettrovaDialog::Bold)->isEnabled() ? QString() : QStringLiteral(" disabled"))
        .arg(int(e->button(QLettrovaDialog::Italic)->isChecked()))
        .arg(swatch.name());
}

// Picks an entry of a box of the bar as a teacher does: a click opens the list, the entry is
// typed and taken with Return.
void pickFromList(QComboBox *box, const QString &entry)
{
    // A failed check in a helper only returns from the helper; the calling test goes on, though it
    // is already marked as failed.
    QVERIFY(box->findText(entry) >= 0);
    click(box, box->rect().center());
    // The list opens and closes through the event loop, so both states are waited for. Reading the
    // box before the list has closed could still show the old entry.
    QTRY_VERIFY(box->view()->isVisible());
    QTest::keyClicks(box->view(), entry);
    QTest::keyClick(box->view(), Qt::Key_Return);
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(box->currentText(), entry);
}

} // namespace

// Every test function, and every row of a table, starts with a new view and a new editor from
// init() and ends in cleanup(). The view owns the window side and records the events sent to it;
// the editor is given up through release().
class TestLettrova : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void graphicId();
    void typedTextTakesTheDefaultProperties();
    void svgRoundTrip();
    void modifiedFlag_data();
    void modifiedFlag();
    void placement_data();
    void placement();
    void bound();
    void maxTextListIndent_data();
    void maxTextListIndent();
    void transferToSvg_data();
    void transferToSvg();
    void closeBoxSendsOneEvent();
    void releaseLeavesNothingOnTheView();
    void toolBar_data();
    void toolBar();
    void familyWithoutBold();
    void barShowsTheTextEditedAgain_data();
    void barShowsTheTextEditedAgain();
    void formatChosenBeforeTheFirstCharacterIsKept_data();
    void formatChosenBeforeTheFirstCharacterIsKept();
    void titleBarPressReleasedOnCloseBox();
    void popupsStayInsideTheView();
    void releaseDuringModalRuns_data();
    void releaseDuringModalRuns();
    void releaseInsideTheBorderColourDialog();

private:
    QLettrovaDialog *showEditor(const QString &text = QString(), qreal points = 12);

    std::unique_ptr<RecordingView> m_view;
    // Becomes null by itself when the editor is destroyed, which some tests bring about on
    // purpose.
    QPointer<QLettrovaDialog> m_editor;
};

void TestLettrova::init()
{
    // The view has to be on the screen before the editor is made, since the tests compare
    // positions and open popups over it.
    m_view = std::make_unique<RecordingView>();
    m_view->setGeometry(0, 0, 1000, 700);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_editor = new QLettrovaDialog(m_view.get());
}

void TestLettrova::cleanup()
{
    // A test that destroyed the editor has left this pointer null, so it is not released a second
    // time. The view goes last because the editor was created on it.
    if (m_editor)
        m_editor->release();
    m_view.reset();
}

// Opens the editor on an empty text with known defaults, then inserts the text directly with an
// explicit format. No key events are involved, so tests about typing send their own keys. The size
// is cut to an int for the defaults but used as given for the inserted text.
QLettrovaDialog *TestLettrova::showEditor(const QString &text, qreal points)
{
    tagText props;
    props.strFamily = Family;
    props.nPointSize = int(points);
    props.color = Qt::black;
    m_editor->setDefaultTextProp(&props);
    m_editor->showTextEditCtl(QRectF(200, 300, 300, 100), true);
    if (!text.isEmpty())
        m_editor->textEdit()->textCursor().insertText(text, sized(points));
    return m_editor;
}

void TestLettrova::graphicId()
{
    // A new editor has the id -1 until one is set.
    QCOMPARE(m_editor->getGraphicId(), -1);
    m_editor->setGraphicId(7);
    QCOMPARE(m_editor->getGraphicId(), 7);
}

void TestLettrova::typedTextTakesTheDefaultProperties()
{
    tagText props;
    props.strFamily = QStringLiteral("DejaVu Serif");
    props.nPointSize = 36;
    props.color = Qt::blue;
    // With this style the fragment must show weight 600 and italic, and no text-decoration.
    props.nStyle = 1 | 2;
    m_editor->setDefaultTextProp(&props);
    m_editor->showTextEditCtl(QRectF(200, 300, 300, 100), true);
    // The keys pass through the editor's own key handling, so the format found in the fragment can
    // only come from the defaults set above.
    QTest::keyClicks(m_editor->textEdit(), QStringLiteral("Hi"));
    const QString svg = m_editor->getSvg();
    // The last entry, with its brackets, also requires both letters to share one run: a fragment
    // split between H and i would not contain it.
    for (const char *expected : {"font-family=\"DejaVu Serif\"", "font-size=\"36\"", "font-weight=\"600\"",
             "font-style=\"italic\"", "fill=\"#0000ff\"", ">Hi<"})
        QVERIFY2(svg.contains(QLatin1String(expected)), expected);
    QVERIFY(!svg.contains(QLatin1String("text-decoration")));
    QVERIFY(m_editor->button(QLettrovaDialog::Italic)->isChecked());
    QCOMPARE(m_editor->sizeBox()->currentText(), QStringLiteral("36"));
}

void TestLettrova::svgRoundTrip()
{
    showEditor(QStringLiteral("Hello"), 20);
    QTextCursor cursor = m_editor->textEdit()->textCursor();
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("world"), sized(30));
    QString svg = m_editor->getSvg();
    QVERIFY(!svg.isEmpty());

    QLettrovaDialog *second = new QLettrovaDialog(m_view.get());
    second->setSvg(svg);
    // The descriptions are compared, not the raw strings, because attribute order and the x and y
    // values may differ between two equal texts.
    QCOMPARE(FragmentDescription::ofFragment(second->getSvg()), FragmentDescription::ofFragment(svg));
    // cleanup() knows only m_editor, so a further editor has to be released here.
    second->release();
}

void TestLettrova::modifiedFlag_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("modified");
    QTest::newRow("opened only") << Action([](QLettrovaDialog *) {}) << false;
    QTest::newRow("typed") << Action([](QLettrovaDialog *e) { QTest::keyClicks(e->textEdit(), QStringLiteral("x")); })
                           << true;
    QTest::newRow("handle dragged") << Action([](QLettrovaDialog *e) {
        QWidget *c = e->embControl();
        // A point 6 pixels in from the right edge at half height, where the resize handle is
        // grabbed.
        const QPoint handle(c->width() - 6, c->height() / 2);
        QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, handle);
        // For a move the button is NoButton and the held buttons are given separately; Left among
        // them marks this as a drag. The global position has to match the local one, as a handler
        // may use either.
        QMouseEvent move(QEvent::MouseMove, QPointF(handle + QPoint(40, 0)),
            QPointF(c->mapToGlobal(handle + QPoint(40, 0))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c, &move);
        QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, handle + QPoint(40, 0));
    }) << true;
    QTest::newRow("properties accepted") << Action([](QLettrovaDialog *e) {
        // The answer must be set up before the click: the dialog runs inside click(), which
        // returns only when the dialog has ended. Accepting counts as a modification even though
        // nothing in the dialog was changed, while cancelling does not.
        answerModal([](QWidget *w) {
            QVERIFY(qobject_cast<QTextboxProperties *>(w));
            static_cast<QDialog *>(w)->accept();
        });
        e->button(QLettrovaDialog::Properties)->click();
    }) << true;
    QTest::newRow("properties cancelled") << Action([](QLettrovaDialog *e) {
        answerModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
        e->button(QLettrovaDialog::Properties)->click();
    }) << false;
}

void TestLettrova::modifiedFlag()
{
    QFETCH(Action, action);
    QFETCH(bool, modified);
    QString svg
        = QStringLiteral("<svg><text><tspan justification=\"left\" bullet=\"0\"><tspan><tspan font-family=\"DejaVu "
                         "Sans\" font-size=\"14\">Old text</tspan></tspan></tspan></text></svg>");
    // The text is reopened as an existing one: content and frame first, then show, then activate.
    // None of these steps may set the flag, which the row "opened only" checks by doing nothing
    // more.
    m_editor->setGraphicId(3);
    m_editor->setSvg(svg);
    tagTextFrame frame;
    frame.nFlags = 2;
    frame.fillColor = Qt::yellow;
    m_editor->setTextFrame(frame);
    m_editor->showTextEditCtl(QRectF(100, 200, 150, 40), true);
    m_editor->activateTextEdit();
    // Delivers events still waiting from the opening, so that they count as part of it and not of
    // the action.
    QCoreApplication::processEvents();
    action(m_editor);
    QCOMPARE(m_editor->isModify(), modified);
}

void TestLettrova::placement_data()
{
    // Read at run time, so the expected position near the right edge follows the screen in use.
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    QTest::addColumn<QPoint>("globalBox"); // where the text box's top-left lands on the screen
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("top at 150") << QPoint(88, 150) << QPoint(88, 68);
    QTest::newRow("top at 300") << QPoint(88, 300) << QPoint(88, 208);
    // With the box 100 pixels from the edge, the editor starts 335 pixels to the left of it
    // instead of level with it. The top stays at 208, as in the row above.
    QTest::newRow("100 from the right edge") << QPoint(screenWidth - 100, 300) << QPoint(screenWidth - 435, 208);
}

void TestLettrova::placement()
{
    QFETCH(QPoint, globalBox);
    QFETCH(QPoint, topLeft);
    // The view may not sit exactly at the screen's origin, so the wanted screen position is
    // converted to the view's coordinates.
    const QPoint local = m_view->mapFromGlobal(globalBox);
    // The rectangle passed in lies 12 pixels right of and below the spot where the control must
    // appear; the last check expects the control back at local.
    const QRectF rect(local.x() + 12, local.y() + 12, 50, 50);
    m_editor->showTextEditCtl(rect, true);
    QCOMPARE(m_editor->geometry().topLeft(), topLeft);
    QCOMPARE(m_editor->embControl()->pos(), local);
}

void TestLettrova::bound()
{
    showEditor(QStringLiteral("ab"), 12);
    const QTextLayout *layout = firstBlock(m_editor).layout();
    const QRectF natural = layout->lineAt(0).naturalTextRect();
    QRect bound = m_editor->getBound();
    QCOMPARE(bound.topLeft(), m_editor->embControl()->pos() + QPoint(14, 14));
    // The right edge within the document (past its margin), rounded up.
    QCOMPARE(bound.width(), 8 + int(std::ceil(layout->position().x() + natural.x() + natural.width())));
    QVERIFY(bound.height() <= m_editor->textEdit()->height());

    m_editor->button(QLettrovaDialog::AlignCenter)->click();
    bound = m_editor->getBound();
    // Once the text is centred the bound is as wide as the text box, no longer as wide as the
    // text.
    QCOMPARE(bound.width(), m_editor->textEdit()->width());
}

void TestLettrova::maxTextListIndent_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<int>("expected");
    // The answer is a point size, not a level. -1 stands for two cases: large text outside a list,
    // and a list whose text is too small to count.
    QTest::newRow("no list") << qreal(48) << false << -1;
    QTest::newRow("24 points") << qreal(24) << true << -1;
    QTest::newRow("36 points") << qreal(36) << true << 36;
    QTest::newRow("48 points") << qreal(48) << true << 48;
}

void TestLettrova::maxTextListIndent()
{
    QFETCH(qreal, points);
    QFETCH(bool, listed);
    QFETCH(int, expected);
    // The text box would give a large item its extra level at once; the question is about
    // items without it.
    const QSignalBlocker blocker(m_editor->textEdit());
    QTextCursor cursor(m_editor->textEdit()->document());
    cursor.insertText(QStringLiteral("item"), sized(points));
    if (listed) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListCircle);
        cursor.createList(list);
        {
            // Sets the level to 0 whatever creating the list left behind, so that the item truly
            // lacks the extra level.
            QTextBlockFormat format = cursor.blockFormat();
            format.setIndent(0);
            cursor.setBlockFormat(format);
        }
    }
    QCOMPARE(m_editor->getMaxTextListIndent(), expected);
}

void TestLettrova::transferToSvg_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("abc") << "abc"
                         << "abc";
    // The final character is a control character that XML 1.0 cannot carry, so it is missing from
    // the text read back. The brackets and the ampersand must come through as text.
    QTest::newRow("markup stays text") << QStringLiteral("a < b & <b>c</b>\x01") << "a < b & <b>c</b>";
}

void TestLettrova::transferToSvg()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    // Both arguments are read and written: the rectangle comes back fitted to the text, and the
    // string comes back as a fragment.
    QRect rect(0, 0, 1000, 700);
    QString inOut = text;
    QVERIFY(m_editor->transferToSvg(rect, inOut));

    // A plain QTextEdit supplies the font the size is expected to be based on. The width is the
    // measured text plus 35; the height is that of a document laid out at this new width, plus 45.
    QTextEdit probe;
    const int measured = QFontMetrics(probe.currentFont()).size(Qt::TextExpandTabs, text).width();
    QCOMPARE(rect.width(), measured + 35);
    QTextDocument document;
    QTextCursor(&document).insertText(text);
    document.setDefaultFont(probe.currentFont());
    // The width has to be set before size() is read, because line breaks, and so the height,
    // depend on it.
    document.setTextWidth(rect.width());
    QCOMPARE(rect.height(), int(document.size().height()) + 45);

    QLettrovaDialog *reader = new QLettrovaDialog(m_view.get());
    reader->setSvg(inOut);
    QCOMPARE(reader->textEdit()->toPlainText(), readBack);
    reader->release();
}

void TestLettrova::closeBoxSendsOneEvent()
{
    showEditor(QStringLiteral("x"));
    bool aliveInside = false;
    // Runs while the view is handling the event, and records the state at that moment: the editor
    // still exists, is already hidden and has the id -1.
    m_view->onClosed
        = [this, &aliveInside] { aliveInside = m_editor && m_editor->getGraphicId() == -1 && !m_editor->isVisible(); };
    const QPoint box = QLettrovaDialog::closeBoxRect(m_editor->width()).center();
    click(m_editor, box);
    QCOMPARE(m_view->events, QList<int> {2224});
    QVERIFY(aliveInside);
    // The close box only hides and notifies. Giving the editor up is left to the receiver, so it
    // must still exist after the click.
    QVERIFY(m_editor);
}

void TestLettrova::releaseLeavesNothingOnTheView()
{
    showEditor(QStringLiteral("x"));
    m_editor->release();
    // The search covers children at every depth and runs before any event is processed, so an
    // object merely queued for deletion on the view would still be counted.
    QCOMPARE(m_view->findChildren<QObject *>().size(), 0);
}

// Every row opens "text" at the given size with the cursor at the start. An action that needs a
// selection makes it itself.
void TestLettrova::toolBar_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<Action>("action");
    QTest::addColumn<Action>("check");

    QTest::newRow("bold") << qreal(12) << Action([](QLettrovaDialog *e) {
        selectAll(e);
        e->button(QLettrovaDialog::Bold)->click();
    }) << Action([](QLettrovaDialog *e) { QVERIFY(e->getSvg().contains("font-weight=\"600\"")); });
    QTest::newRow("size 48") << qreal(12) << Action([](QLettrovaDialog *e) {
        selectAll(e);
        e->sizeBox()->setCurrentIndex(e->sizeBox()->findText("48"));
        // Changing the index from code does not send textActivated, which Qt keeps for a choice by
        // the user, so it is sent by hand.
        emit e->sizeBox()->textActivated(QStringLiteral("48"));
    }) << Action([](QLettrovaDialog *e) { QVERIFY(e->getSvg().contains("font-size=\"48\"")); });
    // At this size the first click gives the item both a list and one indent level; the second
    // click has to take both away.
    QTest::newRow("bullets on at 36 points, then off") << qreal(36) << Action([](QLettrovaDialog *e) {
        e->button(QLettrovaDialog::Bullets)->click();
        const QTextBlock block = firstBlock(e);
        QVERIFY(block.textList());
        QCOMPARE(block.textList()->format().style(), QTextListFormat::ListCircle);
        QCOMPARE(block.blockFormat().indent(), 1);
        e->button(QLettrovaDialog::Bullets)->click();
    }) << Action([](QLettrovaDialog *e) {
        QVERIFY(!firstBlock(e).textList());
        QCOMPARE(firstBlock(e).blockFormat().indent(), 0);
    });
    // The two exclude each other: switching one on must release the other.
    QTest::newRow("superscript after subscript") << qreal(12) << Action([](QLettrovaDialog *e) {
        selectAll(e);
        e->button(QLettrovaDialog::Subscript)->click();
        e->button(QLettrovaDialog::Superscript)->click();
    }) << Action([](QLettrovaDialog *e) {
        QVERIFY(!e->button(QLettrovaDialog::Subscript)->isChecked());
        QVERIFY(e->button(QLettrovaDialog::Superscript)->isChecked());
        QVERIFY(e->getSvg().contains("baseline-shift=\"super\""));
    });
    QTest::newRow("swatch 12") << qreal(12) << Action([](QLettrovaDialog *e) {
        selectAll(e);
        answerModal([](QWidget *w) {
            auto *palette = dynamic_cast<QTextColorDialog *>(w);
            QVERIFY(palette);
            click(palette, palette->cells().at(12).center());
        });
        // The click returns only when the palette has closed, so the colour is already applied
        // when the check runs.
        e->button(QLettrovaDialog::FontColor)->click();
    }) << Action([](QLettrovaDialog *e) { QVERIFY(e->getSvg().contains("fill=\"#ff0000\"")); });
    QTest::newRow("symbol cell 34") << qreal(12) << Action([](QLettrovaDialog *e) {
        answerModal([](QWidget *w) {
            auto *picker = dynamic_cast<QTextEditSymbolDialog *>(w);
            QVERIFY(picker);
            click(picker, picker->cells().at(34).center());
        });
        // The cursor is at the start, so the backslash from this cell goes in front of "text".
        e->button(QLettrovaDialog::Symbol)->click();
    }) << Action([](QLettrovaDialog *e) { QCOMPARE(e->textEdit()->toPlainText(), QStringLiteral("\\text")); });
    QTest::newRow("increase indent stops at the width") << qreal(12) << Action([](QLettrovaDialog *e) {
        // One hundred clicks are meant to go past the limit. The last level reached must still fit
        // and the next one must not: with an indent width of 40 and a box 300 wide, level 7 gives
        // 292 and level 8 would give 332.
        for (int i = 0; i < 100; ++i)
            e->button(QLettrovaDialog::IncreaseIndent)->click();
    }) << Action([](QLettrovaDialog *e) {
        const int w = int(e->textEdit()->document()->indentWidth());
        const int b = firstBlock(e).blockFormat().indent();
        QVERIFY(b > 0);
        QVERIFY(12 + b * w < e->textEdit()->width());
        QVERIFY(12 + (b + 1) * w >= e->textEdit()->width());
    });
    for (const qreal points : {qreal(48), qreal(24)}) {
        QTest::addRow("decrease indent of a list item at %d points", int(points))
            << points << Action([](QLettrovaDialog *e) {
                   // The item is built directly, already at level 1, so both sizes start alike. At
                   // 48 points the level is kept, at 24 it falls to 0.
                   QTextCursor cursor = e->textEdit()->textCursor();
                   QTextListFormat list;
                   list.setStyle(QTextListFormat::ListCircle);
                   cursor.createList(list);
                   QTextBlockFormat format = cursor.blockFormat();
                   format.setIndent(1);
                   cursor.setBlockFormat(format);
                   e->button(QLettrovaDialog::DecreaseIndent)->click();
               })
            << Action([points](
                          QLettrovaDialog *e) { QCOMPARE(firstBlock(e).blockFormat().indent(), points > 35 ? 1 : 0); });
    }
}

void TestLettrova::toolBar()
{
    QFETCH(qreal, points);
    QFETCH(Action, action);
    QFETCH(Action, check);
    showEditor(QStringLiteral("text"), points);
    QTextCursor cursor = m_editor->textEdit()->textCursor();
    // Puts the cursor before the text, whatever inserting it did, so that rows without a selection
    // have a fixed starting point.
    cursor.movePosition(QTextCursor::Start);
    m_editor->textEdit()->setTextCursor(cursor);
    action(m_editor);
    check(m_editor);
}

void TestLettrova::familyWithoutBold()
{
    // A family the machine has with no bold face.
    const QString family = QStringLiteral("DejaVu Math TeX Gyre");
    // The test depends on a font that may not be installed, and is skipped without it.
    if (!QFontDatabase::families().contains(family))
        QSKIP("no family without a bold face installed");
    showEditor(QStringLiteral("text"));
    // Bold is on before the family changes, so the test shows that a family without it both
    // disables the button and clears it.
    m_editor->button(QLettrovaDialog::Bold)->setChecked(true);
    selectAll(m_editor);
    emit m_editor->familyBox()->textActivated(family);
    QVERIFY(!m_editor->button(QLettrovaDialog::Bold)->isEnabled());
    QVERIFY(!m_editor->button(QLettrovaDialog::Bold)->isChecked());
    emit m_editor->familyBox()->textActivated(Family);
    QVERIFY(m_editor->button(QLettrovaDialog::Bold)->isEnabled());
}

void TestLettrova::barShowsTheTextEditedAgain_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("bar");

    // The expected strings follow the layout of barState(), for example "12 DejaVu Sans bold=0
    // italic=0 #000000", and must change along with it.
    const QString plain = QStringLiteral("12 %1 bold=0 italic=0 #000000").arg(Family);
    const QString boldRed = QStringLiteral("24 %1 bold=1 italic=0 #ff0000").arg(Family);
    const QString plainText = fragment({run(QStringLiteral("Plain text"), 12, false, QStringLiteral("#000000"))});
    const QString boldRedText = fragment({run(QStringLiteral("Bold red"), 24, true, QStringLiteral("#ff0000"))});
    const QString mixed = fragment({run(QStringLiteral("Plain "), 12, false, QStringLiteral("#000000")),
        run(QStringLiteral("Bold red"), 24, true, QStringLiteral("#ff0000"))});

    QTest::newRow("plain 12, opened") << plainText << false << QList<int> {} << plain;
    QTest::newRow("plain 12 framed, opened") << plainText << true << QList<int> {} << plain;
    QTest::newRow("bold red 24, opened") << boldRedText << false << QList<int> {} << boldRed;
    QTest::newRow("bold red 24, cursor moved within it")
        << boldRedText << true << QList<int> {Qt::Key_Right, Qt::Key_Right, Qt::Key_End, Qt::Key_Left} << boldRed;
    QTest::newRow("mixed, moved into the bold run") << mixed << false << QList<int> {Qt::Key_End} << boldRed;
    // Home followed by one step to the right leaves the cursor after the first letter, inside the
    // plain run.
    QTest::newRow("mixed, moved into the bold run and back")
        << mixed << false << QList<int> {Qt::Key_End, Qt::Key_Home, Qt::Key_Right} << plain;
}

// Editing a text again, the bar shows the format at the cursor from the start and at every move.
void TestLettrova::barShowsTheTextEditedAgain()
{
    QFETCH(QString, svg);
    QFETCH(bool, framed);
    QFETCH(QList<int>, keys);
    QFETCH(QString, bar);

    m_editor->setSvg(svg);
    m_editor->setTextFrame(tagTextFrame());
    m_editor->showTextEditCtl(QRectF(100, 200, 300, 60), framed);
    m_editor->activateTextEdit();
    for (const int key : keys)
        QTest::keyClick(m_editor->textEdit(), Qt::Key(key));
    QCOMPARE(barState(m_editor), bar);
    // Moving the cursor and refreshing the bar must not count as editing.
    QVERIFY(!m_editor->isModify());
    // Bold switched off from the bar on a bold run is stored so.
    if (bar.contains(QLatin1String("bold=1"))) {
        selectAll(m_editor);
        // A real click on a button that is already down, so it toggles to off. The selection makes
        // it apply to the whole run.
        click(m_editor->button(QLettrovaDialog::Bold), m_editor->button(QLettrovaDialog::Bold)->rect().center());
        QVERIFY(!m_editor->getSvg().contains(QLatin1String("font-weight=\"600\"")));
    }
}

void TestLettrova::formatChosenBeforeTheFirstCharacterIsKept_data()
{
    QTest::addColumn<bool>("clickInBox");
    QTest::newRow("typed straight after") << false;
    QTest::newRow("clicked into the box, then typed") << true;
}

// A new, empty text: the size chosen from the bar is the size of what is typed next.
void TestLettrova::formatChosenBeforeTheFirstCharacterIsKept()
{
    QFETCH(bool, clickInBox);
    // With no text there is no character to carry the chosen size, so the editor has to remember
    // it until typing starts.
    showEditor();
    QCOMPARE(m_editor->sizeBox()->currentText(), QStringLiteral("12"));
    pickFromList(m_editor->sizeBox(), QStringLiteral("24"));
    // A text edit receives mouse events on its viewport. The click sets the cursor anew, which
    // must not discard the size just chosen.
    if (clickInBox)
        click(m_editor->textEdit()->viewport(), QPoint(5, 5));
    QCOMPARE(m_editor->sizeBox()->currentText(), QStringLiteral("24"));
    QTest::keyClicks(m_editor->textEdit(), QStringLiteral("Abc"));
    QCOMPARE(m_editor->textEdit()->toPlainText(), QStringLiteral("Abc"));
    QVERIFY2(m_editor->getSvg().contains(QLatin1String("font-size=\"24\"")), qPrintable(m_editor->getSvg()));
    QCOMPARE(m_editor->sizeBox()->currentText(), QStringLiteral("24"));

    // A new paragraph starts again in the default format.
    QTest::keyClick(m_editor->textEdit(), Qt::Key_Return);
    QTest::keyClicks(m_editor->textEdit(), QStringLiteral("d"));
    QCOMPARE(m_editor->sizeBox()->currentText(), QStringLiteral("12"));
}

void TestLettrova::titleBarPressReleasedOnCloseBox()
{
    showEditor();
    const QPoint before = m_editor->pos();
    // Press and release without a move between them: ending on the close box closes the editor,
    // though the press was on the title bar, and its position must stay the same.
    QTest::mousePress(m_editor, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    QTest::mouseRelease(
        m_editor, Qt::LeftButton, Qt::NoModifier, QLettrovaDialog::closeBoxRect(m_editor->width()).center());
    QCOMPARE(m_view->events, QList<int> {2224});
    QCOMPARE(m_editor->pos(), before);
}

void TestLettrova::popupsStayInsideTheView()
{
    // The view is made small and the editor moved near its lower right corner, so that popups have
    // to be shifted on both axes to fit.
    m_view->setGeometry(0, 0, 500, 200);
    showEditor(QStringLiteral("x"));
    m_editor->move(400, 150);
    QRect palette;
    answerModal([&palette](QWidget *w) {
        // Taken while the popup is open. Capturing the local by reference holds good, because the
        // click below does not return before this has run.
        palette = w->geometry();
        w->close();
    });
    m_editor->button(QLettrovaDialog::FontColor)->click();
    // QRect::right() is left + width - 1, so 1 is added to compare with the view's width; the same
    // goes for bottom().
    QCOMPARE(palette.right() + 1, 500);
    QCOMPARE(palette.bottom() + 1, 200);
    QRect picker;
    answerModal([&picker](QWidget *w) {
        picker = w->geometry();
        w->close();
    });
    m_editor->button(QLettrovaDialog::Symbol)->click();
    QCOMPARE(picker.right() + 1, 500);
    QCOMPARE(picker.bottom() + 1, 200);
}

void TestLettrova::releaseDuringModalRuns_data()
{
    QTest::addColumn<int>("button");
    // The buttons are stored as int and turned back into the enum at the click.
    QTest::newRow("colour palette") << int(QLettrovaDialog::FontColor);
    QTest::newRow("symbol picker") << int(QLettrovaDialog::Symbol);
    QTest::newRow("properties dialog") << int(QLettrovaDialog::Properties);
}

void TestLettrova::releaseDuringModalRuns()
{
    QFETCH(int, button);
    showEditor(QStringLiteral("x"));
    // A separate guarded pointer, copied into the answer, shows afterwards whether the editor has
    // really gone.
    QPointer<QLettrovaDialog> editor = m_editor;
    answerModal([editor](QWidget *w) {
        QPointer<QWidget> modal = w;
        editor->release();
        // The modal window may go together with the editor; if it is still there, it is closed so
        // that its run can end. The click then returns into code started by an editor that has
        // been released.
        if (modal)
            modal->close();
    });
    m_editor->button(QLettrovaDialog::Button(button))->click();
    QVERIFY(!editor);
}

void TestLettrova::releaseInsideTheBorderColourDialog()
{
    showEditor(QStringLiteral("x"));
    QPointer<QLettrovaDialog> editor = m_editor;
    answerModal([editor](QWidget *w) {
        auto *properties = qobject_cast<QTextboxProperties *>(w);
        QVERIFY(properties);
        // Set up before the press, since the colour dialog runs inside the handling of that press.
        // Two modal runs are then nested when the editor is released, and both have to unwind
        // before the outer click returns.
        answerModal([editor](QWidget *colour) {
            QVERIFY(qobject_cast<QColorDialog *>(colour));
            editor->release();
        });
        // Only a press: the dialog is gone before a release could reach it.
        const QPoint more = properties->cells().at(60).center();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(more), QPointF(properties->mapToGlobal(more)),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(properties, &press);
    });
    m_editor->button(QLettrovaDialog::Properties)->click();
    QVERIFY(!editor);
}

// The tests use widgets, so they need the main function that creates a QApplication.
QTEST_MAIN(TestLettrova)
#include "tst_lettrova.moc"
