#include "qmailmessagewriter.h"

#include <QUrl>

namespace QMailMessageWriter {

namespace {
const char kCrLf[] = "\r\n";

bool isPrintableAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

QString withoutLineBreaks(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            out += c;
    }
    return out;
}

// Text in its canonical form for mail: every line end CR LF.
QString canonicalLineEnds(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// Encoded words of at most 45 bytes of UTF-8 each (60 base64 characters), never splitting a
// character, so each word stays under the 75 characters a reader accepts.
QByteArray encodedWords(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    QByteArray out;
    int start = 0;
    while (start < utf8.size()) {
        int end = qMin(start + 45, int(utf8.size()));
        while (end < utf8.size() && (uchar(utf8.at(end)) & 0xc0) == 0x80)
            --end;
        if (!out.isEmpty())
            out += ' ';
        out += "=?utf-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return out;
}

// A quoted parameter value: quotes and backslashes escaped, control characters dropped.
QByteArray quoted(const QByteArray &value)
{
    QByteArray out("\"");
    for (const char c : value) {
        if (uchar(c) < 0x20 || uchar(c) == 0x7f)
            continue;
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}
} // namespace

QByteArray boundary()
{
    return QByteArrayLiteral("---karvmailerqwertyuiop---");
}

QByteArray delimiter()
{
    return "--" + boundary();
}

QByteArray base64Lines(const QByteArray &input, int lineInput)
{
    // One pass into a buffer of the exact size: a 20 MiB attachment is 400,000 lines.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const qsizetype n = input.size();
    const qsizetype fullLines = n / lineInput;
    const qsizetype rest = n % lineInput;
    const qsizetype lineOut = (lineInput + 2) / 3 * 4;
    QByteArray out(fullLines * (lineOut + 2) + (rest ? (rest + 2) / 3 * 4 + 2 : 0), Qt::Uninitialized);
    const auto *in = reinterpret_cast<const uchar *>(input.constData());
    char *o = out.data();
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype end = qMin(pos + lineInput, n);
        for (; pos + 3 <= end; pos += 3) {
            const uint v = (uint(in[pos]) << 16) | (uint(in[pos + 1]) << 8) | in[pos + 2];
            *o++ = alphabet[(v >> 18) & 63];
            *o++ = alphabet[(v >> 12) & 63];
            *o++ = alphabet[(v >> 6) & 63];
            *o++ = alphabet[v & 63];
        }
        if (pos < end) {
            const bool two = end - pos == 2;
            const uint v = (uint(in[pos]) << 16) | (two ? uint(in[pos + 1]) << 8 : 0u);
            *o++ = alphabet[(v >> 18) & 63];
            *o++ = alphabet[(v >> 12) & 63];
            *o++ = two ? alphabet[(v >> 6) & 63] : '=';
            *o++ = '=';
            pos = end;
        }
        *o++ = '\r';
        *o++ = '\n';
    }
    Q_ASSERT(o == out.constData() + out.size());
    return out;
}

QByteArray headerText(const QString &value)
{
    const QString clean = withoutLineBreaks(value);
    return isPrintableAscii(clean) ? clean.toLatin1() : encodedWords(clean);
}

QByteArray headerBlock(const QString &fromName, const QString &to, const QString &subject)
{
    QByteArray out;
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary() + "\"\r\n";
    out += "from: " + headerText(fromName) + kCrLf;
    out += "to: " + headerText(to) + kCrLf;
    out += "subject: " + headerText(subject) + kCrLf;
    out += kCrLf;
    out += delimiter() + kCrLf;
    return out;
}

QByteArray textPart(const QString &body)
{
    return "Content-Type: text/plain;charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
        + base64Lines(canonicalLineEnds(body).toUtf8(), BodyLineInput);
}

QByteArray attachmentHeaders(const QString &fileName)
{
    QString clean;
    for (const QChar c : fileName) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            clean += c;
    }
    const bool ascii = isPrintableAscii(clean);
    const QByteArray plainName = quoted(ascii ? clean.toLatin1() : encodedWords(clean));
    QByteArray out;
    out += kCrLf + delimiter() + kCrLf;
    out += "Content-Type: text/plain; name=" + plainName + kCrLf;
    out += "Content-disposition: attachment; filename=" + plainName;
    if (!ascii)
        out += "; filename*=utf-8''" + QUrl::toPercentEncoding(clean);
    out += kCrLf;
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    return out;
}

QByteArray closing()
{
    return kCrLf + delimiter() + "--" + kCrLf + kCrLf + "." + kCrLf;
}

bool isPlainAddress(const QString &address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == address.size() - 1 || address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    for (const QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c.isSpace() || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c == QLatin1Char(','))
            return false;
    }
    return true;
}

bool mayPasswordGoInClear(bool encrypted, const QHostAddress &peer)
{
    return encrypted || peer.isLoopback();
}

} // namespace QMailMessageWriter
