#ifndef KARVELO_XMLSTREAM_XMLNUMBERS_H
#define KARVELO_XMLSTREAM_XMLNUMBERS_H

#include <QString>

// The number forms of every XML file the program writes. One formatter for all writers, so the same value is
// rounded alike everywhere; QString::number always uses "." whatever the locale.

// General form with at most 6 significant digits and no trailing zeros: 0.392157, 1024, 1.23457e+06.
inline QString xmlGeneral(double v)
{
    return QString::number(v, 'g', 6);
}

// Fixed form with the given number of decimals: xmlFixed(1.5, 2) is "1.50", xmlFixed(2, 5) is "2.00000".
inline QString xmlFixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

#endif // KARVELO_XMLSTREAM_XMLNUMBERS_H
