/*
 * Loads the recogniser library, feeds strokes to it and copies its answer into plain Qt values.
 * load() must succeed before create() can return a recogniser. From then on the order is strokes,
 * recognition, reading, release, as recogniseStrokes() runs it.
 */
#include "morvishclient.h"

#include "ipointslist.h"

bool MorvishClient::load()
{
    if (!m_lib.load())
        return false;
    m_entry = m_lib.entryPoint<IMorvish *(*)()>();
    return m_entry != nullptr;
}

IMorvish *MorvishClient::create() const
{
    return m_entry ? m_entry() : nullptr;
}

void MorvishClient::addStrokes(IMorvish *reco, const Strokes &strokes)
{
    for (const Stroke &stroke : strokes) {
        IPointsList *list = reco->newPointsList();
        for (const QPoint &p : stroke)
            list->pushPoints(p);
        // A list that is handed over is not released here; only one that is held back is.
        if (list->getCount() > 1)
            reco->addPointsList(list);
        else
            list->release();
    }
}

RecoAnswer MorvishClient::recognise(IMorvish *reco, bool toAxis, bool withBound)
{
    reco->recognise();
    return readAnswer(reco, toAxis, withBound);
}

RecoAnswer MorvishClient::readAnswer(const IMorvish *reco, bool toAxis, bool withBound)
{
    RecoAnswer answer;
    answer.type = reco->getRecoShapeType();
    answer.pointCount = reco->getRecoShapePointCount();
    QList<QPoint> points(answer.pointCount);
    int count = answer.pointCount;
    // The pen passes 90 and relies on the recogniser to set it.
    answer.angle = 90.0f;
    // count goes in as the buffer's capacity and comes back as the number of points written, which
    // is why the list is cut to it.
    reco->getShapePoint(points.data(), count, answer.angle, toAxis, withBound ? &answer.bound : nullptr);
    answer.points = points.mid(0, count);
    if (answer.type == IMorvish::RECO_POLYLINES || count == 0) {
        for (int i = 0; i < reco->getRecoPolyonCount(); ++i) {
            Stroke polyline;
            bool closed = false;
            reco->getRecoPolyonData(i, polyline, closed);
            answer.polylines.append(polyline);
            answer.closed.append(closed);
        }
    }
    return answer;
}

RecoAnswer MorvishClient::recogniseStrokes(const Strokes &strokes, bool toAxis) const
{
    IMorvish *reco = create();
    // Without a loaded library the caller gets a default answer, recognisable by its type of -1.
    if (!reco)
        return RecoAnswer();
    addStrokes(reco, strokes);
    const RecoAnswer answer = recognise(reco, toAxis);
    reco->release();
    return answer;
}
