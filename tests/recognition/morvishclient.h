#ifndef MORVISHCLIENT_H
#define MORVISHCLIENT_H

#include "imorvish.h"
#include "qmodulelibrary.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

using Stroke = QList<QPoint>;
using Strokes = QList<Stroke>;

// What the recognition pen reads back from one recogniser.
struct RecoAnswer
{
    int type = -1;
    int pointCount = 0;
    // Points written by getShapePoint, count as it returned.
    QList<QPoint> points;
    float angle = 0.0f;
    QRect bound;
    QList<Stroke> polylines;
    QList<bool> closed;
};

// Loads Morvish.so from the program folder as the drawing engine does and talks to it in the
// engine's order.
class MorvishClient
{
public:
    bool load();
    QString errorString() const { return m_lib.errorString(); }

    // A new recogniser from get_interface(); the caller releases it.
    IMorvish *create() const;

    // Hands over the strokes as the pen does: a stroke of fewer than two points is released.
    static void addStrokes(IMorvish *reco, const Strokes &strokes);
    // recognise(), then reads type, points (capacity = the point count) and polylines.
    static RecoAnswer recognise(IMorvish *reco, bool toAxis = false, bool withBound = false);
    static RecoAnswer readAnswer(const IMorvish *reco, bool toAxis = false, bool withBound = false);
    // One whole recognition on a fresh recogniser.
    RecoAnswer recogniseStrokes(const Strokes &strokes, bool toAxis = false) const;

private:
    QModuleLibrary m_lib {"Morvish"};
    IMorvish *(*m_entry)() = nullptr;
};

#endif // MORVISHCLIENT_H
