// The eraser on real pages and pens: point and area drags with undo and redo, pens that keep
// their place on the page when the cut moves their bound's centre, and drags whose page stops
// being the current one.
#include "erasefixture.h"
#include "qdrawcmderase.h"
#include "qrepaintareas.h"
#include "shardrows.h"
#include "tagfilegraphicinfo.h"
#include "tagtextdata.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTransform>
#include <QtTest>

#include <cmath>

namespace {

// The range is half open: low can come up, high cannot. Both arguments are double, so the double
// overload of bounded() is used; between(random, -25.0, 25.0) gives -25 plus something from 0 up
// to but not including 50.
double between(QRandomGenerator &random, double low, double high)
{
    return low + random.bounded(high - low);
}

using Strokes = QList<QList<QPointF>>;

// One level stroke 200 units long, at y 200 from x 100 to x 300. The expected strings of several
// tests are worked out from these numbers, so changing it means changing them as well.
const Strokes Across {{QPointF(100, 200), QPointF(300, 200)}};

// A braced list cannot stand to the right of <<, so the data rows pass their points through this
// function to get a QList<QPointF> of exactly the column's type.
QList<QPointF> path(std::initializer_list<QPointF> points)
{
    return QList<QPointF>(points);
}

// Where the page shows a point of the pen's own coordinates: the painter's transform.
QPointF onPage(IGraphicBase *g, QPointF own)
{
    const QPointF t = g->getTranslate();
    // The bound's centre on the page, less the translation, is the fixed point in the pen's own
    // coordinates. QTransform applies the call made last first: the point is taken relative to c,
    // scaled and mirrored, turned, then moved back by c and by t. With t (60, -40) and c (400,
    // 310), own (200, 222) mirrored left to right becomes offset (200, -88) and lands on (660,
    // 182). Swapping the rotate and scale calls would give other places for a pen scaled unevenly.
    const QPointF c = g->getGraphicBound().center() - t;
    const QSizeF s = g->getScaleRate();
    QTransform m;
    m.translate(t.x(), t.y());
    m.translate(c.x(), c.y());
    m.rotate(g->getRotateAngle());
    m.scale((g->isHFlip() ? -1 : 1) * s.width(), (g->isVFlip() ? -1 : 1) * s.height());
    m.translate(-c.x(), -c.y());
    return m.map(own);
}

QList<QPointF> pointsOf(IGraphicBase *g)
{
    QList<QPointF> out;
    // The list handed over must have the element type of the pen's kind: brush pens keep a width
    // with each point, plain pens keep bare points. The result is one flat list without stroke
    // borders, enough for callers that compare single points.
    if (g->isGraphicSubType(QStringLiteral("brushpen"))) {
        QList<QList<QBrushPointF>> all;
        g->invoke(86, &all, 0);
        for (const QList<QBrushPointF> &s : std::as_const(all))
            for (const QBrushPointF &p : s)
                out << p.pointF();
    } else {
        Strokes all;
        g->invoke(86, &all, 0);
        for (const QList<QPointF> &s : std::as_const(all))
            out << s;
    }
    return out;
}

QList<int> idsOfPens(const QList<IGraphicBase *> &pens)
{
    QList<int> ids;
    for (IGraphicBase *g : pens)
        ids << g->getGraphicID();
    return ids;
}

// The strokes of the page's objects with these ids, as they are now.
QStringList strokesOf(IDrawPage *page, const QList<int> &ids)
{
    QStringList now;
    // Looks the objects up by id at each call instead of holding pointers, since a pen erased
    // whole has left the page and undo brings it back. Such a pen appears as "gone", and the
    // answer keeps the order and length of ids, so two calls can be compared directly.
    for (int id : ids)
        now << EraseFixture::strokes(page->getGraphic(id));
    return now;
}

// A 40 by 40 stamp of the picture in file, placed at point.
void placeStamp(ISombrix *sombrix, IDrawPage *page, const QString &file, QPointF point)
{
    // The stamp is built as a user would place it: init with its size and file, a press and a
    // release on the same point, and only then added to the page. The record is handed over by
    // address and so has to live until init returns.
    IGraphicBase *stamp = sombrix->newGraphic("sigil");
    tagSigil sigil {QSize(40, 40), file};
    QGParam param(&sigil);
    stamp->init(param);
    stamp->mousePress(point);
    stamp->mouseRelease(point);
    page->addGraphic(stamp, true, false);
}

} // namespace

// Qt Test calls init and cleanup around every data row, so each row starts on a newly opened
// document. A test builds its pens directly on the page, refreshes the images, sets the eraser's
// size and then drags, either through the fixture or by driving a command by hand to look between
// the steps. It judges the result twice: by the strokes as text and by comparing the engine's
// images with the page drawn afresh. A slot named with _data fills the table for the slot of the
// same name.
class TestEraseCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void drags_data();
    void drags();
    void transformedPens_data();
    void transformedPens();
    void pageChangeDuringDrag_data();
    void pageChangeDuringDrag();
    void otherKindUnderTheSameId();
    void emptyListAnswersNothing();
    void eraserFrame();
    void frameFollowsThePointer_data();
    void frameFollowsThePointer();
    void farPensSkipped_data();
    void farPensSkipped();
    void repaintPieces_data();
    void repaintPieces();
    void changedPensFarApart_data();
    void changedPensFarApart();
    void strokeDoublingBack_data();
    void strokeDoublingBack();
    void mirroredPenRepaintsOnlyTheStrip_data();
    void mirroredPenRepaintsOnlyTheStrip();
    void eachStepRepaintsItsCuts_data();
    void eachStepRepaintsItsCuts();

private:
    // The step is the text shown when a check fails. A failed QVERIFY2 returns from this helper
    // alone, so the calling test goes on to its next line.
    void checkImages(const char *step);
    void checkBack(const char *step, int tolerance = 0);
    // The size belongs to the engine and not to the command, so a test sets it before the drag
    // begins.
    void setEraser(int size) { m_fixture.engine->eraser.nSize = size; }

    EraseFixture m_fixture;
    // Pictures are saved here because image and stamp objects are given a file path. The directory
    // goes when the test object is destroyed, so the files last through all rows.
    QTemporaryDir m_files;
};

void TestEraseCommands::initTestCase()
{
    QString error;
    // Loaded once for the whole run. If this fails, Qt Test runs none of the test functions, and
    // the text in error says why.
    QVERIFY2(m_fixture.load(&error), qPrintable(error));
    QVERIFY(m_files.isValid());
}

void TestEraseCommands::init()
{
    QVERIFY(m_fixture.open());
    // The flag is static and so shared by all erase commands. A row that stopped in the middle of
    // its drag could leave it set for the next one.
    QDrawCmdErase::m_bErasing = false;
}

void TestEraseCommands::cleanup()
{
    m_fixture.close();
}

// The back image is the page and nothing else, and the frame is gone from the page image.
void TestEraseCommands::checkImages(const char *step)
{
    QVERIFY2(m_fixture.back() == m_fixture.fresh(), step);
    // With the first check passed, the back image equals the page drawn afresh, so this one ties
    // the shown image to it too. It holds only outside a drag, since during one the eraser's frame
    // is painted on the shown image and not on the back image.
    QVERIFY2(m_fixture.shown() == m_fixture.back(), step);
}

