// Property editing through the built plug-in with the program's own object, command, package and
// options plug-ins: on the selection as one undoable step with the arrow tool, on the tools'
// stored records with every other tool. The view is shown, as the host shows it.
#include "enginefixture.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "privateappfolder.h"
#include "qcompasses.h"
#include "qpelanor.h"
#include "shardrows.h"

#include <QApplication>
#include <QFile>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Draws four objects, a rectangle, a line, a pen stroke and a flood fill, and sets properties
// through the facade while reading results back from the objects, the stored tool records and the
// saved page record. The enumerators index what scene() returns and the "changed" lists of the
// selection table, so their order must match the drawing order there. Table rows name a property
// by its attribute string; apply() turns it into a facade setter, read() into a facade getter and
// readObject() into a getter of one object. records() photographs the tool records before and
// after, so that a change in a field the test did not expect shows up. Which target a setter
// reaches depends on the current tool, so the tests choose the tool first. Each test row runs on a
// fixture of its own, made in init() and deleted in cleanup().
enum Object { Rect, Line, Stroke, Flood };

// What a "modify-prop" step wrote into the page record.
struct RecordedStep
{
    // The attribute names the property, value is what the last "g" inside "new" carried, and ids
    // collects the graphics in the order in which they were written.
    QString attribute;
    int value = 0;
    QList<int> ids;
};

// Reads the page record as a stream. An element with an "attribute" attribute begins a step, and
// the "g" elements inside a following "new" element fill it in. A file that cannot be opened gives
// an empty list, and malformed XML ends the loop with the steps found so far, so the caller has to
// check the count.
QList<RecordedStep> recordedSteps(const QString &path)
{
    QFile file(path);
    QList<RecordedStep> steps;
    if (!file.open(QIODevice::ReadOnly))
        return steps;
    QXmlStreamReader xml(&file);
    // Set only between the start and the end of a "new" element, so that a "g" element elsewhere
    // in the record does not overwrite the value or add ids.
    bool inNew = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            if (a.hasAttribute("attribute")) {
                // This test comes before the one for "new", because steps.last() further down
                // needs a step in the list; the check for an empty list there covers a "new"
                // element that comes before the first step.
                steps.append({a.value("attribute").toString(), 0, {}});
            } else if (xml.name() == QLatin1String("new") && !steps.isEmpty()) {
                inNew = true;
            } else if (inNew && xml.name() == QLatin1String("g")) {
                steps.last().value = a.value("val").toInt();
                // One "gid" can hold several ids parted by spaces, commas or semicolons: "3, 4;7"
                // gives 3, 4 and 7. Several "g" elements add to the same list.
                for (const QString &id :
                    a.value("gid").toString().split(QRegularExpression("[ ,;]+"), Qt::SkipEmptyParts))
                    steps.last().ids.append(id.toInt());
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("new")) {
            inNew = false;
        }
    }
    return steps;
}

// Floats compare within what an 8-bit alpha can tell apart.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // The tolerance holds only when both sides are floats; a float against another type falls
    // through to the exact comparison. For example 0.5 and 127 / 255 = 0.498 differ by 0.002,
    // which is within 1 / 255 = 0.0039.
    if (a.typeId() == QMetaType::Float && b.typeId() == QMetaType::Float)
        return qAbs(a.toFloat() - b.toFloat()) <= 1.0f / 255.0f;
    return a == b;
}

// Colours are shown with their alpha, since two that differ only there would otherwise read the
// same in a failure message.
QString show(const QVariant &v)
{
    if (v.typeId() == QMetaType::QColor)
        return v.value<QColor>().name(QColor::HexArgb);
    return v.toString();
}

} // namespace

class TestProps : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and each of its table rows, so tool records,
    // selection and history changed by one row do not reach the next through the fixture.
    void init();
    void cleanup();

    void selectionSetters_data();
    void selectionSetters();
    void selectionGettersFollowZOrder_data();
    void selectionGettersFollowZOrder();
    void emptySelectionDefaults_data();
    void emptySelectionDefaults();
    void toolMode_data();
    void toolMode();
    void toolsWithoutProperties_data();
    void toolsWithoutProperties();
    void storedPenColours();
    void joining_data();
    void joining();
    void compassesTool();

private:
    IDrawFacade *f() const { return m_fixture->facade; }
    // A second way to the same properties; several tests ask both interfaces and expect the same
    // answer.
    IUpdateFacade *u() const { return m_fixture->facade->getUpdateFacade(); }
    // The cast is unchecked: it relies on the fixture's engine being a QPelanor. The pointers
    // these helpers give are good only until cleanup() deletes the fixture.
    QPelanor *engine() const { return static_cast<QPelanor *>(m_fixture->engine()); }
    IFocusGraphicsMgr *focus() const { return engine()->getFocusGraphicsMgr(); }
    int history() const { return m_fixture->doc()->getHistoryCount(); }
    IGraphicBase *draw(const QString &type, const QString &sub, QRectF rect);
    QList<IGraphicBase *> scene();
    void select(const QList<IGraphicBase *> &graphics);
    void apply(const QString &attribute, const QVariant &value);
    QVariant read(const QString &attribute);
    // Static, as it asks the object itself and not the facade: this shows what a setter really
    // changed, whatever the facade's getters answer.
    static QVariant readObject(const QString &attribute, IGraphicBase *graphic);
    QVariantMap records();

    EngineFixture *m_fixture = nullptr;
};

void TestProps::init()
{
    m_fixture = new EngineFixture;
    QString error;
    QVERIFY2(m_fixture->open(&error), qPrintable(error));
    QCOMPARE(f()->newFile(QSize(800, 600)), 0);
    m_fixture->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->view));
}

