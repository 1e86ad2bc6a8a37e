// A page holding one object of every kind the factory makes, and a group of an image, a text, a
// fill and a cover, saved as a package file, opened again and read back through the factory:
// the same objects, the same stored form, their own files and the same picture.
#include "fakes/fakepelanor.h"
#include "fakes/pagepackage.h"
#include "fakes/paintimage.h"
#include "fakes/sombrixplugin.h"
#include "tst_image_util.h"
#include "tst_polyshapes_util.h"

#include "fillblockfile.h"
#include "qgparam.h"
#include "tagfilegraphicinfo.h"
#include "tagtextdata.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QSize PageSize(600, 500);

// The kinds in page order, each in a cell of 100 x 100 (column, row); the group fills the last row.
struct Kind
{
    const char *name;
    int column;
    int row;
};
const QList<Kind> Kinds {{"normalpen", 0, 0}, {"transpen", 1, 0}, {"flatpen", 2, 0}, {"brushpen", 3, 0},
    {"Texturepen", 4, 0}, {"beeline", 5, 0}, {"rectangle", 0, 1}, {"ellipse", 1, 1}, {"circle", 2, 1},
    {"triangle", 3, 1}, {"trapezia", 4, 1}, {"diamond", 5, 1}, {"parallelogram", 0, 2}, {"hexagon", 1, 2},
    {"arc", 2, 2}, {"pie", 3, 2}, {"polygon", 4, 2}, {"image", 5, 2}, {"Flood", 0, 3}, {"text", 1, 3},
    {"scrape-area", 2, 3}, {"sigil", 3, 3}, {"group", 0, 4}};

// The frames the two fills flood: white areas of an otherwise black page.
const QRect TopFillFrame(10, 310, 80, 80);
const QRect GroupFillFrame(310, 410, 80, 80);

QString textSvg(const QString &words)
{
    return "<svg><text><tspan justification=\"left\" bullet=\"0\"><tspan><tspan x=\"0\" textLength=\"60\" "
           "font-size=\"14\" fill=\"#2040a0\">"
        + words + "</tspan></tspan></tspan></text></svg>";
}

// The file an object shows: the picture, the texture or the fill block; empty for other kinds.
QString fileOf(IGraphicBase *g)
{
    const QString kind = g->getGraphicSubType();
    if (kind == "image" || kind == "Flood") {
        tagFileGraphicInfo info;
        g->invoke(85, &info, 0);
        return info.strPath;
    }
    if (kind == "sigil") {
        tagSigil sigil;
        g->invoke(85, &sigil, 0);
        return sigil.strPath;
    }
    if (kind == "Texturepen") {
        QString path;
        g->invoke(85, &path, 0);
        return path;
    }
    return QString();
}

// The objects depth first, each group followed by its members: the order of the page file.
QList<IGraphicBase *> flattened(const QList<IGraphicBase *> &objects)
{
    QList<IGraphicBase *> out;
    for (IGraphicBase *g : objects) {
        out.append(g);
        if (g->isGraphicSubType("group")) {
            QList<IGraphicBase *> members;
            g->invoke(103, &members, 0);
            out += flattened(members);
        }
    }
    return out;
}

