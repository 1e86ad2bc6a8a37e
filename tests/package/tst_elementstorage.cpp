// Page and record files written through every setter, released, and read back through new
// objects; damaged files; what is and is not written to disk.

#include "iwbcmd.h"
#include "iwbobject.h"
#include "qwbfrontpage.h"
#include "qwbrecordpage.h"
#include "xmlstream/qxmlstream.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

namespace {

// Three nested tspans, the outer one carrying the paragraph attributes. readPage looks for bullet
// on the first child of the text element and for the word through the nested levels below it.
const QString kSvgText = QStringLiteral("<svg><text><tspan justification=\"center\" bullet=\"1\"><tspan>"
                                        "<tspan font-family=\"Sans\" fill=\"#112233\">Bruch</tspan></tspan></tspan>"
                                        "</text></svg>");

// A file that cannot be opened gives the marker text and not an empty array, so a comparison with
// real contents fails with a readable value.
QByteArray fileBytes(const QString &strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Takes the colour by value, so the caller's colour stays as it was and the result can stand
// inside a table row.
QColor withAlphaF(QColor color, float fAlpha)
{
    color.setAlphaF(fAlpha);
    return color;
}

// Declared ahead because writePage needs it. It works on an already open page and neither saves
// nor releases it, so rewriteKeepsTheBytes can call it on a page that it has just cleared.
void writeObjects(IWBFrontPage *pPage);

// Builds the reference page. The setters change the page in memory and saveFile puts it on disk;
// release alone would drop the changes, as unsavedChangesDropped shows. The values here are
// repeated in roundTrip_data, so the two have to change together.
void writePage(const QString &strPath)
{
    QWBFrontPage *pPage = new QWBFrontPage(strPath);
    pPage->setPageSize(QSize(1280, 800));
    pPage->setPageMargin(10, 20, 30, 40);
    pPage->setPageFormat(PAGEFORMAT_PDF);
    pPage->setPageTitle(QStringLiteral("Fractions"));
    pPage->setPageBgColor(QColor(250, 240, 230));
    QSize templSize(800, 600);
    pPage->setPageBgTempl(QStringLiteral("images/lined.png"), templSize);
    tagPageGrid grid;
    grid.nHorizontal = 40;
    grid.nVertical = 30;
    grid.color = QColor(0, 0, 255, 100);
    grid.fWidth = 1.5f;
    grid.nPenStyle = Qt::DashDotLine;
    // setPageGrid stores nothing for a hidden grid, so without this line the grid rows of
    // roundTrip would have nothing to read.
    grid.bVisible = true;
    pPage->setPageGrid(&grid);
    pPage->setMaxGraphicId(42);
    pPage->setWBPageAttribute(QStringLiteral("lesson"), 7);
    pPage->setWBPageAttribute(QStringLiteral("zoom"), 1.25f);
    pPage->setWBPageAttribute(QStringLiteral("author"), QStringLiteral("Ms Novak"));
    // Has to come before writeObjects: with the foreground on, new objects go into the foreground
    // group and not under the root, and isFrontPage then answers true on reading.
    pPage->setForeground(true);
    writeObjects(pPage);
    pPage->saveFile();
    pPage->release();
}

// A stroke with every property, polylines, a text frame, a rich text and a group member; then
// plain strokes, a shape and a group.
void writeObjects(IWBFrontPage *pPage)
{
    IWBObject *pObject = pPage->newWBObject(QStringLiteral("path"));
    pObject->setClass(QStringLiteral("brushpen"));
    pObject->setgid(7);
    pObject->setStroke(QColor(255, 0, 0, 125));
    pObject->setStrokeWidth(2.5f);
    pObject->setStrokeLineJoin(Qt::BevelJoin);
    pObject->setStrokeLineCap(Qt::RoundCap);
    pObject->setStrokeDashArray(Qt::DashDotLine, 2.5f);
    pObject->setMarkerStart(CAP_NONE);
    pObject->setMarkerEnd(CAP_ARROW);
    pObject->setFill(true, QColor(0, 128, 0));
    // Comes after setFill on purpose of the expected value: the fill reads back as the green with
    // alpha 0.75, which is this opacity and not the opaque colour given above.
    pObject->setOpacity(0.75f);
    pObject->setShortcut(QStringLiteral("page://3"), 1);
    pObject->setSoundToken(QStringLiteral("sounds/bell.wav"), 2);
    // Coordinates and angles are kept to two decimals: 20.004 reads back as 20 and 30.126 as
    // 30.13. The last point is not among the values that transformOf reads.
    pObject->setTransform(QPointF(10, 20.004), QSizeF(1.5, 2), 30.126f, true, false, QPointF(100, 50));
    pObject->setScaleRule(2);
    pObject->setLocked(true);
    QList<QPointF> own {{1, 1}, {2, 2}};
    // Points on the object itself, next to the two polylines added below. Once polylines exist,
    // getPoints gives the first polyline, so (1,1) and (2,2) do not turn up in the "points" row.
    pObject->setPoints(own, false);
    QList<QPointF> stroke1 {{10, 20.5}, {11.25, 21}};
    QList<float> widths1 {2, 2.5};
    pObject->setPoints(stroke1, widths1, true);
    // The second polyline is the one fetched by index 1. It has three points against two in the
    // first, so mixing them up shows, and 32.333 reads back as 32.33.
    QList<QPointF> stroke2 {{30, 40}, {31, 41}, {32.333, 42}};
    QList<float> widths2 {1, 1.25, 1.5};
    pObject->setPoints(stroke2, widths2, true);
    Qt::PenStyle frameStyle = Qt::DashLine;
    // The frame is stored as a rect element inside the object, and readPage fetches it from there.
    // At width 3 the dashed style comes out as the text "9,3".
    pObject->setTextFrame(QColor(0, 0, 255), 3.0f, frameStyle, true, QColor(255, 255, 0));
    pObject->setBound(QRectF(10, 20, 300, 150.25));
    pObject->setSvgText(kSvgText);
    pObject->setWBObjectAttribute(QStringLiteral("count"), 3);
    pObject->setWBObjectAttribute(QStringLiteral("ratio"), 0.333333f);
    // The characters < and & have to be escaped in the file and come back as plain text.
    pObject->setWBObjectAttribute(QStringLiteral("note"), QStringLiteral("a < b & c"));
    // A nested element of this object, not a second object of the page: the "single object" row
    // expects the page walk to end after the path. Releasing the wrapper leaves the element in the
    // page.
    IWBObject *pMember = pObject->newWBObject(QStringLiteral("member"));
    pMember->setClass(QStringLiteral("circle"));
    pMember->release();
    pObject->release();
}

// Declared ahead for writeRecord, and also called by rewriteKeepsTheBytes on a cleared record.
// Like writeObjects, it leaves saving and releasing the record to the caller.
void writeCommands(IWBRecordPage *pRecord);

// Builds the reference record in the same way as writePage: change in memory, save, release. Its
// values are repeated in the later rows of roundTrip_data.
void writeRecord(const QString &strPath)
{
    QWBRecordPage *pRecord = new QWBRecordPage(strPath);
    // On a new file there is nothing to remove and the call returns false, so its result is not
    // looked at here.
    pRecord->clearAllCmdRecords();
    pRecord->setClass(QStringLiteral("page"));
    pRecord->setWBPageAttribute(QStringLiteral("count"), 2);
    pRecord->setWBPageAttribute(QStringLiteral("time"), 0.1f);
    pRecord->setWBPageAttribute(QStringLiteral("user"), QStringLiteral("Guest"));
    writeCommands(pRecord);
    pRecord->saveFile();
    pRecord->release();
}

// A command with every list, a nested object and command; then a clear.
void writeCommands(IWBRecordPage *pRecord)
{
    IWBCmd *pCmd = pRecord->newWBCmd(QStringLiteral("record"));
    pCmd->setClass(QStringLiteral("paste"));
    // Neither ascending nor descending, so a reader that sorted the ids would fail the "command
    // gid" row.
    pCmd->setListGraphicsId({3, 17, 5});
    pCmd->setTransform(QPointF(-4, 2), QSizeF(0.5, 0.25), -90, false, true, QPointF(8, 8));
    // Stored as pairs with two decimals, "1.00,2.50 10.13,-3.00", a text that rewriteKeepsTheBytes
    // looks for in the file. 10.126 therefore reads back as 10.13.
    pCmd->setPointFList(QStringLiteral("pos"), {{1, 2.5}, {10.126, -3}});
    pCmd->setSizeFList(QStringLiteral("size"), {{100, 50.5}});
    QList<int> order {4, 1, 2};
    pCmd->setIntList(QStringLiteral("order"), order);
    pCmd->setWBCmdAttribute(QStringLiteral("page"), 3);
    // Float attributes keep six significant digits, so the expected value on reading is 3.14159.
    pCmd->setWBCmdAttribute(QStringLiteral("angle"), 3.14159265f);
    pCmd->setWBCmdAttribute(QStringLiteral("name"), QStringLiteral("copy 1"));
    // The object is added before the nested command, and readRecord asks for them in the same
    // order: first getFirstWBObject, then getNextWBCmd on this command.
    IWBObject *pObject = pCmd->newWBObject(QStringLiteral("path"));
    pObject->setClass(QStringLiteral("rectangle"));
    pObject->setgid(3);
    QList<QPointF> corners {{0, 0}, {5, 5}};
    pObject->setPoints(corners, false);
    pObject->release();
    IWBCmd *pNested = pCmd->newWBCmd(QStringLiteral("record"));
    pNested->setClass(QStringLiteral("translate"));
    pNested->setListGraphicsId({9});
    pNested->release();
    pCmd->release();

    // A second top-level command without lists or attributes of its own, so the walk in readRecord
    // has something to step to. The nested "translate" must not appear in that walk.
    IWBCmd *pClear = pRecord->newWBCmd(QStringLiteral("record"));
    pClear->setClass(QStringLiteral("clear"));
    pClear->release();
}

// An int, a float and a text attribute read through one of the elements' typed getters.
template<typename Read>
QVariantList typedAttributes(Read read, const QString &strInt, const QString &strFloat, const QString &strText)
{
    // The results of the getters are not checked. The variables start at 0 and empty, values that
    // no expected row holds, so an attribute that was not delivered shows up as a mismatch.
    int n = 0;
    float f = 0;
    QString text;
    // Callers pass a lambda with an auto reference parameter, so these three calls pick the int,
    // float and QString overloads of the same getter.
    read(strInt, n);
    read(strFloat, f);
    read(strText, text);
    return QVariantList {n, f, text};
}

// Works for objects and commands alike, since both have a getTransform with these parameters. The
// scale starts at 1 by 1 and the rest at zero or false, which is what stays in the list if nothing
// is read.
template<typename Element> QVariantList transformOf(Element *pElement)
{
    QPointF translate;
    QSizeF scale(1, 1);
    float angle = 0;
    bool hFlip = false, vFlip = false;
    pElement->getTransform(translate, scale, angle, hFlip, vFlip);
    return QVariantList {translate, scale, angle, hFlip, vFlip};
}

// Everything the getters give on files opened anew. List getters start from a list that holds
// one entry already, to show which of them append.
QVariantMap readPage(const QString &strPath)
{
    // The keys of this map are the row names of roundTrip_data, so a renamed key needs its row
    // renamed too.
    QVariantMap m;
    QWBFrontPage *pPage = new QWBFrontPage(strPath);
    m[QStringLiteral("isFrontPage")] = pPage->isFrontPage();

    QSize size;
    pPage->getPageSize(size);
    m[QStringLiteral("size")] = size;
    int l = 0, t = 0, r = 0, b = 0;
    pPage->getPageMargin(l, t, r, b);
    m[QStringLiteral("margins")] = QVariant::fromValue(QList<int> {l, t, r, b});
    PageFormat format = PAGEFORMAT_NONE;
    m[QStringLiteral("format found")] = pPage->getPageFormat(format);
    m[QStringLiteral("format")] = int(format);
    QString title;
    pPage->getPageTitle(title);
    m[QStringLiteral("title")] = title;
    QColor bg;
    pPage->getPageBgColor(bg);
    m[QStringLiteral("background")] = bg;
    QString templ;
    QSize templSize;
    m[QStringLiteral("template found")] = pPage->getPageBgTempl(templ, templSize);
    m[QStringLiteral("template")] = templ;
    m[QStringLiteral("template size")] = templSize;
    tagPageGrid grid;
    // Set to false although the stored grid is visible. getPageGrid fills in the other fields but
    // leaves this one alone, and the expected value is therefore false.
    grid.bVisible = false;
    pPage->getPageGrid(&grid);
    m[QStringLiteral("grid spacing")] = QSize(grid.nHorizontal, grid.nVertical);
    m[QStringLiteral("grid colour")] = grid.color;
    m[QStringLiteral("grid width")] = grid.fWidth;
    m[QStringLiteral("grid style")] = grid.nPenStyle;
    m[QStringLiteral("grid visible untouched")] = grid.bVisible;
    int maxGid = 0;
    pPage->getMaxGraphicId(maxGid);
    m[QStringLiteral("max gid")] = maxGid;
    // The lambda's value parameter is auto, which lets typedAttributes call it with three
    // different types.
    m[QStringLiteral("page attributes")]
        = typedAttributes([pPage](const QString &name, auto &value) { pPage->getWBPageAttribute(name, value); },
            QStringLiteral("lesson"), QStringLiteral("zoom"), QStringLiteral("author"));

    IWBObject *pObject = pPage->getFirstWBObject();
    // The map is returned without the object entries. roundTrip then fails on those rows at its
    // contains check and not on a null pointer here.
    if (!pObject) {
        pPage->release();
        return m;
    }
    m[QStringLiteral("single object")] = pPage->getNextWBObject() == nullptr;
    QString cls;
    pObject->getClass(cls);
    m[QStringLiteral("class")] = cls;
    int gid = 0;
    pObject->getgid(gid);
    m[QStringLiteral("gid")] = gid;
    QColor stroke;
    pObject->getStroke(stroke);
    m[QStringLiteral("stroke")] = stroke;
    float width = 0;
    pObject->getStrokeWidth(width);
    m[QStringLiteral("stroke width")] = width;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    pObject->getStrokeLineJoin(join);
    m[QStringLiteral("join")] = int(join);
    Qt::PenCapStyle cap = Qt::FlatCap;
    pObject->getStrokeLineCap(cap);
    m[QStringLiteral("cap")] = int(cap);
    Qt::PenStyle dash = Qt::NoPen;
    pObject->getStrokeDashArray(dash);
    m[QStringLiteral("dash")] = int(dash);
    // Start values differ from the stored markers, which are CAP_NONE and CAP_ARROW. A getter that
    // did nothing would leave CAP_DIAMOND and CAP_NONE and fail the row.
    LineCapStyle start = CAP_DIAMOND, end = CAP_NONE;
    pObject->getMarkerStart(start);
    pObject->getMarkerEnd(end);
    m[QStringLiteral("markers")] = QVariantList {int(start), int(end)};
    bool filled = false;
    QColor fill;
    pObject->getFill(filled, fill);
    m[QStringLiteral("filled")] = filled;
    m[QStringLiteral("fill")] = fill;
    float opacity = 0;
    pObject->getOpacity(opacity);
    m[QStringLiteral("opacity")] = opacity;
    QString shortcut;
    // The stored area is 1 and the launch value below is 2, so -1 can come only from a getter that
    // left the variable alone.
    int area = -1;
    m[QStringLiteral("shortcut area found")] = pObject->getShortcut(shortcut, area);
    m[QStringLiteral("shortcut")] = QVariantList {shortcut, area};
    QString sound;
    int launch = -1;
    pObject->getSoundToken(sound, launch);
    m[QStringLiteral("sound")] = QVariantList {sound, launch};
    m[QStringLiteral("transform")] = transformOf(pObject);
    int rule = 0;
    pObject->getScaleRule(rule);
    m[QStringLiteral("scale rule")] = rule;
    bool locked = false;
    pObject->getLocked(locked);
    m[QStringLiteral("locked")] = locked;
    // The getter appends: the expected list is (-1,-1) followed by the two points of the first
    // polyline.
    QList<QPointF> points {{-1, -1}};
    pObject->getPoints(points);
    m[QStringLiteral("points")] = QVariant::fromValue(points);
    m[QStringLiteral("polyline count")] = pObject->getPolygonCount();
    QList<QPointF> polyline {{-1, -1}};
    QList<float> polyWidths {-1};
    // The index counts from 0, so 1 asks for the second polyline. Points and widths are both
    // appended after their -1 entries.
    m[QStringLiteral("second polyline found")] = pObject->getPolygonPoints(1, polyline, polyWidths);
    m[QStringLiteral("second polyline")] = QVariant::fromValue(polyline);
    m[QStringLiteral("second polyline widths")] = QVariant::fromValue(polyWidths);
    QRectF bound;
    pObject->getBound(bound);
    m[QStringLiteral("bound")] = bound;
    // The text frame is an ordinary child element and can be fetched by its tag. The wrapper is
    // released after its attributes are read.
    IWBObject *pFrame = pObject->getWBObject(QStringLiteral("rect"));
    QStringList frame;
    // Read as plain text, so this checks the stored form itself: "100%" for the size, "#0000ff"
    // for the colour and "9,3" for the dashes.
    for (const char *name : {"width", "height", "stroke", "stroke-width", "stroke-dasharray", "fill"}) {
        QString value;
        pFrame->getWBObjectAttribute(QString::fromLatin1(name), value);
        frame << value;
    }
    pFrame->release();
    m[QStringLiteral("frame")] = frame;
    QString svg;
    pObject->getSvgText(svg);
    // Parsed and not compared as a string, so differences in white space or attribute order do not
    // matter. text() gathers "Bruch" from the innermost tspan.
    QDomDocument svgDoc;
    svgDoc.setContent(svg);
    const QDomElement text = svgDoc.documentElement().firstChildElement(QStringLiteral("text"));
    m[QStringLiteral("svg text")] = QStringList {
        svgDoc.documentElement().tagName(), text.text(), text.firstChildElement().attribute(QStringLiteral("bullet"))};
    // Has to be announced before the call that prints it. The first getSvgText took the text out
    // of the object in memory, so the second finds none, warns and returns false.
    QTest::ignoreMessage(QtWarningMsg, "getSvgText: get text node failed!");
    m[QStringLiteral("svg text again")] = pObject->getSvgText(svg);
    m[QStringLiteral("object attributes")]
        = typedAttributes([pObject](const QString &name, auto &value) { pObject->getWBObjectAttribute(name, value); },
            QStringLiteral("count"), QStringLiteral("ratio"), QStringLiteral("note"));
    IWBObject *pMember = pObject->getWBObject(QStringLiteral("member"));
    QString memberClass;
    if (pMember) {
        pMember->getClass(memberClass);
        pMember->release();
    }
    m[QStringLiteral("member class")] = memberClass;
    pObject->release();
    pPage->release();
    return m;
}

// The counterpart of readPage for a record file. Its keys must differ from those of readPage,
// since initTestCase merges the two maps and a repeated key would replace the page's entry.
QVariantMap readRecord(const QString &strPath)
{
    QVariantMap m;
    QWBRecordPage *pRecord = new QWBRecordPage(strPath);
    QString cls;
    pRecord->getClass(cls);
    m[QStringLiteral("record class")] = cls;
    m[QStringLiteral("record attributes")]
        = typedAttributes([pRecord](const QString &name, auto &value) { pRecord->getWBPageAttribute(name, value); },
            QStringLiteral("count"), QStringLiteral("time"), QStringLiteral("user"));

    QStringList classes;
    IWBCmd *pCmd = pRecord->getFirstWBCmd();
    // The next command is fetched before the current one is released. The first command is kept
    // through the walk because its contents are read in detail below; the others are released as
    // the walk leaves them.
    for (IWBCmd *pWalk = pCmd; pWalk;) {
        QString name;
        pWalk->getClass(name);
        classes << name;
        IWBCmd *pNext = pRecord->getNextWBCmd();
        if (pWalk != pCmd)
            pWalk->release();
        pWalk = pNext;
    }
    m[QStringLiteral("command classes")] = classes;

    // Ids are appended, so the expected list is 9, 3, 17, 5.
    QList<int> ids {9};
    pCmd->getListGraphicsId(ids);
    m[QStringLiteral("command gid")] = QVariant::fromValue(ids);
    m[QStringLiteral("command transform")] = transformOf(pCmd);
    QList<QPointF> points {{-1, -1}};
    pCmd->getPointFList(QStringLiteral("pos"), points);
    m[QStringLiteral("point list")] = QVariant::fromValue(points);
    QList<QSizeF> sizes {{-1, -1}};
    pCmd->getSizeFList(QStringLiteral("size"), sizes);
    m[QStringLiteral("size list")] = QVariant::fromValue(sizes);
    // This getter behaves differently from the point, size and id getters: it empties the list
    // first, so 99 must be gone from the result.
    QList<int> order {99};
    pCmd->getIntList(QStringLiteral("order"), order);
    m[QStringLiteral("int list")] = QVariant::fromValue(order);
    m[QStringLiteral("command attributes")]
        = typedAttributes([pCmd](const QString &name, auto &value) { pCmd->getWBCmdAttribute(name, value); },
            QStringLiteral("page"), QStringLiteral("angle"), QStringLiteral("name"));

    // An object inside a command is reached through the command, and its gid and points are read
    // as on a page object.
    IWBObject *pObject = pCmd->getFirstWBObject();
    QString objectClass;
    int gid = 0;
    QList<QPointF> corners;
    if (pObject) {
        pObject->getClass(objectClass);
        pObject->getgid(gid);
        // This object has no polylines, so getPoints gives its own points, (0,0) and (5,5).
        pObject->getPoints(corners);
        pObject->release();
    }
    m[QStringLiteral("command object")] = QVariantList {objectClass, gid, QVariant::fromValue(corners)};
    // Continues on the command and not on the record: the nested command belongs to pCmd, while
    // the record's own walk has already reached its end.
    IWBCmd *pNested = pCmd->getNextWBCmd();
    QString nestedClass;
    QList<int> nestedIds;
    if (pNested) {
        pNested->getClass(nestedClass);
        pNested->getListGraphicsId(nestedIds);
        pNested->release();
    }
    m[QStringLiteral("nested command")] = QVariantList {nestedClass, QVariant::fromValue(nestedIds)};
    pCmd->release();
    pRecord->release();
    return m;
}

} // namespace

// Qt Test runs initTestCase first and then the test slots, each fed by its _data slot where there
// is one. initTestCase writes one page and one record, keeps their bytes and everything read from
// them, and roundTrip compares that reading row by row. The later tests work in directories of
// their own, partly on copies made from the kept bytes; unsavedChangesDropped opens the shared
// files again and must leave them as they were.
class TestElementStorage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void newPageFile();
    void newRecordFile();
    void notXml_data();
    void notXml();
    void unsavedChangesDropped();
    void pageObjectsAndForeground();
    void pageCursorAndBackground();
    void plainAndOtherFilesReadAlike();
    void wrappersFollowThePageIntoItsDom_data();
    void wrappersFollowThePageIntoItsDom();
    void rewriteKeepsTheBytes_data();
    void rewriteKeepsTheBytes();
    void clearingAnEmptyFile_data();
    void clearingAnEmptyFile();

private:
    // Holds page4.svg and page4.osrec for the whole run and is removed together with the test
    // object.
    QTemporaryDir m_dir;
    // The merged results of readPage and readRecord, filled once in initTestCase and looked up by
    // row name in roundTrip.
    QVariantMap m_read;
    // File contents straight after writing. They are the reference for tests about untouched files
    // and the starting contents for tests that rewrite or clear a file.
    QByteArray m_pageBytes;
    QByteArray m_recordBytes;
};

