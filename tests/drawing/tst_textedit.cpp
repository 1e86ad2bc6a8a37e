// The text tool, links and page titles of the drawing plug-in, with the real rich-text editor,
// object factory, command plug-in, document package and options manager loaded from a private
// application folder.
#include "enginefixture.h"
#include "followablelink.h"
#include "hangwatch.h"
#include "icommandbase.h"
#include "igraphicbase.h"
#include "isombrix.h"
#include "iverrick.h"
#include "privateappfolder.h"
#include "qdrawpage.h"
#include "qpelanor.h"
#include "shardrows.h"
#include "sharedtypes.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <sys/stat.h>

// Drives the engine as a user would, through facade calls and mouse events, and checks the
// objects, history steps, images and opened URLs that result. Each test row gets its own fixture
// from init, which also puts a recorder in place of the link opener, so the tests read m_opened
// and start no desktop program. The text tests share one path: a dragged frame opens the editor,
// words go into its document, ending the edit turns them into a history step, and the back image
// is then compared. main also serves as a second program without the editor, whose single line of
// output withoutEditor reads.
Q_DECLARE_METATYPE(LinkRefusal)

namespace {

// Only its presence counts: main asks whether it is set, so even the value 0 would select the
// probe.
const char *const kProbeVariable = "TEXTEDIT_PROBE_NO_EDITOR";

// Matches the exact class name at any depth below the parent, so the editor's widgets can be found
// without their headers. A subclass under another name does not match, the first match wins, and
// the result is null when there is none.
QWidget *childOfClass(QWidget *parent, const char *className)
{
    const QList<QWidget *> children = parent->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (qstrcmp(w->metaObject()->className(), className) == 0)
            return w;
    }
    return nullptr;
}

} // namespace

// QtTest finds the private slots by name: a function ending in _data fills the table of the test
// it is named after, and init and cleanup run around every row. Objects made in one row are
// therefore gone in the next.
class TestTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frameDrag_data();
    void frameDrag();
    void pressDuringEditEndsIt();
    void newTextEnd_data();
    void newTextEnd();
    void existingTextEnd_data();
    void existingTextEnd();
    void existingTextBoxAtZoom2();
    void clipboardTextBecomesFragment();
    void pastedTextsAreEditable();
    void withoutEditor();
    void textSurvivesSaveAndReopen();

    void followLinks_data();
    void followLinks();
    void fileLinkSurvivesSaveAndReopen_data();
    void fileLinkSurvivesSaveAndReopen();
    void pageLinks();
    void setLinkNeedsCurrentObject();
    void insertLinkSwitchesToArrow();

    void pageTitleFrameMapping_data();
    void pageTitleFrameMapping();
    void pageTitleEndsTextEdit();

private:
    // The cast is unchecked and holds only while the fixture's engine is a QPelanor; the tests
    // need it for calls such as endTextEdit and activeHyperlink.
    QPelanor *engine() const { return static_cast<QPelanor *>(m_fixture->engine()); }
    // Looked up at each call and not kept, because a test may open and close the editor several
    // times. It gives null when no editor is there, which type and clearText check.
    QTextEdit *textControl() const { return qobject_cast<QTextEdit *>(childOfClass(m_fixture->view, "QTextEditCtrl")); }
    // Appends through a copy of the editor's cursor, which edits the document directly without key
    // events: "Hello" and then " world" gives "Hello world". The QVERIFY leaves only this helper,
    // so the calling test goes on after a failure here.
    void type(const QString &text)
    {
        QTextEdit *edit = textControl();
        QVERIFY(edit);
        QTextCursor cursor = edit->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }
    // Empties the document but leaves the editor open. For an existing object, ending the edit in
    // this state is what produces the "delete" step.
    void clearText()
    {
        QTextEdit *edit = textControl();
        QVERIFY(edit);
        QTextCursor cursor = edit->textCursor();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    }
    // A text object written through the editor at a view point; the object it made.
    IGraphicBase *writeText(QPoint at, const QString &text);
    bool hasCommand(const QString &name) const;
    // An index past the end gives null instead of a crash in the list. Callers take the last entry
    // as the newest object and use the pointer without releasing it.
    IGraphicBase *graphicAt(int index) const
    {
        QList<IGraphicBase *> all;
        m_fixture->page()->getAllGraphics(all, false);
        return all.value(index, nullptr);
    }
    int plainEvents(int type) const { return int(m_fixture->view->plainEvents.count(type)); }
    QStringList historyTypes() const;

    // Made in init and deleted in cleanup, so pointers to pages, objects or the view must not be
    // carried from one row to another.
    EngineFixture *m_fixture = nullptr;
    // The URLs handed to the opener since init, in order, including those the recorder then
    // reported as not opened.
    QList<QUrl> m_opened;
};

void TestTextEdit::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    // Page and view are both 800 by 600, so at zoom 1 the tests can use the same numbers for view
    // points and page bounds. newFile reports success with 0, not with true.
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
    m_fixture->view->resize(800, 600);
    m_fixture->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
    // The text tool is the starting state; tests about strokes or pasting choose their own tool
    // afterwards.
    m_fixture->facade->setCurCmdType("text-input", "text");
    m_opened.clear();
    // The hook is static and captures this test object, so it is set again for every row. The URL
    // is recorded before the answer is given, which is why the row for a host nothing opens
    // expects both an opened URL and a refusal.
    QPelanor::s_openLink = [this](const QUrl &url) {
        m_opened.append(url);
        // A host no desktop program opens.
        return url.host() != QLatin1String("unopened.invalid");
    };
}

void TestTextEdit::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

// Asks the command plug-in for a real command and gives it back at once. After the release the
// pointer is only compared with null, never followed.
bool TestTextEdit::hasCommand(const QString &name) const
{
    ICommandBase *command = engine()->getVerrick()->newCommand(name);
    if (command)
        command->release();
    return command != nullptr;
}

// Lists the page's records in index order. A record without a command is left out, so the list can
// be shorter than the record count.
QStringList TestTextEdit::historyTypes() const
{
    QStringList types;
    auto *page = static_cast<QDrawPage *>(m_fixture->page());
    for (int i = 0; i < page->getRecordCount(); ++i) {
        if (ICommandBase *command = page->getRecordCmd(i))
            types.append(command->getCommandType());
    }
    return types;
}

