#ifndef KARVELO_XMLSTREAM_XMLNUMBERS_H
#define KARVELO_XMLSTREAM_XMLNUMBERS_H

#include <QByteArray>
#include <QString>

#include <charconv>

// The number forms of every XML file the program writes. One formatter for all writers, so the same value is
// rounded alike everywhere, and always with "." whatever the locale.

// General form with at most 6 significant digits and no trailing zeros: 0.392157, 1024, 1.23457e+06.
inline QString xmlGeneral(double v)
{
    return QString::number(v, 'g', 6);
}

// Fixed form with the given number of decimals, digit for digit what printf's "%.*f" writes (ties follow the
// binary value: 0.125 is "0.12"; -0.0 is "-0.00"), since stored files were always written that way.
inline QString xmlFixed(double v, int decimals)
{
    char buf[400];
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return QString::number(v, 'f', decimals);
    return QString::fromLatin1(buf, int(result.ptr - buf));
}

// xmlFixed(v, decimals) appended to out, for lists of numbers built without a string per number.
inline void appendXmlFixed(QByteArray &out, double v, int decimals)
{
    char buf[400];
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        out += QString::number(v, 'f', decimals).toLatin1();
    else
        out.append(buf, int(result.ptr - buf));
}

#endif // KARVELO_XMLSTREAM_XMLNUMBERS_H