void TestProps::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

// One press, move and release with the tool; the new topmost graphic or null.
IGraphicBase *TestProps::draw(const QString &type, const QString &sub, QRectF rect)
{
    // The count before the stroke tells whether the tool made exactly one new graphic. None, or
    // more than one, gives null, which makes scene() return an empty list.
    const int before = m_fixture->graphics();
    f()->setCurCmdType(type, sub);
    // The last point is given twice so that the pointer rests at the end before the release. A
    // rectangle without size puts the four points in one place, a click, which is how scene()
    // draws the flood fill.
    m_fixture->stroke({rect.topLeft(), rect.center(), rect.bottomRight(), rect.bottomRight()});
    if (m_fixture->graphics() != before + 1)
        return nullptr;
    QList<IGraphicBase *> all;
    m_fixture->page()->getAllGraphics(all, false);
    // The list runs from the bottom to the top, so the graphic just drawn is its last entry.
    return all.last();
}

// A filled rectangle, a straight line, a normal-pen stroke and a flood fill inside the rectangle,
// each drawn with width 5 where the tool has one; the arrow tool afterwards.
QList<IGraphicBase *> TestProps::scene()
{
    // The tool is chosen before its width and fill are set, because the setters write to the
    // record of the tool that is current. The line and the pen below need their own width for the
    // same reason.
    f()->setCurCmdType("shape", "rectangle");
    f()->setPenWidth(5.0f);
    f()->setFillColor(QColor(0, 0, 255), true);
    IGraphicBase *rect = draw("shape", "rectangle", QRectF(100, 100, 160, 100));
    f()->setCurCmdType("shape", "beeline");
    f()->setPenWidth(5.0f);
    IGraphicBase *line = draw("shape", "beeline", QRectF(300, 100, 150, 100));
    f()->selectPen("normalpen");
    f()->setPenWidth(5.0f);
    IGraphicBase *stroke = draw("pen", "normalpen", QRectF(100, 300, 200, 30));
    // Drawn after the rectangle, as the point (180, 150) must lie inside it: the rectangle covers
    // x from 100 to 260 and y from 100 to 200. Being last also puts the fill on top, which the
    // z-order test depends on.
    IGraphicBase *flood = draw("flood", "Flood", QRectF(180, 150, 0, 0));
    // With the arrow as the current tool the setters that follow reach the selected objects and
    // not the records of the drawing tools.
    f()->setCurCmdType("arrow", "arrow");
    // Callers compare the size with 4 before they use an index, so a drawing that failed stops the
    // test there.
    if (!rect || !line || !stroke || !flood)
        return {};
    return {rect, line, stroke, flood};
}

void TestProps::select(const QList<IGraphicBase *> &graphics)
{
    // The old selection goes first, since addFocusGraphic() adds to what is already chosen.
    focus()->clear();
    for (IGraphicBase *g : graphics)
        focus()->addFocusGraphic(g, m_fixture->page());
}

// Converts the value to what the setter takes, so one table can mix floats, enum numbers and
// colours. "fill" and "no-fill" call the same setter and differ only in its second argument. An
// unknown name marks the test as failed, but QFAIL leaves only this method: the caller goes on.
void TestProps::apply(const QString &attribute, const QVariant &value)
{
    if (attribute == "stroke-width")
        f()->setPenWidth(value.toFloat());
    else if (attribute == "stroke-dasharray")
        f()->setPenStyle(Qt::PenStyle(value.toInt()));
    else if (attribute == "marker-start")
        f()->setStartCapStyle(LineCapStyle(value.toInt()));
    else if (attribute == "marker-end")
        f()->setEndCapStyle(LineCapStyle(value.toInt()));
    else if (attribute == "stroke")
        f()->setPenColor(value.value<QColor>());
    else if (attribute == "fill")
        f()->setFillColor(value.value<QColor>(), true);
    else if (attribute == "no-fill")
        f()->setFillColor(value.value<QColor>(), false);
    else if (attribute == "opacity")
        f()->setOpacity(value.toFloat());
    else
        QFAIL(qPrintable("no setter for " + attribute));
}

// The engine's answer through the drawing facade.
QVariant TestProps::read(const QString &attribute)
{
    if (attribute == "stroke-width")
        return f()->getPenWidth();
    if (attribute == "stroke-dasharray")
        return int(f()->getPenStyle());
    if (attribute == "marker-start")
        return int(f()->getStartCapStyle());
    if (attribute == "marker-end")
        return int(f()->getEndCapStyle());
    if (attribute == "stroke")
        return f()->getPenColor();
    // Both names have one getter, so a "no-fill" row can check what the tool answers after a fill
    // was set with false.
    if (attribute == "fill" || attribute == "no-fill")
        return f()->getFillColor();
    if (attribute == "opacity")
        return f()->getOpacity();
    // An invalid value for an unknown name compares unequal to a valid expected one, so a misspelt
    // name does not pass unseen.
    return QVariant();
}

// Takes the same names as read() except "no-fill", for which it gives an invalid value; the
// selection table has no such row.
QVariant TestProps::readObject(const QString &attribute, IGraphicBase *g)
{
    if (attribute == "stroke-width")
        return g->getPenWidth();
    if (attribute == "stroke-dasharray")
        return int(g->getPenStyle());
    if (attribute == "marker-start")
        return int(g->getStartCapStyle());
    if (attribute == "marker-end")
        return int(g->getEndCapStyle());
    if (attribute == "stroke")
        return g->getPenColor();
    if (attribute == "fill")
        return g->getFillColor();
    if (attribute == "opacity")
        return g->getOpacity();
    return QVariant();
}

