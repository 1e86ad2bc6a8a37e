// The finished edit of a text object, a link set on an object and a new text object that shows
// and carries a link, through the real engine.

#include "editengine.h"
#include "pagedeleter.h"
#include "privateappfolder.h"
#include "tagtextdata.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
using PagePtr = std::unique_ptr<IDrawPage, PageDeleter>;

// Puts the words into the markup without escaping them, so callers must pass text free of
// characters such as & and <.
QString svgText(const QString &words)
{
    return QStringLiteral(
        "<svg><text><tspan justification=\"left\" bullet=\"0\"><tspan><tspan x=\"0.00\" "
        "y=\"0.00\" font-family=\"Monospace\" font-size=\"16\">%1</tspan></tspan></tspan></text></svg>")
        .arg(words);
}

// Call 97 writes the object's SVG into the string behind the pointer; it is the counterpart of
// call 96, which sets it.
QString svgOf(IGraphicBase *g)
{
    QString svg;
    g->invoke(97, &svg, 0);
    return svg;
}
} // namespace

// Every test builds its objects on the page of a fresh engine, runs a command by name with a
// pointer to a text or link record, and reads the result back from the object itself.
class TestLinkCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modifyText_data();
    void modifyText();
    void modifyTextWithoutCurrentObject();
    void hyperlink_data();
    void hyperlink();
    void attachmentIsRegistered();
    void linkText_data();
    void linkText();
    void linkTextWithSpecialCharacters();
    void linkTextIsNoMarkup_data();
    void linkTextIsNoMarkup();
    void linkTextPlacesAndSelects();
    void replays_data();
    void replays();

private:
    IGraphicBase *text(const QString &words, QPointF at) const;

    std::unique_ptr<EditEngine> m_edit;
};

void TestLinkCommands::init()
{
    // A new engine for each row keeps the current object, the selection and the undo steps of one
    // row out of the next.
    m_edit.reset(new EditEngine);
    QString error;
    QVERIFY2(m_edit->open(&error), qPrintable(error));
}

void TestLinkCommands::cleanup()
{
    m_edit.reset();
}

// Sets content and size before the object joins the page. The size rectangle starts at the origin,
// so the position comes from the translation alone: at (100,80) the object covers 100 to 250 by 80
// to 120.
IGraphicBase *TestLinkCommands::text(const QString &words, QPointF at) const
{
    IGraphicBase *g = m_edit->sombrix()->newGraphic("text");
    QString svg = svgText(words);
    g->invoke(96, &svg, 0);
    QRectF size(0, 0, 150, 40);
    g->invoke(98, &size, 0);
    g->translate(at);
    m_edit->page()->addGraphic(g, true, false);
    return g;
}

void TestLinkCommands::modifyText_data()
{
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<float>("angle");
    QTest::newRow("plain") << QSizeF(1, 1) << 0.f;
    QTest::newRow("scaled") << QSizeF(2, 1.5) << 0.f;
    QTest::newRow("rotated") << QSizeF(1, 1) << 30.f;
}

// The edit may replace content, size, position and frame, while id, stacking place, scale and
// angle have to survive it.
void TestLinkCommands::modifyText()
{
    QFETCH(QSizeF, scale);
    QFETCH(float, angle);
    m_edit->rectangle(QPointF(500, 500), QPointF(550, 550));
    IGraphicBase *g = text("before", QPointF(100, 80));
    // With one object below and one above the text, the comparison of the id lists would reveal a
    // text that was taken out and added again on top.
    m_edit->rectangle(QPointF(600, 500), QPointF(650, 550));
    if (scale != QSizeF(1, 1))
        g->scaleByRate(scale);
    if (angle != 0)
        g->rotate(angle);
    const QList<int> ids = m_edit->ids();
    const QString before = m_edit->state();
    // The command takes its target from the current object; nothing is selected here.
    m_edit->engine->setCurGraphic(g);
    tagTextData data;
    data.strSvg = svgText("after");
    // The half in 120.5 shows that the position is taken over without rounding.
    data.rect = QRectF(120.5, 60, 200, 50);
    data.frame.nFlags = 1;
    data.frame.borderColor = Qt::red;
    QVERIFY(m_edit->run("modify-text", "modify-text", &data));
    QCOMPARE(m_edit->ids(), ids);
    QVERIFY(svgOf(g).contains("after"));
    QCOMPARE(g->getTranslate(), data.rect.topLeft());
    QCOMPARE(g->getScaleRate(), scale);
    QCOMPARE(g->getRotateAngle(), angle);
    // The rectangle's size is meant before scaling: 200 by 50 at a scale of 2 by 1.5 gives 400 by
    // 75. In the rotated row the bound stays 200 by 50, so it does not grow with the angle.
    QCOMPARE(g->getGraphicBound().size(), QSizeF(200 * scale.width(), 50 * scale.height()));
    tagTextFrame frame;
    g->invoke(101, &frame, 0);
    QCOMPARE(frame.nFlags, 1);
    const QString after = m_edit->state();
    // The second round catches an undo or redo that works once but spoils the record it would need
    // the next time.
    for (int round = 0; round < 2; ++round) {
        m_edit->engine->doUndo();
        QCOMPARE(m_edit->state(), before);
        m_edit->engine->doRedo();
        QCOMPARE(m_edit->state(), after);
    }
}

