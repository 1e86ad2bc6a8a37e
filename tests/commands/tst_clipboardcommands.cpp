// Copy, cut, paste and clone through the real engine: where pasted objects land, their ids and
// the selection, undo and redo, the system clipboard's text and image cases and the import.

#include "../drawing/failinggraphic.h"
#include "editengine.h"
#include "iclipboardmgr.h"
#include "privateappfolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

// Copied once, into the command's private copy; that copy cannot be copied onto the page. A
// plain kind that draws nothing, so that the page can draw over it.
class OnceCopyable : public FailingGraphic
{
public:
    // Code that asks for the kind sees an ordinary rectangle, so nothing treats the object
    // specially until it is copied.
    QString getGraphicSubType() const override { return QStringLiteral("rectangle"); }
    bool isGraphicSubType(const QString &type) override { return type == getGraphicSubType(); }
    IGraphicBase *clone() override
    {
        // A null here is the failure under test: the command holds a copy but gets no second one
        // from it.
        if (!m_bCopyable)
            return nullptr;
        // The flag is cleared on the copy only. The object on the page can be cloned again and
        // again, but none of its clones can.
        auto *copy = new OnceCopyable(*this);
        copy->m_bCopyable = false;
        return copy;
    }

private:
    bool m_bCopyable = true;
};

} // namespace

// Each test function and data row gets its own engine and document from init(). The tests read
// run() as true when the command became a step of the history and false when it did not, which is
// why a copy is checked with a negated call.
class TestClipboardCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pasteOwnObjects_data();
    void pasteOwnObjects();
    void copyUnlocksAndNeverEntersTheHistory();
    void copyWithNothingSelectedKeepsBothClipboards();
    void pictureShowsWhatWasCopied();
    void imageFromAnotherInstance();
    void pasteText_data();
    void pasteText();
    void failedTextConversionAddsNothing();
    void importPlacesObjects_data();
    void importPlacesObjects();
    void cloneUndoRedo();
    void imagesAfterAddingOnTop_data();
    void imagesAfterAddingOnTop();
    void cloneOfAnObjectThatCannotBeCopiedAgain();
    void cutUndoRedoLeaveTheClipboard();
    void duplicatedGroupsGetTheirOwnMemberIds_data();
    void duplicatedGroupsGetTheirOwnMemberIds();

private:
    IClipboardMgr *clipboard() const { return m_edit->engine->getClipboardMgr(); }
    // The private marker as this program's copy leaves it, with an image beside it.
    static void otherInstanceOnSystemClipboard();

    std::unique_ptr<EditEngine> m_edit;
};

void TestClipboardCommands::init()
{
    // The system clipboard belongs to the whole session: whatever an earlier test left there could
    // decide which kind of content a paste picks.
    QGuiApplication::clipboard()->clear();
    m_edit.reset(new EditEngine);
    QString error;
    QVERIFY2(m_edit->open(&error), qPrintable(error));
}

void TestClipboardCommands::cleanup()
{
    // The clipboard outlives the engine, so clearing it is a step of its own after the engine has
    // gone.
    m_edit.reset();
    QGuiApplication::clipboard()->clear();
}

void TestClipboardCommands::otherInstanceOnSystemClipboard()
{
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("Orvekt-Formate"), QByteArray());
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::red);
    mime->setImageData(image);
    // The clipboard takes ownership of the mime data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TestClipboardCommands::pasteOwnObjects_data()
{
    // The flag picks between the two placement rules of a paste: relative to the copied place, or
    // relative to the current selection.
    QTest::addColumn<bool>("selectionWhenPasting");
    QTest::newRow("nothing selected") << false;
    QTest::newRow("something selected") << true;
}