// The back image is the page drawn afresh: exactly, or with each colour channel within the
// tolerance. A mirrored pen repainted in a piece of the page comes out a few shades off along its
// soft edges; a cut left unrepainted is off by its whole ink.
void TestEraseCommands::checkBack(const char *step, int tolerance)
{
    // Both images are brought to 32 bits a pixel so that a scan line can be read as an array of
    // QRgb below.
    const QImage back = m_fixture.back().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = m_fixture.fresh().convertToFormat(QImage::Format_RGB32);
    // Images of different size are sent to the plain comparison, which then fails, so the loop
    // below can use the width and height of back for both.
    if (tolerance == 0 || back.size() != fresh.size()) {
        QVERIFY2(back == fresh, step);
        return;
    }
    for (int y = 0; y < back.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(back.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(fresh.constScanLine(y));
        for (int x = 0; x < back.width(); ++x) {
            // The largest difference of the three channels counts, not their sum: (200, 10, 10)
            // against (190, 10, 40) is off by 30 and passes a tolerance of 64.
            const int off = std::max(
                {qAbs(qRed(a[x]) - qRed(b[x])), qAbs(qGreen(a[x]) - qGreen(b[x])), qAbs(qBlue(a[x]) - qBlue(b[x]))});
            if (off > tolerance)
                QFAIL(qPrintable(QStringLiteral("%1: (%2, %3) off by %4").arg(step).arg(x).arg(y).arg(off)));
        }
    }
}

void TestEraseCommands::drags_data()
{
    QTest::addColumn<QString>("subType");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QList<QPointF>>("drag");
    QTest::addColumn<QStringList>("after"); // the strokes of each pen of the scene, or "gone"

    // The square of 20 around x 200 spans 190 to 210, and the parts that stay end one unit outside
    // it, at 189 and 211. In the strings a bar parts two strokes. The path holds the press, the
    // moves and, last, the release.
    newRow("point, across the middle") << "erase-point" << 20 << "stroke" << path({{200, 200}, {200, 200}})
                                       << QStringList {"100,200 189,200 | 211,200 300,200"};
    // Had size 5 been taken as it is, the gap would be narrower. The ends at 194 and 206 are 5 and
    // 1 units from the middle, which is half of a size of 10 plus the one unit beyond.
    newRow("point, size 5 works as 10") << "erase-point" << 5 << "stroke" << path({{200, 200}, {200, 200}})
                                        << QStringList {"100,200 194,200 | 206,200 300,200"};
    // An odd size is not split evenly: the near end is 5 + 1 units from x 200, at 194, and the far
    // end 6 + 1 units, at 207.
    newRow("point, size 11 reaches 6 beyond") << "erase-point" << 11 << "stroke" << path({{200, 200}, {200, 200}})
                                              << QStringList {"100,200 194,200 | 207,200 300,200"};
    // The eraser cuts at the pointer positions it is given and does not fill in the way between
    // them. The positions at 150 and 250 make gaps of 139 to 161 and 239 to 261, and the stretch
    // from 161 to 239 stays.
    newRow("point, a fast drag leaves what lies between")
        << "erase-point" << 20 << "stroke" << path({{150, 200}, {250, 200}, {250, 200}})
        << QStringList {"100,200 139,200 | 161,200 239,200 | 261,200 300,200"};
    // The band from (50, 50) to (320, 300) holds all three pens, which lie at x 100 to 150 and y
    // 100 to 265. The rectangles start at x 400 and are outside it.
    newRow("area, pens at 0, 2 and 4 erased whole")
        << "erase-rect" << 60 << "five" << path({{50, 50}, {200, 150}, {320, 300}, {320, 300}})
        << QStringList {"gone", "gone", "gone"};
    // The band is fixed by the last move: it runs from 150 to 250 and leaves ends at 149 and 251.
    // Were the release at (400, 400) to stretch it, the piece from 251 to 300 would be gone as
    // well.
    newRow("area, released away from the last band")
        << "erase-rect" << 60 << "stroke" << path({{150, 150}, {250, 250}, {400, 400}})
        << QStringList {"100,200 149,200 | 251,200 300,200"};
    // The band is 3 by 4 units and does cross the stroke at y 200, so the stroke stays because of
    // the band's size and not because it was missed.
    newRow("area under 5 units erases nothing")
        << "erase-rect" << 60 << "stroke" << path({{200, 198}, {203, 202}, {203, 202}})
        << QStringList {"100,200 300,200"};
    // The band covers the whole scene, the locked pen included. The strokes checked are those of
    // the locked pen; the other objects are covered by the object count.
    newRow("nothing erasable") << "erase-rect" << 60 << "inert" << path({{20, 20}, {700, 500}, {700, 500}})
                               << QStringList {"100,400 300,400"};
}

void TestEraseCommands::drags()
{
    QFETCH(QString, subType);
    QFETCH(int, size);
    QFETCH(QString, scene);
    QFETCH(QList<QPointF>, drag);
    QFETCH(QStringList, after);

    IDrawPage *page = m_fixture.page();
    QList<IGraphicBase *> pens;
    if (scene == "stroke") {
        pens << m_fixture.pen("normalpen", Across);
    } else if (scene == "five") {
        for (int i = 0; i < 5; ++i) {
            const qreal y = 100 + 40 * i;
            // Pens take the even places of the page order and rectangles the odd ones, so undo has
            // to put pens back between objects that never left. The brush pen in the middle brings
            // both kinds into one command.
            if (i % 2 == 0)
                pens << m_fixture.pen(i == 2 ? "brushpen" : "normalpen", {{QPointF(100, y), QPointF(150, y + 5)}});
            else
                page->addGraphic(m_fixture.objects.rectangle(QPointF(400, y), QPointF(460, y + 20)), true, false);
        }
    } else {
        // One object of each of several kinds that the eraser must leave alone: a rectangle, a
        // line, an image, a text and a stamp, with a locked pen at the end.
        page->addGraphic(m_fixture.objects.rectangle(QPointF(100, 100), QPointF(200, 160)), true, false);
        IGraphicBase *line = m_fixture.objects.sombrix()->newGraphic("beeline");
        tagShap shap;
        QGParam lineParam(&shap);
        line->init(lineParam);
        line->mousePress(QPointF(300, 100));
        line->mouseMove(QPointF(450, 180));
        line->mouseRelease(QPointF(450, 180));
        page->addGraphic(line, true, false);
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString file = m_files.filePath("pic.png");
        QVERIFY(picture.save(file));
        IGraphicBase *image = m_fixture.objects.sombrix()->newGraphic("image");
        tagFileGraphicInfo info {file, QRect(500, 100, 48, 32)};
        QGParam imageParam(&info);
        image->init(imageParam);
        page->addGraphic(image, true, false);
        IGraphicBase *text = m_fixture.objects.sombrix()->newGraphic("text");
        tagTextData data {"<svg><text><tspan><tspan><tspan x=\"0\" font-size=\"14\">words</tspan></tspan></tspan>"
                          "</text></svg>",
            QRectF(100, 250, 120, 40), tagTextFrame()};
        QGParam textParam(&data);
        text->init(textParam);
        page->addGraphic(text, true, false);
        placeStamp(m_fixture.objects.sombrix(), page, file, QPointF(400, 300));
        IGraphicBase *locked = m_fixture.pen("normalpen", {{QPointF(100, 400), QPointF(300, 400)}});
        locked->setLock(true);
        pens << locked;
    }
    // The objects were put on the page directly and not by a command, so the images are brought up
    // to date before the drag; the later checks compare them pixel for pixel.
    m_fixture.refresh();
    setEraser(size);
    const QList<int> ids = idsOfPens(pens);
    const QStringList before = strokesOf(page, ids);
    const QList<int> order = idsOf(page);
    const int count = page->getGraphicsCount();

    ICommandBase *cmd = m_fixture.drag("erase", subType, drag);
    const auto current = [&] { return strokesOf(page, ids); };
    QCOMPARE(current(), after);
    checkImages("release");
    // The row itself tells what to expect: where the strokes after equal those before, nothing was
    // erased, and there must be no command and no object lost. There is then nothing to release
    // either.
    if (after == before) {
        // No history entry: the engine drops a command whose first execute fails.
        QVERIFY(!cmd);
        QCOMPARE(page->getGraphicsCount(), count);
        return;
    }
    QVERIFY(cmd);
    auto *erase = static_cast<QDrawCmdErase *>(cmd);
    if (scene == "five")
        QCOMPARE(erase->orders(), QList<int>({0, 2, 4}));
    // The second round starts from what redo left, not from what the drag left. It would show a
    // kept state that the first undo or redo had changed or used up.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(cmd->unexecute(m_fixture.engine.get(), nullptr, 0));
        QCOMPARE(current(), before);
        // The strokes alone would not show a pen put back at the wrong depth, so the page's id
        // order is compared with the one taken before the drag.
        QCOMPARE(idsOf(page), order);
        checkImages("undo");
        // In these tests the last argument is 2 for a redo after an undo, and 0 where a test hands
        // over a finished drag by itself.
        QVERIFY(cmd->execute(m_fixture.engine.get(), nullptr, 2));
        QCOMPARE(current(), after);
        checkImages("redo");
    }
    cmd->release();
}