// Drags a frame 200 by 60 from the given point, types, and ends the edit. Null means that no
// editor opened, that the edit reported no change, or that the page did not gain exactly one
// object, so callers check the result before using it.
IGraphicBase *TestTextEdit::writeText(QPoint at, const QString &text)
{
    IDrawFacade *f = m_fixture->facade;
    // Chosen again here so that the helper works whatever tool the calling test left current.
    f->setCurCmdType("text-input", "text");
    f->mousePressEvent(0, at, 0);
    f->mouseMoveEvent(0, at + QPoint(200, 60), 0);
    f->mouseReleaseEvent(0, at + QPoint(200, 60), 0);
    if (!engine()->isTextEditting())
        return nullptr;
    type(text);
    // Counted after the typing and just before the end, so that the difference of one belongs to
    // endTextEdit alone.
    const int before = m_fixture->graphics();
    if (!engine()->endTextEdit() || m_fixture->graphics() != before + 1)
        return nullptr;
    return graphicAt(m_fixture->graphics() - 1);
}

// What a teacher writes stays what it was through a packaged save and a reopen: the object
// draws as before and the editor opens on the same text, ending without a change.
void TestTextEdit::textSurvivesSaveAndReopen()
{
    // A test without a data table asks here whether this shard runs it; the skip comes before it
    // does any work of its own.
    if (!shard().take())
        QSKIP("another shard's");
    // The "<" has to be escaped in the page file and come back as one character, which the
    // comparison with the editor's plain text shows later.
    const QString written = QStringLiteral("Fractions: 3/4 + 1/8 < 1");
    IGraphicBase *text = writeText(QPoint(120, 90), written);
    QVERIFY(text);
    QString svg;
    // The call fills the string with the object's markup. Bound and image are copied here too,
    // because the new file below takes this object off the page.
    text->invoke(97, &svg, 0);
    const QRectF bound = text->getGraphicBound();
    const QImage drawn = m_fixture->backImage();

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("lesson.kvd");
    QCOMPARE(m_fixture->facade->saveFile(path, true, nullptr), 0);
    // An empty document in between shows that the one object counted after openFile was read from
    // the file and did not stay behind from the writing.
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
    QCOMPARE(m_fixture->graphics(), 0);
    QVERIFY(m_fixture->facade->openFile(path, true, nullptr));

    QCOMPARE(m_fixture->graphics(), 1);
    IGraphicBase *reopened = graphicAt(0);
    QVERIFY(reopened->isGraphicSubType("text"));
    QString reopenedSvg;
    reopened->invoke(97, &reopenedSvg, 0);
    // The page file indents the fragment anew; the text and its formats are what count.
    const auto content
        = [](QString fragment) { return fragment.replace(QRegularExpression(">\\s+<"), "><").trimmed(); };
    // White space standing alone between two tags is dropped on both sides: "<a>", a line break,
    // two spaces and "<b>" become "<a><b>". Spaces next to letters stay and are still compared.
    QCOMPARE(content(reopenedSvg), content(svg));
    QCOMPARE(reopened->getGraphicBound(), bound);
    QCOMPARE(m_fixture->backImage(), drawn);

    // doEditText takes no object; it edits the current one, so this has to come first.
    engine()->setCurGraphic(reopened);
    m_fixture->facade->doEditText();
    QVERIFY(engine()->isTextEditting());
    QCOMPARE(textControl()->toPlainText(), written);
    const int history = m_fixture->doc()->getHistoryCount();
    // False means the edit changed nothing. The history count must agree, or merely opening a text
    // would leave an undo step.
    QVERIFY(!engine()->endTextEdit());
    QCOMPARE(m_fixture->doc()->getHistoryCount(), history);
    reopened->invoke(97, &reopenedSvg, 0);
    QCOMPARE(content(reopenedSvg), content(svg));
    // The page leaves an object out while the editor shows it, so equal images also prove that it
    // was drawn again after the edit closed.
    QCOMPARE(m_fixture->backImage(), drawn);
}

// All rows press at (100, 120), and "to" is where the button is released.
void TestTextEdit::frameDrag_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("band");
    QTest::addColumn<bool>("framed");
    newRow("click") << QPoint(100, 120) << false << false;
    // Exactly 20 in both directions is still too small for the band, yet it already counts as a
    // frame and not as a click.
    newRow("20 by 20") << QPoint(120, 140) << false << true;
    // The drag is 21 wide but only 10 high, so one side beyond the limit is enough to show the
    // band.
    newRow("21 wide") << QPoint(121, 130) << true << true;
    newRow("large") << QPoint(400, 300) << true << true;
}

// The band shows only beyond 20 pixels, is erased at the release, and the editor opens framed
// unless the press was a click.
void TestTextEdit::frameDrag()
{
    QFETCH(QPoint, to);
    QFETCH(bool, band);
    QFETCH(bool, framed);
    IDrawFacade *f = m_fixture->facade;
    // The page image matches the back image as long as nothing temporary is drawn over the page.
    // The later comparisons use a difference between the two as the sign of the band.
    QCOMPARE(m_fixture->pageImage(), m_fixture->backImage());
    f->mousePressEvent(0, QPointF(100, 120), 0);
    QCOMPARE(m_fixture->pageImage(), m_fixture->backImage());
    // A click sends no move at all, so the release comes straight after the press at the same
    // point.
    if (to != QPoint(100, 120)) {
        f->mouseMoveEvent(0, QPointF(to), 0);
        QCOMPARE(m_fixture->pageImage() != m_fixture->backImage(), band);
    }
    f->mouseReleaseEvent(0, QPointF(to), 0);
    QVERIFY(engine()->isTextEditting());
    QCOMPARE(m_fixture->pageImage(), m_fixture->backImage());
    QWidget *control = childOfClass(m_fixture->view, "QTextEditEmbControl");
    QVERIFY(control);
    QVERIFY(control->isVisible());
    // With a view 800 wide the right edge has to reach at least 780.
    if (!framed) {
        // An unframed box runs from the click to the visible region's far corner.
        QVERIFY(control->geometry().right() >= m_fixture->view->width() - 20);
    } else {
        // The limit is 400 in a view 800 wide. The widest drag here is 300, so the box may exceed
        // its frame by a margin and still be told from an unframed one.
        QVERIFY(control->geometry().width() < m_fixture->view->width() / 2);
    }
    // Nothing typed: ending the edit makes nothing.
    QVERIFY(!engine()->endTextEdit());
    // Without typed text the frame must vanish without trace: no open editor, no object and
    // nothing to undo.
    QVERIFY(!engine()->isTextEditting());
    QCOMPARE(m_fixture->graphics(), 0);
    QCOMPARE(m_fixture->doc()->getHistoryCount(), 0);
}

