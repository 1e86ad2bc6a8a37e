// The embedded text box: handles, drag limits, the refit, the border and the list indent rule.
#include "recordingview.h"

#include "qtexteditctrl.h"
#include "qtexteditembcontrol.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextList>
#include <QtTest>

#include <memory>

namespace {

// Builds one mouse event by hand and delivers it synchronously, so its effect is in place on
// return. A move has no changed button, while a press or release names the left one. The buttons
// argument is the state after the event, which is why a release passes Qt::NoButton.
void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Sends a single move between press and release. Positions are local, and the global point is
// worked out anew for each event, so once the move has shifted the widget the release maps to
// another screen point.
void drag(QWidget *w, QPoint from, QPoint to)
{
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// The family is fixed along with the size because the refit and indent tests depend on how large
// the text comes out.
QTextCharFormat sized(qreal points)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList {QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(points);
    return format;
}

// cursorRect() is relative to the viewport, so the scroll value is added to get a position that
// does not depend on scrolling: y 100, height 17 and scroll 50 give 167.
int endBottom(QTextEdit *edit)
{
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    const QRect r = edit->cursorRect(cursor);
    return r.y() + r.height() + edit->verticalScrollBar()->value();
}

} // namespace

class TestTextControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void handleDrags_data();
    void handleDrags();
    void widthRefit_data();
    void widthRefit();
    void unframedIgnoresTheMouse();
    void wheelChangesNothing();
    void borderRectangle();
    void largeListItemsIndent_data();
    void largeListItemsIndent();
    void longPasteGrowsInOneGo();

private:
    std::unique_ptr<RecordingView> m_view;
    // Owned by m_view as its child, and valid from init() until cleanup().
    QTextEditEmbControl *m_control = nullptr;
};

void TestTextControl::init()
{
    m_view = std::make_unique<RecordingView>();
    m_view->resize(900, 700);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_control = new QTextEditEmbControl(m_view.get());
    // The expected rectangles in the tests are worked out from this geometry, so changing it means
    // changing them too.
    m_control->setGeometry(300, 200, 200, 150);
    m_control->showOut(true);
}

// Deleting the view deletes the control with it; m_control must not be used again until the next
// init().
void TestTextControl::cleanup()
{
    m_view.reset();
}

void TestTextControl::handleDrags_data()
{
    QTest::addColumn<QPoint>("press"); // in the control
    QTest::addColumn<QPoint>("to"); // in the control
    QTest::addColumn<QRect>("expected");

    // 200 x 150 at (300, 200): left band centre (6, 75), bottom band centre (100, 144).
    QTest::newRow("left handle, 5 pixels off: width") << QPoint(6, 80) << QPoint(-30, 80) << QRect(270, 200, 230, 150);
    // One pixel beyond the handle's reach the whole box follows the drag: 6 to -30 is 36 pixels,
    // so x goes from 300 to 264. In the row above, the left edge lands on the pointer instead, 300
    // - 30 = 270, and the right edge stays put.
    QTest::newRow("left band, 6 pixels off: move") << QPoint(6, 81) << QPoint(-30, 81) << QRect(264, 200, 200, 150);
    QTest::newRow("left handle past the right limit")
        << QPoint(6, 75) << QPoint(190, 75) << QRect(499 - 31, 200, 32, 150);
    QTest::newRow("bottom handle to 16 pixels: nothing")
        << QPoint(100, 144) << QPoint(100, 16) << QRect(300, 200, 200, 150);
    // The press at 194 and the move to 230 are 36 apart, so the width becomes 200 + 36 while the
    // left edge stays.
    QTest::newRow("right handle wider") << QPoint(194, 75) << QPoint(230, 75) << QRect(300, 200, 236, 150);
}

void TestTextControl::handleDrags()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, to);
    QFETCH(QRect, expected);
    m_control->repaint();
    // Cleared just before the drag, so that the flag checked below can come from the drag alone.
    m_control->getTextEdit()->document()->setModified(false);
    drag(m_control, press, to);
    QCOMPARE(m_control->geometry(), expected);
    // A resize counts as an edit of the text; a move does not.
    QCOMPARE(m_control->getTextEdit()->document()->isModified(), expected.size() != QSize(200, 150));
}

// The two widths sit on either side of the limit: 71 is one pixel short and is refitted to 76,
// while 72 is left alone.
void TestTextControl::widthRefit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    QTest::newRow("m + 31 grows to m + 36") << 40 + 31 << 40 + 36;
    QTest::newRow("m + 32 stays") << 40 + 32 << 40 + 32;
}