// Every stored tool record the properties reach, field by field.
QVariantMap TestProps::records()
{
    // Keys are the record's name, a dot and the field, such as "normalpen.width" or "shape.fill".
    // The rows of toolMode_data() use these keys, so a renamed one has to change in both places.
    QVariantMap map;
    const auto addPen = [&map](const QString &name, const tagPen &pen) {
        map[name + ".width"] = pen.fWidth;
        map[name + ".color"] = pen.color;
        map[name + ".start"] = pen.nStartCap;
        map[name + ".end"] = pen.nEndCap;
        map[name + ".style"] = pen.nPenStyle;
    };
    const auto addBrush = [&map](const QString &name, const tagBrush &brush) {
        map[name + ".filled"] = brush.bFill;
        map[name + ".brushcolor"] = brush.color;
        map[name + ".fill"] = brush.fillColor;
    };
    // One variable serves for several records: each call fills it and addPen() copies the fields
    // into the map before the next call.
    tagPen pen;
    for (const char *name : {"normalpen", "transpen", "brushpen", "flatpen"}) {
        engine()->getSpecialPenProp(name, pen);
        addPen(name, pen);
    }
    tagTexturePen texture;
    engine()->getCurTexturePenProp(texture);
    addPen("texture", texture.pen);
    engine()->getCurBeelineProp(pen);
    addPen("beeline", pen);
    tagShap shap;
    engine()->getCurShapeProp(shap);
    addPen("shape", shap.pen);
    addBrush("shape", shap.brush);
    tagBrush brush;
    // The flood fill and the scratch-off area have a brush and no pen: the colour they draw with
    // is the "fill" field.
    engine()->getCurFloodProp(brush);
    addBrush("flood", brush);
    engine()->getCurScrapeAreaProp(brush);
    addBrush("scrapearea", brush);
    tagScrape scrape;
    engine()->getCurScrapeBrushProp(scrape);
    map["scrape.size"] = scrape.nSize;
    return map;
}

void TestProps::selectionSetters_data()
{
    // "sent" and "listed" describe the recorded step, "changed" the objects. They differ on
    // purpose: an object can be named in the step and still keep its value, as the flood fill does
    // when a width is set.
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QList<int>>("listed");
    // The new value of each object read back through its getter; an invalid entry: unchanged.
    QTest::addColumn<QVariantList>("changed");

    const QList<int> all {Rect, Line, Stroke, Flood};
    const QVariant same;
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    // The width is cut to a whole number, not rounded: 2.9 is recorded as 2 and read back from the
    // three objects as 2.0. The flood fill has no width to change but is in the list of ids.
    newRow("width 2.9 arrives as 2") << "stroke-width" << QVariant(2.9f) << all << 2 << all
                                     << QVariantList {2.0f, 2.0f, 2.0f, same};
    // The stroke is not in the step at all, while the flood fill is in it without changing. Only
    // the rectangle and the line end up dashed.
    newRow("dash style") << "stroke-dasharray" << QVariant(int(Qt::DashLine)) << all << int(Qt::DashLine)
                         << QList<int> {Rect, Line, Flood}
                         << QVariantList {int(Qt::DashLine), int(Qt::DashLine), same, same};
    newRow("start marker") << "marker-start" << QVariant(int(CAP_ARROW)) << all << int(CAP_ARROW)
                           << QList<int> {Line, Flood} << QVariantList {same, int(CAP_ARROW), same, same};
    newRow("end marker") << "marker-end" << QVariant(int(CAP_DIAMOND)) << all << int(CAP_DIAMOND)
                         << QList<int> {Line, Flood} << QVariantList {same, int(CAP_DIAMOND), same, same};
    // Neither a rectangle nor a pen stroke takes an end marker, so no step may be added to the
    // history; the empty list tells the test to stop after the objects are checked.
    newRow("end marker taken by nobody") << "marker-end" << QVariant(int(CAP_ARROW)) << QList<int> {Rect, Stroke}
                                         << int(CAP_ARROW) << QList<int> {} << QVariantList {same, same, same, same};
    // The objects take red, green and blue and keep their own alpha.
    newRow("opaque red") << "stroke" << QVariant(red) << all << -65536 << all << QVariantList {red, red, red, red};
    // The record holds the colour as a signed ARGB number. Opaque red, 0xffff0000, is -65536 in
    // the row before; here the alpha of 128 is written as the 0x80 in front, although the objects
    // stay opaque.
    newRow("half blue") << "stroke" << QVariant(QColor(0, 0, 255, 128)) << all << int(0x800000ffu) << all
                        << QVariantList {blue, blue, blue, blue};
    newRow("green fill") << "fill" << QVariant(QColor(0, 255, 0)) << all << int(0xff00ff00u)
                         << QList<int> {Rect, Line, Flood} << QVariantList {QColor(0, 255, 0), same, same, same};
    // Transparent is the one fill here whose alpha does reach the rectangle: it is recorded as 0
    // and read back with alpha 0, where green took the alpha the object had.
    newRow("transparent fill") << "fill" << QVariant(QColor(Qt::transparent)) << all << 0
                               << QList<int> {Rect, Line, Flood}
                               << QVariantList {QColor(Qt::transparent), same, same, same};
    // 0.5 * 255 = 127.5 is cut to 127. The objects' answers are compared within 1 / 255 and could
    // not tell 0.498 from 0.5; the exact comparison of the recorded value does.
    newRow("opacity 0.5 arrives as 127") << "opacity" << QVariant(0.5f) << all << 127 << QList<int> {Rect, Line, Flood}
                                         << QVariantList {127 / 255.0f, 127 / 255.0f, same, 127 / 255.0f};
}