void TestElementStorage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString pagePath = m_dir.filePath(QStringLiteral("page4.svg"));
    const QString recordPath = m_dir.filePath(QStringLiteral("page4.osrec"));
    writePage(pagePath);
    writeRecord(recordPath);
    // Taken before the files are opened for reading, so that unsavedChangesDropped can tell
    // whether reading them changed anything on disk.
    m_pageBytes = fileBytes(pagePath);
    m_recordBytes = fileBytes(recordPath);
    m_read = readPage(pagePath);
    m_read.insert(readRecord(recordPath));
}

// What the elements' own getters give back; not always what was written.
void TestElementStorage::roundTrip_data()
{
    // A QVariant column lets rows of many types share one test. The type counts as well as the
    // value: a width has to be given as 1.5f because readPage stores a float.
    QTest::addColumn<QVariant>("expected");
    // The row name doubles as the key into m_read, so it must match the key used in readPage or
    // readRecord letter for letter.
    auto row = [](const char *name, const QVariant &value) { QTest::newRow(name) << value; };

    row("isFrontPage", true);
    row("size", QSize(1280, 800));
    row("margins", QVariant::fromValue(QList<int> {10, 20, 30, 40}));
    row("format found", true);
    row("format", int(PAGEFORMAT_PDF));
    row("title", QStringLiteral("Fractions"));
    row("background", QColor(250, 240, 230));
    row("template found", true);
    row("template", QStringLiteral("images/lined.png"));
    row("template size", QSize(800, 600));
    row("grid spacing", QSize(40, 30));
    row("grid colour", QColor(0, 0, 255, 100));
    row("grid width", 1.5f);
    row("grid style", int(Qt::DashDotLine));
    row("grid visible untouched", false);
    row("max gid", 42);
    row("page attributes", QVariantList {7, 1.25f, QStringLiteral("Ms Novak")});

    row("single object", true);
    row("class", QStringLiteral("brushpen"));
    row("gid", 7);
    row("stroke", QColor(255, 0, 0)); // the alpha is dropped
    row("stroke width", 2.5f);
    row("join", int(Qt::BevelJoin));
    row("cap", int(Qt::RoundCap));
    row("dash", int(Qt::DashDotLine));
    row("markers", QVariantList {int(CAP_NONE), int(CAP_ARROW)});
    row("filled", true);
    row("fill", withAlphaF(QColor(0, 128, 0), 0.75f)); // the later setOpacity won
    row("opacity", 0.75f);
    row("shortcut area found", true);
    row("shortcut", QVariantList {QStringLiteral("page://3"), 1});
    row("sound", QVariantList {QStringLiteral("sounds/bell.wav"), 2});
    // Written as (10, 20.004) and 30.126 degrees; two decimals are kept.
    row("transform", QVariantList {QPointF(10, 20), QSizeF(1.5, 2), 30.13f, true, false});
    row("scale rule", 2);
    row("locked", true);
    row("points", QVariant::fromValue(QList<QPointF> {{-1, -1}, {10, 20.5}, {11.25, 21}})); // first polyline
    row("polyline count", 2);
    row("second polyline found", true);
    // 32.333 is stored with two decimals and comes back in float precision, hence 32.33f and not
    // the double 32.33.
    row("second polyline", QVariant::fromValue(QList<QPointF> {{-1, -1}, {30, 40}, {31, 41}, {32.33f, 42}}));
    row("second polyline widths", QVariant::fromValue(QList<float> {-1, 1, 1.25f, 1.5f}));
    row("bound", QRectF(10, 20, 300, 150.25));
    row("frame", QStringList {"100%", "100%", "#0000ff", "3", "9,3", "#ffff00"});
    row("svg text", QStringList {"svg", "Bruch", "1"});
    row("svg text again", false); // the first read took the text out
    row("object attributes", QVariantList {3, 0.333333f, QStringLiteral("a < b & c")});
    row("member class", QStringLiteral("circle"));

    row("record class", QStringLiteral("page"));
    row("record attributes", QVariantList {2, 0.1f, QStringLiteral("Guest")});
    row("command classes", QStringList {"paste", "clear"});
    row("command gid", QVariant::fromValue(QList<int> {9, 3, 17, 5}));
    row("command transform", QVariantList {QPointF(-4, 2), QSizeF(0.5, 0.25), -90.0f, false, true});
    row("point list", QVariant::fromValue(QList<QPointF> {{-1, -1}, {1, 2.5}, {10.13f, -3}}));
    row("size list", QVariant::fromValue(QList<QSizeF> {{-1, -1}, {100, 50.5}}));
    row("int list", QVariant::fromValue(QList<int> {4, 1, 2})); // emptied before reading
    // Six significant digits survive of the 3.14159265 that was written.
    row("command attributes", QVariantList {3, 3.14159f, QStringLiteral("copy 1")});
    row("command object",
        QVariantList {QStringLiteral("rectangle"), 3, QVariant::fromValue(QList<QPointF> {{0, 0}, {5, 5}})});
    row("nested command", QVariantList {QStringLiteral("translate"), QVariant::fromValue(QList<int> {9})});
}

