#ifndef COMMANDSTROKES_H
#define COMMANDSTROKES_H

// What the command benchmarks share: handwriting strokes as point lists from the shared
// generator (KARVELO_HANDWRITING), kept in a JSON file between runs; the wall time of a step;
// and a normal pen drawn along a stroke at its place in a grid over a full-HD page.

#include "igraphicbase.h"
#include "isombrix.h"
#include "qgparam.h"
#include "handwritinggenerator.h"
#include "sharedtypes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace CommandStrokes {

using Stroke = QList<QPointF>;

// Up to `wanted` strokes of 50 pages of 200 strokes of 30 points; the generator, with the
// further arguments (its seed first), writes the file at `path` when it is not there yet.
inline QList<Stroke> load(const QString &path, const QStringList &generatorArgs, int wanted)
{
    if (!QFile::exists(path)) {
        QStringList args {handwritingGenerator(), "--pages", "50", "--strokes", "200", "--points", "30"};
        args << generatorArgs << "--json" << path;
        if (QProcess::execute(QStringLiteral("python3"), args) != 0)
            return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Stroke> out;
    const QJsonArray pages = QJsonDocument::fromJson(file.readAll()).object().value("pages").toArray();
    for (const QJsonValue &p : pages) {
        for (const QJsonValue &s : p.toArray()) {
            Stroke stroke;
            for (const QJsonValue &xy : s.toObject().value("points").toArray()) {
                const QJsonArray a = xy.toArray();
                stroke.append(QPointF(a.at(0).toDouble(), a.at(1).toDouble()));
            }
            out.append(stroke);
            if (out.size() == wanted)
                return out;
        }
    }
    return out;
}

// The wall time of the work in milliseconds.
inline double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The `index`-th pen of a page: a normal pen of width 2 drawn along the stroke, shifted to its
// place in a grid of 40 x 25 cells of 40 pixels.
inline IGraphicBase *gridPen(ISombrix *sombrix, const Stroke &s, int index)
{
    tagPen pen;
    pen.fWidth = 2;
    IGraphicBase *g = sombrix->newGraphic(QStringLiteral("normalpen"));
    QGParam param(&pen);
    g->init(param);
    const QPointF shift((index % 40) * 40.0, (index / 40 % 25) * 40.0);
    g->mousePress(s.first() + shift);
    for (int k = 1; k < s.size(); ++k)
        g->mouseMove(s.at(k) + shift);
    g->mouseRelease(s.last() + shift);
    return g;
}

} // namespace CommandStrokes

#endif // COMMANDSTROKES_H