// One step for the whole selection, a locked graphic included; undo gives every object its own
// old value back and redo the new one; a working save records the step.
void TestProps::selectionSetters()
{
    QFETCH(QString, attribute);
    QFETCH(QVariant, value);
    QFETCH(QList<int>, selection);
    QFETCH(int, sent);
    QFETCH(QList<int>, listed);
    QFETCH(QVariantList, changed);

    const QList<IGraphicBase *> objects = scene();
    QCOMPARE(objects.size(), 4);
    QCOMPARE(objects.at(Rect)->getCanModifyItems(), 31);
    QCOMPARE(objects.at(Line)->getCanModifyItems(), 59);
    QCOMPARE(objects.at(Stroke)->getCanModifyItems(), 67);
    QCOMPARE(objects.at(Flood)->getCanModifyItems(), 10);
    // The lock is set before the selection and before the old values are read, so it is part of
    // the starting state and not of the step under test.
    objects.at(Stroke)->setLock(true);
    QList<IGraphicBase *> chosen;
    for (int index : selection)
        chosen.append(objects.at(index));
    select(chosen);

    // Read from all four objects, chosen or not: those outside the selection must keep their
    // values too.
    QVariantList before;
    for (IGraphicBase *g : objects)
        before.append(readObject(attribute, g));
    // Taken after the scene is drawn, so that only what the setter adds is counted.
    const int start = history();
    apply(attribute, value);
    QCOMPARE(history(), start + (listed.isEmpty() ? 0 : 1));
    QVariantList after;
    for (int i = 0; i < objects.size(); ++i) {
        after.append(readObject(attribute, objects.at(i)));
        // An invalid entry stands for the value read before the change, so a row need not know
        // what the object started with.
        const QVariant expected = changed.at(i).isValid() ? changed.at(i) : before.at(i);
        QVERIFY2(sameValue(after.at(i), expected),
            qPrintable(QString("object %1: %2 instead of %3").arg(i).arg(show(after.at(i)), show(expected))));
    }
    // Nothing was added to the history, so there is no step of this row to undo, redo or find in
    // the record.
    if (listed.isEmpty())
        return;

    f()->doUndo();
    for (int i = 0; i < objects.size(); ++i)
        QVERIFY2(sameValue(readObject(attribute, objects.at(i)), before.at(i)), qPrintable(QString("undo %1").arg(i)));
    // Redo is compared with what the setter left behind and not with the value asked for, so cut
    // values such as 2 for 2.9 must come back the same.
    f()->doRedo();
    for (int i = 0; i < objects.size(); ++i)
        QVERIFY2(sameValue(readObject(attribute, objects.at(i)), after.at(i)), qPrintable(QString("redo %1").arg(i)));

    // Saved after the redo, while the change is in force. The record is then read from the
    // document's working folder under the page's id.
    QCOMPARE(f()->saveFile(QString(), false, nullptr), 0);
    const QString record = f()->getDocPath() + QString("/page%1.osrec").arg(m_fixture->page()->getPageId());
    const QList<RecordedStep> steps = recordedSteps(record);
    // The scene's own drawing steps are in the record as well, but carry no "attribute" and are
    // not counted.
    QCOMPARE(steps.size(), 1);
    QCOMPARE(steps.first().attribute, attribute);
    QCOMPARE(steps.first().value, sent);
    QList<int> ids;
    for (int index : listed)
        ids.append(objects.at(index)->getGraphicID());
    // The order counts here: the ids must stand in the step in the order of the row's list, which
    // is the order of drawing.
    QCOMPARE(steps.first().ids, ids);
}

void TestProps::selectionGettersFollowZOrder_data()
{
    QTest::addColumn<QString>("arrow");
    newRow("arrow") << "arrow";
    newRow("multi-select arrow") << "mulitarrow";
}

// The getters read the topmost selected graphic that takes the property: the flood fill answers
// colour and opacity while it lies above the rectangle, the rectangle once it is on top; the
// width is always the rectangle's, as the fill has none.
void TestProps::selectionGettersFollowZOrder()
{
    // A shard may hold neither row of the table. The check comes before QFETCH, which needs a row
    // to read from.
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, arrow);
    const QList<IGraphicBase *> objects = scene();
    QCOMPARE(objects.size(), 4);
    IGraphicBase *rect = objects.at(Rect);
    IGraphicBase *flood = objects.at(Flood);
    // Set on the objects themselves, with alphas of 200 and 100, so each answer of the facade can
    // be traced to one of the two.
    rect->setPenColor(QColor(255, 0, 0, 200));
    flood->setPenColor(QColor(0, 255, 0, 100));
    f()->selectArrow(arrow);
    select({rect, flood});
    QCOMPARE(f()->getPenWidth(), 5.0f);
    QCOMPARE(f()->getPenColor(), QColor(0, 255, 0, 100));
    QCOMPARE(u()->getCurPenColor(), QColor(0, 255, 0, 100));
    // The opacity is the alpha over 255: 100 / 255 = 0.392, which times 255 rounds back to 100.
    QCOMPARE(qRound(f()->getOpacity() * 255), 100);
    // The flood fill lies on top but does not answer for the fill colour, so the rectangle below
    // it does.
    QCOMPARE(f()->getFillColor(), rect->getFillColor());

    // doTopOrder() works on the selection, so the rectangle is chosen alone first. Then both are
    // chosen in the same order as before: only the z-order differs, and with it the answers.
    select({rect});
    f()->doTopOrder();
    select({rect, flood});
    QCOMPARE(f()->getPenWidth(), 5.0f);
    QCOMPARE(u()->getCurPenWidth(), 5.0f);
    QCOMPARE(f()->getPenColor(), QColor(255, 0, 0, 200));
    QCOMPARE(qRound(f()->getOpacity() * 255), 200);
    QCOMPARE(qRound(u()->getCurOpacity() * 255), 200);

    // A setter reaches the selection with either arrow.
    const int start = history();
    f()->setPenWidth(9.0f);
    QCOMPARE(history(), start + 1);
    QCOMPARE(rect->getPenWidth(), 9.0f);
}

