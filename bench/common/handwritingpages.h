#ifndef HANDWRITINGPAGES_H
#define HANDWRITINGPAGES_H

// What the document benchmarks share: the large handwriting document read from the shared
// generator (KARVELO_HANDWRITING), its strokes made into pen objects, and the process's peak
// resident memory, which a phase resets before it starts.

#include "igraphicbase.h"
#include "isombrix.h"
#include "qgparam.h"
#include "sharedtypes.h"

#include <QColor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QProcess>
#include <QString>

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

// The "large" preset (200 pages x 200 strokes x 30 points), written into the folder first.
inline QList<Page> loadStrokes(const QString &folder)
{
    const QString json = folder + "/large.json";
    QProcess generator;
    generator.start(QStringLiteral("python3"),
        {QStringLiteral(KARVELO_HANDWRITING), "--preset", "large", "--no-pressure", "--json", json});
    generator.waitForFinished(-1);
    QFile file(json);
    if (generator.exitCode() != 0 || !file.open(QIODevice::ReadOnly))
        return {};
    QList<Page> pages;
    const QJsonArray pageArray = QJsonDocument::fromJson(file.readAll()).object().value("pages").toArray();
    for (const QJsonValue &pageValue : pageArray) {
        Page page;
        for (const QJsonValue &strokeValue : pageValue.toArray()) {
            const QJsonObject o = strokeValue.toObject();
            Stroke s;
            s.color = QColor::fromString(o.value("color").toString().left(7));
            s.width = float(o.value("width").toDouble());
            for (const QJsonValue &p : o.value("points").toArray())
                s.points.append(QPointF(p.toArray().at(0).toDouble(), p.toArray().at(1).toDouble()));
            page.append(s);
        }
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