void TestTextEdit::pressDuringEditEndsIt()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *f = m_fixture->facade;
    // The text tool is current, so this stroke is a frame drag and leaves the editor open.
    m_fixture->stroke({QPointF(100, 100), QPointF(300, 200)});
    QVERIFY(engine()->isTextEditting());
    type("Hi");
    f->mousePressEvent(0, QPointF(400, 400), 0);
    QVERIFY(!engine()->isTextEditting());
    // The move covers 100 pixels each way, far beyond the 20 that show a band, so a frame wrongly
    // started by the press would be visible.
    f->mouseMoveEvent(0, QPointF(500, 500), 0);
    // No frame was started by that press: no band and no editor at its release.
    QCOMPARE(m_fixture->pageImage(), m_fixture->backImage());
    f->mouseReleaseEvent(0, QPointF(500, 500), 0);
    QVERIFY(!engine()->isTextEditting());
    QCOMPARE(m_fixture->graphics(), 1);
    // The press ended the edit and kept the typed text. One single "new" step shows that neither
    // the press nor the release added another.
    QCOMPARE(historyTypes(), QStringList {"new"});
}

// "objects" is 0 or 1 and stands for several results at once: the object count, the history count,
// the number of 2223 events and whether endTextEdit returns true.
void TestTextEdit::newTextEnd_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("objects");
    newRow("nothing typed") << QString() << 0;
    // The editor hands back no text for white space, and a text without a bound is refused.
    newRow("spaces only") << QStringLiteral("   ") << 0;
    // Typed on one line, each text must stay on one line inside its object: a letter wrapped
    // below the bound would be left behind by the undo's redraw.
    newRow("Hello") << QStringLiteral("Hello") << 1;
    newRow("one letter") << QStringLiteral("W") << 1;
    // The sentence is wider than the dragged frame may suggest, yet it has no character that
    // markup would escape, because newTextEnd looks for it unchanged in the fragment.
    newRow("a sentence") << QStringLiteral("Fractions, class 7b: 3/4 + 1/8") << 1;
}

void TestTextEdit::newTextEnd()
{
    QFETCH(QString, typed);
    QFETCH(int, objects);
    m_fixture->stroke({QPointF(100, 100), QPointF(300, 200)});
    QVERIFY(engine()->isTextEditting());
    if (!typed.isEmpty())
        type(typed);
    QCOMPARE(engine()->endTextEdit(), objects == 1);
    QCOMPARE(m_fixture->graphics(), objects);
    QCOMPARE(m_fixture->doc()->getHistoryCount(), objects);
    QCOMPARE(plainEvents(2223), objects);
    // Compared after the making, the undo and the redo alike, because pixels left behind by a
    // partial redraw would show up as a difference here.
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
    if (!objects)
        return;
    IGraphicBase *text = graphicAt(0);
    QVERIFY(text->isGraphicSubType("text"));
    QString svg;
    text->invoke(97, &svg, 0);
    // Looks for the typed words as one unbroken string. A row with "<" or "&" would not be found,
    // since the fragment holds them escaped.
    QVERIFY2(svg.contains(typed), qPrintable(svg));
    // Placed where the box was.
    QVERIFY(text->getGraphicBound().intersects(QRectF(100, 100, 200, 100)));
    // Undo and redo each have to move the object count and the drawn page together.
    m_fixture->facade->doUndo();
    QCOMPARE(m_fixture->graphics(), 0);
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
    m_fixture->facade->doRedo();
    QCOMPARE(m_fixture->graphics(), 1);
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
}

// "action" is what is done to the open editor, and "command" is the history step expected after
// the first "new". An empty command means that no step is expected.
void TestTextEdit::existingTextEnd_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("objects");
    newRow("unchanged") << "none" << QString() << 1;
    newRow("box moved") << "move"
                        << "translate" << 1;
    newRow("changed") << "type"
                      << "modify-text" << 1;
    newRow("emptied") << "clear"
                      << "delete" << 0;
}

void TestTextEdit::existingTextEnd()
{
    QFETCH(QString, action);
    QFETCH(QString, command);
    QFETCH(int, objects);
    // The unchanged row needs no second command, so it runs even where the plug-in makes none of
    // them.
    if (!command.isEmpty() && !hasCommand(command))
        QSKIP("the command plug-in does not make this command yet");
    IGraphicBase *text = writeText(QPoint(100, 100), "Hello");
    QVERIFY(text);
    // The object is found again by this number after the edit and the undo, so the checks do not
    // depend on the old pointer.
    const int id = text->getGraphicID();
    const QRectF before = text->getGraphicBound();
    QCOMPARE(m_fixture->doc()->getHistoryCount(), 1);
    // Writing the text sent events of its own; clearing them lets the later count of 2223 cover
    // only the edit under test.
    m_fixture->view->plainEvents.clear();

    engine()->setCurGraphic(text);
    m_fixture->facade->doEditText();
    QVERIFY(engine()->isTextEditting());
    // While the editor shows it, the page leaves the object out.
    QVERIFY(text->isDelete());
    QCOMPARE(textControl()->toPlainText(), QStringLiteral("Hello"));
    if (action == "move") {
        QWidget *control = childOfClass(m_fixture->view, "QTextEditEmbControl");
        QVERIFY(control);
        // Moves the box widget itself. The engine has to work out the translation from where the
        // box stands when the edit ends.
        control->move(control->pos() + QPoint(40, 30));
    } else if (action == "type") {
        type(" world");
    } else if (action == "clear") {
        clearText();
    }
    const bool result = engine()->endTextEdit();
    // Moving, typing and clearing each count as a change; only the untouched edit returns false.
    QCOMPARE(result, action != "none");
    QVERIFY(!engine()->isTextEditting());
    QCOMPARE(m_fixture->graphics(), objects);
    QStringList expected {"new"};
    if (!command.isEmpty())
        expected.append(command);
    QCOMPARE(historyTypes(), expected);
    // The event belongs to changed content: typing or clearing sends it once, a moved or untouched
    // box not at all.
    QCOMPARE(plainEvents(2223), action == "type" || action == "clear" ? 1 : 0);
    if (action == "move")
        QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
    if (objects) {
        IGraphicBase *after = m_fixture->page()->getGraphic(id);
        QVERIFY(after);
        // The object was marked as deleted while the editor showed it, so that mark has to be gone
        // again.
        QVERIFY(!after->isDelete());
        if (action == "move") {
            const QPointF moved = after->getGraphicBound().topLeft() - before.topLeft();
            // Allows less than one pixel of rounding on each axis, while a move that was lost or
            // applied twice would be off by 30 or more.
            QVERIFY2(qAbs(moved.x() - 40) < 1.0 && qAbs(moved.y() - 30) < 1.0,
                qPrintable(QStringLiteral("%1,%2").arg(moved.x()).arg(moved.y())));
        }
        if (action == "none")
            QCOMPARE(after->getGraphicBound(), before);
    }
    if (command.isEmpty())
        return;
    // Undoes only the second step. The object has to be back under its old number with its old
    // bound, even in the row where it had been deleted.
    m_fixture->facade->doUndo();
    QCOMPARE(m_fixture->graphics(), 1);
    QCOMPARE(m_fixture->page()->getGraphic(id)->getGraphicBound(), before);
    if (action == "clear")
        QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
}