void TestProps::emptySelectionDefaults_data()
{
    // The same two arrows are tested here, so the table is shared; a row added there runs in both
    // tests.
    selectionGettersFollowZOrder_data();
}

// With an arrow and nothing selected no setter leaves a step or changes a record, and the getters
// answer the defaults.
void TestProps::emptySelectionDefaults()
{
    if (noRowHere())
        QSKIP("no row of this table in this shard");
    QFETCH(QString, arrow);
    // The scene leaves widths of 5 and a blue fill in the tool records and objects on the page.
    // The defaults expected below differ from these, so an answer taken from a record or an object
    // would be noticed.
    const QList<IGraphicBase *> objects = scene();
    QCOMPARE(objects.size(), 4);
    f()->selectArrow(arrow);
    focus()->clear();
    const QVariantMap stored = records();
    const int start = history();
    // The number 3 is converted by each setter: a width of 3.0, Qt::DotLine, a cap style, and an
    // opacity beyond 1. None of them may leave a trace.
    for (const char *attribute : {"stroke-width", "stroke-dasharray", "marker-start", "marker-end", "opacity"})
        apply(attribute, 3);
    apply("stroke", QColor(Qt::red));
    apply("fill", QColor(Qt::red));
    QCOMPARE(history(), start);
    QCOMPARE(records(), stored);
    QCOMPARE(f()->getPenWidth(), 0.0f);
    QCOMPARE(f()->getPenColor(), QColor(Qt::black));
    QCOMPARE(f()->getPenStyle(), Qt::SolidLine);
    QCOMPARE(f()->getStartCapStyle(), CAP_NONE);
    QCOMPARE(f()->getEndCapStyle(), CAP_NONE);
    QCOMPARE(f()->getFillColor(), QColor(Qt::transparent));
    QCOMPARE(f()->getOpacity(), 1.0f);
    QCOMPARE(u()->getCurPenWidth(), 0.0f);
    QCOMPARE(u()->getCurOpacity(), 1.0f);
    QVERIFY(u()->isGraphicFill());
    // The setters' results are fixed.
    QCOMPARE(f()->setPenWidth(1.0f), 0.0f);
    QCOMPARE(f()->setPenStyle(Qt::DotLine), 1);
    QCOMPARE(f()->setStartCapStyle(CAP_ARROW), 0);
    QCOMPARE(f()->setEndCapStyle(CAP_ARROW), 0);
    QCOMPARE(f()->setPenColor(Qt::red), QColor(Qt::black));
    // A setter's result is not the getter's default: setting a fill answers white, while
    // getFillColor() answers transparent.
    QCOMPARE(f()->setFillColor(Qt::red, true), QColor(Qt::white));
    QCOMPARE(f()->setOpacity(0.2f), 1.0f);
}