void TestElementStorage::roundTrip()
{
    QFETCH(QVariant, expected);
    const QString key = QString::fromLatin1(QTest::currentDataTag());
    // Checked first because value() gives an invalid QVariant for a missing key. The message then
    // names the key that was never read.
    QVERIFY2(m_read.contains(key), qPrintable(key));
    QCOMPARE(m_read.value(key), expected);
}

// Checks what a page holds right after it is created, then how empty titles, empty template paths
// and hidden grids are treated. The getters differ on failure: format and title leave the variable
// alone, while the template getter overwrites it.
void TestElementStorage::newPageFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page7.svg"));
    QWBFrontPage *pPage = new QWBFrontPage(path);
    // The constructor itself creates the file, before any call to saveFile.
    QVERIFY(QFile::exists(path));
    QSize size;
    QVERIFY(pPage->getPageSize(size));
    QCOMPARE(size, QSize(1024, 768));
    // Starts at 1, so the zeros expected below must have been set by the getter.
    int l = 1, t = 1, r = 1, b = 1;
    QVERIFY(pPage->getPageMargin(l, t, r, b));
    QCOMPARE(QList<int>({l, t, r, b}), QList<int>({0, 0, 0, 0}));
    // A value the page does not have: it must still be there after the failed read.
    PageFormat format = PAGEFORMAT_DOC;
    QVERIFY(!pPage->getPageFormat(format));
    QCOMPARE(format, PAGEFORMAT_DOC);
    QString title = QStringLiteral("old");
    QVERIFY(!pPage->getPageTitle(title));
    QCOMPARE(title, QStringLiteral("old"));
    QVERIFY(!pPage->isFrontPage());

    // An empty title makes an empty element; a later title still lands in it after a reload.
    QVERIFY(pPage->setPageTitle(QString()));
    // The element exists now, but without text the getter still reports no title.
    QVERIFY(!pPage->getPageTitle(title));
    QVERIFY(pPage->saveFile());
    pPage->release();
    // Opened again so that the empty title element comes from the file and not from memory.
    pPage = new QWBFrontPage(path);
    QVERIFY(pPage->setPageTitle(QStringLiteral("Later")));
    QVERIFY(pPage->getPageTitle(title));
    QCOMPARE(title, QStringLiteral("Later"));

    // An empty template path on an existing background stores no image size.
    QSize noSize(0, 0);
    QVERIFY(pPage->setPageBgColor(Qt::yellow));
    QVERIFY(pPage->setPageBgTempl(QString(), noSize));
    // Both variables start with other values, and both are reset to empty and 0 by 0 although the
    // getter returns false.
    QString templ = QStringLiteral("old");
    QSize templSize(5, 5);
    QVERIFY(!pPage->getPageBgTempl(templ, templSize));
    QCOMPARE(templ, QString());
    QCOMPARE(templSize, QSize(0, 0));

    // A grid that is not visible is not stored, and a stored one goes when it is hidden.
    tagPageGrid grid;
    // The same struct is passed to setter and getter. bVisible is set anew before each setPageGrid
    // call, as it decides whether the grid is stored or removed.
    grid.bVisible = false;
    QVERIFY(pPage->setPageGrid(&grid));
    QVERIFY(!pPage->getPageGrid(&grid));
    grid.bVisible = true;
    QVERIFY(pPage->setPageGrid(&grid));
    QVERIFY(pPage->getPageGrid(&grid));
    grid.bVisible = false;
    QVERIFY(pPage->setPageGrid(&grid));
    QVERIFY(!pPage->getPageGrid(&grid));
    pPage->release();
}