void TestClipboardCommands::pasteOwnObjects()
{
    QFETCH(bool, selectionWhenPasting);
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    IGraphicBase *b = m_edit->rectangle(QPointF(200, 100), QPointF(260, 160));
    // Read before the copy, since all expected places are worked out from it.
    const QRectF copied = a->getGraphicBound();
    m_edit->select({a});
    QVERIFY(!m_edit->run("copy"));
    // The copy fills two places: the program's own clipboard with the objects, and the system
    // clipboard with the private marker.
    QCOMPARE(clipboard()->getGraphicsCount(), 1);
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat("Orvekt-Formate"));

    QPointF expected;
    if (selectionWhenPasting) {
        m_edit->select({b});
        const QPointF p0 = m_edit->focus()->getGraphicsBound(true).topLeft();
        const QPointF p1 = clipboard()->getGraphicsBound().topLeft();
        // The difference p0 - p1 carries the copied objects to the corner of the selection, and
        // (20, 60) moves them on. If the bounds were just the dragged corners, a at (10, 10) with
        // b at (200, 100) selected would give (10, 10) + (190, 90) + (20, 60) = (220, 160).
        expected = copied.topLeft() + (p0 - p1) + QPointF(20, 60);
    } else {
        m_edit->focus()->clear();
        // Without a selection the paste is only nudged off its source, so a corner at (10, 10)
        // would land at (30, 30).
        expected = copied.topLeft() + QPointF(20, 20);
    }
    const QList<int> before = m_edit->ids();
    QVERIFY(m_edit->run("paste"));
    const QList<int> after = m_edit->ids();
    QCOMPARE(after.size(), before.size() + 1);
    // New objects go on top and the ids come in page order, so the last id is the pasted one.
    const int pasted = after.last();
    QVERIFY(!before.contains(pasted));
    QCOMPARE(m_edit->selectedIds(), QList<int>({pasted}));
    QCOMPARE(m_edit->engine->getCurGraphic(), m_edit->page()->getGraphic(pasted));
    QCOMPARE(m_edit->page()->getGraphic(pasted)->getGraphicBound().topLeft(), expected);

    // The pasted object is now selected: a second paste lands relative to it.
    const QPointF p0 = m_edit->focus()->getGraphicsBound(true).topLeft();
    // Both corners have to be read before the next paste, which moves the selection to the object
    // it adds.
    const QPointF p1 = clipboard()->getGraphicsBound().topLeft();
    QVERIFY(m_edit->run("paste"));
    const int second = m_edit->ids().last();
    QCOMPARE(
        m_edit->page()->getGraphic(second)->getGraphicBound().topLeft(), copied.topLeft() + p0 - p1 + QPointF(20, 60));

    // The page after both pastes, kept as text so that the last redo can be compared with it in
    // full.
    const QString done = m_edit->state();
    m_edit->engine->doUndo();
    m_edit->engine->doUndo();
    QCOMPARE(m_edit->ids(), before);
    m_edit->engine->doRedo();
    QCOMPARE(m_edit->ids(), after);
    // The redo of a paste selects the pasted object again, unlike the redo of a clone.
    QCOMPARE(m_edit->selectedIds(), QList<int>({pasted}));
    m_edit->engine->doRedo();
    QCOMPARE(m_edit->state(), done);
}

void TestClipboardCommands::copyUnlocksAndNeverEntersTheHistory()
{
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    a->setLock(true);
    m_edit->select({a});
    QVERIFY(!m_edit->run("copy"));
    QVERIFY(!m_edit->engine->isCanUndo());
    // Only the copy loses its lock; the source on the page must keep it.
    QVERIFY(a->isLock());
    m_edit->focus()->clear();
    QVERIFY(m_edit->run("paste"));
    QVERIFY(!m_edit->page()->getGraphic(m_edit->ids().last())->isLock());
}

void TestClipboardCommands::copyWithNothingSelectedKeepsBothClipboards()
{
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    m_edit->select({a});
    m_edit->run("copy");
    // Remembered so that the empty copy below can be shown to have replaced nothing.
    const QRectF held = clipboard()->getGraphicsBound();
    m_edit->focus()->clear();
    QVERIFY(!m_edit->run("copy"));
    QCOMPARE(clipboard()->getGraphicsCount(), 1);
    QCOMPARE(clipboard()->getGraphicsBound(), held);
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat("Orvekt-Formate"));
}