void TestEraseCommands::transformedPens_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPointF>("move");
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<float>("angle");
    QTest::addColumn<bool>("hflip");
    QTest::addColumn<bool>("vflip");

    // Two kinds by six transforms make twelve rows. The angles are written with an f because Qt
    // Test checks that each value has exactly its column's type, and a plain 0.0 would be a
    // double.
    for (const char *kind : {"normalpen", "brushpen"}) {
        const QString k = QString::fromLatin1(kind);
        addRow("%s translated", kind) << k << QPointF(40, 30) << QSizeF(1, 1) << 0.0f << false << false;
        addRow("%s scaled 2 x 0.5", kind) << k << QPointF() << QSizeF(2, 0.5) << 0.0f << false << false;
        addRow("%s turned 30", kind) << k << QPointF() << QSizeF(1, 1) << 30.0f << false << false;
        addRow("%s mirrored vertically", kind) << k << QPointF() << QSizeF(1, 1) << 0.0f << false << true;
        addRow("%s mirrored horizontally, turned 120", kind)
            << k << QPointF() << QSizeF(1, 1) << 120.0f << true << false;
        addRow("%s scaled, turned, mirrored both ways", kind)
            << k << QPointF(-20, 15) << QSizeF(1.5, 0.8) << 30.0f << true << true;
    }
}

// A cut moves the centre of the pen's bound, about which the pen is drawn scaled, mirrored and
// turned: what is left stays where it was on the page, after the release, undo and redo.
void TestEraseCommands::transformedPens()
{
    QFETCH(QString, kind);
    QFETCH(QPointF, move);
    QFETCH(QSizeF, scale);
    QFETCH(float, angle);
    QFETCH(bool, hflip);
    QFETCH(bool, vflip);

    // Four zigzags of 13 points each, 52 in all, from x 250 to 550 and y 220 to 327.5. That leaves
    // plenty of original points after a cut on the left and another at the top, and either cut
    // takes ink from one side of the centre.
    Strokes zigzag;
    for (int s = 0; s < 4; ++s) {
        QList<QPointF> stroke;
        for (int i = 0; i <= 12; ++i)
            stroke << QPointF(250 + 25 * i, 220 + 30 * s + (i % 2 ? 17.5 : 0));
        zigzag << stroke;
    }
    IGraphicBase *pen = m_fixture.pen(kind, zigzag, 3);
    pen->translate(move);
    if (scale != QSizeF(1, 1))
        pen->scaleByRate(scale);
    if (angle != 0.0f)
        pen->rotate(angle);
    pen->setHFlip(hflip);
    pen->setVFlip(vflip);
    m_fixture.refresh();
    // The test keeps the id and looks the pen up again at each step, so it does not depend on undo
    // and redo keeping the same object.
    const int id = pen->getGraphicID();

    // Each own point's place on the page while it is there.
    QHash<QPair<double, double>, QPointF> places;
    // The key is the exact pair of own coordinates. This works because a cut does not alter the
    // own coordinates of the points it leaves: what changes is the centre about which they are
    // drawn.
    for (const QPointF &p : pointsOf(pen))
        places.insert({p.x(), p.y()}, onPage(pen, p));
    const auto checkPlaces = [&](const char *step) {
        IGraphicBase *g = m_fixture.page()->getGraphic(id);
        QVERIFY2(g, step);
        int kept = 0;
        for (const QPointF &p : pointsOf(g)) {
            const auto it = places.constFind({p.x(), p.y()});
            if (it == places.constEnd())
                continue; // a point made by the cut
            ++kept;
            const QPointF now = onPage(g, p);
            QVERIFY2(std::fabs(now.x() - it->x()) <= 0.1 && std::fabs(now.y() - it->y()) <= 0.1,
                qPrintable(QStringLiteral("%1: (%2, %3) moved from (%4, %5) to (%6, %7)")
                               .arg(step)
                               .arg(p.x())
                               .arg(p.y())
                               .arg(it->x())
                               .arg(it->y())
                               .arg(now.x())
                               .arg(now.y())));
        }
        // Guards against an empty check. If a step had rewritten the own coordinates, no point
        // would be found in places, the loop would compare nothing and the test would pass without
        // having looked at anything.
        QVERIFY2(kept > 10, step);
    };

    setEraser(60);
    QList<ICommandBase *> done;
    // The second cut goes on from the pen as the first one left it after its redo, so an error in
    // place from the first would carry over. Both commands are held until the end and released
    // together.
    for (int cut = 0; cut < 2; ++cut) {
        IGraphicBase *g = m_fixture.page()->getGraphic(id);
        const QPointF centreBefore = g->getGraphicBound().center();
        // The left third, then the top third, of the pen in its own coordinates: the eraser's
        // square turns with the pen and keeps its size in the pen's own units.
        const QSizeF s = g->getScaleRate();
        // The pen's bound in its own coordinates: the centre loses the translation and the size is
        // divided by the scale. A bound shown 600 wide at a scale of 2 is 300 wide here.
        const QRectF own(centreBefore - g->getTranslate()
                - QPointF(g->getGraphicBound().width() / s.width() / 2, g->getGraphicBound().height() / s.height() / 2),
            QSizeF(g->getGraphicBound().width() / s.width(), g->getGraphicBound().height() / s.height()));
        // Each part starts 10 units outside the pen and ends a third of the way in. With the left
        // edge at 250 and a width of 300 it runs from 240 to 350, so no ink is left along the
        // outer edge.
        const QRectF part = cut == 0 ? QRectF(own.left() - 10, own.top() - 10, own.width() / 3 + 10, own.height() + 20)
                                     : QRectF(own.left() - 10, own.top() - 10, own.width() + 20, own.height() / 3 + 10);
        const QPointF centre = onPage(g, part.center());
        const QSizeF size(part.width() * s.width(), part.height() * s.height());
        // The band is an upright rectangle on the page, centred where the page shows the part's
        // centre and sized by the scale: a part 110 wide at a scale of 2 needs a band 220 wide.
        // The angle is left out because the eraser turns the band with the pen.
        const QRectF band(centre - QPointF(size.width() / 2, size.height() / 2), size);
        ICommandBase *cmd
            = m_fixture.drag("erase", "erase-rect", path({band.topLeft(), band.bottomRight(), band.bottomRight()}));
        QVERIFY(cmd);
        done << cmd;
        // The test means something only if the cut really moved the centre; with the centre at
        // rest the points would keep their places whatever the code did.
        QVERIFY(m_fixture.page()->getGraphic(id)->getGraphicBound().center() != centreBefore);
        checkPlaces("release");
        QVERIFY(cmd->unexecute(m_fixture.engine.get(), nullptr, 0));
        checkPlaces("undo");
        QVERIFY(cmd->execute(m_fixture.engine.get(), nullptr, 2));
        checkPlaces("redo");
    }
    for (ICommandBase *cmd : std::as_const(done))
        cmd->release();
}