// An element as comparable lines: its tag, one line for each attribute sorted by name, then the
// same for each child element, indented.
QStringList elementLines(const QDomElement &e, const QString &indent = QString())
{
    QStringList attributes;
    const QDomNamedNodeMap map = e.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes << indent + "  " + map.item(i).nodeName() + "=\"" + map.item(i).nodeValue() + "\"";
    attributes.sort();
    QStringList lines = QStringList {indent + "<" + e.tagName() + ">"} + attributes;
    for (QDomElement child = e.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        lines += elementLines(child, indent + "  ");
    return lines;
}

using StoredObjects = QList<QStringList>;

// The object elements under `e` in document order, each with what it holds.
void collectObjects(const QDomElement &e, StoredObjects &out)
{
    for (QDomElement child = e.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // The layer holding the objects is marked with a class too.
        const QString cls = child.attribute("class");
        if (!cls.isEmpty() && cls != "foreground" && cls != "background")
            out << elementLines(child);
        collectObjects(child, out);
    }
}

StoredObjects storedObjects(const QString &folder)
{
    StoredObjects out;
    QFile file(folder + "/page1.svg");
    QDomDocument dom;
    if (file.open(QIODevice::ReadOnly) && dom.setContent(&file))
        collectObjects(dom.documentElement(), out);
    return out;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage paintPage(const QList<IGraphicBase *> &objects)
{
    QImage image = whiteImage(PageSize.width(), PageSize.height());
    QPainter painter(&image);
    for (IGraphicBase *g : objects)
        g->draw(&painter, nullptr, true);
    return image;
}

void releaseAll(QList<IGraphicBase *> &objects)
{
    for (IGraphicBase *g : std::as_const(objects))
        g->release();
    objects.clear();
}

} // namespace

class TestEveryTypeFolvane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void samePage();
    void eachObject_data();
    void eachObject();

private:
    // Made by the plug-in, given the record its tool hands over and drawn by pointer in `cell`.
    IGraphicBase *make(const QString &name, QRectF cell);
    IGraphicBase *makeImage(const QString &file, QRect rect);
    IGraphicBase *makeText(const QString &words, QRectF rect);
    IGraphicBase *makeFill(QPointF at, const QColor &colour, const QString &file);
    IGraphicBase *makeCover(QRectF rect);
    // A picture of its own under `folder`, always named "pic.png".
    QString picture(const QString &folder, int tint);

    SombrixPlugin m_sombrix;
    FolvanePlugin m_folvane;
    FakePelanor m_engine;
    QTemporaryDir m_outside;
    QList<IGraphicBase *> m_originals;
    QList<IGraphicBase *> m_back;
    StoredObjects m_firstSave;
    StoredObjects m_secondSave;
    QString m_strReopened;
    std::unique_ptr<PagePackage> m_reopened;
};

QString TestEveryTypeFolvane::picture(const QString &folder, int tint)
{
    const QString path = m_outside.filePath(folder + "/pic.png");
    return savePicture(quarters(24, 16, tint), path) ? path : QString();
}

IGraphicBase *TestEveryTypeFolvane::makeImage(const QString &file, QRect rect)
{
    IGraphicBase *image = m_sombrix.factory()->newGraphic("image");
    tagFileGraphicInfo info {file, rect};
    QGParam param(&info);
    image->init(param);
    return image;
}

IGraphicBase *TestEveryTypeFolvane::makeText(const QString &words, QRectF rect)
{
    IGraphicBase *text = m_sombrix.factory()->newGraphic("text");
    tagTextFrame frame;
    frame.nFlags = 3;
    frame.borderColor = QColor(0, 0, 200);
    frame.fillColor = QColor(250, 250, 160);
    tagTextData data {textSvg(words), rect, frame};
    QGParam param(&data);
    text->init(param);
    return text;
}

// As the fill tool makes it: a click, then its runs written into a fill-block file whose path
// the object is given.
IGraphicBase *TestEveryTypeFolvane::makeFill(QPointF at, const QColor &colour, const QString &file)
{
    IGraphicBase *fill = m_sombrix.factory()->newGraphic("Flood");
    tagBrush brush {true, 0, QColor(Qt::gray), colour};
    QGParam param(&brush);
    fill->init(param);
    fill->invoke(136, &m_engine, 0);
    fill->mousePress(at);
    QVector<QLine> spans;
    fill->invoke(89, &spans, 0);
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (FillBlockFile::write(file, spans)) {
        QString path = file;
        fill->invoke(129, &path, 0);
    }
    return fill;
}

IGraphicBase *TestEveryTypeFolvane::makeCover(QRectF rect)
{
    IGraphicBase *cover = m_sombrix.factory()->newGraphic("scrape-area");
    tagBrush brush {true, 0, QColor(Qt::gray), QColor(Qt::lightGray)};
    QGParam param(&brush);
    cover->init(param);
    dragShape(cover, rect.topLeft(), {rect.center(), rect.bottomRight()});
    // One band scraped open across its middle.
    const QPointF c = rect.center();
    QList<QPointF> band {c + QPointF(-20, -8), c + QPointF(20, -8), c + QPointF(20, 8), c + QPointF(-20, 8)};
    cover->invoke(112, band.data(), unsigned(band.size()));
    return cover;
}