// Another program may ask for the picture long after the copy: it shows the objects as they
// were copied, whatever became of them on the page, until a later copy replaces it.
void TestClipboardCommands::pictureShowsWhatWasCopied()
{
    // Asks the clipboard anew on each call, as another program would, instead of keeping an image
    // from the time of the copy.
    const auto picture = [] { return qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData()); };
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40), Qt::blue);
    // The picture is as large as the rotated bound, so that is the one measured, and before the
    // object moves.
    const QRectF copied = a->getRotateBound();
    m_edit->select({a});
    m_edit->run("copy");
    m_edit->focus()->clear();
    a->translate(QPointF(300, 200));
    // The page gives the object back to the caller, who releases it. From here on a must not be
    // used, and the picture can only come from the clipboard's own copy.
    m_edit->page()->removeGraphic(a->getGraphicID())->release();
    QImage image = picture();
    QCOMPARE(image.size(), QSize(qRound(copied.width()), qRound(copied.height())));
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::blue));

    // Differs from the first object in size and in colour, so a picture left over from the first
    // copy fails on either check.
    IGraphicBase *b = m_edit->rectangle(QPointF(100, 100), QPointF(120, 130), Qt::red);
    m_edit->select({b});
    m_edit->run("copy");
    image = picture();
    const QRectF second = b->getRotateBound();
    QCOMPARE(image.size(), QSize(qRound(second.width()), qRound(second.height())));
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red));
    clipboard()->clear();
    QVERIFY(!clipboard()->isCanPaste());
}

void TestClipboardCommands::imageFromAnotherInstance()
{
    otherInstanceOnSystemClipboard();
    // The marker is on the system clipboard while this engine's own clipboard holds no objects:
    // that pair is what tells the paste that another instance made the copy, leaving the image as
    // the thing to use.
    QVERIFY(clipboard()->isEmpty());
    const int count = m_edit->page()->getGraphicsCount();
    // The image goes to the document as an insertion of its own: the paste is no step, the
    // image object the insertion makes is one.
    QVERIFY(!m_edit->run("paste"));
    QCOMPARE(m_edit->doc()->getHistoryCount(), 1);
    QCOMPARE(m_edit->engine->insertedTypes, QList<int>({1}));
    // Together with the check further down that the path no longer exists, this shows a temporary
    // file: there while the insertion reads it, gone once the paste has returned.
    QCOMPARE(m_edit->engine->insertedFileExisted, QList<bool>({true}));
    const QString path = m_edit->engine->insertedPaths.value(0);
    // A new file of its own name, never a fixed name a lesson's own file may have.
    QVERIFY2(QRegularExpression(QStringLiteral("^pasted-\\w{6}\\.png$")).match(QFileInfo(path).fileName()).hasMatch(),
        qPrintable(path));
    // Appending a dummy name makes QFileInfo return the document folder itself, tidied the same
    // way as the other side, so the strings can be compared.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(m_edit->engine->getDocPath() + "/x").absolutePath());
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(m_edit->page()->getGraphicsCount(), count + 1);
    // The image was enough; the text conversion must not even be tried.
    QCOMPARE(m_edit->engine->clipTextCalls, 0);
}

void TestClipboardCommands::pasteText_data()
{
    QTest::addColumn<bool>("withSelection");
    QTest::newRow("nothing selected: centred") << false;
    QTest::newRow("selection: 40 right, 60 below") << true;
}

void TestClipboardCommands::pasteText()
{
    QFETCH(bool, withSelection);
    // These three settings script the engine's text conversion: that it answers, the markup it
    // gives and the size of the text.
    m_edit->engine->clipTextAnswers = true;
    m_edit->engine->clipSvg = QStringLiteral(
        "<svg><text><tspan><tspan x=\"0.00\" y=\"0.00\" font-size=\"16\">hello</tspan></tspan></text></svg>");
    m_edit->engine->clipRect = QRect(0, 0, 120, 60);
    QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
    // Centred on the 800 x 600 page, the 120 x 60 text has its corner at (340, 270).
    QPointF expected((800 - 120) / 2.0, (600 - 60) / 2.0);
    if (withSelection) {
        IGraphicBase *a = m_edit->rectangle(QPointF(100, 100), QPointF(160, 140));
        m_edit->select({a});
        // With a selection the text ignores the page centre: a selection whose corner is at (100,
        // 100) would put it at (140, 160).
        expected = m_edit->focus()->getGraphicsBound(true).topLeft() + QPointF(40, 60);
    }
    QVERIFY(m_edit->run("paste"));
    IGraphicBase *text = m_edit->page()->getGraphic(m_edit->ids().last());
    QVERIFY(text->isGraphicSubType("text"));
    QCOMPARE(text->getGraphicBound(), QRectF(expected, QSizeF(120, 60)));
    QCOMPARE(m_edit->selectedIds(), QList<int>({text->getGraphicID()}));
    // Undo and redo are followed by id and not by pointer, as the object may have left the page in
    // between.
    const int id = text->getGraphicID();
    m_edit->engine->doUndo();
    QVERIFY(!m_edit->page()->getGraphic(id));
    m_edit->engine->doRedo();
    QVERIFY(m_edit->page()->getGraphic(id));
    QCOMPARE(m_edit->page()->getGraphic(id)->getGraphicBound(), QRectF(expected, QSizeF(120, 60)));
}