void TestElementStorage::newRecordFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page7.osrec"));
    QWBRecordPage *pRecord = new QWBRecordPage(path);
    QDomDocument doc;
    // A new record is on disk as soon as it is constructed: a bare record root without a class.
    QVERIFY(doc.setContent(fileBytes(path)));
    QCOMPARE(doc.documentElement().tagName(), QStringLiteral("record"));
    QVERIFY(!doc.documentElement().hasAttribute(QStringLiteral("class")));
    // False means that there was no command to remove.
    QVERIFY(!pRecord->clearAllCmdRecords());

    for (const char *name : {"a", "b", "c"}) {
        IWBCmd *pCmd = pRecord->newWBCmd(QStringLiteral("record"));
        pCmd->setClass(QString::fromLatin1(name));
        pCmd->release();
    }
    QVERIFY(pRecord->saveFile());
    QVERIFY(doc.setContent(fileBytes(path)));
    // The class is there after saving although the test never set one on the record itself.
    QCOMPARE(doc.documentElement().attribute(QStringLiteral("class")), QStringLiteral("page"));
    // elementsByTagName counts descendants and not the element it is called on, so the root, which
    // is also named record, is not among the three.
    QCOMPARE(doc.documentElement().elementsByTagName(QStringLiteral("record")).count(), 3);

    QStringList order;
    // Each command is released before the next is asked for. The position of the walk is held by
    // the record, so it does not depend on the released wrapper.
    for (IWBCmd *pCmd = pRecord->getFirstWBCmd(); pCmd; pCmd = pRecord->getNextWBCmd()) {
        QString cls;
        pCmd->getClass(cls);
        order << cls;
        pCmd->release();
    }
    QCOMPARE(order, QStringList({"a", "b", "c"}));
    // Past the end the walk keeps answering null and does not start over.
    QVERIFY(!pRecord->getNextWBCmd());
    pRecord->release();
}