// A text object is on the page, so it is the lack of a current object that makes the command
// refuse.
void TestLinkCommands::modifyTextWithoutCurrentObject()
{
    text("before", QPointF(100, 80));
    m_edit->engine->setCurGraphic(nullptr);
    tagTextData data;
    data.strSvg = svgText("after");
    // Built by hand instead of through run(), to see the result of each step. After a failed init,
    // execute and unexecute must both fail too, without a target to work on.
    ICommandBase *cmd = m_edit->engine->getVerrick()->newEditCommand("modify-text");
    QCmdParam param(m_edit->engine);
    param.setData(&data);
    QVERIFY(!cmd->init(param));
    QVERIFY(!cmd->execute(m_edit->engine, nullptr, 0));
    QVERIFY(!cmd->unexecute(m_edit->engine, nullptr, 0));
    cmd->release();
}

void TestLinkCommands::hyperlink_data()
{
    QTest::addColumn<bool>("hadLink");
    QTest::addColumn<bool>("withNewLink");
    QTest::newRow("web link on an object without one") << false << true;
    QTest::newRow("link changed") << true << true;
    QTest::newRow("link removed") << true << false;
}

// Covers a link that is set, changed and removed. Kind 0 with an empty target stands for no link,
// and reading it back still succeeds.
void TestLinkCommands::hyperlink()
{
    QFETCH(bool, hadLink);
    QFETCH(bool, withNewLink);
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    IGraphicBase *b = m_edit->rectangle(QPointF(100, 10), QPointF(160, 40));
    tagHyperlink old;
    old.nKind = 2;
    old.strTarget = "page://3";
    old.nArea = 1;
    if (hadLink)
        b->setHyperlink(&old);
    m_edit->select({a, b});
    // Two objects are selected but only the current one gets the link, and it alone is selected
    // afterwards.
    m_edit->engine->setCurGraphic(b);
    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "https://example.org/a?b=1&c=2";
    // A null record is the request to remove the link.
    QVERIFY(m_edit->run("hyperlink", "hyperlink", withNewLink ? &link : nullptr));
    QCOMPARE(m_edit->selectedIds(), QList<int>({b->getGraphicID()}));
    tagHyperlink now;
    QVERIFY(b->getHyperlink(&now));
    QCOMPARE(now.nKind, withNewLink ? 1 : 0);
    QCOMPARE(now.strTarget, withNewLink ? link.strTarget : QString());
    m_edit->engine->doUndo();
    QVERIFY(b->getHyperlink(&now));
    QCOMPARE(now.nKind, hadLink ? 2 : 0);
    QCOMPARE(now.strTarget, hadLink ? old.strTarget : QString());
    // Selecting the other object before the redo proves that the command remembers its own target:
    // the link returns to b although a is selected.
    m_edit->select({a});
    m_edit->engine->doRedo();
    QVERIFY(b->getHyperlink(&now));
    QCOMPARE(now.nKind, withNewLink ? 1 : 0);
    // A redo leaves the selection as it was.
    QVERIFY(m_edit->selectedIds().isEmpty() || m_edit->selectedIds() == QList<int>({a->getGraphicID()}));
}

// An attached file ends up at a place of its own. The link on the object names that place, not the
// path the caller gave.
void TestLinkCommands::attachmentIsRegistered()
{
    QTemporaryDir outside;
    const QString source = outside.filePath("plan.doc");
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("plan");
    // Closed before the command runs, so that the content is on disk when the file is read.
    file.close();
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    m_edit->select({a});
    m_edit->engine->setCurGraphic(a);
    tagHyperlink link;
    link.nKind = 4;
    link.strTarget = "attachment://" + source;
    QVERIFY(m_edit->run("hyperlink", "hyperlink", &link));
    tagHyperlink now;
    QVERIFY(a->getHyperlink(&now));
    QCOMPARE(now.nKind, 4);
    QVERIFY(now.strTarget.startsWith("attachment://"));
    const QString stored = now.strTarget.mid(QStringLiteral("attachment://").size());
    // What follows the prefix is a plain path. It must differ from the source and exist, as the
    // source folder goes away with the end of this test.
    QVERIFY2(stored != source && QFileInfo::exists(stored), qPrintable(stored));
    // The caller's record stays as it was.
    QCOMPARE(link.strTarget, "attachment://" + source);
}