void TestClipboardCommands::failedTextConversionAddsNothing()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
    // Two failures with one outcome: first the conversion gives no answer, then it answers with
    // empty markup.
    for (bool answers : {false, true}) {
        // Without the rich-text editor, or with an editor that gives nothing.
        m_edit->engine->clipTextAnswers = answers;
        m_edit->engine->clipSvg.clear();
        QVERIFY(!m_edit->run("paste"));
        QCOMPARE(m_edit->page()->getGraphicsCount(), 0);
        QVERIFY(!m_edit->engine->isCanUndo());
    }
    // One call per round shows that the conversion was really asked both times, and that the paste
    // did not give up earlier.
    QCOMPARE(m_edit->engine->clipTextCalls, 2);
}

void TestClipboardCommands::importPlacesObjects_data()
{
    QTest::addColumn<QPointF>("target");
    QTest::addColumn<QPointF>("centre");
    QTest::newRow("no point: centre of the view") << QPointF(-1, -1) << QPointF(400, 300);
    QTest::newRow("a point") << QPointF(250, 120) << QPointF(250, 120);
    // The x of -1.5 is cut to -1, which means no point, so the whole target is dropped even though
    // its y of 70 would be usable.
    QTest::newRow("-1 after truncation") << QPointF(-1.5, 70) << QPointF(400, 300);
}

void TestClipboardCommands::importPlacesObjects()
{
    QFETCH(QPointF, target);
    QFETCH(QPointF, centre);
    // The importer's objects stay its own.
    ISombrix *sombrix = m_edit->sombrix();
    // The command gets the address of this list, so the list has to live until the command has
    // read it.
    QList<IGraphicBase *> given;
    for (int i = 0; i < 2; ++i) {
        IGraphicBase *g = sombrix->newGraphic("rectangle");
        tagShap shap;
        QGParam param(&shap);
        g->init(param);
        // Drawn by press, move and release as a tool does it; the second rectangle lies 50 to the
        // right of the first, so the two have a common centre that differs from either one's own.
        g->mousePress(QPointF(10 + 50 * i, 10));
        g->mouseMove(QPointF(40 + 50 * i, 40));
        g->mouseRelease(QPointF(40 + 50 * i, 40));
        given.append(g);
    }
    const QRectF givenBound = given.first()->getGraphicBound();
    // Made by hand and not through run(), because the import needs the object list and a target
    // point. The command never reaches the history, so the test itself must undo, redo and release
    // it.
    ICommandBase *cmd = m_edit->engine->getVerrick()->newEditCommand("paste");
    QCmdParam param(m_edit->engine);
    param.m_strType = param.m_strSubType = "paste";
    param.setData(&given);
    QVERIFY(cmd->init(param));
    QVERIFY(cmd->execute(m_edit->engine, &target, 0));
    QCOMPARE(m_edit->page()->getGraphicsCount(), 2);
    // The objects are moved as one group. Were their bounds just the dragged corners, they would
    // span (10, 10) to (90, 40) with the centre (50, 25), and the target (250, 120) would shift
    // both by (200, 95).
    QCOMPARE(m_edit->focus()->getGraphicsBound(true).center(), centre);
    const QList<int> placed = m_edit->ids();
    QCOMPARE(m_edit->selectedIds(), placed);
    // Undo and redo keep the place and the ids.
    const QString done = m_edit->state();
    m_edit->focus()->clear();
    QVERIFY(cmd->unexecute(m_edit->engine, nullptr, 0));
    QCOMPARE(m_edit->page()->getGraphicsCount(), 0);
    // The redo gets no point, so the place has to come from what the command kept of its first
    // run.
    QVERIFY(cmd->execute(m_edit->engine, nullptr, 2));
    QCOMPARE(m_edit->state(), done);
    m_edit->focus()->clear();
    cmd->release();
    // Unmoved bounds show that the command placed copies and left the importer's objects where
    // they were.
    QCOMPARE(given.first()->getGraphicBound(), givenBound);
    for (IGraphicBase *g : std::as_const(given)) {
        // The test made these objects and still owns them after the command is gone.
        g->release();
    }
}