void TestTextControl::widthRefit()
{
    QFETCH(int, width);
    QFETCH(int, expected);
    m_control->getTextEdit()->textCursor().insertText(QStringLiteral("W"), sized(40));
    // The height is ample for one line, so the width is the tight dimension.
    m_control->resize(width, 400);
    m_control->adjustedTextEditSize();
    QCOMPARE(m_control->width(), expected);
    // The editor is inset by 12 on each side, so a control 76 wide holds an editor 52 wide.
    QCOMPARE(m_control->getTextEdit()->geometry(), QRect(12, 12, expected - 24, m_control->height() - 24));
}

void TestTextControl::unframedIgnoresTheMouse()
{
    m_control->showOut(false);
    // The same kind of press on the left handle resizes a framed control.
    drag(m_control, QPoint(6, 75), QPoint(-30, 75));
    drag(m_control, QPoint(100, 3), QPoint(200, 300));
    QCOMPARE(m_control->geometry(), QRect(300, 200, 200, 150));
    QCOMPARE(m_control->getTextEdit()->palette().color(QPalette::Base).alpha(), 0);
}

void TestTextControl::wheelChangesNothing()
{
    QTextEdit *edit = m_control->getTextEdit();
    // Twenty lines in a box cut down to 80 pixels leave the wheel something to scroll. The
    // starting value is read after the resize, which may itself move the scroll bar.
    edit->setPlainText(QString(QStringLiteral("line\n")).repeated(20));
    m_control->resize(200, 80);
    const int before = edit->verticalScrollBar()->value();
    QWheelEvent wheel(QPointF(50, 20), QPointF(edit->viewport()->mapToGlobal(QPoint(50, 20))), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit->viewport(), &wheel);
    QCOMPARE(edit->verticalScrollBar()->value(), before);
}

void TestTextControl::borderRectangle()
{
    tagTextFrame frame;
    frame.nFlags = 1;
    frame.borderColor = Qt::red;
    frame.nBorderWidth = 4;
    frame.nPenStyle = Qt::SolidLine;
    // Unframed, so no hatched band covers the border's pixels.
    m_control->showOut(false);
    m_control->setTextFrame(frame);
    const QRect text = m_control->getTextEdit()->geometry();
    QCOMPARE(m_control->borderRect(), text.adjusted(-2, -2, 2, 2));

    const QImage image = m_control->grab().toImage();
    QCOMPARE(QColor(image.pixel(text.x() - 1, text.center().y())), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(text.x() - 3, text.center().y())), QColor(Qt::red));
    QVERIFY(QColor(image.pixel(text.x() - 5, text.center().y())) != QColor(Qt::red));

    // Colour, width and style stay set, so it is the flag alone that takes the border away.
    frame.nFlags = 0;
    m_control->setTextFrame(frame);
    QCOMPARE(m_control->borderPen().style(), Qt::NoPen);
}

void TestTextControl::largeListItemsIndent_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<int>("indent");
    QTest::newRow("40 points") << qreal(40) << 1;
    QTest::newRow("36 points") << qreal(36) << 0;
}

void TestTextControl::largeListItemsIndent()
{
    QFETCH(qreal, points);
    QFETCH(int, indent);
    QTextCursor cursor = m_control->getTextEdit()->textCursor();
    QTextListFormat list;
    list.setStyle(QTextListFormat::ListCircle);
    // The list is made while the document is still empty, so the text typed next becomes the item
    // in the first block.
    cursor.createList(list);
    cursor.insertText(QStringLiteral("item"), sized(points));
    QCOMPARE(m_control->getTextEdit()->document()->firstBlock().blockFormat().indent(), indent);
}

void TestTextControl::longPasteGrowsInOneGo()
{
    QTextEdit *edit = m_control->getTextEdit();
    QStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines << QStringLiteral("line %1").arg(i);
    edit->textCursor().insertText(lines.join('\n'));
    const int b = endBottom(edit);
    // Grown by whole 2-pixel steps from 150 to the first height where the end fits.
    QVERIFY(b + 6 <= m_control->height() - 26);
    // Together with the check above this pins the height to the smallest step that fits: an end at
    // 1001 needs at least 1033, and even steps from 150 give 1034, where 1007 fits in 1008 but not
    // in 1006.
    QVERIFY(b + 6 > m_control->height() - 2 - 26);
    QCOMPARE((m_control->height() - 150) % 2, 0);
}

QTEST_MAIN(TestTextControl)
#include "tst_textcontrol.moc"
