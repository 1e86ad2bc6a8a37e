// Thousands of seeded scribbles through the loaded plug-in. Under the sanitizers this finds
// crashes, endless loops and overflows; every answer must keep the interface's own rules.
#include "ipointslist.h"
#include "morvishclient.h"
#include "scribbler.h"

#include <QtTest>

namespace {
const int DRAWINGS = 4000;
// Joins move segment ends to the crossing of two lines up to about 42 px apart and at least
// 11 degrees apart: some 220 px away at most. Turned answers swing about the shape box's
// centre by up to half its diagonal.
const int MARGIN = 250;

QRect boxOf(const Strokes &strokes)
{
    QRect box;
    for (const Stroke &stroke : strokes) {
        for (const QPoint &p : stroke)
            box = box.isNull() ? QRect(p, QSize(1, 1)) : box.united(QRect(p, QSize(1, 1)));
    }
    return box;
}

bool isKnownType(int type)
{
    return (type >= 0 && type <= 8) || type == IMorvish::RECO_HEXAGON || type == IMorvish::RECO_POLYLINES;
}
} // namespace

class TestMorvishRandom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scribblesKeepTheRules();

private:
    void checkAnswer(const IMorvish *reco, const Strokes &strokes, int drawing);

    MorvishClient m_client;
};

void TestMorvishRandom::initTestCase()
{
    QVERIFY2(m_client.load(), qPrintable(m_client.errorString()));
}

void TestMorvishRandom::checkAnswer(const IMorvish *reco, const Strokes &strokes, int drawing)
{
    const QString where = QString("drawing %1").arg(drawing);
    const RecoAnswer answer = MorvishClient::readAnswer(reco);
    QVERIFY2(isKnownType(answer.type), qPrintable(where));
    QVERIFY2(answer.type != IMorvish::RECO_TRAPEZIUM, qPrintable(where));
    const int expectedCount = answer.type == IMorvish::RECO_HEXAGON ? 6
        : answer.type == IMorvish::RECO_TRIANGLE                    ? 3
        : answer.type >= 5 && answer.type <= 8                      ? 4
        : answer.type >= 1 && answer.type <= 3                      ? 2
                                                                    : 0;
    QCOMPARE(answer.pointCount, expectedCount);
    QVERIFY2(answer.points.isEmpty() || answer.points.size() == answer.pointCount, qPrintable(where));
    if (answer.type != IMorvish::RECO_SQUARE)
        QCOMPARE(answer.angle, 0.0f);
    QVERIFY2(answer.angle >= 0.0f && answer.angle < 360.0f, qPrintable(where));

    const QRect allowed = boxOf(strokes).adjusted(-MARGIN, -MARGIN, MARGIN, MARGIN);
    for (const QPoint &p : answer.points)
        QVERIFY2(allowed.contains(p), qPrintable(where + QString(": point %1,%2").arg(p.x()).arg(p.y())));
    for (const Stroke &polyline : answer.polylines) {
        // A chain whose head was already walked from another segment yields its first point
        // only; the pen skips such polylines.
        QVERIFY2(!polyline.isEmpty(), qPrintable(where));
        for (const QPoint &p : polyline)
            QVERIFY2(allowed.contains(p), qPrintable(where + QString(": polyline %1,%2").arg(p.x()).arg(p.y())));
    }

    // One point too few: nothing is written.
    if (answer.pointCount > 0) {
        QList<QPoint> points(answer.pointCount);
        int count = answer.pointCount - 1;
        float angle = 0.0f;
        reco->getShapePoint(points.data(), count, angle, true, nullptr);
        QCOMPARE(count, 0);
    }
    QList<QPoint> outside {{1, 1}};
    bool closed = true;
    reco->getRecoPolyonData(reco->getRecoPolyonCount(), outside, closed);
    QVERIFY(outside.isEmpty());
    QVERIFY(closed);
}

void TestMorvishRandom::scribblesKeepTheRules()
{
    Scribbler scribbler(20261214);
    IMorvish *reco = m_client.create();
    QVERIFY(reco);
    Strokes held;
    for (int drawing = 0; drawing < DRAWINGS; ++drawing) {
        const Strokes strokes = scribbler.next();
        // Mostly a fresh drawing; sometimes the strokes join those still held, as when the pen
        // comes back within the wait.
        if (drawing % 7 != 3) {
            reco->restoreRecognise();
            held.clear();
        }
        MorvishClient::addStrokes(reco, strokes);
        for (const Stroke &stroke : strokes) {
            if (stroke.size() > 1)
                held.append(stroke);
        }
        if (drawing % 11 == 5) {
            // A one-point stroke handed over anyway adds nothing.
            IPointsList *dot = reco->newPointsList();
            dot->pushPoints(strokes.first().first());
            reco->addPointsList(dot);
        }
        const int type = reco->recognise();
        QCOMPARE(reco->getRecoShapeType(), type);
        checkAnswer(reco, held, drawing);
        if (QTest::currentTestFailed())
            break;
        // Recognising again from the same strokes gives the same answer.
        const RecoAnswer first = MorvishClient::readAnswer(reco);
        reco->recognise();
        const RecoAnswer again = MorvishClient::readAnswer(reco);
        QCOMPARE(again.type, first.type);
        QCOMPARE(again.points, first.points);
        QCOMPARE(again.polylines, first.polylines);
        if (drawing % 13 == 0) {
            reco->release();
            reco = m_client.create();
            held.clear();
        }
    }
    reco->release();
}

QTEST_GUILESS_MAIN(TestMorvishRandom)
#include "tst_morvishrandom.moc"