void TestClipboardCommands::cloneUndoRedo()
{
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    IGraphicBase *b = m_edit->rectangle(QPointF(100, 10), QPointF(150, 60));
    a->setLock(true);
    const QRectF boundA = a->getGraphicBound();
    m_edit->select({a, b});
    QVERIFY(m_edit->run("clone"));
    // A clone goes straight from page to page and must not touch what the user copied earlier.
    QCOMPARE(clipboard()->getGraphicsCount(), 0);
    const QList<int> ids = m_edit->ids();
    QCOMPARE(ids.size(), 4);
    // Ids 0 and 1 of the list are the originals, 2 and 3 their twins in the same order, so entry 2
    // is the twin of a.
    IGraphicBase *copyA = m_edit->page()->getGraphic(ids.at(2));
    QCOMPARE(copyA->getGraphicBound(), boundA.translated(20, 20));
    QVERIFY(!copyA->isLock());
    QVERIFY(a->isLock());
    QCOMPARE(m_edit->selectedIds(), ids.mid(2));
    const QString done = m_edit->state();
    m_edit->engine->doUndo();
    QCOMPARE(m_edit->ids(), ids.mid(0, 2));
    m_edit->engine->doRedo();
    // The state matches although the twins were selected then and nothing is selected now, so this
    // text does not cover the selection; that is checked separately below.
    QCOMPARE(m_edit->state(), done);
    QVERIFY(m_edit->selectedIds().isEmpty());
}

// Pasted and cloned objects go on top of the page: the page image and the back image are the
// ones a fresh drawing gives (with the new selection's frames on the shown one), after the step,
// its undo and its redo, on one thread and on several, at a whole and at a fractional zoom.
void TestClipboardCommands::imagesAfterAddingOnTop_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QByteArray>("threads");
    // Two steps, two zooms and two thread counts make eight rows, each named after its three
    // values.
    for (const char *step : {"paste", "clone"})
        for (float zoom : {1.0f, 1.5f})
            for (const char *threads : {"1", "8"})
                QTest::addRow("%s, zoom %g, %s threads", step, double(zoom), threads)
                    << QString(step) << zoom << QByteArray(threads);
}

