#ifndef PRINTABLETEXT_H
#define PRINTABLETEXT_H

#include <QByteArray>
#include <QString>

// Text from outside (a datagram, a command-line argument) as it may be printed to a terminal or
// a log: control characters, line and paragraph separators and direction overrides are written as
// \xNN or \uNNNN, and a backslash doubled, so the text can neither drive the terminal nor forge a line.
inline QByteArray printableText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7f && u <= 0x9f);
        const bool layout = u == 0x2028 || u == 0x2029 || (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069)
            || u == 0x200e || u == 0x200f || u == 0x061c;
        if (u == '\\')
            out += QStringLiteral("\\\\");
        else if (control)
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if (layout)
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out.toUtf8();
}

#endif // PRINTABLETEXT_H