void TestProps::toolMode_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QVariant>("value");
    // Record fields that change, with their new values; every other field stays.
    QTest::addColumn<QVariantMap>("fields");
    // What the property's getter answers afterwards.
    QTest::addColumn<QVariant>("answer");

    // The alpha of 128 shows which tools take it over from a colour and which keep their own: the
    // stored colour is then either half red or red with the old alpha.
    const QColor halfRed(255, 0, 0, 128);
    const QColor red(255, 0, 0);
    const QColor green(0, 255, 0);
    newRow("normal pen takes the alpha") << "pen"
                                         << "normalpen"
                                         << "stroke" << QVariant(halfRed) << QVariantMap {{"normalpen.color", halfRed}}
                                         << QVariant(halfRed);
    newRow("transparent pen keeps its alpha")
        << "pen"
        << "transpen"
        << "stroke" << QVariant(halfRed) << QVariantMap {{"transpen.color", QColor(255, 0, 0, 125)}}
        << QVariant(QColor(255, 0, 0, 125));
    // The pen keeps the fraction, unlike a selection, where the width is cut to a whole number,
    // and unlike the scrape brush below.
    newRow("brush pen width") << "pen"
                              << "brushpen"
                              << "stroke-width" << QVariant(7.5f) << QVariantMap {{"brushpen.width", 7.5f}}
                              << QVariant(7.5f);
    newRow("texture pen colour") << "pen"
                                 << "Texturepen"
                                 << "stroke" << QVariant(halfRed) << QVariantMap {{"texture.color", halfRed}}
                                 << QVariant(halfRed);
    // Only the alpha changes: the pen's yellow stays, and 125 becomes 0.5, about 128 of 255.
    newRow("transparent pen opacity") << "pen"
                                      << "transpen"
                                      << "opacity" << QVariant(0.5f)
                                      << QVariantMap {{"transpen.color", QColor(255, 255, 0, 128)}} << QVariant(0.5f);
    // No field may change, and the getter goes on answering 1.0, not the 0.5 that was set.
    newRow("normal pen has no opacity") << "pen"
                                        << "normalpen"
                                        << "opacity" << QVariant(0.5f) << QVariantMap {} << QVariant(1.0f);
    newRow("pens have no dash style") << "pen"
                                      << "normalpen"
                                      << "stroke-dasharray" << QVariant(int(Qt::DotLine)) << QVariantMap {}
                                      << QVariant(int(Qt::SolidLine));
    // The size is a whole number in the record, so the getter answers 2.0 and not the 2.9 that was
    // given.
    newRow("scrape brush size 2.9 is 2") << "scrape-brush"
                                         << "scrape-brush"
                                         << "stroke-width" << QVariant(2.9f) << QVariantMap {{"scrape.size", 2}}
                                         << QVariant(2.0f);
    // The alpha of 60 that comes with the colour is dropped for that of the pen, which is opaque
    // here: green is stored with alpha 255 and the shape becomes filled.
    newRow("shape fill follows the pen alpha")
        << "shape"
        << "rectangle"
        << "fill" << QVariant(QColor(0, 255, 0, 60)) << QVariantMap {{"shape.filled", true}, {"shape.fill", green}}
        << QVariant(green);
    // The colour itself is stored with the pen's alpha; the shape stays unfilled all the same.
    newRow("transparent leaves the shape unfilled")
        << "shape"
        << "rectangle"
        << "fill" << QVariant(QColor(Qt::transparent)) << QVariantMap {{"shape.fill", QColor(0, 0, 0, 255)}}
        << QVariant(QColor(Qt::transparent));
    // The colour is stored though the fill is off, so the record holds green while the getter
    // answers transparent.
    newRow("fill false leaves the shape unfilled")
        << "shape"
        << "rectangle"
        << "no-fill" << QVariant(green) << QVariantMap {{"shape.fill", green}} << QVariant(QColor(Qt::transparent));
    newRow("shape colour keeps the alpha")
        << "shape"
        << "ellipse"
        << "stroke" << QVariant(halfRed) << QVariantMap {{"shape.color", red}} << QVariant(red);
    newRow("shape dash style") << "shape"
                               << "rectangle"
                               << "stroke-dasharray" << QVariant(int(Qt::DotLine))
                               << QVariantMap {{"shape.style", int(Qt::DotLine)}} << QVariant(int(Qt::DotLine));
    newRow("shape end marker") << "shape"
                               << "rectangle"
                               << "marker-end" << QVariant(int(CAP_ROUND))
                               << QVariantMap {{"shape.end", int(CAP_ROUND)}} << QVariant(int(CAP_ROUND));
    // The straight line is chosen under the type "shape" but has a record of its own. The empty
    // field list also demands that the fill does not land in the shape's record.
    newRow("straight line ignores fills")
        << "shape"
        << "beeline"
        << "fill" << QVariant(green) << QVariantMap {} << QVariant(QColor(Qt::transparent));
    newRow("straight line start marker") << "shape"
                                         << "beeline"
                                         << "marker-start" << QVariant(int(CAP_ARROW))
                                         << QVariantMap {{"beeline.start", int(CAP_ARROW)}} << QVariant(int(CAP_ARROW));
    newRow("straight line colour keeps the alpha")
        << "shape"
        << "beeline"
        << "stroke" << QVariant(halfRed) << QVariantMap {{"beeline.color", red}} << QVariant(red);
    // The line's black stays and only its alpha moves to about 128.
    newRow("straight line opacity") << "shape"
                                    << "beeline"
                                    << "opacity" << QVariant(0.5f)
                                    << QVariantMap {{"beeline.color", QColor(0, 0, 0, 128)}} << QVariant(0.5f);
    // The flood fill's colour goes through the pen colour's setter and getter, but is stored as
    // the fill colour of its brush.
    newRow("flood colour keeps the alpha")
        << "flood"
        << "Flood"
        << "stroke" << QVariant(halfRed) << QVariantMap {{"flood.fill", red}} << QVariant(red);
    newRow("flood opacity") << "flood"
                            << "Flood"
                            << "opacity" << QVariant(0.5f) << QVariantMap {{"flood.fill", QColor(0, 255, 0, 128)}}
                            << QVariant(0.5f);
    // The record takes the fill, yet the facade's getter answers transparent for this tool, so the
    // change is seen only in the record.
    newRow("scratch-off fill leaves the shape alone")
        << "scrape-area"
        << "scrape-area"
        << "fill" << QVariant(red) << QVariantMap {{"scrapearea.filled", true}, {"scrapearea.fill", red}}
        << QVariant(QColor(Qt::transparent));
    newRow("scratch-off transparent fill")
        << "scrape-area"
        << "scrape-area"
        << "fill" << QVariant(QColor(Qt::transparent))
        << QVariantMap {{"scrapearea.filled", false}, {"scrapearea.fill", QColor(Qt::transparent)}}
        << QVariant(QColor(Qt::transparent));
    // Here the pen colour is stored as the fill colour as well, while the pen colour's getter
    // stays at black.
    newRow("scratch-off colour") << "scrape-area"
                                 << "scrape-area"
                                 << "stroke" << QVariant(red) << QVariantMap {{"scrapearea.fill", red}}
                                 << QVariant(QColor(Qt::black));
}