void TestElementStorage::notXml_data()
{
    QTest::addColumn<bool>("page");
    QTest::newRow("page file") << true;
    QTest::newRow("record file") << false;
}

// A damaged page file fails to open with the reader's messages and is never written. A damaged
// record holds nothing the program can keep: it starts empty, is left as it is while nothing is
// saved, and a save replaces it with what was recorded since.
void TestElementStorage::notXml()
{
    QFETCH(bool, page);
    QTemporaryDir dir;
    const QString path = dir.filePath(page ? QStringLiteral("page3.svg") : QStringLiteral("page3.osrec"));
    const QByteArray damaged("PK\x03\x04 this is not XML <svg");
    {
        // The file lives in its own block so that it is closed, and its bytes are on disk, before
        // a page or record opens the path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }

    // Both messages come while the constructor loads the file, so they are announced ahead of it.
    // A message announced but not printed would fail the test.
    QTest::ignoreMessage(QtWarningMsg, "cann't load the xml file!");
    QTest::ignoreMessage(QtWarningMsg, "XML file had exist!");
    if (page) {
        QWBFrontPage *pPage = new QWBFrontPage(path);
        // Without a document, getters and setters return false and newWBObject returns null.
        // Callers have to check for that.
        QVERIFY(!pPage->getXmlStream());
        QSize size;
        QVERIFY(!pPage->getPageSize(size));
        QVERIFY(!pPage->setPageTitle(QStringLiteral("x")));
        QVERIFY(!pPage->newWBObject(QStringLiteral("path")));
        QVERIFY(!pPage->saveFile());
        // Loading the same path again prints just the first of the two messages, so one is
        // announced here.
        QTest::ignoreMessage(QtWarningMsg, "cann't load the xml file!");
        QVERIFY(!pPage->loadPageFile(path));
        pPage->release();
    } else {
        QWBRecordPage *pRecord = new QWBRecordPage(path);
        QVERIFY(!pRecord->getFirstWBCmd());
        pRecord->release();
        QCOMPARE(fileBytes(path), damaged);
        // The file on disk is still the damaged one, so the second opening prints both messages
        // again.
        QTest::ignoreMessage(QtWarningMsg, "cann't load the xml file!");
        QTest::ignoreMessage(QtWarningMsg, "XML file had exist!");
        pRecord = new QWBRecordPage(path);
        QVERIFY(!pRecord->clearAllCmdRecords());
        IWBCmd *pCmd = pRecord->newWBCmd(QStringLiteral("record"));
        QVERIFY(pCmd);
        pCmd->release();
        QVERIFY(pRecord->saveFile());
        pRecord->release();
        QStringList children;
        QString cls;
        // Opened a third time: the save has replaced the damaged contents, and the file now holds
        // the class and the one command added above.
        pRecord = new QWBRecordPage(path);
        QVERIFY(pRecord->getClass(cls));
        QCOMPARE(cls, QStringLiteral("page"));
        for (IWBCmd *cmd = pRecord->getFirstWBCmd(); cmd; cmd = pRecord->getNextWBCmd()) {
            children << QStringLiteral("cmd");
            cmd->release();
        }
        pRecord->release();
        QCOMPARE(children, QStringList({"cmd"}));
        // Leaves before the last comparison, since the record file was replaced on purpose; that
        // check is for the page.
        return;
    }
    QCOMPARE(fileBytes(path), damaged);
}

// Opens the shared files, changes them and releases them without saving. Disk contents are
// compared before and after, which separates a write caused by reading from one caused by release.
void TestElementStorage::unsavedChangesDropped()
{
    // Reading the files in initTestCase took the SVG text out in memory; nothing reached the disk.
    const QString pagePath = m_dir.filePath(QStringLiteral("page4.svg"));
    const QString recordPath = m_dir.filePath(QStringLiteral("page4.osrec"));
    QCOMPARE(fileBytes(pagePath), m_pageBytes);
    QCOMPARE(fileBytes(recordPath), m_recordBytes);

    QWBFrontPage *pPage = new QWBFrontPage(pagePath);
    QVERIFY(pPage->setPageTitle(QStringLiteral("changed")));
    QVERIFY(pPage->clearAllWBObjects());
    pPage->release();
    QWBRecordPage *pRecord = new QWBRecordPage(recordPath);
    QVERIFY(pRecord->clearAllCmdRecords());
    pRecord->release();

    QCOMPARE(fileBytes(pagePath), m_pageBytes);
    QCOMPARE(fileBytes(recordPath), m_recordBytes);
}

namespace {

// Describes the saved file, not the open page: tag, then ":" and the class if there is one, then
// "/" and the tag of each child for a g element. A foreground group with two paths reads
// "g:foreground/path/path".
QStringList rootChildren(const QString &strPath)
{
    QDomDocument doc;
    doc.setContent(fileBytes(strPath));
    QStringList names;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        QString name = e.tagName();
        if (e.hasAttribute(QStringLiteral("class")))
            name += QLatin1Char(':') + e.attribute(QStringLiteral("class"));
        if (e.tagName() == QLatin1String("g")) {
            for (QDomElement m = e.firstChildElement(); !m.isNull(); m = m.nextSiblingElement())
                name += QLatin1Char('/') + m.tagName();
        }
        names << name;
    }
    return names;
}

// A failing QVERIFY records the failure and leaves this helper, but not the test that called it.
void addObject(IWBFrontPage *pPage, const QString &strTag)
{
    IWBObject *pObject = pPage->newWBObject(strTag);
    QVERIFY(pObject);
    pObject->release();
}

} // namespace

