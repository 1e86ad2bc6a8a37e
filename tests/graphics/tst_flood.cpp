// The flood-fill object: runs found on a click, drawing, hit tests, property edits, requests,
// its stored form and the fill-block file it reads.
#include "fakes/fakepelanor.h"
#include "fakes/fakeresmgr.h"
#include "fakes/paintimage.h"
#include "fakes/recordingview.h"
#include "fakes/recordingwbobject.h"
#include "fakes/releasegraphic.h"
#include "fakes/replaysetup.h"

#include "fillblockfile.h"
#include "qgparam.h"
#include "qgraphicfilling.h"
#include "qreplayparam.h"
#include "tagfilegraphicinfo.h"
#include "tagioparam.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <sys/stat.h>

namespace {

using FillPtr = std::unique_ptr<QGraphicFilling, ReleaseGraphic>;
using Lines = QVector<QLine>;

const QColor FillColour(30, 140, 60);

// The colour goes into the last field of the brush, and creation checks that getPenColor returns
// that one and not the gray before it.
FillPtr newFill(const QColor &colour = FillColour)
{
    FillPtr fill(new QGraphicFilling);
    tagBrush brush {true, 0, QColor(Qt::gray), colour};
    QGParam param(&brush);
    fill->init(param);
    return fill;
}

// A page of `size` with a black frame around the rectangle `inside`, which is white.
QImage framedPage(QSize size, const QRect &inside)
{
    // Black covers everything outside the rectangle, so a fill started inside it cannot spread any
    // further.
    QImage page(size, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::black);
    QPainter painter(&page);
    painter.fillRect(inside, Qt::white);
    return page;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An element as a page stores a fill: the common part, the colour and the reference.
void storeFill(RecordingWBObject &element, const QString &href)
{
    element.setClass("Flood");
    // Matches no list of runs used here, so a bound taken from the element instead of from the
    // runs would show in readRegistersAgain.
    element.setBound(QRectF(0, 0, 1, 1));
    element.setStroke(FillColour);
    element.setWBObjectAttribute("xlink:href", href);
}

// Request 89 hands out a copy of the runs, the way these tests look into a fill.
Lines spansOf(QGraphicFilling *fill)
{
    Lines spans;
    fill->invoke(89, &spans, 0);
    return spans;
}

} // namespace

// Fills get their runs in two ways: from a click, which needs an engine handed over with request
// 136 first, or from a file named by the element that storeFill prepares. Drawing, hit tests,
// cloning, saving and replay are then checked on those runs.
class TestFlood : public QObject
{
    Q_OBJECT

private slots:
    void creation();
    void clickFindsRuns_data();
    void clickFindsRuns();
    void clickFindsNothing_data();
    void clickFindsNothing();
    void drawsRuns();
    void hitTest();
    void modifyProperties();
    void requests();
    void cloneIsIndependent();
    void saveWritesReference();
    void fileLayout();
    void readerRefusesWhatIsNoFile();
    void readFillBlocks_data();
    void readFillBlocks();
    void readRegistersAgain();
    void readColourAndOpacity();
    void replayOnWorkerThread_data();
    void replayOnWorkerThread();
};

void TestFlood::creation()
{
    FillPtr fill = newFill(QColor(10, 20, 30, 200));
    QCOMPARE(fill->getPenColor(), QColor(10, 20, 30, 200));
    QCOMPARE(fill->getGraphicType(), QStringLiteral("Flood"));
    QCOMPARE(fill->getGraphicSubType(), QStringLiteral("Flood"));
    QCOMPARE(fill->getCanModifyItems(), 10);
    QCOMPARE(fill->getGraphicBound(), QRectF(0, 0, 0, 0));
    // An empty parameter holds no brush, and init has to report that.
    QGParam none;
    QVERIFY(!fill->init(none));
}

void TestFlood::clickFindsRuns_data()
{
    QTest::addColumn<float>("zoom");
    QTest::newRow("zoom 1") << 1.0f;
    // The back copy is drawn at the view zoom; the runs still come out in page pixels.
    QTest::newRow("zoom 2") << 2.0f;
}

void TestFlood::clickFindsRuns()
{
    QFETCH(float, zoom);
    const QRect inside(10, 5, 3, 2); // columns 10 to 12, rows 5 and 6
    const QImage page = framedPage(QSize(40, 30), inside);
    // At zoom 2 the picture becomes 80 by 60. It is scaled without smoothing, so the edge between
    // black and white stays sharp and no mixed colours appear for the fill to meet.
    FakePelanor engine(zoom);
    *engine.getImageEx() = QPixmap::fromImage(
        page.scaled(int(40 * zoom), int(30 * zoom), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    FillPtr fill = newFill();
    // Has to come before the click, which takes the picture from the engine.
    QCOMPARE(fill->invoke(136, &engine, 0), 0);
    fill->mousePress(QPointF(11.7, 5.9));
    // White columns 10 to 12 come out as a line from 11 to 12, because a run's line starts one
    // pixel after its first. At zoom 2 the same numbers are expected, not 22 to 24.
    QCOMPARE(spansOf(fill.get()), (Lines {QLine(11, 5, 12, 5), QLine(11, 6, 12, 6)}));
    // The cells (11..12, 5..6) grown by 2.
    QCOMPARE(fill->getGraphicBound(), QRectF(9, 3, 6, 6));
    // The two runs take 2 by 2 cells from (11,5); 2 more on each side makes 6 by 6 from (9,3). The
    // click leaves the same rectangle to be repainted.
    QCOMPARE(fill->getUpdateRect(), QRectF(9, 3, 6, 6));
}

void TestFlood::clickFindsNothing_data()
{
    QTest::addColumn<bool>("withEngine");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QColor>("fillColour");
    QTest::newRow("no engine") << false << QPointF(11, 5) << FillColour;
    // The picture is 40 pixels wide, so its last column is 39 and 40 is the first one outside.
    QTest::newRow("outside the picture") << true << QPointF(40, 5) << FillColour;
    // Red, green and blue decide; alpha does not.
    QTest::newRow("on the fill colour") << true << QPointF(11, 5) << QColor(255, 255, 255, 30);
}

void TestFlood::clickFindsNothing()
{
    QFETCH(bool, withEngine);
    QFETCH(QPointF, point);
    QFETCH(QColor, fillColour);
    FakePelanor engine;
    *engine.getImageEx() = QPixmap::fromImage(framedPage(QSize(40, 30), QRect(10, 5, 3, 2)));
    FillPtr fill = newFill(fillColour);
    if (withEngine)
        fill->invoke(136, &engine, 0);
    // This rectangle is static, so it is shared by all graphics and may hold what an earlier test
    // left. The odd values show that a click without result neither clears nor recomputes it.
    QGraphicBase::m_rectUpdate = QRectF(1, 2, 3, 4);
    fill->mousePress(point);
    QVERIFY(spansOf(fill.get()).isEmpty());
    QCOMPARE(fill->getGraphicBound(), QRectF(0, 0, 0, 0));
    QCOMPARE(fill->getUpdateRect(), QRectF(1, 2, 3, 4));
}

void TestFlood::drawsRuns()
{
    // A one-pixel run is a zero-length line at that pixel; a run from column 10 to 20 the line
    // from 11 to 20. Both drawn with a 2-pixel pen.
    QTemporaryDir dir;
    // The file is written next to nothing else, and the element names it relative to strTempPath.
    QVERIFY(FillBlockFile::write(dir.path() + "/a.fil", {QLine(5, 5, 5, 5), QLine(11, 12, 20, 12)}));
    RecordingWBObject element;
    storeFill(element, "a.fil");
    tagIoParam io;
    io.pNode = &element;
    io.strTempPath = dir.path();
    FillPtr fill = newFill();
    QVERIFY(fill->read(&io));
    const QImage image = paintObject(fill.get(), 30, 20);
    QCOMPARE(image.pixelColor(5, 5), FillColour);
    QCOMPARE(image.pixelColor(15, 12), FillColour);
    // The run covers columns 10 to 20. This point is two columns before it, the next is four rows
    // below, and the last is five columns past its end, all beyond the reach of a 2-pixel pen.
    QCOMPARE(image.pixelColor(8, 12), QColor(Qt::white));
    QCOMPARE(image.pixelColor(15, 16), QColor(Qt::white));
    QCOMPARE(image.pixelColor(25, 12), QColor(Qt::white));
}

void TestFlood::hitTest()
{
    QTemporaryDir dir;
    QVERIFY(FillBlockFile::write(dir.path() + "/a.fil", {QLine(11, 12, 20, 12)}));
    RecordingWBObject element;
    storeFill(element, "a.fil");
    tagIoParam io;
    io.pNode = &element;
    io.strTempPath = dir.path();
    FillPtr fill = newFill();
    QVERIFY(fill->read(&io));

    // An ordinary fill lets clicks through.
    QCOMPARE(fill->hittest(QPointF(15, 12)), 0);
    fill->setLock(true);
    QCOMPARE(fill->hittest(QPointF(15, 12)), 1);
    QCOMPARE(fill->hittest(QPointF(15.4, 12.4)), 1); // brought to the nearest pixel
    // 12.5 is rounded up to row 13, where there is no run, while 12.4 above went to row 12.
    QCOMPARE(fill->hittest(QPointF(15, 12.5)), 0);
    QCOMPARE(fill->hittest(QPointF(10, 12)), 0); // the run's first pixel is not in its cell
    // Moved, it is hit where it shows.
    fill->translate(QPointF(100, 0));
    // The runs themselves do not move; the translation does, so 115 on the page corresponds to
    // column 15 of the run.
    QCOMPARE(fill->hittest(QPointF(115, 12)), 1);
    QCOMPARE(fill->hittest(QPointF(15, 12)), 0);
    fill->translate(QPointF(-100, 0));

    // A link over the whole fill makes it clickable even when it is not locked.
    fill->setLock(false);
    tagHyperlink link;
    link.nKind = 1;
    link.strTarget = "http://example.org";
    link.nArea = 1;
    fill->setHyperlink(&link);
    // The answer is 6 and not the 1 of a locked fill, so a caller can tell a link from an ordinary
    // hit.
    QCOMPARE(fill->hittest(QPointF(15, 12)), 6);
}

void TestFlood::modifyProperties()
{
    FillPtr fill = newFill(QColor(10, 20, 30));
    // Returns the value that was replaced, here the alpha 255 of an opaque colour.
    QCOMPARE(fill->modifyGraphicProp("opacity", 128), 255);
    QCOMPARE(fill->getPenColor(), QColor(10, 20, 30, 128));
    // The alpha in the new value, 0x7f, is ignored: only red, green and blue change and the 128
    // set before stays. The answer is the old colour as ARGB: 80 is alpha 128, and 0a, 14, 1e are
    // 10, 20, 30. It exceeds the largest int, hence the cast.
    QCOMPARE(fill->modifyGraphicProp("stroke", 0x7fff0080), int(0x800a141eu));
    QCOMPARE(fill->getPenColor(), QColor(255, 0, 128, 128));
    // Properties that a fill does not have answer 0 and leave the colour alone, as the comparison
    // after them shows.
    QCOMPARE(fill->modifyGraphicProp("stroke-width", 3), 0);
    QCOMPARE(fill->modifyGraphicProp("fill", 3), 0);
    QCOMPARE(fill->getPenColor(), QColor(255, 0, 128, 128));
    fill->setOpacity(0.25f);
    // 0.25 of 255 is 63.75, rounded to 64.
    QCOMPARE(fill->getPenColor().alpha(), 64);
    // Unlike the stroke property, setPenColor takes over the alpha too.
    fill->setPenColor(QColor(1, 2, 3, 4));
    QCOMPARE(fill->getPenColor(), QColor(1, 2, 3, 4));
}

void TestFlood::requests()
{
    FakePelanor engine;
    *engine.getImageEx() = QPixmap::fromImage(framedPage(QSize(40, 30), QRect(10, 5, 3, 2)));
    FillPtr fill = newFill();
    fill->invoke(136, &engine, 0);
    fill->mousePress(QPointF(11, 5));

    // A null argument is tolerated and gets the same 0 as a request that was carried out.
    QCOMPARE(fill->invoke(85, nullptr, 0), 0);
    QString path = QStringLiteral("/tmp/work/fillblocks/flood3.fil");
    QCOMPARE(fill->invoke(129, &path, 0), 0);
    // A null path does not erase the one held, as the next request 85 shows.
    QCOMPARE(fill->invoke(129, nullptr, 0), 0);
    tagFileGraphicInfo info;
    QCOMPARE(fill->invoke(85, &info, 0), 0);
    QCOMPARE(info.strPath, path);
    QCOMPARE(info.rect, QRect(9, 3, 6, 6));
    fill->scaleByRate(QSizeF(1.25, 1)); // the rectangle is the unscaled one
    QCOMPARE(fill->invoke(85, &info, 0), 0);
    QCOMPARE(info.rect, QRect(9, 3, 6, 6));

    // Starts with a run of its own to show that request 89 replaces the list: the answer holds the
    // 2 runs of rows 5 and 6, not 3.
    Lines spans {QLine(1, 1, 1, 1)};
    QCOMPARE(fill->invoke(89, &spans, 0), 0);
    QCOMPARE(spans.size(), 2);
    // An unknown number also answers 0, so the result does not tell whether a request was
    // understood.
    QCOMPARE(fill->invoke(999, &spans, 0), 0);
}

void TestFlood::cloneIsIndependent()
{
    FakePelanor engine;
    *engine.getImageEx() = QPixmap::fromImage(framedPage(QSize(40, 30), QRect(10, 5, 3, 2)));
    FillPtr fill = newFill();
    fill->invoke(136, &engine, 0);
    fill->mousePress(QPointF(11, 5));
    QString path = QStringLiteral("/tmp/a.fil");
    fill->invoke(129, &path, 0);
    fill->setGraphicID(4);

    FillPtr copy(static_cast<QGraphicFilling *>(fill->clone()));
    QCOMPARE(copy->getGraphicID(), 4);
    QCOMPARE(spansOf(copy.get()), spansOf(fill.get()));
    QCOMPARE(copy->getPenColor(), FillColour);
    tagFileGraphicInfo info;
    copy->invoke(85, &info, 0);
    QCOMPARE(info.strPath, path);
    // Changing the copy must not reach the original, which stays opaque.
    copy->modifyGraphicProp("opacity", 10);
    QCOMPARE(fill->getPenColor().alpha(), 255);
    // The clone has no engine: a click computes nothing.
    *engine.getImageEx() = QPixmap::fromImage(framedPage(QSize(40, 30), QRect(2, 2, 30, 20)));
    // With an engine the new picture, white over 20 rows, would give 20 runs. The two copied ones
    // remain.
    copy->mousePress(QPointF(11, 5));
    QCOMPARE(spansOf(copy.get()).size(), 2);
}

void TestFlood::saveWritesReference()
{
    FakePelanor engine;
    *engine.getImageEx() = QPixmap::fromImage(framedPage(QSize(40, 30), QRect(10, 5, 3, 2)));
    // The half-transparent colour is split on saving: the stroke gets it without alpha and the
    // opacity gets 128 / 255, about 0.502.
    FillPtr fill = newFill(QColor(30, 140, 60, 128));
    fill->invoke(136, &engine, 0);
    fill->mousePress(QPointF(11, 5));
    QString path = QStringLiteral("/somewhere/fillblocks/flood3.fil");
    fill->invoke(129, &path, 0);

    RecordingWBObject element;
    tagIoParam io;
    // Without a node there is nowhere to write, and save reports failure.
    QVERIFY(!fill->save(&io));
    io.pNode = &element;
    QVERIFY(fill->save(&io));
    QCOMPARE(element.value("class").toString(), QStringLiteral("Flood"));
    // The position and size are the bound of the runs grown by 2, the same 9, 3, 6, 6 as in
    // clickFindsRuns.
    QCOMPARE(element.value("x"), QVariant(9));
    QCOMPARE(element.value("y"), QVariant(3));
    QCOMPARE(element.value("width"), QVariant(6));
    QCOMPARE(element.value("height"), QVariant(6));
    QCOMPARE(element.value("stroke").value<QColor>(), QColor(30, 140, 60));
    QCOMPARE(element.value("opacity").toFloat(), float(QColor(0, 0, 0, 128).alphaF()));
    QCOMPARE(element.value("xmlns:xlink").toString(), QStringLiteral("http://www.w3.org/1999/xlink"));
    // Outside a packaged save the reference is written as it is held.
    QCOMPARE(element.value("xlink:href").toString(), path);
    const QStringList calls = element.calls();
    QVERIFY(calls.indexOf("setOpacity:opacity") < calls.indexOf("setStroke:stroke"));
}

void TestFlood::fileLayout()
{
    // Covers a negative start, a run of one pixel, a coordinate too large for 16 bits and a line
    // of zeros.
    const Lines lines {
        QLine(1, 2, 3, 2), QLine(-4, 5, 6, 5), QLine(7, 8, 7, 8), QLine(100000, 9, 100002, 9), QLine(0, 0, 0, 0)};
    const QByteArray bytes = FillBlockFile::encode(lines);
    // 16 bytes of header, 4 of count and 16 for each of the 5 lines, which are four 32-bit numbers
    // each.
    QCOMPARE(bytes.size(), 100);
    // The literal is split before the 1 because "\01" would be read as one octal character. The
    // length is given because the bytes contain zeros, at which a plain string would end.
    QCOMPARE(bytes.left(16),
        QByteArray("RX\0X11\0"
                   "1\0\0\0\0\x0c\0\0\0",
            16));
    // The count is stored with its high byte first, QDataStream's default order.
    QCOMPARE(bytes.mid(16, 4), QByteArray("\0\0\0\x05", 4));
    // The body is what Qt's data stream writes for the vector, as the fill tool's files hold it.
    QByteArray streamed;
    QDataStream stream(&streamed, QIODevice::WriteOnly);
    // Pinned, so that the expected bytes do not depend on the default version of the Qt in use.
    stream.setVersion(QDataStream::Qt_4_4);
    stream << lines;
    QCOMPARE(bytes.mid(16), streamed);

    QTemporaryDir dir;
    QVERIFY(FillBlockFile::write(dir.path() + "/b.fil", lines));
    QFile file(dir.path() + "/b.fil");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Shows that write puts down what encode returns, with nothing before or after it.
    QCOMPARE(file.readAll(), bytes);
    Lines back;
    QCOMPARE(FillBlockFile::read(dir.path() + "/b.fil", back), FillBlockFile::Status::Ok);
    QCOMPARE(back, lines);
    // back still holds the five lines of the read before, so the check after this one proves that
    // a failed read empties the list.
    QCOMPARE(FillBlockFile::read(dir.path() + "/none.fil", back), FillBlockFile::Status::NotFound);
    QVERIFY(back.isEmpty());
}

void TestFlood::readerRefusesWhatIsNoFile()
{
    // Whatever a caller hands it, the reader neither blocks on a FIFO nor reads a device.
    QTemporaryDir dir;
    const QString fifo = dir.path() + "/fifo.fil";
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // Filled beforehand for the same reason: the refusal has to clear it.
    Lines lines {QLine(1, 1, 1, 1)};
    QCOMPARE(FillBlockFile::read(fifo, lines), FillBlockFile::Status::Damaged);
    QVERIFY(lines.isEmpty());
    // This device never ends, so reading it to the end would not return.
    QCOMPARE(FillBlockFile::read(QStringLiteral("/dev/zero"), lines), FillBlockFile::Status::Damaged);
    // A folder exists but is no file, so the status is Damaged and not NotFound.
    QCOMPARE(FillBlockFile::read(dir.path(), lines), FillBlockFile::Status::Damaged);
}

void TestFlood::readFillBlocks_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: the row makes its own file
    QTest::addColumn<QString>("href");
    // What read is to return. A damaged or refused file still gives true, with no runs; only a
    // missing one gives false.
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("spans");
    // The pattern of the one warning expected, or empty when none is.
    QTest::addColumn<QString>("warning");

    const Lines five {QLine(1, 1, 4, 1), QLine(1, 2, 4, 2), QLine(1, 3, 4, 3), QLine(1, 4, 4, 4), QLine(2, 5, 2, 5)};
    const QByteArray good = FillBlockFile::encode(five);
    const QString damaged = QStringLiteral("damaged");
    QTest::newRow("five runs") << good << "fillblocks/a.fil" << true << 5 << QString();
    QTest::newRow("absolute inside") << good << "@/fillblocks/a.fil" << true << 5 << QString();
    // Replaces only bytes 16 to 19, the count. About 4.3 billion lines of 16 bytes cannot be in a
    // body of 80, so the count must be compared with what is there before memory is reserved for
    // it.
    QByteArray huge = good.left(16) + QByteArray("\xff\xff\xff\xff", 4) + good.mid(20);
    QTest::newRow("count 0xFFFFFFFF") << huge << "fillblocks/a.fil" << true << 0 << damaged;
    // Only the last byte of the fifth run is gone, yet the four complete runs are dropped as well:
    // a damaged file gives no runs at all.
    QTest::newRow("truncated") << good.left(good.size() - 1) << "fillblocks/a.fil" << true << 0 << damaged;
    QTest::newRow("header only") << good.left(16) << "fillblocks/a.fil" << true << 0 << damaged;
    // Two of the four count bytes are left.
    QTest::newRow("count cut short") << good.left(18) << "fillblocks/a.fil" << true << 0 << damaged;
    // Only one list is read, the first; anything after it is not looked at.
    QTest::newRow("two lists") << good + FillBlockFile::encode({QLine(9, 9, 9, 9)}).mid(16) << "fillblocks/a.fil"
                               << true << 5 << QString();
    // The number fits a 32-bit integer, so the stream reads it without error and only a check of
    // the range can refuse it.
    QByteArray far = FillBlockFile::encode({QLine(1, 1, 2000000000, 1)});
    QTest::newRow("coordinate off any page") << far << "fillblocks/a.fil" << true << 0 << damaged;
    // Files the page may not name are not opened; the element still reads and keeps its text.
    QTest::newRow("fifo") << QByteArray() << "fillblocks/fifo.fil" << true << 0 << "not opened";
    QTest::newRow("device") << QByteArray() << "/dev/zero" << true << 0 << "not opened";
    QTest::newRow("outside the document") << QByteArray() << "/etc/passwd" << true << 0 << "not opened";
    // A missing file loses the fill.
    QTest::newRow("missing") << QByteArray() << "fillblocks/none.fil" << false << 0 << "not opened";
    // Compare the row for /etc/passwd: that file exists and is refused, so the element still
    // reads, while here nothing exists at the path and the read fails.
    QTest::newRow("climbs out, missing") << QByteArray() << "../../x.fil" << false << 0 << "not opened";
}

void TestFlood::readFillBlocks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, href);
    QFETCH(bool, read);
    QFETCH(int, spans);
    QFETCH(QString, warning);