// The tool's stored record changes and nothing else: page and history stay as they were.
void TestProps::toolMode()
{
    QFETCH(QString, type);
    QFETCH(QString, sub);
    QFETCH(QString, attribute);
    QFETCH(QVariant, value);
    QFETCH(QVariantMap, fields);
    QFETCH(QVariant, answer);
    f()->setCurCmdType(type, sub);
    // Read after the tool is chosen, so that only the setter's effect is compared. The row's
    // fields are then laid over this copy, and what the row does not name must stay equal.
    QVariantMap expected = records();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // Without this check a misspelt key would be added to the map and fail later as a wrong
        // value.
        QVERIFY2(expected.contains(it.key()), qPrintable(it.key()));
        expected[it.key()] = it.value();
    }
    const int start = history();
    apply(attribute, value);
    QCOMPARE(history(), start);
    QCOMPARE(m_fixture->graphics(), 0);
    const QVariantMap now = records();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant &got = now.value(it.key());
        bool same = sameValue(got, it.value());
        // QColor keeps a 16-bit alpha: set by a float, it compares within 1/255.
        if (!same && got.typeId() == QMetaType::QColor) {
            const QColor a = got.value<QColor>();
            const QColor b = it.value().value<QColor>();
            // rgb() leaves the alpha out, so the colours must agree exactly and the alphas within
            // 1 / 255. An alpha of 128 is held as 128 * 257 = 32896 and one of 0.5 as about 32768,
            // which the plain comparison calls different.
            same = a.rgb() == b.rgb() && qAbs(a.alphaF() - b.alphaF()) <= 1.0f / 255.0f;
        }
        QVERIFY2(same, qPrintable(QString("%1: %2 instead of %3").arg(it.key(), show(got), show(it.value()))));
    }
    const QVariant got = read(attribute);
    // Colours that differ only in those 16-bit alphas are equal again through rgba(), which gives
    // 8 bits for each channel.
    QVERIFY2(sameValue(got, answer)
            || (got.typeId() == QMetaType::QColor && got.value<QColor>().rgba() == answer.value<QColor>().rgba()),
        qPrintable(QString("getter: %1 instead of %2").arg(show(got), show(answer))));
}

void TestProps::toolsWithoutProperties_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("sub");
    newRow("text") << "text-input"
                   << "text";
    newRow("eraser") << "erase"
                     << "erase-point";
    newRow("stamp") << "sigil"
                    << "sigil";
    newRow("magnifier") << "Magnifier"
                        << "Magnifier";
    newRow("hand") << "hand"
                   << "hand";
}

// A filled shape at opacity 0.3 has pen and fill at that alpha; the tools without properties then
// change nothing and answer the defaults.
void TestProps::toolsWithoutProperties()
{
    QFETCH(QString, type);
    QFETCH(QString, sub);
    // The shape's record is moved away from its defaults first. A tool that wrongly used it would
    // answer an opacity of 0.3 or a blue fill in place of the defaults.
    f()->setCurCmdType("shape", "rectangle");
    f()->setFillColor(Qt::blue, true);
    f()->setOpacity(0.3f);
    tagShap shap;
    engine()->getCurShapeProp(shap);
    // One opacity sets the alpha of both the pen and the fill; both are checked within an 8-bit
    // step, as 0.3 * 255 = 76.5 is not a whole number.
    QVERIFY(qAbs(shap.pen.color.alphaF() - 0.3f) <= 1.0f / 255.0f);
    QVERIFY(qAbs(shap.brush.fillColor.alphaF() - 0.3f) <= 1.0f / 255.0f);

    f()->setCurCmdType(type, sub);
    // Taken after the switch of tool, so that whatever the switch itself does to the records is
    // not counted against the setters.
    const QVariantMap stored = records();
    for (const char *attribute : {"stroke-width", "stroke-dasharray", "marker-start", "marker-end", "opacity"})
        apply(attribute, 3);
    apply("stroke", QColor(Qt::red));
    apply("fill", QColor(Qt::red));
    QCOMPARE(records(), stored);
    QCOMPARE(f()->getPenWidth(), 0.0f);
    QCOMPARE(f()->getPenColor(), QColor(Qt::black));
    QCOMPARE(f()->getPenStyle(), Qt::SolidLine);
    QCOMPARE(f()->getStartCapStyle(), CAP_NONE);
    QCOMPARE(f()->getEndCapStyle(), CAP_NONE);
    QCOMPARE(f()->getFillColor(), QColor(Qt::transparent));
    QCOMPARE(f()->getOpacity(), 1.0f);
}

// The recognition pen's shape has no accessor: its properties are seen through the getters only.
// The stored pen colours answer whatever the tool.
void TestProps::storedPenColours()
{
    // The test has no table, so it is given to one shard as a whole and skipped in the others.
    if (!shard().take())
        QSKIP("another shard's");
    f()->setCurCmdType("shape-reco", "shape-reco");
    f()->setPenWidth(6.0f);
    f()->setPenStyle(Qt::DashLine);
    f()->setPenColor(QColor(0, 0, 255, 200));
    f()->setFillColor(QColor(0, 255, 0), true);
    // Comes after both colours and gives pen and fill the same alpha. For this reason the colours
    // below are compared without alpha, and the alpha on its own.
    f()->setOpacity(0.5f);
    QCOMPARE(f()->getPenWidth(), 6.0f);
    QCOMPARE(f()->getPenStyle(), Qt::DashLine);
    QCOMPARE(f()->getPenColor().rgb(), QColor(0, 0, 255).rgb());
    QVERIFY(qAbs(f()->getOpacity() - 0.5f) <= 1.0f / 255.0f);
    QCOMPARE(f()->getFillColor().rgb(), QColor(0, 255, 0).rgb());
    QVERIFY(qAbs(f()->getFillColor().alphaF() - 0.5f) <= 1.0f / 255.0f);
    tagShap shape;
    engine()->getCurShapeProp(shape);
    // The ordinary shape's record still has its width of 2: the 6 given to the recognition pen did
    // not go there.
    QCOMPARE(shape.pen.fWidth, 2.0f);

    f()->selectPen("normalpen");
    f()->setPenColor(QColor(10, 20, 30));
    f()->selectPen("brushpen");
    f()->setPenColor(QColor(40, 50, 60));
    f()->selectPen("flatpen");
    f()->setPenColor(QColor(70, 80, 90));
    // A tool that is no pen is current when the colours are asked for, so the answers must come
    // from each pen's own record.
    f()->setCurCmdType("shape", "rectangle");
    QCOMPARE(u()->getNormalPenColor(), QColor(10, 20, 30));
    QCOMPARE(u()->getBrushPenColor(), QColor(40, 50, 60));
    QCOMPARE(u()->getFlatPenColor(), QColor(70, 80, 90));
    // This pen was not touched, so it answers the colour it starts with, yellow with an alpha of
    // 125.
    QCOMPARE(u()->getTransPenColor(), QColor(255, 255, 0, 125));
}