// The shown text depends on the kind: a web address appears in full, a file or attachment by the
// last part of its path, a page by its number.
void TestLinkCommands::linkText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("shown");
    QTest::newRow("web") << 1 << "http://example.org"
                         << "http://example.org";
    // Page targets count from 0 and the label from 1, so 4 is shown as page5. A target without a
    // number counts as 0 and is shown as page1.
    QTest::newRow("page 4 shows page5") << 2 << "page://4"
                                        << "page5";
    QTest::newRow("page without a number shows page1") << 2 << "page://x"
                                                       << "page1";
    QTest::newRow("attachment") << 4 << "attachment:///tmp/w/attachments/plan.doc"
                                << "plan.doc";
    QTest::newRow("file") << 3 << "file:///home/t/plan.doc"
                          << "plan.doc";
    QTest::newRow("one character") << 1 << "x"
                                   << "x";
}

void TestLinkCommands::linkText()
{
    QFETCH(int, kind);
    QFETCH(QString, target);
    QFETCH(QString, shown);
    tagHyperlink link;
    link.nKind = kind;
    link.strTarget = target;
    QVERIFY(m_edit->run("new-hyperlink", "new-hyperlink", &link));
    // The new object lies on top of the page, so its id is the last one.
    IGraphicBase *g = m_edit->page()->getGraphic(m_edit->ids().last());
    QVERIFY(g->isGraphicSubType("text"));
    const QString svg = svgOf(g);
    QVERIFY2(svg.contains(QStringLiteral("textLength=\"%1\"").arg(shown.size())), qPrintable(svg));
    QVERIFY2(svg.contains(">" + shown + "<"), qPrintable(svg));
    tagHyperlink carried;
    QVERIFY(g->getHyperlink(&carried));
    // The link keeps the full target even where the label shows only a part of it.
    QCOMPARE(carried.strTarget, target);
    // Wider than the frame alone, from the machine's font.
    QVERIFY(g->getGraphicBound().width() > 45);
}

// The target has to be escaped in the SVG, yet be read back and counted as the plain characters.
void TestLinkCommands::linkTextWithSpecialCharacters()
{
    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "http://a.org/?x=1&y=<2>";
    QVERIFY(m_edit->run("new-hyperlink", "new-hyperlink", &link));
    IGraphicBase *g = m_edit->page()->getGraphic(m_edit->ids().last());
    const QString svg = svgOf(g);
    QDomDocument dom;
    // A bare & or < would make the SVG malformed and the parse fail.
    QVERIFY2(dom.setContent(svg), qPrintable(svg));
    QCOMPARE(dom.documentElement().text(), link.strTarget);
    // Counted before escaping: 23 characters here, while the escaped form would have 33.
    QVERIFY(svg.contains(QStringLiteral("textLength=\"%1\"").arg(link.strTarget.size())));

    // An empty display text: 10 wide before the final 35.
    tagHyperlink empty;
    empty.nKind = 2;
    // An empty target gives an empty label even for a page link, unlike a target with an
    // unreadable number, which is shown as page1. The width is 10 + 35 = 45.
    QVERIFY(m_edit->run("new-hyperlink", "new-hyperlink", &empty));
    QCOMPARE(m_edit->page()->getGraphic(m_edit->ids().last())->getGraphicBound().width(), 45.0);
}

// Names and addresses that would change the size of the object if they were laid out as rich text:
// a picture of 300 by 300, several paragraphs, a large heading.
void TestLinkCommands::linkTextIsNoMarkup_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("shown");
    QTest::newRow("attachment named as a sized picture")
        << 4 << "attachment:///tmp/w/attachments/<img src=secret.png width=300 height=300>.txt"
        << "<img src=secret.png width=300 height=300>.txt";
    QTest::newRow("file named as a picture") << 3 << "/home/t/<img src=secret.png>.txt"
                                             << "<img src=secret.png>.txt";
    QTest::newRow("file named as paragraphs") << 3 << "/home/t/<p>a<p>b<p>c<p>d.txt"
                                              << "<p>a<p>b<p>c<p>d.txt";
    QTest::newRow("web address with a heading") << 1 << "http://a.org/?<h1>big"
                                                << "http://a.org/?<h1>big";
}