    QTemporaryDir working;
    QVERIFY(working.isValid());
    // Rows without bytes get no a.fil, only the folder and the FIFO made below.
    if (!bytes.isEmpty())
        QVERIFY(writeBytes(working.path() + "/fillblocks/a.fil", bytes));
    QVERIFY(QDir().mkpath(working.path() + "/fillblocks"));
    QVERIFY(::mkfifo(QFile::encodeName(working.path() + "/fillblocks/fifo.fil").constData(), 0600) == 0);
    if (href.startsWith('@'))
        href = working.path() + href.mid(1);

    RecordingWBObject element;
    storeFill(element, href);
    tagIoParam io;
    io.pNode = &element;
    io.strTempPath = working.path();
    // Must be set before the read that logs it, and the row fails if the warning does not come.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    FillPtr fill = newFill();
    QCOMPARE(fill->read(&io), read);
    QCOMPARE(spansOf(fill.get()).size(), spans);
    if (!read)
        return;
    // The reference is written back as the page had it when it was not opened.
    RecordingWBObject out;
    // The same parameters are used again with another node, so what save writes cannot be confused
    // with what the page had.
    io.pNode = &out;
    QVERIFY(fill->save(&io));
    // Picks the rows whose file was refused without being opened. A damaged file was opened, and
    // its reference is not compared here.
    if (spans == 0 && warning != QLatin1String("damaged"))
        QCOMPARE(out.value("xlink:href").toString(), href);
}