// Where object elements go: under the root, or in the foreground group.
void TestElementStorage::pageObjectsAndForeground()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page1.svg"));
    QWBFrontPage *pPage = new QWBFrontPage(path);
    pPage->setPageTitle(QStringLiteral("T"));
    // The foreground was never turned on for this new page, so the object lands directly under the
    // root.
    addObject(pPage, QStringLiteral("topic"));
    pPage->saveFile();
    pPage->release();
    QCOMPARE(rootChildren(path), QStringList({"title", "topic"}));

    // Reopened by path: no group, and the objects element is not resolved yet.
    pPage = new QWBFrontPage(path);
    QVERIFY(!pPage->isFrontPage());
    QVERIFY(!pPage->getWBObjectByName(QStringLiteral("topic")));
    // Makes the group after the existing elements. The next two objects go inside it and "topic"
    // stays where it was.
    QVERIFY(pPage->setForeground(true));
    addObject(pPage, QStringLiteral("path"));
    addObject(pPage, QStringLiteral("path"));
    pPage->saveFile();
    QCOMPARE(rootChildren(path), QStringList({"title", "topic", "g:foreground/path/path"}));
    // Turning the foreground off removes the group together with its two paths, and the new image
    // goes under the root again.
    QVERIFY(pPage->setForeground(false));
    addObject(pPage, QStringLiteral("image"));
    pPage->saveFile();
    pPage->release();
    QCOMPARE(rootChildren(path), QStringList({"title", "topic", "image"}));

    // Loaded by position: a page without a group gets one with its first new object.
    pPage = new QWBFrontPage;
    QVERIFY(pPage->loadPageFile(path));
    QVERIFY(!pPage->isFrontPage());
    addObject(pPage, QStringLiteral("path"));
    QVERIFY(pPage->isFrontPage());
    IWBObject *pFound = pPage->getWBObjectByName(QStringLiteral("path"));
    QVERIFY(pFound);
    pFound->release();
    pPage->saveFile();
    pPage->release();
    QCOMPARE(rootChildren(path), QStringList({"title", "topic", "image", "g:foreground/path"}));

    // With a group, clearing touches only the group; without one it clears the whole root.
    pPage = new QWBFrontPage(path);
    QVERIFY(pPage->isFrontPage());
    QVERIFY(pPage->clearAllWBObjects());
    pPage->saveFile();
    pPage->release();
    QCOMPARE(rootChildren(path), QStringList({"title", "topic", "image", "g:foreground"}));
    pPage = new QWBFrontPage(path);
    // Removes the group first, so the clearing that follows takes the title, topic and image as
    // well and leaves an empty root.
    pPage->setForeground(false);
    QVERIFY(pPage->clearAllWBObjects());
    pPage->saveFile();
    pPage->release();
    QCOMPARE(rootChildren(path), QStringList());
}