void TestClipboardCommands::imagesAfterAddingOnTop()
{
    QFETCH(QString, step);
    QFETCH(float, zoom);
    QFETCH(QByteArray, threads);
    // Set before the first drawing of the row, so that the reference images and the step use the
    // same thread count.
    qputenv("KARVELO_PAINT_THREADS", threads);
    m_edit->engine->setViewZoom(zoom);
    // See-through overlapping shapes: an object drawn out of its order shows.
    QList<IGraphicBase *> shapes;
    // Starts are 47 apart while each shape is 130 wide, so neighbours overlap: the first spans x
    // 15 to 145, the second 62 to 192. With an alpha of 120, two shapes drawn in the wrong order
    // blend to a different colour.
    for (int i = 0; i < 14; ++i) {
        const QPointF from(15 + 47 * i, 20 + 31 * (i % 5));
        shapes.append(m_edit->shape(i % 2 ? QStringLiteral("ellipse") : QStringLiteral("rectangle"), from,
            from + QPointF(130, 210), QColor(40 * (i % 6), 150, 255 - 15 * i, 120)));
    }
    // Both images as the engine shows a page.
    m_edit->page()->drawPage(*m_edit->engine->getImage(), zoom, nullptr, true);
    *m_edit->engine->getImageEx() = m_edit->engine->getImage()->copy();
    // Selected as the arrow tool selects: the frames on the shown image only.
    m_edit->select(shapes.mid(2, 10));
    // Puts the frames on the shown image by hand, so the step starts from what a user would see
    // and has to deal with the old frames.
    m_edit->focus()->drawFocusOn(m_edit->engine->getImage(), zoom, nullptr);
    if (step == QLatin1String("paste")) {
        QVERIFY(!m_edit->run("copy"));
        QVERIFY(m_edit->run("paste"));
    } else {
        QVERIFY(m_edit->run("clone"));
    }
    // The reference: the whole page drawn from nothing at the size and zoom of the back image.
    const auto fresh = [&] {
        QPixmap pixmap(m_edit->engine->getImageEx()->size());
        m_edit->page()->drawPage(pixmap, zoom, nullptr, true);
        return pixmap.toImage();
    };
    // The back image must equal the bare page, and the shown image the page with the selection
    // frames if frames is set. The frames are painted onto a copy, so the bare reference stays
    // intact.
    const auto check = [&](const char *when, bool frames) {
        const QImage page = fresh();
        QImage shown = page;
        if (frames) {
            QPainter painter(&shown);
            m_edit->focus()->drawFocus(&painter, zoom, nullptr, nullptr);
        }
        QVERIFY2(m_edit->engine->getImageEx()->toImage() == page, when);
        // Converted to one format first, so that only pixels decide and not how the two images
        // store them.
        QVERIFY2(m_edit->engine->getImage()->toImage().convertToFormat(shown.format()) == shown, when);
    };
    // The 14 shapes and the 10 selected ones again.
    QCOMPARE(m_edit->ids().size(), 24);
    check("after the step", true);
    m_edit->engine->doUndo();
    check("after undo", false);
    m_edit->engine->doRedo();
    QCOMPARE(m_edit->ids().size(), 24);
    // No frames are expected after a redo, not even for the paste, whose redo does select the
    // pasted objects again.
    check("after redo", false);
    qunsetenv("KARVELO_PAINT_THREADS");
}

// An object whose twin cannot be made leaves the clone's twins short of its copies: the top of
// the page then holds an older object too, which must not be drawn a second time over the image.
void TestClipboardCommands::cloneOfAnObjectThatCannotBeCopiedAgain()
{
    QList<IGraphicBase *> shapes;
    for (int i = 0; i < 14; ++i) {
        const QPointF from(15 + 47 * i, 20 + 31 * (i % 5));
        shapes.append(m_edit->shape(
            QStringLiteral("rectangle"), from, from + QPointF(130, 210), QColor(40 * (i % 6), 150, 255 - 15 * i, 120)));
    }
    // Sits above the 14 rectangles and below the ellipse, and draws nothing, so its missing twin
    // cannot be noticed in the picture itself.
    auto *once = new OnceCopyable;
    m_edit->page()->addGraphic(once, true, false);
    // Above it, see-through, under the twins.
    m_edit->shape(QStringLiteral("ellipse"), QPointF(60, 40), QPointF(700, 500), QColor(200, 40, 40, 120));
    m_edit->page()->drawPage(*m_edit->engine->getImage(), 1.0f, nullptr, true);
    *m_edit->engine->getImageEx() = m_edit->engine->getImage()->copy();
    // Ten shapes that can be copied plus the one that cannot: eleven are chosen but only ten twins
    // come out.
    QList<IGraphicBase *> chosen = shapes.mid(2, 10);
    chosen.append(once);
    m_edit->select(chosen);
    QCOMPARE(m_edit->focus()->getFocusCount(), 11);
    QVERIFY(m_edit->run("clone"));
    // 14 rectangles, the special object and the ellipse make 16, and ten twins bring it to 26.
    // Counting eleven new objects from the top would take in the ellipse, and drawing it twice
    // would darken its see-through colour.
    QCOMPARE(m_edit->ids().size(), 26);
    QPixmap fresh(m_edit->engine->getImageEx()->size());
    m_edit->page()->drawPage(fresh, 1.0f, nullptr, true);
    // The back image is the one to compare, as the frames of the new selection go on the shown
    // image only.
    QVERIFY(m_edit->engine->getImageEx()->toImage() == fresh.toImage());
}