void TestFlood::readRegistersAgain()
{
    // With re-registration the document's registry hands back the path of its own copy.
    QTemporaryDir working;
    QVERIFY(QDir(working.path()).mkpath("drop") && QDir(working.path()).mkpath("fillblocks"));
    // Same name as the file below but one run instead of two, so the number of runs tells which
    // file was read.
    QVERIFY(FillBlockFile::write(working.path() + "/drop/a.fil", {QLine(3, 4, 9, 4)}));
    // Columns 1 to 5 in rows 1 and 2 take 5 by 2 cells; grown by 2 they give the bound checked at
    // the end, 9 by 6 from (-1,-1).
    QVERIFY(FillBlockFile::write(working.path() + "/fillblocks/a.fil", {QLine(1, 1, 5, 1), QLine(1, 2, 5, 2)}));
    RecordingWBObject element;
    storeFill(element, "drop/a.fil");
    FakeResMgr registry;
    tagIoParam io;
    io.pNode = &element;
    io.strTempPath = working.path();
    io.pResMgr = &registry;
    io.nFlags = IO_REGISTER_ON_READ;
    FillPtr fill = newFill();
    QVERIFY(fill->read(&io));
    QCOMPARE(registry.queries().size(), 1);
    QCOMPARE(registry.queries().first().type, RES_FILLBLOCK);
    // The registry is asked with the resolved path of the file, not with the text "drop/a.fil"
    // from the element.
    QCOMPARE(registry.queries().first().file, QFileInfo(working.path() + "/drop/a.fil").canonicalFilePath());
    QCOMPARE(spansOf(fill.get()).size(), 2);
    tagFileGraphicInfo info;
    fill->invoke(85, &info, 0);
    // From now on the fill holds the path of the document's copy, so that is the one a later save
    // refers to.
    QCOMPARE(info.strPath, QFileInfo(working.path() + "/fillblocks/a.fil").canonicalFilePath());
    // The bound comes from the runs, not from what the element stored.
    QCOMPARE(fill->getGraphicBound(), QRectF(-1, -1, 9, 6));
}