void TestEraseCommands::pageChangeDuringDrag_data()
{
    QTest::addColumn<QString>("subType");
    QTest::addColumn<bool>("back");
    newRow("point eraser") << "erase-point" << false;
    newRow("area eraser") << "erase-rect" << false;
    newRow("point eraser, back on its page") << "erase-point" << true;
}

// A press keeps its page; moves and a release on another page touch no page and record nothing.
void TestEraseCommands::pageChangeDuringDrag()
{
    // The rows are shared out among shards, so this table can come up empty here, and QFETCH needs
    // a current row.
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, subType);
    QFETCH(bool, back);
    IDrawPage *first = m_fixture.page();
    IGraphicBase *pen = m_fixture.pen("normalpen", Across);
    IDrawPage *second = m_fixture.doc->insertPage(1, QSize(800, 600));
    QVERIFY(second);
    // The same kinds of objects under the same ids on the other page.
    IGraphicBase *twin = m_fixture.pen("normalpen", Across, 2, second);
    // The equal ids are the point of the scene. A command that looked its pens up by id on
    // whichever page is current would find the twin and cut it.
    QCOMPARE(twin->getGraphicID(), pen->getGraphicID());
    m_fixture.refresh();
    setEraser(20);

    IDrawCommand *cmd = m_fixture.objects.verrick()->newDrawCommand("erase");
    QCmdParam param(static_cast<IPelanor *>(m_fixture.engine.get()));
    param.m_strSubType = subType;
    QVERIFY(cmd->init(param));
    // For the point eraser the press already cuts: the square of 20 around x 120 leaves ends at
    // 109 and 131. The area eraser has no band yet and cuts nothing.
    cmd->mousePress(QPointF(120, 190));
    m_fixture.engine->selectPageByIndex(1, true);
    QCOMPARE(m_fixture.page(), second);
    if (back)
        m_fixture.engine->selectPageByIndex(0, true);
    // This position lies on the twin's stroke, so a move that worked on the current page would
    // show in the twin.
    cmd->mouseMove(QPointF(200, 200));
    cmd->mouseMove(QPointF(260, 215));
    cmd->mouseRelease(QPointF(260, 215));
    // The test calls execute itself, as the command was driven by hand. False means that the drag
    // is not to be recorded.
    const bool kept = cmd->execute(m_fixture.engine.get(), nullptr, 0);
    QCOMPARE(EraseFixture::strokes(twin), QStringLiteral("100,200 300,200"));
    if (back) {
        // Back on its own page the drag goes on and is recorded.
        QVERIFY(kept);
        QVERIFY(cmd->unexecute(m_fixture.engine.get(), nullptr, 0));
        QCOMPARE(EraseFixture::strokes(pen), QStringLiteral("100,200 300,200"));
    } else {
        QVERIFY(!kept);
        QCOMPARE(static_cast<QDrawCmdErase *>(cmd)->oldGraphics().size(), 0);
        QVERIFY(!cmd->unexecute(m_fixture.engine.get(), nullptr, 0));
        // What the press erased on its page stays, without an undo step.
        if (subType == "erase-point")
            QCOMPARE(EraseFixture::strokes(pen), QStringLiteral("100,200 109,200 | 131,200 300,200"));
        else
            QCOMPARE(EraseFixture::strokes(pen), QStringLiteral("100,200 300,200"));
    }
    QVERIFY(first != second);
    cmd->release();
}

// A live object whose kind differs from the state recorded under its id is left alone: a brush
// pen handed a plain stroke list would read it as brush points.
void TestEraseCommands::otherKindUnderTheSameId()
{
    // Tests without a table claim their place in the shards this way, where the others have their
    // rows shared out.
    if (!shard().take())
        QSKIP("another shard's");
    IGraphicBase *pen = m_fixture.pen("normalpen", Across);
    const int id = pen->getGraphicID();
    m_fixture.refresh();
    setEraser(20);
    ICommandBase *cmd = m_fixture.drag("erase", "erase-point", path({{200, 200}, {200, 200}}));
    QVERIFY(cmd);
    // Taking the pen off the page hands it to the caller, which has to release it. The command
    // still holds the plain pen's states under this id.
    IGraphicBase *removed = m_fixture.page()->removeGraphic(id);
    QVERIFY(removed);
    removed->release();
    IGraphicBase *brush = m_fixture.objects.sombrix()->newGraphic("brushpen");
    tagPen record;
    QGParam param(&record);
    brush->init(param);
    QList<QList<QBrushPointF>> points {{QBrushPointF(QPointF(10, 10), 4), QBrushPointF(QPointF(60, 10), 4)}};
    // The points are put in directly, so the bound has to be worked out again after them. The id
    // is set before the brush pen goes on the page, where the command will look it up.
    brush->invoke(87, &points, 0);
    brush->calcBound();
    brush->setGraphicID(id);
    m_fixture.page()->insertGraphicAfter(-1, brush, false);
    QCOMPARE(m_fixture.page()->getGraphic(id), brush);
    // The expected warning must be announced before the call that gives it, and one announcement
    // covers one message, hence the second before the redo. If a warning does not come, Qt Test
    // fails the test, so this also proves that the object was skipped.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("erase: object .* skipped"));
    // Skipping an object does not make the step fail: undo and redo both still answer true.
    QVERIFY(cmd->unexecute(m_fixture.engine.get(), nullptr, 0));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("erase: object .* skipped"));
    QVERIFY(cmd->execute(m_fixture.engine.get(), nullptr, 2));
    QCOMPARE(EraseFixture::strokes(m_fixture.page()->getGraphic(id)), QStringLiteral("10,10 60,10"));
    cmd->release();
}

void TestEraseCommands::emptyListAnswersNothing()
{
    if (!shard().take())
        QSKIP("another shard's");
    QDrawCmdErase erase;
    QList<IGraphicBase *> none;
    // An empty list gives a rectangle with sides of -1. That is not the same as a default QRect,
    // whose sides are 0, and QCOMPARE tells them apart.
    QCOMPARE(erase.erase(none, QRectF(10, 10, 20, 20)), QRect(0, 0, -1, -1));
    QList<IGraphicBase *> far {m_fixture.pen("normalpen", Across)};
    // The pen is out of reach, so nothing is recorded, yet the answer is the eraser's own area.
    // Its fractions are cut off and not rounded: 10.5 and 10.75 both become 10, where toRect()
    // would give 11.
    QCOMPARE(erase.erase(far, QRectF(10.5, 10.75, 20.5, 20)), QRect(10, 10, 20, 20));
    QVERIFY(erase.graphicsIds().isEmpty());
}

