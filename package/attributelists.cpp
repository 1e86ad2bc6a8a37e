#include "attributelists.h"

#include "xmlstream/xmlnumbers.h"

#include <QStringList>

#include <charconv>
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

// Copies a plain number "-?(0|[1-9][0-9]*)(\.[0-9]+)?" of at most 23 characters into buf; false for
// any other text. Such numbers are what the program writes, and they neither overflow nor underflow
// a float.
bool plainNumber(QStringView text, char (&buf)[24], bool allowFraction)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 23)
        return false;
    qsizetype i = 0;
    if (text[0] == u'-')
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    const qsizetype digits = i - digitsStart;
    if (digits == 0 || (digits > 1 && text[digitsStart] == u'0'))
        return false;
    if (i < n && allowFraction && text[i] == u'.') {
        const qsizetype fractionStart = ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        if (i == fractionStart)
            return false;
    }
    if (i != n)
        return false;
    for (qsizetype k = 0; k < n; ++k)
        buf[k] = char(text[k].unicode());
    return true;
}

// The value QString::toFloat gives for text. The forms the program writes are read here in one
// pass; every other text (exponents, blanks, signs, "nan", garbage) goes to QString's own reader,
// so the answers stay the same bit for bit.
float readFloat(QStringView text)
{
    char buf[24];
    if (plainNumber(text, buf, true)) {
        double value = 0;
        const auto result = std::from_chars(buf, buf + text.size(), value);
        // toFloat reads a double and narrows it: the same two roundings here.
        if (result.ec == std::errc() && result.ptr == buf + text.size())
            return float(value);
    }
    return text.toFloat();
}

// The value QString::toInt gives for text, the same way.
int readInt(QStringView text)
{
    char buf[24];
    if (text.size() <= 10 && plainNumber(text, buf, false)) {
        int value = 0;
        const auto result = std::from_chars(buf, buf + text.size(), value);
        if (result.ec == std::errc() && result.ptr == buf + text.size())
            return value;
    }
    return text.toInt();
}

// Calls read for every part of text between separators, empty parts too (as QString::split with
// Qt::KeepEmptyParts would give them).
template<typename Read> void forEachPart(QStringView text, char16_t separator, Read read)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(separator, start);
        if (end < 0) {
            read(text.mid(start));
            return;
        }
        read(text.mid(start, end - start));
        start = end + 1;
    }
}

// Every blank-separated part "a,b[,...]" is one pair: a is the text before the first comma, b the
// text up to the second one.
template<typename Pair> void appendPairs(const QString &strText, QList<Pair> &pairs)
{
    pairs.reserve(pairs.size() + strText.count(QLatin1Char(' ')) + 1);
    forEachPart(strText, u' ', [&pairs](QStringView part) {
        const qsizetype first = part.indexOf(u',');
        if (first < 0) {
            pairs.append(Pair(readFloat(part), 0.0f));
            return;
        }
        const qsizetype second = part.indexOf(u',', first + 1);
        const QStringView b = second < 0 ? part.mid(first + 1) : part.mid(first + 1, second - first - 1);
        pairs.append(Pair(readFloat(part.left(first)), readFloat(b)));
    });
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
    forEachPart(strText, u',', [&values](QStringView part) { values.append(readInt(part)); });
}

void appendWidths(const QString &strText, QList<float> &widths)
{
    forEachPart(strText, u',', [&widths](QStringView part) { widths.append(readFloat(part)); });
}

} // namespace AttributeLists
