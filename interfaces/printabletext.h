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

// Text from outside in a message a person reads; outsidetext.h has the rest of the rules for boxes
// and labels.
namespace OutsideText {

// Characters of one outside text in a message; a longer one is cut in its middle, so that its
// start (where it is) and its end (its name) both stay.
constexpr int MaxShown = 120;

namespace Detail {

inline QString cutInMiddle(const QString &text, int maxChars)
{
    if (text.size() <= maxChars)
        return text;
    qsizetype head = maxChars / 3;
    qsizetype tail = maxChars - head - 1;
    // A pair of surrogates stays whole or goes whole.
    if (head > 0 && text.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.left(head) + QChar(0x2026) + text.right(tail);
}

} // namespace Detail

// An outside text as a message shows it: control, line-breaking and direction characters written
// out (\xNN, \uNNNN), so that it cannot forge a line, and a long one cut in its middle.
inline QString shown(const QString &outside, int maxChars = MaxShown)
{
    return Detail::cutInMiddle(QString::fromUtf8(printableText(outside)), maxChars);
}

} // namespace OutsideText

#endif // PRINTABLETEXT_H