// Filled red at alpha 20 and outlined red at width 2, both scaled by the zoom.
void TestEraseCommands::eraserFrame()
{
    if (!shard().take())
        QSKIP("another shard's");
    QPixmap pixmap(200, 200);
    pixmap.fill(Qt::white);
    // An empty rectangle draws nothing, so the pixel checked next must still be white.
    QDrawCmdErase::drawEraserFocus(pixmap, QRectF(), 2.0f);
    QImage image = pixmap.toImage();
    QCOMPARE(image.pixelColor(70, 70), QColor(Qt::white));
    // At zoom 2 the rectangle covers pixels 20 to 120, and its outline of width 2 becomes 4
    // pixels, 18 to 22 on the left side. Pixels 19 and 21 are therefore full red, 15 is outside,
    // and 130 lies beyond the far side.
    QDrawCmdErase::drawEraserFocus(pixmap, QRectF(10, 10, 50, 50), 2.0f);
    image = pixmap.toImage();
    const QColor inside = image.pixelColor(70, 70);
    QCOMPARE(inside.red(), 255);
    // Red at alpha 20 over white leaves green and blue at 255 - 20 = 235. One step either way is
    // allowed for rounding in the blend.
    QVERIFY2(qAbs(inside.green() - 235) <= 1 && inside.green() == inside.blue(), qPrintable(inside.name()));
    QCOMPARE(image.pixelColor(19, 70), QColor(Qt::red));
    QCOMPARE(image.pixelColor(21, 70), QColor(Qt::red));
    QCOMPARE(image.pixelColor(15, 70), QColor(Qt::white));
    QCOMPARE(image.pixelColor(130, 130), QColor(Qt::white));
}

void TestEraseCommands::frameFollowsThePointer_data()
{
    QTest::addColumn<QString>("subType");
    QTest::addColumn<float>("zoom");
    newRow("point") << "erase-point" << 1.0f;
    newRow("point, zoom 2") << "erase-point" << 2.0f;
    newRow("area") << "erase-rect" << 1.0f;
    newRow("area, zoom 2") << "erase-rect" << 2.0f;
}

// During the drag the page image is the back image with one frame, the latest.
void TestEraseCommands::frameFollowsThePointer()
{
    QFETCH(QString, subType);
    QFETCH(float, zoom);
    // The zoom is set before the refresh, so that the images compared below are made at that zoom.
    m_fixture.engine->m_fZoom = zoom;
    m_fixture.pen("normalpen", Across);
    m_fixture.pen("normalpen", {{QPointF(100, 260), QPointF(300, 240)}});
    m_fixture.refresh();
    setEraser(20);
    IDrawCommand *cmd = m_fixture.objects.verrick()->newDrawCommand("erase");
    QCmdParam param(static_cast<IPelanor *>(m_fixture.engine.get()));
    param.m_strSubType = subType;
    QVERIFY(cmd->init(param));
    cmd->mousePress(QPointF(120, 195));
    for (const QPointF p : {QPointF(150, 205), QPointF(190, 230), QPointF(170, 250), QPointF(260, 245)}) {
        cmd->mouseMove(p);
        // The frame is painted on a copy, since painting on the engine's own image would spoil it
        // for the following steps.
        QPixmap expected = m_fixture.engine->getImageEx()->copy();
        // The expected frame is taken from the command's current rectangle. The test thus shows
        // that there is exactly one frame and that it is the current one; a frame left from an
        // earlier move would show as a difference.
        QDrawCmdErase::drawEraserFocus(expected, QDrawCmdErase::m_rectEraser, zoom);
        QVERIFY(m_fixture.shown() == expected.toImage());
    }
    cmd->mouseRelease(QPointF(260, 245));
    QVERIFY(m_fixture.shown() == m_fixture.back());
    cmd->release();
}

void TestEraseCommands::farPensSkipped_data()
{
    QTest::addColumn<QString>("subType");
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<bool>("transformed");

    newRow("point, plain pens") << "erase-point"
                                << "normalpen" << false;
    newRow("point, brush points wider than the pen") << "erase-point"
                                                     << "brushpen" << false;
    newRow("point, both kinds turned, scaled, mirrored") << "erase-point"
                                                         << "normalpen brushpen" << true;
    newRow("area, both kinds") << "erase-rect"
                               << "normalpen brushpen" << false;
}

// Pens far from the eraser are skipped without walking their points; a drag over pens just
// beyond and just within its reach (brush points far wider than the pen among them) leaves the
// same strokes, kept states, records and repaint areas as the walk over every pen.
void TestEraseCommands::farPensSkipped()
{
    QFETCH(QString, subType);
    QFETCH(QString, kinds);
    QFETCH(bool, transformed);

    // All that the two runs are compared by. The update areas are noted after each step, so a
    // difference shows even where the final strokes agree.
    struct Trace
    {
        QList<QRectF> updates;
        QStringList strokes;
        QStringList kept;
        QList<int> ids;
        QList<int> orders;
        QImage back;
    };
    const QList<QPointF> drag = subType == "erase-point"
        ? path({{120, 100}, {180, 160}, {260, 230}, {330, 300}, {420, 330}, {500, 420}, {500, 420}})
        : path({{150, 120}, {300, 260}, {430, 380}, {430, 380}});
    const auto run = [&](bool skip) {
        Trace trace;
        // The fixed seed makes both runs build the same 80 pens in the same order. Nothing that
        // draws a random number may depend on skip, or the two pages would differ from the start.
        QRandomGenerator random(77);
        const QStringList kindList = kinds.split(' ');
        QList<int> ids;
        for (int i = 0; i < 80; ++i) {
            const QString kind = kindList.at(i % kindList.size());
            Strokes strokes;
            for (int s = 0; s < 3; ++s) {
                QList<QPointF> stroke;
                QPointF p(between(random, 40.0, 560.0), between(random, 40.0, 480.0));
                // The upper limit is left out, so a stroke has 1 to 7 points. Strokes of a single
                // point are wanted here, as they have no segment to cross.
                for (int k = int(random.bounded(1, 8)); k > 0; --k) {
                    stroke << p;
                    p += QPointF(between(random, -25.0, 25.0), between(random, -25.0, 25.0));
                }
                strokes << stroke;
            }
            IGraphicBase *g = m_fixture.pen(kind, strokes, float(random.bounded(1, 6)));
            if (kind == "brushpen") {
                // Points far wider than the pen, some at the ends of strokes near the eraser.
                QList<QList<QBrushPointF>> brush;
                g->invoke(86, &brush, 0);
                // Replaces the point widths with values from 0.5 to 30, while the pen's own width
                // is at most 5. A test for distance that went by the pen's width would skip such a
                // pen though its ink reaches the eraser. The bound is worked out again because the
                // points changed.
                for (QList<QBrushPointF> &line : brush)
                    for (QBrushPointF &p : line)
                        p = QBrushPointF(p.pointF(), float(between(random, 0.5, 30.0)));
                g->invoke(87, &brush, 0);
                g->calcBound();
            }
            // Every third pen stays untransformed, so one page holds both sorts.
            if (transformed && i % 3 != 0) {
                g->translate(QPointF(between(random, -20.0, 20.0), between(random, -20.0, 20.0)));
                g->scaleByRate(QSizeF(between(random, 0.4, 2.5), between(random, 0.4, 2.5)));
                g->rotate(float(random.bounded(360.0)));
                g->setHFlip(i % 2 == 0);
                g->setVFlip(i % 5 == 0);
            }
            ids << g->getGraphicID();
        }
        m_fixture.refresh();
        setEraser(20);
        IDrawCommand *cmd = m_fixture.objects.verrick()->newDrawCommand("erase");
        QCmdParam param(static_cast<IPelanor *>(m_fixture.engine.get()));
        param.m_strType = "erase";
        param.m_strSubType = subType;
        // QVERIFY cannot be used in a function that returns a value. The empty trace is caught
        // below, where the ids of the walking run must not be empty.
        if (!cmd || !cmd->init(param))
            return trace;
        auto *erase = static_cast<QDrawCmdErase *>(cmd);
        erase->setSkipFarPens(skip);
        cmd->mousePress(drag.first());
        trace.updates << cmd->getUpdateRect();
        // The first point was the press and the last is the release, so the loop takes the ones
        // between.
        for (int i = 1; i < drag.size() - 1; ++i) {
            cmd->mouseMove(drag.at(i));
            trace.updates << cmd->getUpdateRect();
        }
        cmd->mouseRelease(drag.last());
        trace.updates << cmd->getUpdateRect();
        for (int id : std::as_const(ids))
            trace.strokes << EraseFixture::strokes(m_fixture.page()->getGraphic(id));
        for (IGraphicBase *g : erase->oldGraphics())
            trace.kept << EraseFixture::strokes(g);
        for (IGraphicBase *g : erase->newGraphics())
            trace.kept << EraseFixture::strokes(g);
        trace.ids = erase->graphicsIds();
        trace.orders = erase->orders();
        trace.back = m_fixture.back();
        cmd->release();
        // The second run happens within the same row, with no init() between, so the static flag
        // is reset here.
        QDrawCmdErase::m_bErasing = false;
        return trace;
    };

    const Trace skipping = run(true);
    // A newly opened document lets the second run give out the same ids as the first, which the
    // comparison of ids depends on.
    m_fixture.close();
    QVERIFY(m_fixture.open());
    const Trace walking = run(false);
    // The comparison is worth something only if the drag changed some pens and left others alone;
    // otherwise there would be nothing to cut or nothing to skip.
    QVERIFY(!walking.ids.isEmpty());
    QVERIFY(walking.ids.size() < 80);
    QCOMPARE(skipping.ids, walking.ids);
    QCOMPARE(skipping.orders, walking.orders);
    QCOMPARE(skipping.updates, walking.updates);
    QCOMPARE(skipping.strokes, walking.strokes);
    QCOMPARE(skipping.kept, walking.kept);
    QVERIFY(skipping.back == walking.back);
}