void TestFlood::readColourAndOpacity()
{
    QTemporaryDir working;
    QVERIFY(FillBlockFile::write(working.path() + "/a.fil", {QLine(3, 4, 9, 4)}));
    RecordingWBObject element;
    storeFill(element, "a.fil");
    element.set("opacity", 0.5f);
    tagIoParam io;
    io.pNode = &element;
    io.strTempPath = working.path();
    // The starting colour differs from the stored one in every part, so anything left over from it
    // would show.
    FillPtr fill = newFill(QColor(1, 2, 3, 4));
    QVERIFY(fill->read(&io));
    QCOMPARE(fill->getPenColor().rgb(), FillColour.rgb());
    // 0.5 of 255 is 127.5, rounded to 128.
    QCOMPARE(fill->getPenColor().alpha(), 128);
    element.remove("opacity");
    // Reads into the same fill again: a missing opacity means opaque, and the 128 of the first
    // read must not survive.
    QVERIFY(fill->read(&io));
    QCOMPARE(fill->getPenColor().alpha(), 255);
    element.remove("xlink:href");
    // A fill without a reference has no runs to load, so the read fails.
    QVERIFY(!fill->read(&io));
    io.pNode = nullptr;
    QVERIFY(!fill->read(&io));
}

void TestFlood::replayOnWorkerThread_data()
{
    QTest::addColumn<bool>("withEngine");
    QTest::addColumn<QPointF>("moved");
    QTest::newRow("with engine") << true << QPointF();
    QTest::newRow("without engine") << false << QPointF();
    QTest::newRow("moved") << true << QPointF(40, 30);
}

