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
    QByteArray text;
    text.reserve(pairs.size() * 16);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (i > 0)
            text += ' ';
        appendXmlFixed(text, std::invoke(first, pairs[i]), 2);
        text += ',';
        appendXmlFixed(text, std::invoke(second, pairs[i]), 2);
    }
    return QString::fromLatin1(text);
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

// The value QString::toFloat gives for text: plain numbers through from_chars, every other text
// (exponents, blanks, signs, "nan", garbage) through QString's own reader, so the answers stay the
// same bit for bit.
float readFloatSlow(QStringView text)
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

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
    1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common case of readFloatSlow without its copies: a plain number of at most 15 digits. Its
// digits form an integer below 2^53 and its decimals a power of ten up to 1e22, both exact in a
// double, so their quotient is the correctly rounded value, the same one from_chars gives.
// False for every other text, which then takes the slow way.
bool readFloatQuick(const char16_t *p, const char16_t *end, float &out)
{
    const qsizetype n = end - p;
    if (n == 0 || n > 23)
        return false;
    const bool negative = *p == u'-';
    if (negative)
        ++p;
    const char16_t *const digitsStart = p;
    quint64 mantissa = 0;
    while (p != end && *p >= u'0' && *p <= u'9')
        mantissa = mantissa * 10 + quint64(*p++ - u'0');
    const qsizetype digits = p - digitsStart;
    if (digits == 0 || (digits > 1 && *digitsStart == u'0'))
        return false;
    qsizetype decimals = 0;
    if (p != end && *p == u'.') {
        const char16_t *const fractionStart = ++p;
        while (p != end && *p >= u'0' && *p <= u'9')
            mantissa = mantissa * 10 + quint64(*p++ - u'0');
        decimals = p - fractionStart;
        if (decimals == 0)
            return false;
    }
    if (p != end || digits + decimals > 15)
        return false;
    double value = double(mantissa);
    if (decimals > 0)
        value /= kExactPowersOfTen[decimals];
    out = float(negative ? -value : value);
    return true;
}

float readFloat(const char16_t *begin, const char16_t *end)
{
    float value;
    if (readFloatQuick(begin, end, value))
        return value;
    return readFloatSlow(QStringView(begin, end));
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

const char16_t *find(const char16_t *p, const char16_t *end, char16_t c)
{
    while (p != end && *p != c)
        ++p;
    return p;
}

// Calls read for every part [begin, end) of text between separators, empty parts too (as
// QString::split with Qt::KeepEmptyParts would give them).
template<typename Read> void forEachPart(const QString &text, char16_t separator, Read read)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *const end = p + text.size();
    for (;;) {
        const char16_t *const partEnd = find(p, end, separator);
        read(p, partEnd);
        if (partEnd == end)
            return;
        p = partEnd + 1;
    }
}

// Every blank-separated part "a,b[,...]" is one pair: a is the text before the first comma, b the
// text up to the second one.
template<typename Pair> void appendPairs(const QString &strText, QList<Pair> &pairs)
{
    pairs.reserve(pairs.size() + strText.count(QLatin1Char(' ')) + 1);
    forEachPart(strText, u' ', [&pairs](const char16_t *begin, const char16_t *end) {
        const char16_t *const first = find(begin, end, u',');
        if (first == end) {
            pairs.append(Pair(readFloat(begin, end), 0.0f));
            return;
        }
        const float a = readFloat(begin, first);
        pairs.append(Pair(a, readFloat(first + 1, find(first + 1, end, u','))));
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
    QByteArray text;
    text.reserve(widths.size() * 6);
    for (qsizetype i = 0; i < widths.size(); ++i) {
        if (i > 0)
            text += ',';
        appendXmlFixed(text, widths[i], 2);
    }
    return QString::fromLatin1(text);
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
    forEachPart(strText, u',',
        [&values](const char16_t *begin, const char16_t *end) { values.append(readInt(QStringView(begin, end))); });
}

void appendWidths(const QString &strText, QList<float> &widths)
{
    widths.reserve(widths.size() + strText.count(QLatin1Char(',')) + 1);
    forEachPart(
        strText, u',', [&widths](const char16_t *begin, const char16_t *end) { widths.append(readFloat(begin, end)); });
}

} // namespace AttributeLists