void TestEraseCommands::repaintPieces_data()
{
    QTest::addColumn<QList<QRectF>>("areas");
    QTest::addColumn<int>("count"); // pieces expected; 0: any number up to the bound

    newRow("one area") << QList<QRectF> {{10, 20, 30, 40}} << 1;
    newRow("far apart stay apart") << QList<QRectF> {{10, 10, 20, 20}, {500, 400, 20, 20}} << 2;
    // Joining the first and third areas gives 25 by 10, or 250 square units for the 200 they
    // cover, so little is wasted. The one at (500, 400) stays alone.
    newRow("near small ones joined") << QList<QRectF> {{10, 10, 10, 10}, {500, 400, 10, 10}, {25, 10, 10, 10}} << 2;
    // The first two areas are apart when they are added, and the fourth then spans both. The
    // joined piece has to be tried against the others again, or three pieces would remain.
    newRow("joined piece meets another") << QList<QRectF> {{0, 0, 10, 10}, {60, 0, 10, 10}, {300, 300, 5, 5},
        {0, 0, 70, 10}} << 2;
    // The three areas cover 29000 of the 38000 square units of the rectangle around them, so one
    // repaint of the whole is expected.
    newRow("mostly covered: the rectangle around")
        << QList<QRectF> {{0, 0, 100, 100}, {100, 0, 100, 100}, {0, 100, 100, 90}} << 1;
    // The first area lies inside one unit and still becomes a piece of 1 by 1. The last has no
    // width but must not be lost: its x of -30.5 is widened to -31 to -30.
    newRow("edges out to whole units") << QList<QRectF> {{10.4, 10.6, 0.2, 0.3}, {500.5, 400.5, 1, 1},
        {-30.5, 200, 0, 7}} << 3;
    // A coordinate of 1e12 does not fit a 32-bit integer, so this row covers areas that cannot be
    // handled in whole int units.
    newRow("beyond any page: the rectangle around")
        << QList<QRectF> {{1e12, 0, 5, 5}, {0, 0, 5, 5}, {0, 1e12, 5, 5}} << 1;
    QList<QRectF> scattered;
    for (int i = 0; i < 200; ++i)
        scattered << QRectF(i * 37 % 1900, i * 53 % 1000, 3 + i % 7, 4 + i % 5);
    newRow("many scattered, bounded") << scattered << 0;
}

// The pieces cover every area in whole units, join what is cheaper repainted together and stay
// few; the page repaints each of them.
void TestEraseCommands::repaintPieces()
{
    QFETCH(QList<QRectF>, areas);
    QFETCH(int, count);
    QRepaintAreas collected;
    // An empty rectangle is ignored when added and does not count as an area.
    collected.add(QRectF());
    QVERIFY(collected.isEmpty());
    QRectF around;
    for (const QRectF &area : std::as_const(areas)) {
        collected.add(area);
        around = around.united(area);
    }
    QCOMPARE(collected.bounds(), around);
    const QList<QRectF> pieces = collected.pieces();
    if (count > 0)
        QCOMPARE(pieces.size(), count);
    // This bound holds for every row, also for those whose exact number is given.
    QVERIFY(pieces.size() <= QRepaintAreas::MaxPieces);
    for (const QRectF &piece : pieces) {
        QVERIFY(piece.x() == std::floor(piece.x()) && piece.y() == std::floor(piece.y()));
        QVERIFY(piece.width() == std::floor(piece.width()) && piece.height() == std::floor(piece.height()));
        QVERIFY(piece.width() >= 1 && piece.height() >= 1);
    }
    for (const QRectF &area : std::as_const(areas)) {
        // QRectF::contains takes nothing for a rectangle of no width.
        const QRectF a = area.normalized();
        bool inside = false;
        for (const QRectF &piece : pieces)
            inside = inside
                || (piece.left() <= a.left() && a.right() <= piece.right() && piece.top() <= a.top()
                    && a.bottom() <= piece.bottom());
        QVERIFY2(inside,
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())));
    }
    collected.clear();
    QVERIFY(collected.isEmpty());
    QVERIFY(collected.pieces().isEmpty());
}

void TestEraseCommands::changedPensFarApart_data()
{
    QTest::addColumn<QString>("subType");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QList<QPointF>>("drag");
    QTest::addColumn<float>("zoom");

    const QList<QPointF> across = path({{85, 85}, {320, 225}, {320, 225}});
    // Nine positions from (20, 15) to (380, 287) in steps of (45, 34). The last one is repeated
    // below so that the release happens where the last move ended.
    QList<QPointF> diagonal;
    for (int i = 0; i <= 8; ++i)
        diagonal << QPointF(20 + 45 * i, 15 + 34 * i);
    diagonal << diagonal.last();
    for (float zoom : {1.0f, 2.0f}) {
        const int z = int(zoom);
        addRow("point, two clusters apart, zoom %d", z) << "erase-point" << 40 << "clusters" << across << zoom;
        addRow("area, two clusters apart, zoom %d", z) << "erase-rect" << 60 << "clusters" << across << zoom;
        addRow("point, diagonal over small strokes, zoom %d", z) << "erase-point" << 20 << "grid" << diagonal << zoom;
        addRow("area, across small strokes, zoom %d", z)
            << "erase-rect" << 60 << "grid" << path({{130, 20}, {230, 280}, {230, 280}}) << zoom;
        addRow("point, joined big pens, zoom %d", z) << "erase-point" << 20 << "joined" << diagonal << zoom;
        addRow("point, a stamp reaching into one area, zoom %d", z) << "erase-point" << 40 << "stamp" << across << zoom;
        addRow("area, a stamp reaching into one area, zoom %d", z) << "erase-rect" << 60 << "stamp" << across << zoom;
        addRow("point, pens under a scratched cover, zoom %d", z) << "erase-point" << 10 << "cover" << across << zoom;
        addRow("area, pens under a scratched cover, zoom %d", z) << "erase-rect" << 60 << "cover" << across << zoom;
    }
}