// At zoom 2 the box sits at the object's zoomed place with its unzoomed size, and the stored
// rectangle of a changed text keeps the box's size.
void TestTextEdit::existingTextBoxAtZoom2()
{
    if (!shard().take())
        QSKIP("another shard's");
    IGraphicBase *text = writeText(QPoint(100, 100), "Hello");
    QVERIFY(text);
    const QRectF bound = text->getGraphicBound();
    // The zoom is set after writing, so the bound taken above comes from a text made at zoom 1.
    m_fixture->facade->setViewZoom(2.0f);
    engine()->setCurGraphic(text);
    m_fixture->facade->doEditText();
    QVERIFY(engine()->isTextEditting());
    QWidget *control = childOfClass(m_fixture->view, "QTextEditEmbControl");
    QVERIFY(control);
    const QPoint centre = control->geometry().center();
    // The page position is doubled for the view: a text centred at x = 150 should have its box
    // centred near 300, within one text width.
    QVERIFY2(qAbs(centre.x() - bound.center().x() * 2) < bound.width(), qPrintable(QString::number(centre.x())));
    QVERIFY(control->width() < bound.width() * 1.8 + 40);
    // Opened and closed unchanged: no step, and the text stays where it was.
    QVERIFY(!engine()->endTextEdit());
    QCOMPARE(text->getGraphicBound(), bound);
    QCOMPARE(historyTypes(), QStringList {"new"});
    // The box dragged by (40, 30) on the view moves the text by (20, 15) on the page.
    engine()->setCurGraphic(text);
    m_fixture->facade->doEditText();
    // Fetched again because this is a second edit; the pointer from the first one must not be
    // relied on.
    control = childOfClass(m_fixture->view, "QTextEditEmbControl");
    QVERIFY(control);
    control->move(control->pos() + QPoint(40, 30));
    QVERIFY(engine()->endTextEdit());
    // The first, unchanged edit left no step, so "translate" directly follows "new".
    QCOMPARE(historyTypes(), (QStringList {"new", "translate"}));
    const QPointF moved = text->getGraphicBound().topLeft() - bound.topLeft();
    QVERIFY2(qAbs(moved.x() - 20) < 1.0 && qAbs(moved.y() - 15) < 1.0,
        qPrintable(QStringLiteral("%1,%2").arg(moved.x()).arg(moved.y())));
}

// Text from another program pasted twice makes two text objects, each its own step, and the
// second can be edited afterwards like a written one.
void TestTextEdit::pastedTextsAreEditable()
{
    if (!shard().take())
        QSKIP("another shard's");
    QApplication::clipboard()->setText(QStringLiteral("Homework"));
    // Leaves the text tool first, so that the pasted objects owe nothing to a frame or an open
    // editor.
    m_fixture->facade->setCurCmdType("arrow", "arrow");
    m_fixture->facade->doPaste();
    m_fixture->facade->doPaste();
    QCOMPARE(m_fixture->graphics(), 2);
    QCOMPARE(historyTypes(), QStringList({"paste", "paste"}));
    for (int i = 0; i < 2; ++i) {
        IGraphicBase *pasted = graphicAt(i);
        QVERIFY(pasted->isGraphicSubType("text"));
        QString svg;
        pasted->invoke(97, &svg, 0);
        QVERIFY2(svg.contains("Homework"), qPrintable(svg));
    }
    // Different numbers matter because objects are looked up by them; with a shared one, an edit
    // of the second text could reach the first.
    QVERIFY(graphicAt(0)->getGraphicID() != graphicAt(1)->getGraphicID());

    IGraphicBase *second = graphicAt(1);
    engine()->setCurGraphic(second);
    m_fixture->facade->doEditText();
    QVERIFY(engine()->isTextEditting());
    QCOMPARE(textControl()->toPlainText(), QStringLiteral("Homework"));
    type(" page 12");
    QVERIFY(engine()->endTextEdit());
    // Both pastes keep their own step and the edit adds one. Typing at the end turns "Homework"
    // into "Homework page 12", which the fragment must hold in one piece.
    QCOMPARE(historyTypes(), QStringList({"paste", "paste", "modify-text"}));
    QString svg;
    graphicAt(1)->invoke(97, &svg, 0);
    QVERIFY2(svg.contains("Homework page 12"), qPrintable(svg));
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
}

void TestTextEdit::clipboardTextBecomesFragment()
{
    if (!shard().take())
        QSKIP("another shard's");
    // Plain text that looks like markup: the tags must arrive as visible characters and not as
    // bold formatting.
    QApplication::clipboard()->setText(QStringLiteral("a < b & <b>c</b>"));
    QString svg;
    QRect rect;
    QVERIFY(engine()->getClipFormatText(svg, rect));
    // "<" and "&" are escaped while ">" stays as it is, so "<b>" is expected as "&lt;b>".
    QVERIFY2(svg.contains("a &lt; b &amp; &lt;b>c&lt;/b>"), qPrintable(svg));
    QVERIFY(rect.width() > 0 && rect.height() > 0);
    // Twice in a row: the handle is closed after each and the code stays usable.
    QVERIFY(engine()->getClipFormatText(svg, rect));
}