// The object walk continues after an element just added; backgrounds are read from the first one.
void TestElementStorage::pageCursorAndBackground()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page2.svg"));
    QWBFrontPage *pPage = new QWBFrontPage(path);
    // Makes two background rects. The colour is set after both exist and is read back after a
    // reload.
    QVERIFY(pPage->newPageBg());
    QVERIFY(pPage->newPageBg());
    QVERIFY(pPage->setPageBgColor(QColor(1, 2, 3)));
    QVERIFY(pPage->setForeground(true));
    for (const char *tag : {"a", "b", "c"}) {
        IWBObject *pObject = pPage->newWBObject(QString::fromLatin1(tag));
        pObject->setClass(QString::fromLatin1(tag));
        pObject->release();
    }
    QVERIFY(pPage->saveFile());
    pPage->release();
    QCOMPARE(rootChildren(path), QStringList({"rect", "rect", "g:foreground/a/b/c"}));

    pPage = new QWBFrontPage(path);
    QColor bg;
    QVERIFY(pPage->getPageBgColor(bg));
    QCOMPARE(bg, QColor(1, 2, 3));
    // Puts the walk on "a". Adding "d" then moves it to the new element, so the next step finds
    // nothing although "b" and "c" were never visited.
    IWBObject *pFirst = pPage->getFirstWBObject();
    QVERIFY(pFirst);
    pFirst->release();
    IWBObject *pNew = pPage->newWBObject(QStringLiteral("d"));
    pNew->release();
    QVERIFY(!pPage->getNextWBObject()); // "d" is the last element
    // Starting again from the first element resets the walk, and the following step gives "b".
    pFirst = pPage->getFirstWBObject();
    pFirst->release();
    IWBObject *pSecond = pPage->getNextWBObject();
    QString cls;
    QVERIFY(pSecond->getClass(cls));
    QCOMPARE(cls, QStringLiteral("b"));
    pSecond->release();
    pPage->release();
}

namespace {

// The page written by writePage, once as written and once with a comment after the root: a file
// beyond what the compact reader takes, so it is read through the DOM.
struct PagePair
{
    QString plain;
    QString other;
};

PagePair writePagePair(const QTemporaryDir &dir)
{
    PagePair pair {dir.filePath(QStringLiteral("page5.svg")), dir.filePath(QStringLiteral("page6.svg"))};
    writePage(pair.plain);
    // Closed when the function returns, so the copy is complete on disk before a test opens it. A
    // comment after the root adds no element, so both files hold the same page.
    QFile other(pair.other);
    if (other.open(QIODevice::WriteOnly))
        other.write(fileBytes(pair.plain) + "<!-- read through the DOM -->\n");
    return pair;
}

} // namespace

// Every getter answers alike whichever reader holds the page.
void TestElementStorage::plainAndOtherFilesReadAlike()
{
    QTemporaryDir dir;
    const PagePair pair = writePagePair(dir);
    const QVariantMap plain = readPage(pair.plain);
    const QVariantMap other = readPage(pair.other);
    // The loop below goes through the keys of one map only, so a key missing from it would pass
    // unnoticed without this check.
    QCOMPARE(plain.keys(), other.keys());
    for (auto it = plain.cbegin(); it != plain.cend(); ++it)
        QVERIFY2(it.value() == other.value(it.key()), qPrintable(it.key()));
}

// Wrappers handed out while a page was read carry on once a change turns the page into a DOM,
// whoever makes the change first.
void TestElementStorage::wrappersFollowThePageIntoItsDom_data()
{
    QTest::addColumn<bool>("objectChangesFirst");
    QTest::newRow("object changes first") << true;
    QTest::newRow("page changes first") << false;
}

void TestElementStorage::wrappersFollowThePageIntoItsDom()
{
    QFETCH(bool, objectChangesFirst);
    QTemporaryDir dir;
    const PagePair pair = writePagePair(dir);
    // Entry 0 comes from the plain file and entry 1 from the one with the comment. The same steps
    // run on both and must end in the same saved page.
    QVariantMap results[2];
    for (int i = 0; i < 2; ++i) {
        const QString path = i == 0 ? pair.plain : pair.other;
        QWBFrontPage *pPage = new QWBFrontPage(path);
        // Object and member wrappers are taken before any change, while the page is only being
        // read. They are used again after it.
        IWBObject *pObject = pPage->getFirstWBObject();
        QVERIFY(pObject);
        IWBObject *pMember = pObject->getWBObject(QStringLiteral("member"));
        QVERIFY(pMember);
        QString title;
        // The first change is made through the object or through the page. In the first case the
        // title is read between the two changes and must still be the old one.
        if (objectChangesFirst) {
            QVERIFY(pObject->setStrokeWidth(9.5f));
            QVERIFY(pPage->getPageTitle(title));
            QVERIFY(pPage->setPageTitle(QStringLiteral("Changed")));
        } else {
            QVERIFY(pPage->setPageTitle(QStringLiteral("Changed")));
            QVERIFY(pObject->setStrokeWidth(9.5f));
        }
        QCOMPARE(title, objectChangesFirst ? QStringLiteral("Fractions") : QString());
        // The member wrapper is used for the first time after the change, and its new class must
        // still reach the saved file.
        QVERIFY(pMember->setClass(QStringLiteral("square")));
        float width = 0;
        QVERIFY(pObject->getStrokeWidth(width));
        QCOMPARE(width, 9.5f);
        // The walk goes on from the object read before the change.
        QVERIFY(!pPage->getNextWBObject());
        pMember->release();
        pObject->release();
        QVERIFY(pPage->saveFile());
        pPage->release();
        results[i] = readPage(path);
    }
    // These three values are checked on their own because two files that lost the same change
    // would still be equal to each other.
    QCOMPARE(results[0].value(QStringLiteral("title")), QVariant(QStringLiteral("Changed")));
    QCOMPARE(results[0].value(QStringLiteral("stroke width")), QVariant(9.5f));
    QCOMPARE(results[0].value(QStringLiteral("member class")), QVariant(QStringLiteral("square")));
    QCOMPARE(results[0], results[1]);
}