// The release, undo and redo repaint the pens they changed, each on its own where they lie
// apart: the page images are then the page drawn afresh.
void TestEraseCommands::changedPensFarApart()
{
    QFETCH(QString, subType);
    QFETCH(int, size);
    QFETCH(QString, scene);
    QFETCH(QList<QPointF>, drag);
    QFETCH(float, zoom);

    m_fixture.engine->m_fZoom = zoom;
    QList<IGraphicBase *> pens;
    // A small tick of three points, 14 units wide and 6 high, so one step of the eraser may take
    // it whole or cut it.
    const auto little = [](QPointF at) { return QList<QPointF> {at, at + QPointF(7, 6), at + QPointF(14, 1)}; };
    const bool clusters = scene == "clusters" || scene == "stamp" || scene == "cover";
    if (clusters) {
        for (int i = 0; i < 5; ++i) {
            pens << m_fixture.pen("normalpen", {little(QPointF(62 + 9 * i, 66 + 7 * i))}, 3);
            pens << m_fixture.pen(
                i % 2 ? "brushpen" : "normalpen", {little(QPointF(296 + 8 * i, 206 + 7 * i))}, float(2 + i));
        }
        // Off the way between them, inside the rectangle around both.
        pens << m_fixture.pen("normalpen", {little(QPointF(300, 70)), little(QPointF(330, 90))});
        pens << m_fixture.pen("normalpen", {little(QPointF(70, 230))}, 4);
    } else {
        // Spreads the 108 strokes over three pens of 36 each, with neighbours in different pens.
        // The bound of each pen then spans nearly the whole grid although its ink is thin, which
        // is what the repainted share is measured against below.
        QList<Strokes> joined(3);
        for (int gx = 0; gx < 12; ++gx)
            for (int gy = 0; gy < 9; ++gy) {
                const QList<QPointF> stroke = little(QPointF(16 + gx * 32, 14 + gy * 32));
                if (scene == "joined")
                    joined[(gx + gy) % 3] << stroke;
                else
                    pens << m_fixture.pen("normalpen", {stroke}, float(1 + (gx + gy) % 4));
            }
        if (scene == "joined")
            for (const Strokes &strokes : std::as_const(joined))
                pens << m_fixture.pen("normalpen", strokes, 3);
    }
    if (scene == "stamp") {
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkMagenta);
        const QString file = m_files.filePath("stamp.png");
        QVERIFY(picture.save(file));
        // The stamp is not erasable and lies by the first cluster, away from the second. A repaint
        // of that cluster's area has to redraw it in part without harm to the rest of it.
        placeStamp(m_fixture.objects.sombrix(), m_fixture.page(), file, QPointF(125, 115));
    }
    if (scene == "cover") {
        // Scratched across the pens: a cover draws its edges a little beyond the area it is
        // given, and its holes' soft edges would show that.
        IGraphicBase *cover = m_fixture.cover(QRectF(280, 190, 90, 80));
        for (const QLineF &line : {QLineF(285, 200, 360, 262), QLineF(290, 250, 365, 205)}) {
            // Turns the line into a slanted strip by shifting both its ends by (-5, -5) and then,
            // in reverse order, by (5, 5), so that the four corners follow the outline.
            QPointF band[4] = {line.p1() - QPointF(5, 5), line.p2() - QPointF(5, 5), line.p2() + QPointF(5, 5),
                line.p1() + QPointF(5, 5)};
            QVERIFY(cover->invoke(112, band, 4) >= 0);
        }
    }
    m_fixture.refresh();
    setEraser(size);
    const QList<int> ids = idsOfPens(pens);
    const QStringList before = strokesOf(m_fixture.page(), ids);
    const auto current = [&] { return strokesOf(m_fixture.page(), ids); };

    ICommandBase *cmd = m_fixture.drag("erase", subType, drag);
    QVERIFY(cmd);
    auto *erase = static_cast<QDrawCmdErase *>(cmd);
    const QStringList after = current();
    QVERIFY(after != before);
    checkImages("release");
    // The point eraser repainted its cuts as it went: the release repaints only pens that went.
    if (clusters && subType == "erase-rect")
        QVERIFY(erase->changedAreas().pieces().size() > 1);
    // Cut in place, never shifted, not even by a rounding.
    for (int id : ids) {
        if (IGraphicBase *pen = m_fixture.page()->getGraphic(id))
            QVERIFY(pen->getTranslate().x() == 0.0 && pen->getTranslate().y() == 0.0);
    }
    if (scene == "joined") {
        // Pens that stay where they were repaint around the cuts, not over their whole bounds.
        QRectF pensBound;
        for (IGraphicBase *pen : std::as_const(pens))
            pensBound |= pen->getRotateBound();
        // Adds up the pieces of the release and asks for less than half of the rectangle around
        // the pens. Repainting each changed pen over its whole bound would come near to all of it.
        double repainted = 0;
        for (const QRectF &piece : erase->changedAreas().pieces())
            repainted += piece.width() * piece.height();
        QVERIFY2(repainted < 0.5 * pensBound.width() * pensBound.height(),
            qPrintable(
                QStringLiteral("repainted %1 of %2").arg(repainted).arg(pensBound.width() * pensBound.height())));
    }
    QVERIFY(cmd->unexecute(m_fixture.engine.get(), nullptr, 0));
    QCOMPARE(current(), before);
    checkImages("undo");
    // Undo puts back the cuts of the whole drag at once, so here the point eraser too has changes
    // in both clusters and needs more than one piece.
    if (clusters)
        QVERIFY(erase->changedAreas().pieces().size() > 1);
    QVERIFY(cmd->execute(m_fixture.engine.get(), nullptr, 2));
    QCOMPARE(current(), after);
    checkImages("redo");
    cmd->release();
}

// A stroke that runs out and back close beside itself, cut at its turn: far from the cut its two
// parts, once one fill, now blend one over the other, and the page images must show that too.
void TestEraseCommands::strokeDoublingBack_data()
{
    QTest::addColumn<QString>("subType");
    QTest::addColumn<QList<QPointF>>("drag");
    QTest::addColumn<int>("copies"); // the same stroke in the pen this often

    newRow("point eraser at the turn") << "erase-point" << path({{305, 201}, {305, 201}}) << 1;
    newRow("area eraser over the turn") << "erase-rect" << path({{290, 190}, {320, 215}, {320, 215}}) << 1;
    newRow("the same stroke twice, point eraser") << "erase-point" << path({{305, 201}, {305, 201}}) << 2;
}

void TestEraseCommands::strokeDoublingBack()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, subType);
    QFETCH(QList<QPointF>, drag);
    QFETCH(int, copies);

    QList<QPointF> stroke;
    // The way out runs at y 200 and the way back at y 203. With a width of 3 they cover 198.5 to
    // 201.5 and 201.5 to 204.5 and so touch along their whole length, which is where their soft
    // edges blend.
    for (int x = 100; x <= 300; x += 10)
        stroke << QPointF(x, 200);
    stroke << QPointF(305, 201.5);
    for (int x = 300; x >= 100; x -= 10)
        stroke << QPointF(x, 203);
    IGraphicBase *pen = m_fixture.pen("normalpen", QList<QList<QPointF>>(copies, stroke), 3);
    m_fixture.refresh();
    setEraser(20);
    const int id = pen->getGraphicID();

    ICommandBase *cmd = m_fixture.drag("erase", subType, drag);
    QVERIFY(cmd);
    // Each copy is cut at its turn into two strokes, and strokes are parted by bars: one copy
    // gives 2 strokes and 1 bar, two copies give 4 strokes and 3 bars.
    QCOMPARE(strokesOf(m_fixture.page(), {id}).first().count('|'), 2 * copies - 1);
    checkImages("release");
    QVERIFY(cmd->unexecute(m_fixture.engine.get(), nullptr, 0));
    checkImages("undo");
    QVERIFY(cmd->execute(m_fixture.engine.get(), nullptr, 2));
    checkImages("redo");
    cmd->release();
}