// A label made of a name or an address is plain text: a picture it names is never read (one
// waits in the current folder), and the object is as high as any one-line label.
void TestLinkCommands::linkTextIsNoMarkup()
{
    QFETCH(int, kind);
    QFETCH(QString, target);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(folder.filePath("secret.png")));
    // The current folder belongs to the whole process, so it is remembered here and set back
    // before the results are checked.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    tagHyperlink plain;
    plain.nKind = 3;
    plain.strTarget = "/home/t/plan.doc";
    // The result is only stored at this point. A failing QVERIFY returns at once and would leave
    // the process in the temporary folder.
    const bool plainMade = m_edit->run("new-hyperlink", "new-hyperlink", &plain);
    // The height of an ordinary one-line label made with the same font, as the measure for the
    // row's label.
    const QRectF plainBound = m_edit->page()->getGraphic(m_edit->ids().last())->getGraphicBound();
    tagHyperlink link;
    link.nKind = kind;
    link.strTarget = target;
    const bool made = m_edit->run("new-hyperlink", "new-hyperlink", &link);
    QDir::setCurrent(before);
    QVERIFY(plainMade && made);
    IGraphicBase *g = m_edit->page()->getGraphic(m_edit->ids().last());
    QDomDocument dom;
    QVERIFY(dom.setContent(svgOf(g)));
    // The parsed text still has its angle brackets, so the name went in as characters and not as
    // elements.
    QCOMPARE(dom.documentElement().text(), shown);
    QCOMPARE(g->getGraphicBound().height(), plainBound.height());
}

// Follows the new object through its placing, selection, undo and redo.
void TestLinkCommands::linkTextPlacesAndSelects()
{
    IGraphicBase *a = m_edit->rectangle(QPointF(10, 10), QPointF(60, 40));
    m_edit->select({a});
    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "http://example.org";
    QVERIFY(m_edit->run("new-hyperlink", "new-hyperlink", &link));
    const int id = m_edit->ids().last();
    IGraphicBase *g = m_edit->page()->getGraphic(id);
    QCOMPARE(m_edit->selectedIds(), QList<int>({id}));
    QCOMPARE(m_edit->engine->getCurGraphic(), g);
    // Centred in the view, and the centre written back into the caller's record.
    QCOMPARE(g->getGraphicBound().center(), QPointF(400, 300));
    // This command writes to the caller's record, so a record used again would carry the position
    // of the first object along.
    QCOMPARE(link.pos, QPoint(400, 300));
    m_edit->engine->doUndo();
    QVERIFY(!m_edit->page()->getGraphic(id));
    // An object added between undo and redo. The redo must still bring the link text back under
    // its old id, and above this rectangle.
    m_edit->rectangle(QPointF(100, 100), QPointF(120, 120));
    m_edit->engine->doRedo();
    QCOMPARE(m_edit->ids().last(), id);

    // A point given: centred on it.
    tagHyperlink placed;
    placed.nKind = 1;
    placed.strTarget = "http://example.org";
    // A position other than the default is kept as the centre of the object, not as its top left
    // corner.
    placed.pos = QPoint(200, 150);
    QVERIFY(m_edit->run("new-hyperlink", "new-hyperlink", &placed));
    QCOMPARE(m_edit->page()->getGraphic(m_edit->ids().last())->getGraphicBound().center(), QPointF(200, 150));
}

void TestLinkCommands::replays_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("modify-text") << "modify-text";
    QTest::newRow("hyperlink") << "hyperlink";
    QTest::newRow("new-hyperlink") << "new-hyperlink";
}

void TestLinkCommands::replays()
{
    QFETCH(QString, command);
    IGraphicBase *g = text("before", QPointF(100, 80));
    m_edit->engine->setCurGraphic(g);
    // Copied while the text is still unedited, as this is the page the replays start from.
    PagePtr temp(m_edit->page()->clone());
    tagTextData data;
    data.strSvg = svgText("after");
    data.rect = QRectF(120, 60, 200, 50);
    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "http://example.org";
    // The command receives an untyped pointer, so the record has to match the command's name: text
    // data for modify-text, a link for the other two.
    void *input = command == "modify-text" ? static_cast<void *>(&data) : static_cast<void *>(&link);
    ICommandBase *cmd = m_edit->command(command, command, input);
    QVERIFY(cmd->execute(m_edit->engine, nullptr, 0));
    const QString untouched = EditEngine::stateOf(temp.get());
    QList<int> filter {4711};
    // The filtered replay comes first because it must not change the copy; the unfiltered one can
    // then start from the same state and has to reach that of the edited page.
    QVERIFY(m_edit->replayOn(cmd, temp.get(), &filter));
    QCOMPARE(EditEngine::stateOf(temp.get()), untouched);
    QVERIFY(m_edit->replayOn(cmd, temp.get()));
    QCOMPARE(EditEngine::stateOf(temp.get()), m_edit->state());
    m_edit->focus()->clear();
    m_edit->engine->setCurGraphic(nullptr);
    cmd->release();
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // Called ahead of the application object; when it returns true, exitCode is the final result
    // and the tests are not run here.
    if (PrivateAppFolder::runFromPrivateFolder(argc, argv, &exitCode, {"Sombrix", "Verrick", "Folvane"}))
        return exitCode;
    // Needed before the tests, since text is measured with fonts and these require a GUI
    // application.
    QApplication app(argc, argv);
    TestLinkCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_linkcommands.moc"
