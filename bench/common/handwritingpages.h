#ifndef HANDWRITINGPAGES_H
#define HANDWRITINGPAGES_H

// What the document benchmarks share: the large handwriting document read from the shared
// generator (KARVELO_HANDWRITING), its strokes made into pen objects, and the process's peak
// resident memory, which a phase resets before it starts.

#include "igraphicbase.h"
#include "isombrix.h"
#include "qgparam.h"
#include "handwritinggenerator.h"
#include "sharedtypes.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QProcess>
#include <QString>

#include <cstdio>

namespace HandwritingPages {

struct Stroke
{
    QColor color;
    float width = 1.0f;
    QList<QPointF> points;
};
using Page = QList<Stroke>;

inline void resetPeakMemory()
{
    QFile refs("/proc/self/clear_refs");
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

inline double peakMemoryMiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Runs the phase once and prints its wall time and the peak resident memory reached during it,
// the name in a column `width` wide; a phase answers false when it failed.
template<typename Phase> void timePhase(const char *name, int width, Phase phase)
{
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    const bool ok = phase();
    std::printf("%-*s %10.1f ms   peak %8.1f MiB%s\n", width, name, timer.nsecsElapsed() / 1e6, peakMemoryMiB(),
        ok ? "" : "   FAILED");
    std::fflush(stdout);
}

// One stroke of the generator's JSON: colour, width and points.
inline Stroke strokeOf(const QJsonObject &o)
{
    Stroke s;
    s.color = QColor::fromString(o.value("color").toString().left(7));
    s.width = float(o.value("width").toDouble());
    for (const QJsonValue &p : o.value("points").toArray())
        s.points.append(QPointF(p.toArray().at(0).toDouble(), p.toArray().at(1).toDouble()));
    return s;
}

// One page of `strokes` strokes of `points` points from the generator's seed, written to the
// JSON file first; none when the generator fails.
inline Page generatePage(const QString &json, int strokes, int points, int seed)
{
    QProcess generator;
    generator.start(QStringLiteral("python3"),
        {handwritingGenerator(), "--pages", "1", "--strokes", QString::number(strokes), "--points",
            QString::number(points), "--seed", QString::number(seed), "--no-pressure", "--json", json});
    generator.waitForFinished(-1);
    QFile file(json);
    if (generator.exitCode() != 0 || !file.open(QIODevice::ReadOnly))
        return {};
    Page list;
    const QJsonArray page = QJsonDocument::fromJson(file.readAll()).object().value("pages").toArray().at(0).toArray();
    for (const QJsonValue &value : page)
        list.append(strokeOf(value.toObject()));
    return list;
}

// The "large" preset (200 pages x 200 strokes x 30 points), or as many pages of as many strokes
// of 30 points as asked, written into the folder first.
inline QList<Page> loadStrokes(const QString &folder, int pageCount = 0, int strokeCount = 0)
{
    const QString json = folder + "/large.json";
    QStringList arguments {handwritingGenerator(), "--no-pressure", "--json", json};
    if (pageCount > 0 && strokeCount > 0)
        arguments << "--pages" << QString::number(pageCount) << "--strokes" << QString::number(strokeCount)
                  << "--points"
                  << "30";
    else
        arguments << "--preset"
                  << "large";
    QProcess generator;
    generator.start(QStringLiteral("python3"), arguments);
    generator.waitForFinished(-1);
    QFile file(json);
    if (generator.exitCode() != 0 || !file.open(QIODevice::ReadOnly))
        return {};
    QList<Page> pages;
    const QJsonArray pageArray = QJsonDocument::fromJson(file.readAll()).object().value("pages").toArray();
    for (const QJsonValue &pageValue : pageArray) {
        Page page;
        for (const QJsonValue &strokeValue : pageValue.toArray())
            page.append(strokeOf(strokeValue.toObject()));
        pages.append(page);
    }
    return pages;
}

// A normal pen drawn along the stroke, as the pointer would draw it.
inline IGraphicBase *makeStroke(ISombrix *sombrix, const Stroke &s)
{
    IGraphicBase *g = sombrix->newGraphic(QStringLiteral("normalpen"));
    tagPen pen;
    pen.fWidth = s.width;
    pen.color = s.color;
    QGParam param(&pen);
    g->init(param);
    g->mousePress(s.points.first());
    for (int i = 1; i < s.points.size(); ++i)
        g->mouseMove(s.points.at(i));
    g->mouseRelease(s.points.last());
    return g;
}

} // namespace HandwritingPages

#endif // HANDWRITINGPAGES_H