void TestEraseCommands::mirroredPenRepaintsOnlyTheStrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("hflip");
    QTest::addColumn<float>("angle");
    for (const char *kind : {"normalpen", "brushpen"}) {
        for (const bool hflip : {true, false}) {
            for (const float angle : {0.0f, 30.0f, 120.0f}) {
                addRow("%s mirrored %s, turned %g", kind, hflip ? "horizontally" : "vertically", double(angle))
                    << QString::fromLatin1(kind) << hflip << angle;
            }
        }
    }
}

// A pen moved, mirrored along one axis and turned is cut near one end: the repaint covers the
// ink that went and stays in the eraser's strip, nowhere near the mirror image of the cut.
void TestEraseCommands::mirroredPenRepaintsOnlyTheStrip()
{
    QFETCH(QString, kind);
    QFETCH(bool, hflip);
    QFETCH(float, angle);
    QList<QPointF> line;
    // The line runs from (150, 200) to (650, 420) in 21 points, rising by 0.44 a unit, so its
    // middle is (400, 310). It is long and slanted to keep a cut near one end far from its mirror
    // image.
    for (int x = 150; x <= 650; x += 25)
        line << QPointF(x, 200 + (x - 150) * 0.44);
    const float width = 3;
    IGraphicBase *pen = m_fixture.pen(kind, {line}, width);
    pen->translate(QPointF(60, -40));
    pen->setHFlip(hflip);
    // Exactly one axis is mirrored in each row. Mirroring both would equal a half turn and would
    // not show a mistake made with a single mirrored axis.
    pen->setVFlip(!hflip);
    if (angle != 0.0f)
        pen->rotate(angle);
    m_fixture.refresh();
    const QString before = EraseFixture::strokes(pen);

    // Own (200, 222) lies on the line, 400 units from its mirror image.
    const QPointF at = onPage(pen, QPointF(200, 222));
    const QPointF to = at + QPointF(3, 3);
    const int size = 20;
    setEraser(size);
    IDrawCommand *cmd = m_fixture.objects.verrick()->newDrawCommand("erase");
    QCmdParam param(static_cast<IPelanor *>(m_fixture.engine.get()));
    param.m_strType = "erase";
    param.m_strSubType = "erase-point";
    QVERIFY(cmd && cmd->init(param));
    QList<QRectF> updates;
    // The release repaints a mirrored pen whole: the steps before it must be right already.
    cmd->mousePress(at);
    // The area is read after the press and after the move, but not after the release, which may
    // repaint more than the strip.
    updates << cmd->getUpdateRect();
    checkBack("press", 64);
    cmd->mouseMove(to);
    updates << cmd->getUpdateRect();
    checkBack("move", 64);
    cmd->mouseRelease(to);
    QVERIFY(cmd->execute(m_fixture.engine.get(), nullptr, 0));
    QVERIFY(EraseFixture::strokes(m_fixture.page()->getGraphic(pen->getGraphicID())) != before);
    checkImages("release");

    // The cut (the square grown by the pen's width), grown by the pen's width and the eraser's size.
    const double margin = size + 3 * width + 4;
    const QRectF strip = QRectF(at - QPointF(size / 2.0, size / 2.0), to + QPointF(size / 2.0, size / 2.0))
                             .adjusted(-margin, -margin, margin, margin);
    for (const QRectF &update : std::as_const(updates)) {
        // QRectF::contains also answers false for a rectangle without width or height, so a step
        // that reports no area at all fails here too.
        QVERIFY2(strip.contains(update),
            qPrintable(QStringLiteral("(%1, %2, %3 x %4) outside the strip (%5, %6, %7 x %8)")
                           .arg(update.x())
                           .arg(update.y())
                           .arg(update.width())
                           .arg(update.height())
                           .arg(strip.x())
                           .arg(strip.y())
                           .arg(strip.width())
                           .arg(strip.height())));
    }
    cmd->release();
}

void TestEraseCommands::eachStepRepaintsItsCuts_data()
{
    QTest::addColumn<QString>("pens");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("zoom");
    for (float zoom : {1.0f, 2.0f}) {
        const int z = int(zoom);
        addRow("plain pen, zoom %d", z) << "plain" << 3.0f << zoom;
        addRow("thin pen, zoom %d", z) << "plain" << 1.0f << zoom;
        addRow("wide pen, zoom %d", z) << "plain" << 14.0f << zoom;
        addRow("moved pen, zoom %d", z) << "moved" << 3.0f << zoom;
        addRow("pen mirrored top to bottom, zoom %d", z) << "vflip" << 3.0f << zoom;
        addRow("pen mirrored left to right, zoom %d", z) << "hflip" << 3.0f << zoom;
        addRow("two pens cut by each step, zoom %d", z) << "two" << 3.0f << zoom;
    }
}

// A point-eraser drag repaints the back image where each step cut, as it goes: after the press
// and after every move the back image is the page drawn afresh.
void TestEraseCommands::eachStepRepaintsItsCuts()
{
    QFETCH(QString, pens);
    QFETCH(float, width);
    QFETCH(float, zoom);
    m_fixture.engine->m_fZoom = zoom;
    QList<QPointF> wave;
    // The points zigzag 9 units to either side of a line that rises by 0.3 a unit. Neighbours are
    // 20 units apart in x, more than the eraser's 16, so the squares of two steps do not coincide.
    for (int x = 100; x <= 500; x += 20)
        wave << QPointF(x, 150 + (x % 40 == 0 ? 9 : -9) + (x - 100) * 0.3);
    IGraphicBase *pen = m_fixture.pen("normalpen", {wave}, width);
    if (pens == "two")
        m_fixture.pen("normalpen", {wave}, width)->translate(QPointF(0, 12));
    if (pens == "moved")
        pen->translate(QPointF(60, -40));
    pen->setVFlip(pens == "vflip");
    pen->setHFlip(pens == "hflip");
    m_fixture.refresh();
    setEraser(16);

    IDrawCommand *cmd = m_fixture.objects.verrick()->newDrawCommand("erase");
    QCmdParam param(static_cast<IPelanor *>(m_fixture.engine.get()));
    param.m_strType = "erase";
    param.m_strSubType = "erase-point";
    QVERIFY(cmd && cmd->init(param));
    // Along the pen as the page shows it, a stroke's length apart, so each step cuts anew.
    const int tolerance = pens.endsWith("flip") ? 64 : 0;
    cmd->mousePress(onPage(pen, wave.at(3)));
    checkBack("press", tolerance);
    for (int i = 4; i < 12; ++i) {
        // The place is worked out again for each step, because the cuts before it may have moved
        // the bound's centre. With two pens 12 units apart the pointer goes 6 lower, halfway
        // between them, so a square reaching 8 units up and down meets both.
        cmd->mouseMove(onPage(pen, wave.at(i)) + QPointF(0, pens == "two" ? 6 : 0));
        checkBack(qPrintable(QStringLiteral("move %1").arg(i)), tolerance);
    }
    cmd->mouseRelease(onPage(pen, wave.at(11)));
    QVERIFY(cmd->execute(m_fixture.engine.get(), nullptr, 0));
    // After the release the exact comparison applies to mirrored pens as well.
    checkImages("release");
    cmd->release();
}

// Supplies main() with an application object, which the pixmaps in these tests need. The moc
// output is included after it because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestEraseCommands)
#include "tst_erasecommands.moc"
