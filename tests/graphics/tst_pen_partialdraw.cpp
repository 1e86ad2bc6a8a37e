// A pen drawn over part of the page, as the page repaints an area, paints every pixel of that
// area as a drawing of the whole pen does: strokes are left out only when they cannot reach it.
#include "fakes/releasegraphic.h"
#include "qgparam.h"
#include "qgraphicbrushpen.h"
#include "qgraphicflatpen.h"
#include "qgraphicnormalpen.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

using PenPtr = std::unique_ptr<IGraphicBase, ReleaseGraphic>;

// Short strokes on a grid, among them some whose points stay outside the area but whose width
// reaches into it; a brush pen's points get widths far beyond the pen's own. Long strokes run
// across the whole pen instead, in and out of every area, one of them doubling back on itself.
PenPtr makePen(const QString &kind, float width, bool longStrokes)
{
    PenPtr pen;
    if (kind == QLatin1String("brushpen"))
        pen.reset(new QGraphicBrushPen);
    else if (kind == QLatin1String("flatpen"))
        pen.reset(new QGraphicFlatPen);
    else
        pen.reset(new QGraphicNormalPen);
    tagPen record;
    record.fWidth = width;
    record.color = Qt::black;
    QGParam param(&record);
    pen->init(param);
    QList<QList<QPointF>> strokes;
    QList<QList<QBrushPointF>> brushStrokes;
    int n = 0;
    for (int row = 0; longStrokes && row < 9; ++row) {
        QList<QPointF> stroke;
        for (qreal x = 12; x < 428; x += 3.7)
            stroke << QPointF(x, 25 + row * 31 + 18 * std::sin(x / (9 + row)));
        if (row == 4) {
            for (qreal x = 428; x > 60; x -= 6.1)
                stroke << QPointF(x, 150 + 40 * std::cos(x / 23));
        }
        QList<QBrushPointF> brush;
        for (const QPointF &p : std::as_const(stroke))
            brush << QBrushPointF(p, float(1 + (n++ * 5) % 19));
        strokes << stroke;
        brushStrokes << brush;
    }
    if (longStrokes) {
        // Along the top of the first area, just outside it: only its width reaches in.
        QList<QPointF> stroke;
        for (qreal x = 15; x < 425; x += 4.3)
            stroke << QPointF(x, 76 + 0.4 * std::sin(x / 5));
        QList<QBrushPointF> brush;
        for (const QPointF &p : std::as_const(stroke))
            brush << QBrushPointF(p, 12);
        strokes << stroke;
        brushStrokes << brush;
    }
    for (int y = 20; y < 300 && !longStrokes; y += 23) {
        for (int x = 20; x < 400; x += 29, ++n) {
            QList<QPointF> stroke {QPointF(x, y), QPointF(x + 9.5, y + 4.25), QPointF(x + 3, y + 12.5)};
            if (n % 7 == 0)
                stroke = {QPointF(x + 0.5, y + 0.5)};
            QList<QBrushPointF> brush;
            for (const QPointF &p : std::as_const(stroke))
                brush << QBrushPointF(p, float(1 + (n * 5) % 19));
            strokes << stroke;
            brushStrokes << brush;
        }
    }
    if (kind == QLatin1String("brushpen"))
        pen->invoke(87, &brushStrokes, 0);
    else
        pen->invoke(87, &strokes, 0);
    pen->calcBound();
    return pen;
}

// The pen drawn as the page draws it over `area` (page units) at the zoom.
QImage drawn(IGraphicBase *pen, float zoom, const QRectF *area)
{
    QImage image(QSize(440, 340) * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QRectF clip = area ? *area : QRectF(0, 0, 440, 340);
    if (area)
        painter.setClipRect(QRectF(clip.topLeft() * zoom, clip.size() * zoom));
    painter.scale(zoom, zoom);
    pen->draw(&painter, area ? &clip : nullptr, true);
    return image;
}

} // namespace

class TestPenPartialDraw : public QObject
{
    Q_OBJECT

private slots:
    void sameInsideTheArea_data();
    void sameInsideTheArea();
};

void TestPenPartialDraw::sameInsideTheArea_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<bool>("transformed");
    QTest::addColumn<bool>("longStrokes");

    for (const char *kind : {"normalpen", "brushpen", "flatpen"}) {
        QTest::addRow("%s", kind) << QString::fromLatin1(kind) << 6.0f << 1.0f << false << false;
        QTest::addRow("%s, width 1, zoom 2", kind) << QString::fromLatin1(kind) << 1.0f << 2.0f << false << false;
        QTest::addRow("%s, turned, scaled, mirrored", kind)
            << QString::fromLatin1(kind) << 9.0f << 1.0f << true << false;
        QTest::addRow("%s, long strokes", kind) << QString::fromLatin1(kind) << 4.0f << 1.0f << false << true;
        QTest::addRow("%s, long strokes, width 12", kind)
            << QString::fromLatin1(kind) << 12.0f << 1.0f << false << true;
        QTest::addRow("%s, long strokes, width 1, zoom 2", kind)
            << QString::fromLatin1(kind) << 1.0f << 2.0f << false << true;
        QTest::addRow("%s, long strokes, width 3, zoom 2", kind)
            << QString::fromLatin1(kind) << 3.0f << 2.0f << false << true;
        QTest::addRow("%s, long strokes turned, scaled, mirrored", kind)
            << QString::fromLatin1(kind) << 7.0f << 1.0f << true << true;
    }
}

void TestPenPartialDraw::sameInsideTheArea()
{
    QFETCH(QString, kind);
    QFETCH(float, width);
    QFETCH(float, zoom);
    QFETCH(bool, transformed);
    QFETCH(bool, longStrokes);

    PenPtr pen = makePen(kind, width, longStrokes);
    if (transformed) {
        pen->scaleByRate(QSizeF(0.6, 1.4));
        pen->rotate(30);
        pen->setHFlip(true);
    }
    const QImage whole = drawn(pen.get(), zoom, nullptr);
    for (const QRectF &area : {QRectF(100, 80, 60, 40), QRectF(33.5, 150.25, 17, 90), QRectF(250, 20, 5, 5)}) {
        const QImage part = drawn(pen.get(), zoom, &area);
        const QRect pixels = QRectF(area.topLeft() * zoom, area.size() * zoom).toAlignedRect();
        int differing = 0;
        for (int y = pixels.top() + 1; y < pixels.bottom(); ++y)
            for (int x = pixels.left() + 1; x < pixels.right(); ++x)
                differing += part.pixel(x, y) != whole.pixel(x, y);
        QVERIFY2(differing == 0,
            qPrintable(QStringLiteral("%1 pixels differ in (%2, %3, %4 x %5)")
                           .arg(differing)
                           .arg(area.x())
                           .arg(area.y())
                           .arg(area.width())
                           .arg(area.height())));
        // Something of the pen shows there, or the comparison would prove nothing.
        QImage blank(pixels.size(), part.format());
        blank.fill(Qt::white);
        QVERIFY(part.copy(pixels) != blank);
    }
}

QTEST_MAIN(TestPenPartialDraw)
#include "tst_pen_partialdraw.moc"
