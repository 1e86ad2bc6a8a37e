#include "attributelists.h"

#include "xmlstream/xmlnumbers.h"

#include <QStringList>

#include <functional>

namespace {

// Pairs "a,b" joined by blanks, two decimals each.
template<typename Pair, typename First, typename Second>
QString fromPairs(const QList<Pair> &pairs, First first, Second second)
{
    QStringList parts;
    for (const Pair &pair : pairs)
        parts << xmlFixed(std::invoke(first, pair), 2) + QLatin1Char(',') + xmlFixed(std::invoke(second, pair), 2);
    return parts.join(QLatin1Char(' '));
}

// Every blank-separated part "a,b[,...]" is one pair: a is the text before the first comma, b the
// text up to the second one.
template<typename Pair> void appendPairs(const QString &strText, QList<Pair> &pairs)
{
    const QStringList parts = strText.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (const QString &part : parts) {
        pairs.append(
            Pair(part.section(QLatin1Char(','), 0, 0).toFloat(), part.section(QLatin1Char(','), 1, 1).toFloat()));
    }
}

} // namespace

namespace AttributeLists {

QString fromPoints(const QList<QPointF> &points)
{
    return fromPairs(points, &QPointF::x, &QPointF::y);
}

QString fromSizes(const QList<QSizeF> &sizes)
{
    return fromPairs(sizes, &QSizeF::width, &QSizeF::height);
}

QString fromInts(const QList<int> &values)
{
    QStringList parts;
    for (int n : values)
        parts << QString::number(n);
    return parts.join(QLatin1Char(','));
}

QString fromWidths(const QList<float> &widths)
{
    QStringList parts;
    for (float w : widths)
        parts << xmlFixed(w, 2);
    return parts.join(QLatin1Char(','));
}

void appendPoints(const QString &strText, QList<QPointF> &points)
{
    appendPairs(strText, points);
}

void appendSizes(const QString &strText, QList<QSizeF> &sizes)
{
    appendPairs(strText, sizes);
}

void appendInts(const QString &strText, QList<int> &values)
{
    const QStringList parts = strText.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (const QString &part : parts)
        values.append(part.toInt());
}

void appendWidths(const QString &strText, QList<float> &widths)
{
    const QStringList parts = strText.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (const QString &part : parts)
        widths.append(part.toFloat());
}

} // namespace AttributeLists