IGraphicBase *TestEveryTypeFolvane::make(const QString &name, QRectF cell)
{
    const QRectF box = cell.adjusted(15, 15, -15, -15);
    if (name == "image") {
        IGraphicBase *image = makeImage(picture("image", 0), box.toRect());
        image->rotate(20);
        return image;
    }
    if (name == "text") {
        IGraphicBase *text = makeText("Top", box);
        text->translate(QPointF(3, 4));
        return text;
    }
    if (name == "Flood")
        return makeFill(cell.center(), QColor(0, 0, 200, 128), m_outside.filePath("top/flood.fil"));
    if (name == "scrape-area")
        return makeCover(box);
    if (name == "group") {
        IGraphicBase *group = m_sombrix.factory()->newGraphic("group");
        QList<IGraphicBase *> members {makeImage(picture("member", 90), QRect(10, 410, 80, 80)),
            makeText("Member", QRectF(110, 410, 180, 80)),
            makeFill(GroupFillFrame.center(), QColor(220, 40, 0), m_outside.filePath("member/flood.fil")),
            makeCover(QRectF(410, 410, 180, 80))};
        group->invoke(102, &members, 0);
        return group;
    }

    IGraphicBase *g = m_sombrix.factory()->newGraphic(name);
    if (!g)
        return nullptr;
    const QColor colour = QColor::fromHsv((int(cell.x()) * 6 / 10 + int(cell.y()) / 4) % 360, 220, 200);
    if (name == "sigil") {
        tagSigil sigil {box.size().toSize(), picture("sigil", 180)};
        QGParam param(&sigil);
        g->init(param);
        g->mousePress(box.center());
        g->setHFlip(true);
        return g;
    }
    tagPen pen {5, colour, CAP_NONE, CAP_NONE, Qt::SolidLine};
    tagShap shap {{3, colour, CAP_NONE, CAP_ARROW, Qt::DashLine}, {true, 0, QColor(), QColor(250, 220, 40)}};
    tagTexturePen texture {true, {14, QColor(90, 90, 90), CAP_NONE, CAP_NONE, Qt::SolidLine}, picture("texture", 240)};
    QGParam param(name == "Texturepen" ? static_cast<void *>(&texture)
            : g->isGraphicType("pen")  ? static_cast<void *>(&pen)
                                       : static_cast<void *>(&shap));
    g->init(param);
    if (name == "arc" || name == "pie") {
        traceArc(g, box.center(), float(box.width() / 2), 10, 200);
    } else if (name == "polygon") {
        dragShape(g, box.topLeft(), {box.topRight(), box.bottomLeft() + QPointF(20, 0), box.topLeft()});
    } else if (g->isGraphicType("pen")) {
        dragShape(g, box.topLeft(),
            {box.topLeft() + QPointF(20, 60), box.center(), box.topRight() + QPointF(-10, 20), box.bottomRight()});
    } else {
        dragShape(g, box.topLeft(), {box.center(), box.bottomRight()});
    }
    return g;
}