void TestClipboardCommands::cutUndoRedoLeaveTheClipboard()
{
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    IGraphicBase *b = m_edit->rectangle(QPointF(100, 10), QPointF(150, 60));
    const QRectF boundA = a->getGraphicBound();
    // Kept because the object leaves the page with the cut and is looked up by id afterwards.
    const int idA = a->getGraphicID();
    m_edit->select({a});
    QVERIFY(m_edit->run("cut"));
    QVERIFY(!m_edit->page()->getGraphic(idA));
    QCOMPARE(clipboard()->getGraphicsBound(), boundA);
    m_edit->engine->doUndo();
    QVERIFY(m_edit->page()->getGraphic(idA));
    // Undo brings the object back to the page but does not take it off the clipboard.
    QCOMPARE(clipboard()->getGraphicsBound(), boundA);
    // Something else on the clipboard: a redo of the cut deletes and leaves it there.
    m_edit->select({b});
    // A copy is no step of the history, so the undone cut can still be redone after it; a real
    // step here would normally end the redo.
    m_edit->run("copy");
    const QRectF boundB = b->getGraphicBound();
    m_edit->engine->doRedo();
    QVERIFY(!m_edit->page()->getGraphic(idA));
    // The bound is still that of b: only the first run of a cut fills the clipboard, a redo just
    // deletes.
    QCOMPARE(clipboard()->getGraphicsBound(), boundB);
}

void TestClipboardCommands::duplicatedGroupsGetTheirOwnMemberIds_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("subType");
    QTest::newRow("clone") << "clone"
                           << "clone";
    // Mirroring belongs here because it leaves the original group in place and adds a mirrored
    // one.
    QTest::newRow("mirror") << "mirror"
                            << "h-mirror";
    QTest::newRow("paste") << "paste"
                           << "paste";
}

void TestClipboardCommands::duplicatedGroupsGetTheirOwnMemberIds()
{
    QFETCH(QString, command);
    QFETCH(QString, subType);
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    IGraphicBase *b = m_edit->rectangle(QPointF(100, 10), QPointF(150, 60));
    m_edit->select({a, b});
    QVERIFY(m_edit->run("group"));
    // The new group is on top of the page, so its id is the last one.
    const int group = m_edit->ids().last();
    m_edit->select({m_edit->page()->getGraphic(group)});
    if (command == "paste") {
        m_edit->run("copy");
        // A paste of the group must not depend on the original still being selected.
        m_edit->focus()->clear();
    }
    QVERIFY(m_edit->run(command, subType));
    const int copy = m_edit->ids().last();
    // The group's own id is the easy part; the ids of its members show only once both groups are
    // dissolved.
    QVERIFY(copy != group);
    // Both groups dissolved: every object on the page has an id of its own.
    for (int id : {group, copy}) {
        m_edit->select({m_edit->page()->getGraphic(id)});
        QVERIFY(m_edit->run("ungroup"));
    }
    QList<int> ids = m_edit->ids();
    QCOMPARE(ids.size(), 4);
    // adjacent_find sees only equal neighbours, so the ids have to be sorted for a duplicate to
    // show.
    std::sort(ids.begin(), ids.end());
    QVERIFY2(std::adjacent_find(ids.begin(), ids.end()) == ids.end(), qPrintable(m_edit->state()));
    // And undo of all steps finds each object by its own id.
    for (int i = 0; i < 4; ++i)
        m_edit->engine->doUndo();
    // The four undone steps are the group, the duplication and the two ungroupings; the copy
    // before a paste adds none. What remains are the two first rectangles in their old order.
    QCOMPARE(m_edit->ids(), QList<int>({a->getGraphicID(), b->getGraphicID()}));
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // When this returns true the run has already taken place and only its exit code is left to
    // pass on. It comes before the application object, so that no application is started in the
    // process that merely hands on the result.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix", "Verrick", "Folvane"}))
        return exitCode;
    // A full GUI application, since the tests use pixmaps and the system clipboard; the test
    // object is made after it and so destroyed before it.
    QApplication app(argc, argv);
    TestClipboardCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clipboardcommands.moc"