// Runs this program again in an application folder without the editor.
void TestTextEdit::withoutEditor()
{
    if (!shard().take())
        QSKIP("another shard's");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without this the child would inherit the parent's choice of application folder, and that
    // folder contains the editor.
    env.remove("KARVELO_PRIVATE_APP_FOLDER");
    env.insert(kProbeVariable, "1");
    child.setProcessEnvironment(env);
    // No arguments are passed, as the probe runs no QtTest functions and reads its mode from the
    // environment.
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    QCOMPARE(child.exitCode(), 0);
    // Shows that the child really tried to load the editor and failed, so the results below come
    // from a missing library and not from a path that was never reached.
    QVERIFY2(out.contains("in dlopen(): ") && out.contains("Lettrova.so"), qPrintable(out));
    // Four results in one line: no edit opened, no clipboard text was delivered, the caller's
    // string is unchanged, and the band was removed although no editor followed the drag.
    QVERIFY2(out.contains("editing=0 clip=0 text=kept band=erased"), qPrintable(out));
}

// The child's whole work. Its last line of output is compared word for word in withoutEditor, so
// the two must be changed together. The fixture is a local object, so its view is destroyed before
// the application object in main.
static int runProbe()
{
    EngineFixture fixture;
    QString error;
    // newFile is called only if the fixture opened, since the facade is of no use otherwise. Exit
    // code 1 makes the parent's check fail.
    if (!fixture.open(&error) || fixture.facade->newFile(QSize(800, 600)) != 0) {
        printf("open failed: %s\n", qPrintable(error));
        return 1;
    }
    fixture.view->resize(800, 600);
    fixture.view->show();
    fixture.facade->setCurCmdType("text-input", "text");
    // A drag of 200 by 100 is large enough to draw the band, which is what makes the later
    // "erased" answer meaningful.
    fixture.stroke({QPointF(100, 100), QPointF(300, 200)});
    auto *engine = static_cast<QPelanor *>(fixture.engine());
    // Filled beforehand so that the output shows whether a failed clipboard call overwrites its
    // caller's string.
    QString text = QStringLiteral("kept");
    QRect rect(1, 2, 3, 4);
    const bool clip = engine->getClipFormatText(text, rect);
    const bool erased = fixture.pageImage() == fixture.backImage();
    printf("editing=%d clip=%d text=%s band=%s\n", int(engine->isTextEditting()), int(clip), qPrintable(text),
        erased ? "erased" : "left");
    // Output to a pipe is buffered, so it is pushed out now and reaches the parent even if the
    // clean-up afterwards goes wrong.
    fflush(stdout);
    return 0;
}

// The table runs before init, when the row's document folder is not known yet, so @ATT@ holds its
// place until followLinks fills it in. Kind 1 rows are web links, kind 3 files and kind 4
// attachments; an empty "opened" means that nothing may reach the opener.
void TestTextEdit::followLinks_data()
{
    using R = LinkRefusal;
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("opened");
    // Why the view is told nothing opened (None: it is told nothing).
    QTest::addColumn<LinkRefusal>("refused");
    newRow("web") << 1 << "http://example.org/a?b=1"
                  << "http://example.org/a?b=1" << R::None;
    newRow("https") << 1 << "https://example.org/"
                    << "https://example.org/" << R::None;
    newRow("web kind, other scheme") << 1 << "javascript:alert(1)" << QString() << R::NotWebAddress;
    newRow("web kind, file scheme") << 1 << "file:///etc/passwd" << QString() << R::NotWebAddress;
    // The desktop had no program for it.
    newRow("web, nothing opens it") << 1 << "http://unopened.invalid/"
                                    << "http://unopened.invalid/" << R::NotOpened;
    // The "#" belongs to the file name. It has to become %23, because a URL would otherwise end
    // its path at "notes" and treat "1.txt" as a fragment.
    newRow("file") << 3 << "file://@ATT@/attachments/notes#1.txt"
                   << "file://@ATT@/attachments/notes%231.txt" << R::None;
    newRow("file, missing") << 3 << "file://@ATT@/attachments/none.txt" << QString() << R::NoSuchFile;
    newRow("file kind, web target") << 3 << "http://example.org/" << QString() << R::NotFullPath;
    // A bare absolute path is accepted as well, since a document gives file links back without
    // their prefix.
    newRow("file, as read from a document") << 3 << "@ATT@/attachments/sheet.txt"
                                            << "file://@ATT@/attachments/sheet.txt" << R::None;
    // A folder may be opened as a file link, while the same folder as an attachment is refused
    // further down.
    newRow("file, folder") << 3 << "file://@ATT@/attachments"
                           << "file://@ATT@/attachments" << R::None;
    newRow("file, crafted double prefix")
        << 3 << "fifile://le://@ATT@/attachments/sheet.txt" << QString() << R::NotFullPath;
    newRow("file, prefix left inside") << 3 << "file://file://@ATT@/attachments/sheet.txt" << QString()
                                       << R::NotFullPath;
    newRow("file, relative") << 3 << "file://attachments/sheet.txt" << QString() << R::NotFullPath;
    // Absolute once the prefix is gone, and a prefix still inside.
    newRow("file, prefix inside the path")
        << 3 << "file://@ATT@/attachments/file://sheet.txt" << QString() << R::NotFullPath;
    // For attachments the expected value is a plain path, which followLinks turns into a URL, and
    // not a ready URL as in the file rows.
    newRow("attachment") << 4 << "attachment://@ATT@/attachments/sheet.txt"
                         << "@ATT@/attachments/sheet.txt" << R::None;
    // followLinks creates page.xml beside the attachments folder, so the refusal comes from where
    // the path leads and not from a missing file.
    newRow("attachment outside") << 4 << "attachment://@ATT@/attachments/../page.xml" << QString()
                                 << R::NotInAttachments;
    newRow("attachment missing") << 4 << "attachment://@ATT@/attachments/none.txt" << QString() << R::AttachmentMissing;
    newRow("attachment folder") << 4 << "attachment://@ATT@/attachments" << QString() << R::NotInAttachments;
    newRow("attachment, no name") << 4 << "attachment://" << QString() << R::NoKind;
    // The name has no ending and the content is plain data; the execute bit alone has to be
    // enough.
    newRow("file, program") << 3 << "file://@ATT@/attachments/tool" << QString() << R::MayRun;
    newRow("file, desktop entry") << 3 << "file://@ATT@/attachments/app.desktop" << QString() << R::MayRun;
    // Judged by what the file holds, not only by its name.
    newRow("file, program named as text") << 3 << "file://@ATT@/attachments/elf.txt" << QString() << R::MayRun;
    newRow("file, desktop entry named as PDF") << 3 << "file://@ATT@/attachments/entry.pdf" << QString() << R::MayRun;
    newRow("file, script named as text") << 3 << "@ATT@/attachments/script.txt" << QString() << R::MayRun;
    // Installers and packages of every kind, and launchers.
    for (const char *name : {"setup.msi", "app.jar", "app.jnlp", "app.flatpakref", "tool.deb", "tool.rpm", "site.url",
             "tool.exe", "tool.AppImage"})
        newRow(name) << 3 << QString("@ATT@/attachments/") + name << QString() << R::MayRun;
    newRow("attachment, shell script") << 4 << "attachment://@ATT@/attachments/run.sh" << QString() << R::MayRun;
    newRow("attachment, execute bit") << 4 << "attachment://@ATT@/attachments/tool" << QString() << R::MayRun;
    // A FIFO is never waited on, nor handed on; a link the teacher chose leads to its file, one
    // among the working folder's attachments (where anything may have been put) is not followed.
    newRow("file, FIFO") << 3 << "file://@ATT@/attachments/pipe.txt" << QString() << R::MayRun;
    // The URL keeps the link's own path; it is not replaced by the file the link leads to.
    newRow("file, link") << 3 << "file://@ATT@/attachments/alias.txt"
                         << "file://@ATT@/attachments/alias.txt" << R::None;
    newRow("attachment, FIFO") << 4 << "attachment://@ATT@/attachments/pipe.txt" << QString() << R::NotPlainAttachment;
    newRow("attachment, link beside it") << 4 << "attachment://@ATT@/attachments/alias.txt" << QString()
                                         << R::NotPlainAttachment;
    // A sub-folder made a link: not followed, whether it leads among the attachments or out of them.
    newRow("attachment, its folder a link")
        << 4 << "attachment://@ATT@/attachments/sub/sheet.txt" << QString() << R::NotPlainAttachment;
    // "away" leads to the document folder itself, so page.xml exists but resolves outside the
    // attachments. "sub" resolves inside them, which is why the two rows give different reasons.
    newRow("attachment, its folder a link out")
        << 4 << "attachment://@ATT@/attachments/away/page.xml" << QString() << R::NotInAttachments;
    newRow("attachment in a sub-folder") << 4 << "attachment://@ATT@/attachments/real/sheet.txt"
                                         << "@ATT@/attachments/real/sheet.txt" << R::None;
    // The kind decides, not the target: a good web address under a kind the engine does not know
    // is still refused.
    newRow("no kind") << 0 << "http://example.org/" << QString() << R::NoKind;
    newRow("unknown kind") << 9 << "http://example.org/" << QString() << R::NoKind;
}