void TestFlood::replayOnWorkerThread()
{
    QFETCH(bool, withEngine);
    QFETCH(QPointF, moved);
    // Used only to find the runs, at zoom 1; the replay below gets an engine of its own at zoom 2,
    // or none.
    FakePelanor page;
    *page.getImageEx() = QPixmap::fromImage(framedPage(QSize(60, 40), QRect(10, 10, 20, 10)));
    FillPtr fill = newFill();
    fill->invoke(136, &page, 0);
    fill->mousePress(QPointF(15, 15));
    QVERIFY(!spansOf(fill.get()).isEmpty());
    // Moved after the click, so the runs keep their old numbers and replay has to apply the shift
    // itself.
    fill->translate(moved);

    RecordingView view;
    view.resize(240, 240);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Waits for the view's first paint and then clears the records, so that what is recorded
    // afterwards comes from the replay.
    QTRY_VERIFY(!view.threads.isEmpty());
    view.painted = QRegion();
    view.threads.clear();

    FakePelanor engine(2.0f);
    QReplayParam replay;
    prepareReplay(replay, &view, 2.0f, withEngine ? &engine : nullptr);
    prepareReplayFrame(replay, QSize(240, 240), Qt::white);
    // The lambda holds references to locals of this function, so the thread has to end before they
    // go out of scope.
    QThread *thread = QThread::create([&] {
        QPainter painter(replay.getMemImage());
        // Matches the zoom 2 given to prepareReplay, since the runs are in page pixels.
        painter.scale(2, 2);
        fill->replay(&painter, &replay);
    });
    thread->start();
    // Keeps the GUI thread's event loop running while it waits. A plain wait would block that
    // thread, and with it anything the worker leaves for it to do.
    QTRY_VERIFY(thread->isFinished());
    delete thread;

    // The fill shows in the frame where it lies now, and the view repaints that place, on the
    // GUI thread.
    const QPoint centre = ((QPointF(20, 15) + moved) * 2).toPoint();
    // The middle of the white area, (20,15), lies at (40,30) in the frame, or at (120,90) when
    // moved by (40,30).
    QCOMPARE(replay.getMemImage()->pixelColor(centre), FillColour);
    // The repaint may arrive after the worker has finished, so it is waited for as well.
    QTRY_VERIFY(!view.threads.isEmpty());
    for (QThread *t : std::as_const(view.threads))
        QCOMPARE(t, QThread::currentThread());
    const QRectF bound = fill->getRotateBound();
    // With an engine the area is scaled by its zoom of 2; without one the page coordinates are
    // used as they are.
    const QRect expected = withEngine ? QRect(bound.toRect().topLeft() * 2, bound.toRect().size() * 2) : bound.toRect();
    // The part beyond the view is cut off first, as it cannot be painted. For a rectangle
    // QRegion::contains asks for an overlap, not for full cover.
    QVERIFY(view.painted.contains(expected.intersected(view.rect())));
}

// Pixmaps and the view need a full widget application.
QTEST_MAIN(TestFlood)
#include "tst_flood.moc"