void TestElementStorage::rewriteKeepsTheBytes_data()
{
    QTest::addColumn<bool>("page");
    QTest::addColumn<QString>("locale");
    for (const QString &locale : {QStringLiteral("C"), QStringLiteral("de_DE.UTF-8")}) {
        QTest::addRow("page, %s", qPrintable(locale)) << true << locale;
        QTest::addRow("record, %s", qPrintable(locale)) << false << locale;
    }
}

// A stored page or record whose every object is written again: the rewrite that never reads the
// old objects writes the bytes that the rewrite reading them first writes, in a decimal-comma
// locale too.
void TestElementStorage::rewriteKeepsTheBytes()
{
    QFETCH(bool, page);
    QFETCH(QString, locale);
    // Copied into a string because the text returned by setlocale may be overwritten by a later
    // call.
    const std::string oldLocale = std::setlocale(LC_ALL, nullptr);
    const QLocale oldDefault;
    // Both the C library locale and Qt's default locale are switched, since number formatting may
    // follow either. If the first is not installed the test is skipped with nothing changed.
    if (locale != QLatin1String("C")) {
        if (!std::setlocale(LC_ALL, qPrintable(locale)))
            QSKIP("the locale is not installed");
        QLocale::setDefault(QLocale(locale));
    }
    QByteArray written[2];
    // Pass 0 clears the file at once; pass 1 first reads an object or command. Both then write the
    // same contents, and the resulting bytes are compared after the loop.
    for (int readFirst = 0; readFirst < 2; ++readFirst) {
        QTemporaryDir dir;
        const QString path = dir.filePath(page ? QStringLiteral("page4.svg") : QStringLiteral("page4.osrec"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(page ? m_pageBytes : m_recordBytes);
        // Closed explicitly, because the file object is still alive when the page or record opens
        // the same path.
        file.close();
        if (page) {
            QWBFrontPage *pPage = new QWBFrontPage(path);
            if (readFirst) {
                IWBObject *pObject = pPage->getFirstWBObject();
                QVERIFY(pObject);
                pObject->release();
                QVERIFY(pPage->getXmlStream());
            }
            // From here on both passes do the same. The page must report no objects before the new
            // ones are written.
            QVERIFY(pPage->clearAllWBObjects());
            QVERIFY(!pPage->getFirstWBObject());
            QVERIFY(pPage->setPageTitle(QStringLiteral("Rewritten")));
            writeObjects(pPage);
            QVERIFY(pPage->saveFile());
            pPage->release();
        } else {
            QWBRecordPage *pRecord = new QWBRecordPage(path);
            if (readFirst) {
                IWBCmd *pCmd = pRecord->getFirstWBCmd();
                QVERIFY(pCmd);
                pCmd->release();
            }
            QVERIFY(pRecord->clearAllCmdRecords());
            QVERIFY(!pRecord->getFirstWBCmd());
            // The stored count is 2, so finding count="3" in the file proves that the record's own
            // attribute was rewritten too.
            QVERIFY(pRecord->setWBPageAttribute(QStringLiteral("count"), 3));
            writeCommands(pRecord);
            QVERIFY(pRecord->saveFile());
            pRecord->release();
        }
        written[readFirst] = fileBytes(path);
    }
    // Restored before the final checks, since a failing check returns from the function at once.
    std::setlocale(LC_ALL, oldLocale.c_str());
    QLocale::setDefault(oldDefault);
    QVERIFY(written[0].contains(page ? "<title>Rewritten</title>" : "count=\"3\""));
    // A comma separates x from y, so a decimal comma from the German locale would make the pairs
    // unreadable. The numbers must be written with a dot and two decimals.
    QVERIFY(written[0].contains(page ? "points=\"10.00,20.50 11.25,21.00\"" : "pos=\"1.00,2.50 10.13,-3.00\""));
    QCOMPARE(written[0], written[1]);
}

void TestElementStorage::clearingAnEmptyFile_data()
{
    QTest::addColumn<bool>("page");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("readFirst");
    // Gives eight rows: page or record, empty or filled, read first or cleared at once.
    for (bool page : {true, false}) {
        for (bool empty : {true, false}) {
            for (bool readFirst : {true, false}) {
                QTest::addRow("%s, %s, %s", page ? "page" : "record", empty ? "empty" : "with objects",
                    readFirst ? "read first" : "cleared at once")
                    << page << empty << readFirst;
            }
        }
    }
}

// Clearing answers alike however the file was read: a page whether it has a place for objects,
// a record whether there was anything to remove.
void TestElementStorage::clearingAnEmptyFile()
{
    QFETCH(bool, page);
    QFETCH(bool, empty);
    QFETCH(bool, readFirst);
    QTemporaryDir dir;
    const QString path = dir.filePath(page ? QStringLiteral("page4.svg") : QStringLiteral("page4.osrec"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The empty page still has its foreground group, so there is a place for objects; the empty
    // record has its class but no commands.
    if (empty)
        file.write(page ? "<?xml version='1.0'?>\n<svg>\n    <g class=\"foreground\"></g>\n</svg>\n"
                        : "<?xml version='1.0'?>\n<record class=\"page\"/>\n");
    else
        file.write(page ? m_pageBytes : m_recordBytes);
    file.close();
    if (page) {
        QWBFrontPage *pPage = new QWBFrontPage(path);
        if (readFirst)
            QVERIFY(pPage->getXmlStream());
        // True for the empty page as well, since the foreground group exists in both cases.
        QVERIFY(pPage->clearAllWBObjects());
        QVERIFY(!pPage->getFirstWBObject());
        pPage->release();
    } else {
        QWBRecordPage *pRecord = new QWBRecordPage(path);
        QString cls;
        if (readFirst)
            QVERIFY(pRecord->getClass(cls));
        // A record answers differently from a page: false when it held no commands, true when some
        // were removed.
        QCOMPARE(pRecord->clearAllCmdRecords(), !empty);
        QVERIFY(!pRecord->getFirstWBCmd());
        // Clearing removes the commands but keeps the attributes of the root.
        QVERIFY(pRecord->getClass(cls));
        QCOMPARE(cls, QStringLiteral("page"));
        pRecord->release();
    }
}

// Runs the tests without a GUI application, so nothing here may need a window or a display. The
// moc file is included because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestElementStorage)
#include "tst_elementstorage.moc"