// Link targets come from documents: only what the kind promises is opened.
void TestTextEdit::followLinks()
{
    QFETCH(int, kind);
    QFETCH(QString, target);
    QFETCH(QString, opened);
    QFETCH(LinkRefusal, refused);
    // All files are made in the working folder of the open document, because attachments are
    // judged against that folder.
    const QString docPath = engine()->getDocPath();
    QVERIFY(!docPath.isEmpty());
    QVERIFY(QDir(docPath).mkpath("attachments"));
    for (const char *name : {"sheet.txt", "notes#1.txt"}) {
        QFile sheet(docPath + "/attachments/" + name);
        QVERIFY(sheet.open(QIODevice::WriteOnly));
    }
    QFile outside(docPath + "/page.xml");
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.close();
    // Files that would run if the desktop opened them.
    QFile self(QCoreApplication::applicationFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    // The first 4096 bytes of this very program give elf.txt a genuine executable header under a
    // harmless name.
    const QByteArray elf = self.read(4096);
    const QByteArray entry("[Desktop Entry]\nType=Application\nExec=xterm\n");
    QList<std::pair<QString, QByteArray>> runnable = {{"tool", "data"}, {"app.desktop", entry},
        {"run.sh", "#!/bin/sh\necho run\n"}, {"elf.txt", elf}, {"entry.pdf", entry},
        {"script.txt", "#!/bin/sh\necho run\n"}, {"site.url", "[InternetShortcut]\nURL=file:///bin/sh\n"}};
    for (const char *name :
        {"setup.msi", "app.jar", "app.jnlp", "app.flatpakref", "tool.deb", "tool.rpm", "tool.exe", "tool.AppImage"})
        runnable.append({QString(name), QByteArray("data")});
    // Each file is closed at the end of its turn, so its bytes are on disk before the link is
    // followed and the content is examined.
    for (const auto &[name, bytes] : runnable) {
        QFile file(docPath + "/attachments/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Done after the writing, because these bits leave the owner no write permission on the file.
    QVERIFY(QFile::setPermissions(docPath + "/attachments/tool", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString pipe = docPath + "/attachments/pipe.txt";
    // mkfifo fails if the name already exists, so any earlier one is removed first.
    QFile::remove(pipe);
    // Nothing ever writes to this pipe, so opening it for an ordinary read would block without
    // end. The watch around activeHyperlink is there for that case.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QFile::remove(docPath + "/attachments/alias.txt");
    QVERIFY(QFile::link(docPath + "/attachments/sheet.txt", docPath + "/attachments/alias.txt"));
    QVERIFY(QDir(docPath).mkpath("attachments/real"));
    QVERIFY(QFile(docPath + "/attachments/real/sheet.txt").open(QIODevice::WriteOnly));
    for (const auto &[name, to] :
        {std::pair<QString, QString> {"sub", docPath + "/attachments/real"}, {"away", docPath}}) {
        // Removes an earlier link of that name, since QFile::link does not replace one; the folder
        // it leads to is not touched.
        QFile::remove(docPath + "/attachments/" + name);
        QVERIFY(QFile::link(to, docPath + "/attachments/" + name));
    }
    const QString canonicalDoc = QFileInfo(docPath).canonicalFilePath();
    target.replace("@ATT@", docPath);
    // Attachments are opened by their resolved path and files by the path as written, so the two
    // differ when the document folder is itself reached through a link.
    opened.replace("@ATT@", kind == 4 ? canonicalDoc : docPath);

    // The shape only carries the link. It is never put on the page, so the test has to release it
    // itself.
    IGraphicBase *shape = engine()->getSombrix()->newGraphic("rectangle");
    QVERIFY(shape);
    tagHyperlink link;
    link.nKind = kind;
    link.strTarget = target;
    shape->setHyperlink(&link);
    {
        // The inner block ends the watch right after the call, so the 20 seconds cover the follow
        // alone.
        const HangWatch watch("the follow of a link", std::chrono::seconds(20));
        engine()->activeHyperlink(shape);
    }
    shape->release();
    // The view is told once why nothing opened, an attachment by its name alone.
    QList<int> told;
    for (const auto &[why, named] : std::as_const(m_fixture->view->linkRefusals)) {
        told.append(why);
        if (kind == 4)
            QVERIFY2(!named.contains(docPath), qPrintable(named));
    }
    // Comparing whole lists catches a wrong reason, a missing report and a second report for the
    // same click.
    QCOMPARE(told, refused == LinkRefusal::None ? QList<int>() : QList<int> {int(refused)});
    if (opened.isEmpty()) {
        QVERIFY2(m_opened.isEmpty(), qPrintable(m_opened.value(0).toString()));
        return;
    }
    QCOMPARE(m_opened.size(), 1);
    // An attachment path is turned into a URL here, while the other rows already hold the URL
    // text, with its percent signs as written.
    const QUrl expected = kind == 4 ? QUrl::fromLocalFile(opened) : QUrl(opened);
    QCOMPARE(m_opened.first(), expected);
}

// Both files have a .txt name and differ only in content, so the second row shows that the check
// still looks at the bytes after a reopen.
void TestTextEdit::fileLinkSurvivesSaveAndReopen_data()
{
    QTest::addColumn<QString>("target"); // @DIR@: a folder of the test
    QTest::addColumn<bool>("opens");
    // As the link dialog makes it.
    newRow("file link") << "file://@DIR@/sheet.txt" << true;
    newRow("runnable file") << "file://@DIR@/tool.txt" << false;
}

// A file link is stored with one "file://" and read back as the bare path; a click on it after
// the document was reopened still opens the file, through the runnable check.
void TestTextEdit::fileLinkSurvivesSaveAndReopen()
{
    // QtTest calls the function once even when its table is empty, and QFETCH cannot work without
    // a current row.
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, target);
    QFETCH(bool, opens);
    if (!hasCommand("new-hyperlink"))
        QSKIP("the command plug-in does not make links yet");
    QTemporaryDir folder;
    QFile sheet(folder.filePath("sheet.txt"));
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write("notes");
    sheet.close();
    QFile tool(folder.filePath("tool.txt"));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\necho run\n");
    tool.close();
    target.replace("@DIR@", folder.path());

    tagHyperlink link;
    link.nKind = 3;
    link.nArea = 1;
    link.strTarget = target;
    // A position away from (0, 0), as that one is taken to mean the middle of the view.
    link.pos = QPoint(200, 200);
    QVERIFY(m_fixture->facade->insertHyperlink(&link));
    QCOMPARE(m_fixture->graphics(), 1);
    const QString path = folder.filePath("lesson.kvd");
    QCOMPARE(m_fixture->facade->saveFile(path, true, nullptr), 0);
    // The new file clears the page, so the link object counted after openFile comes from the saved
    // document.
    QCOMPARE(m_fixture->facade->newFile(QSize(800, 600)), 0);
    QVERIFY(m_fixture->facade->openFile(path, true, nullptr));
    QCOMPARE(m_fixture->graphics(), 1);

    IGraphicBase *reopened = graphicAt(0);
    tagHyperlink read;
    QVERIFY(reopened->getHyperlink(&read));
    QCOMPARE(read.nKind, 3);
    engine()->activeHyperlink(reopened);
    // Comparing the whole list also proves that one click opened the file exactly once.
    if (opens)
        QCOMPARE(m_opened, QList<QUrl> {QUrl::fromLocalFile(folder.filePath("sheet.txt"))});
    else
        QVERIFY(m_opened.isEmpty());
}

void TestTextEdit::pageLinks()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *f = m_fixture->facade;
    if (!f->insertPage(1))
        QSKIP("page operations are not built yet");
    QCOMPARE(f->getPagesCount(), 2);
    IDrawPage *second = f->getPageByIndex(1, false);
    // Page links carry the page's id and not its index, so the id is read here and written into
    // the target.
    const int secondId = second->getPageId();
    // Returns to the first page so that following the link causes a visible change of page.
    f->selectPageByIndex(0);
    IGraphicBase *shape = engine()->getSombrix()->newGraphic("rectangle");
    tagHyperlink link;
    link.nKind = 2;
    link.strTarget = QStringLiteral("page://%1").arg(secondId);
    shape->setHyperlink(&link);
    engine()->activeHyperlink(shape);
    QCOMPARE(f->getCurPageIndex(), 1);
    // A target without a number means the page with id 0.
    f->selectPageByIndex(1);
    link.strTarget = QStringLiteral("page://x");
    shape->setHyperlink(&link);
    engine()->activeHyperlink(shape);
    IDrawPage *zero = m_fixture->doc()->getPageById(0, false);
    // If a page with id 0 exists, the link leads to its index; if not, the current page stays at
    // index 1.
    QCOMPARE(f->getCurPageIndex(), zero ? int(f->getPagesList().indexOf(zero)) : 1);
    // A page that is gone does nothing.
    link.strTarget = QStringLiteral("page://4711");
    shape->setHyperlink(&link);
    f->selectPageByIndex(0);
    // Neither of the two follows above may have told the view anything, so the single entry
    // checked afterwards belongs to the missing page.
    QVERIFY(m_fixture->view->linkRefusals.isEmpty());
    engine()->activeHyperlink(shape);
    QCOMPARE(f->getCurPageIndex(), 0);
    // The view is told why.
    QCOMPARE(m_fixture->view->linkRefusals,
        (QList<QPair<int, QString>> {{int(LinkRefusal::PageMissing), QStringLiteral("page://4711")}}));
    shape->release();
    // Page links are handled inside the engine and never reach the opener.
    QVERIFY(m_opened.isEmpty());
}

void TestTextEdit::setLinkNeedsCurrentObject()
{
    if (!shard().take())
        QSKIP("another shard's");
    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = QStringLiteral("http://example.org/");
    // With no current object the link has nothing to belong to: the call returns false and leaves
    // no history step.
    engine()->setCurGraphic(nullptr);
    QVERIFY(!m_fixture->facade->setGraphicHyperlink(&link));
    QCOMPARE(m_fixture->doc()->getHistoryCount(), 0);
    // The skip comes only here, because the refusal above does not need the command.
    if (!hasCommand("hyperlink"))
        QSKIP("the command plug-in does not make links yet");
    m_fixture->facade->setCurCmdType("pen", "normalpen");
    m_fixture->stroke({QPointF(100, 100), QPointF(150, 150), QPointF(200, 120)});
    IGraphicBase *pen = graphicAt(0);
    engine()->setCurGraphic(pen);
    QVERIFY(m_fixture->facade->setGraphicHyperlink(&link));
    tagHyperlink read;
    QVERIFY(pen->getHyperlink(&read));
    QCOMPARE(read.strTarget, link.strTarget);
    // Setting a link on an existing object is its own step after the stroke, so it can be undone
    // separately.
    QCOMPARE(historyTypes(), (QStringList {"new", "hyperlink"}));
}

void TestTextEdit::insertLinkSwitchesToArrow()
{
    if (!shard().take())
        QSKIP("another shard's");
    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = QStringLiteral("http://example.org/");
    // The result of insertHyperlink depends on this command, but the change to the arrow tool is
    // expected either way; init had chosen the text tool.
    const bool made = hasCommand("new-hyperlink");
    QCOMPARE(m_fixture->facade->insertHyperlink(&link), made);
    QCOMPARE(engine()->getCurCmdType(), QStringLiteral("arrow"));
    if (!made)
        return;
    QCOMPARE(m_fixture->graphics(), 1);
    // Placed at (0, 0): centred in the visible part of the view.
    const QPointF centre = graphicAt(0)->getGraphicBound().center();
    // The position was left unset, so the object belongs in the middle of an 800 by 600 view, at
    // (400, 300), give or take 60.
    QVERIFY2(qAbs(centre.x() - 400) < 60 && qAbs(centre.y() - 300) < 60,
        qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
}

// QtTest requires the exact column type for each value, hence the f and u endings. The row with
// flags 1 ends the title edit without keeping it.
void TestTextEdit::pageTitleFrameMapping_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<unsigned int>("flags");
    QTest::addColumn<bool>("firstInTitle");
    newRow("zoom 2, title") << 2.0f << 0u << true;
    newRow("zoom 1, title") << 1.0f << 0u << true;
    newRow("zoom 2, given up") << 2.0f << 1u << false;
}

// At zoom 2 the view frame (0,0)-(799,299) reaches the page as (0,0)-(399,149): an object at
// (20,20) enters the title, one at (500,250) stays ordinary.
void TestTextEdit::pageTitleFrameMapping()
{
    // With no row left in this shard the QFETCH lines below would have nothing to read.
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(float, zoom);
    QFETCH(unsigned int, flags);
    QFETCH(bool, firstInTitle);
    IDrawFacade *f = m_fixture->facade;
    f->setCurCmdType("pen", "normalpen");
    // Both strokes are drawn before the zoom changes, so their points are page points: the first
    // spans x 20 to 100, the second starts at x 500.
    m_fixture->stroke({QPointF(20, 20), QPointF(60, 40), QPointF(100, 30)});
    m_fixture->stroke({QPointF(500, 250), QPointF(560, 270), QPointF(600, 260)});
    QCOMPARE(m_fixture->graphics(), 2);
    const int first = graphicAt(0)->getGraphicID();
    const int second = graphicAt(1)->getGraphicID();
    f->setViewZoom(zoom);
    f->startPageTopicEdit();
    QVERIFY(f->isTopicEditting());
    // A QRect built from two points includes both, so this frame is 800 by 300 and ends at (799,
    // 299). Halved at zoom 2, it no longer reaches the second stroke.
    f->endPageTopicEdit(flags, QRect(QPoint(0, 0), QPoint(799, 299)));
    QVERIFY(!f->isTopicEditting());
    // At zoom 1 the frame holds the second stroke too.
    QCOMPARE(m_fixture->page()->isTopicGraphic(first), firstInTitle);
    // The second stroke enters the title only at zoom 1 and only if the title is kept. The exact
    // comparison of floats is fine, as 1.0f passes through the table unchanged.
    QCOMPARE(m_fixture->page()->isTopicGraphic(second), firstInTitle && zoom == 1.0f);
    QCOMPARE(m_fixture->backImage(), m_fixture->freshPage());
    QCOMPARE(m_fixture->pageImage(), m_fixture->backImage());
}

void TestTextEdit::pageTitleEndsTextEdit()
{
    if (!shard().take())
        QSKIP("another shard's");
    IDrawFacade *f = m_fixture->facade;
    m_fixture->stroke({QPointF(100, 100), QPointF(300, 200)});
    QVERIFY(engine()->isTextEditting());
    type("Title");
    // Starting the title edit has to end the open text edit first and keep what was typed, which
    // shows as the single "new" step.
    f->startPageTopicEdit();
    QVERIFY(!engine()->isTextEditting());
    QCOMPARE(historyTypes(), QStringList {"new"});
    // Flags 1 gives the title up, so afterwards there is none to delete and deletePageTopic
    // returns false.
    f->endPageTopicEdit(1, QRect(0, 0, 10, 10));
    QVERIFY(!f->deletePageTopic());
}

int main(int argc, char **argv)
{
    // The libraries to be placed in the private folder. Lettrova is the text editor, the one the
    // probe leaves out.
    QStringList plugins {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options", "Lettrova"};
    const bool probe = qEnvironmentVariableIsSet(kProbeVariable);
    if (probe)
        plugins.removeAll(QStringLiteral("Lettrova"));
    int exitCode = 0;
    // Comes before the application object is made. When it returns true the run is already over
    // and exitCode holds its result, so nothing further may start here.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, plugins))
        return exitCode;
    QApplication app(argc, argv);
    // The probe needs the application object for its widgets but must return before any test runs,
    // or the child would start withoutEditor again.
    if (probe)
        return runProbe();
    TestTextEdit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textedit.moc"