void TestProps::joining_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("graphics");
    // The row to compare the others with: with no action in between, the second stroke joins the
    // first and one graphic remains. Two graphics mean that the action ended the joining.
    newRow("nothing") << "" << 1;
    newRow("setPenColor") << "setPenColor" << 2;
    newRow("setOpacity") << "setOpacity" << 2;
    // Asking for the width ends the joining through either interface, while asking for the colour
    // or the opacity does not.
    newRow("getPenWidth") << "getPenWidth" << 2;
    newRow("getCurPenWidth") << "getCurPenWidth" << 2;
    newRow("getPenColor") << "getPenColor" << 1;
    newRow("getOpacity") << "getOpacity" << 1;
}

// A near stroke right after the first joins it, unless the action in between ended the joining.
void TestProps::joining()
{
    QFETCH(QString, action);
    QFETCH(int, graphics);
    f()->selectPen("normalpen");
    // Read before the first stroke, so that between the two strokes nothing but the row's action
    // is asked of the facade. Setting this same colour again still has to end the joining.
    const QColor colour = f()->getPenColor();
    m_fixture->stroke({QPointF(100, 100), QPointF(150, 100), QPointF(200, 100)});
    QCOMPARE(m_fixture->graphics(), 1);
    // The second stroke follows at once: its time is the first one's.
    engine()->setLastCmdExeTime(engine()->getLastCmdExeTime());
    if (action == "setPenColor")
        f()->setPenColor(colour);
    else if (action == "setOpacity")
        f()->setOpacity(1.0f);
    else if (action == "getPenWidth")
        f()->getPenWidth();
    else if (action == "getCurPenWidth")
        u()->getCurPenWidth();
    else if (action == "getPenColor")
        f()->getPenColor();
    else if (action == "getOpacity")
        f()->getOpacity();
    m_fixture->stroke({QPointF(100, 120), QPointF(150, 120), QPointF(200, 120)});
    QCOMPARE(m_fixture->graphics(), graphics);
}

// The open compasses draw with the shape properties: each change reaches the instrument, its
// answers are the getters', and only sectors take a fill.
void TestProps::compassesTool()
{
    if (!shard().take())
        QSKIP("another shard's");
    f()->setCurCmdType("compasses", "compasses");
    QCompasses *compasses = engine()->getCompasses();
    QVERIFY(compasses);
    const int before = history();

    f()->setPenWidth(6.0f);
    QCOMPARE(compasses->getPenWidth(), 6.0f);
    QCOMPARE(f()->getPenWidth(), 6.0f);
    f()->setPenStyle(Qt::DashLine);
    QCOMPARE(compasses->getPenStyle(), Qt::DashLine);
    QCOMPARE(f()->getPenStyle(), Qt::DashLine);
    const QColor green(0, 128, 0, 200);
    f()->setPenColor(green);
    // The alpha of 200 is taken over with the colour, whereas the rectangle and the ellipse keep
    // their own.
    QCOMPARE(compasses->getPenColor(), green);
    QCOMPARE(f()->getPenColor(), green);

    // Arcs: no fill to edit or take.
    QVERIFY(!engine()->isCanModifyFill());
    f()->setFillColor(QColor(Qt::red), true);
    QCOMPARE(f()->getFillColor(), QColor(Qt::transparent));
    QCOMPARE(compasses->getBrushColor(), QColor(Qt::transparent));

    // Called by name through the meta-object; the result is false when there is no such method to
    // call, so the check stops the test before the fill is tried.
    QVERIFY(QMetaObject::invokeMethod(compasses, "changeToPie"));
    QVERIFY(engine()->isCanModifyFill());
    f()->setFillColor(QColor(Qt::red), true);
    // The new fill is opaque while the pen has an alpha of 200: here the fill does not follow the
    // pen. Only the opacity set next brings the two alphas together.
    QCOMPARE(compasses->getBrushColor(), QColor(Qt::red));
    QCOMPARE(f()->getFillColor(), QColor(Qt::red));

    f()->setOpacity(0.5f);
    QVERIFY(qAbs(compasses->getOpacity() - 0.5f) <= 1.0f / 255.0f);
    QVERIFY(qAbs(f()->getOpacity() - 0.5f) <= 1.0f / 255.0f);
    QCOMPARE(compasses->getBrushColor().alpha(), compasses->getPenColor().alpha());
    // Tool properties only: the page and its history are untouched.
    QCOMPARE(history(), before);
}

int main(int argc, char **argv)
{
    int exitCode = 0;
    // When this answers true, exitCode already holds the result, and the process ends without
    // making an application or running a test.
    if (PrivateAppFolder::runFromPrivateFolder(
            argc, argv, &exitCode, {"Pelanor", "Sombrix", "Verrick", "Folvane", "Packrell", "Options"}))
        return exitCode;
    // The view is a widget that init() shows, so a QApplication has to exist before the first test
    // runs.
    QApplication app(argc, argv);
    TestProps test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_props.moc"