void TestEveryTypeFolvane::initTestCase()
{
    QVERIFY2(m_sombrix.load(), qPrintable(m_sombrix.errorString()));
    QVERIFY2(m_folvane.load(), qPrintable(m_folvane.errorString()));
    QVERIFY(m_outside.isValid());
    QImage frames(PageSize, QImage::Format_ARGB32_Premultiplied);
    frames.fill(Qt::black);
    {
        QPainter painter(&frames);
        painter.fillRect(TopFillFrame, Qt::white);
        painter.fillRect(GroupFillFrame, Qt::white);
    }
    *m_engine.getImageEx() = QPixmap::fromImage(frames);

    int id = 1;
    for (const Kind &kind : Kinds) {
        IGraphicBase *g = make(kind.name, QRectF(kind.column * 100, kind.row * 100, 100, 100));
        QVERIFY2(g, kind.name);
        m_originals.append(g);
        if (g->isGraphicSubType("group"))
            g->invoke(105, &id, 0);
        else
            g->setGraphicID(id);
        ++id;
    }

    // Saved as a package file, and that file opened in a package of its own.
    const QString kvd = m_outside.filePath("every.kvd");
    {
        PagePackage save(m_folvane.entry());
        QVERIFY(save.create("every-first"));
        QVERIFY(save.writePage(m_originals, IO_CONTENT | IO_PACKAGED));
        m_firstSave = storedObjects(save.folder());
        QVERIFY(save->saveFile(kvd, true));
    }
    m_reopened = std::make_unique<PagePackage>(m_folvane.entry());
    QVERIFY(m_reopened->open(kvd));
    m_back = m_reopened->readPage(m_sombrix.factory(), IO_CONTENT);

    // What the objects read back store in a second packaged save.
    PagePackage again(m_folvane.entry());
    QVERIFY(again.create("every-second"));
    QVERIFY(again.writePage(m_back, IO_CONTENT | IO_PACKAGED));
    m_secondSave = storedObjects(again.folder());
}

void TestEveryTypeFolvane::cleanupTestCase()
{
    releaseAll(m_back);
    releaseAll(m_originals);
    m_reopened.reset();
    m_sombrix.releaseFactory();
}

// Every kind comes back, in page order, and the page paints the same.
void TestEveryTypeFolvane::samePage()
{
    QStringList kinds;
    for (const Kind &kind : Kinds)
        kinds << kind.name;
    QStringList back;
    for (IGraphicBase *g : std::as_const(m_back))
        back << g->getGraphicSubType();
    QCOMPARE(back, kinds);
    QCOMPARE(paintPage(m_back), paintPage(m_originals));
    QCOMPARE(m_firstSave.size(), Kinds.size() + 4);
    QCOMPARE(m_secondSave.size(), m_firstSave.size());
}

void TestEveryTypeFolvane::eachObject_data()
{
    QTest::addColumn<int>("index");
    int index = 0;
    for (const Kind &kind : Kinds) {
        QTest::newRow(kind.name) << index++;
        if (QByteArray(kind.name) == "group")
            for (const char *member : {"image", "text", "Flood", "scrape-area"})
                QTest::addRow("group/%s", member) << index++;
    }
}

// Each object, group members included: the same kind, the same stored element after a second
// save, its own file carried into the package, and the same picture.
void TestEveryTypeFolvane::eachObject()
{
    QFETCH(int, index);
    const QList<IGraphicBase *> originals = flattened(m_originals);
    const QList<IGraphicBase *> back = flattened(m_back);
    QVERIFY(index < originals.size());
    QVERIFY(index < back.size());
    IGraphicBase *original = originals[index];
    IGraphicBase *read = back[index];
    QCOMPARE(read->getGraphicSubType(), original->getGraphicSubType());
    QCOMPARE(read->getGraphicID(), original->getGraphicID());

    QVERIFY(index < m_firstSave.size() && index < m_secondSave.size());
    // The rotation centre is written from the bound: on the first save from the exact one, after
    // a read from the two-decimal one stored, so an arc's centre moves by a hundredth.
    QEXPECT_FAIL("arc", "a read arc saved again writes its transform centre 0.01 off", Continue);
    QEXPECT_FAIL("pie", "a read sector saved again writes its transform centre 0.01 off", Continue);
    QCOMPARE(m_secondSave[index], m_firstSave[index]);

    const QString file = fileOf(original);
    if (!file.isEmpty()) {
        const QString copy = fileOf(read);
        const QString folder = QFileInfo(m_reopened->folder()).canonicalFilePath();
        QVERIFY2(QFileInfo(copy).canonicalFilePath().startsWith(folder + "/"), qPrintable(copy));
        QCOMPARE(bytesOf(copy), bytesOf(file));
    }
    const QImage painted = paintObjectAntialiased(original, PageSize.width(), PageSize.height());
    QVERIFY(painted != whiteImage(PageSize.width(), PageSize.height()));
    QCOMPARE(paintObjectAntialiased(read, PageSize.width(), PageSize.height()), painted);
}

QTEST_MAIN(TestEveryTypeFolvane)
#include "tst_everytype_folvane.moc"
