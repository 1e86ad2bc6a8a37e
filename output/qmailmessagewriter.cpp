#include "qmailmessagewriter.h"

#include <QList>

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

// Encoded words of at most 39 bytes of UTF-8 each (52 base64 characters, 64 in all), never
// splitting a character: each word fits on a folded line of 78 characters with what stands
// around it, and stays under the 75 characters a reader accepts.
QList<QByteArray> encodedWords(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    QList<QByteArray> out;
    int start = 0;
    while (start < utf8.size()) {
        int end = qMin(start + 39, int(utf8.size()));
        while (end < utf8.size() && (uchar(utf8.at(end)) & 0xc0) == 0x80)
            --end;
        out += "=?utf-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return out;
}

// Printable ASCII in pieces at its blanks: each piece after the first starts at a character that
// is not a blank, so joining them with one blank gives the text back and a fold before a piece
// never leaves a line of blanks only.
QList<QByteArray> blankSeparated(const QByteArray &text)
{
    QList<QByteArray> out;
    qsizetype start = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == ' ' && text.at(i + 1) != ' ') {
            out += text.mid(start, i - start);
            start = i + 1;
        }
    }
    out += text.mid(start);
    return out;
}

// Joins the pieces of one header with blanks, folding (CR LF and the blank) before a piece that
// would carry the line past 78 characters. Every piece is far shorter than the 998 a line may
// hold, so no line comes near that limit.
QByteArray folded(const QList<QByteArray> &pieces)
{
    constexpr int width = 78;
    QByteArray out;
    qsizetype lineLength = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QByteArray &piece = pieces.at(i);
        if (i == 0) {
            out = piece;
            lineLength = piece.size();
        } else if (!piece.isEmpty() && lineLength + 1 + piece.size() > width) {
            out += "\r\n " + piece;
            lineLength = 1 + piece.size();
        } else {
            out += ' ' + piece;
            lineLength += 1 + piece.size();
        }
    }
    return out;
}

// A piece of printable ASCII longer than this cannot be folded: the value goes as encoded words.
constexpr int kLongestPlainPiece = 900;

// The pieces of a header value, in the form headerText describes.
QList<QByteArray> valuePieces(const QString &value)
{
    const QString clean = withoutLineBreaks(value);
    if (!isPrintableAscii(clean))
        return encodedWords(clean);
    const QList<QByteArray> pieces = blankSeparated(clean.toLatin1());
    for (const QByteArray &piece : pieces) {
        if (piece.size() > kLongestPlainPiece)
            return encodedWords(clean);
    }
    return pieces;
}

// A quoted parameter value: quotes and backslashes escaped, control characters dropped.
QByteArray quoted(const QByteArray &value)
{
    QByteArray out;
    for (const char c : value) {
        if (uchar(c) < 0x20 || uchar(c) == 0x7f)
            continue;
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// A parameter whose value is a quoted string, in pieces that may be folded: the blanks between
// encoded words or inside a plain name may become folds, and unfolding gives the same value.
QList<QByteArray> quotedParameter(const QByteArray &attribute, const QList<QByteArray> &pieces)
{
    QList<QByteArray> out;
    for (const QByteArray &piece : pieces)
        out += quoted(piece);
    if (out.isEmpty())
        out += QByteArray();
    out.first().prepend(attribute + "=\"");
    out.last().append('"');
    return out;
}

// RFC 2231 percent encoding of one UTF-8 sequence: the characters QUrl leaves as they are stay.
QByteArray percentEncoded(const QByteArray &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : bytes) {
        const uchar u = uchar(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.'
            || u == '_' || u == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

// The RFC 2231 form of a file name in UTF-8. A short name is one "filename*" parameter; a long
// one is split into numbered continuations, never inside a character, each on a line of its own
// once folded.
QList<QByteArray> extendedFileName(const QString &name)
{
    constexpr int segmentLength = 54; // with "filename*NN*=utf-8''" and ";" under 78
    const QByteArray utf8 = name.toUtf8();
    QList<QByteArray> segments {QByteArray()};
    for (qsizetype i = 0; i < utf8.size();) {
        qsizetype end = i + 1;
        while (end < utf8.size() && (uchar(utf8.at(end)) & 0xc0) == 0x80)
            ++end;
        const QByteArray character = percentEncoded(utf8.mid(i, end - i));
        if (segments.last().size() + character.size() > segmentLength)
            segments += QByteArray();
        segments.last() += character;
        i = end;
    }
    if (segments.size() == 1)
        return {"filename*=utf-8''" + segments.first()};
    QList<QByteArray> out;
    for (qsizetype n = 0; n < segments.size(); ++n) {
        out += "filename*" + QByteArray::number(n) + "*=" + (n == 0 ? QByteArray("utf-8''") : QByteArray())
            + segments.at(n) + (n + 1 < segments.size() ? ";" : "");
    }
    return out;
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
    return valuePieces(value).join(' ');
}

QByteArray headerLine(const QByteArray &name, const QString &value)
{
    QList<QByteArray> pieces = valuePieces(value);
    pieces.prepend(name + ':');
    return folded(pieces);
}

QByteArray headerBlock(const QString &fromName, const QString &to, const QString &subject)
{
    QByteArray out;
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary() + "\"\r\n";
    out += headerLine("from", fromName) + kCrLf;
    out += headerLine("to", to) + kCrLf;
    out += headerLine("subject", subject) + kCrLf;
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
    // A plain name is at most a file name long (255 bytes), so its pieces stay far below 998.
    const QList<QByteArray> namePieces = ascii ? blankSeparated(clean.toLatin1()) : encodedWords(clean);
    QList<QByteArray> type {"Content-Type:", "text/plain;"};
    type += quotedParameter("name", namePieces);
    QList<QByteArray> disposition {"Content-disposition:", "attachment;"};
    disposition += quotedParameter("filename", namePieces);
    if (!ascii) {
        disposition.last().append(';');
        disposition += extendedFileName(clean);
    }
    QByteArray out;
    out += kCrLf + delimiter() + kCrLf;
    out += folded(type) + kCrLf;
    out += folded(disposition) + kCrLf;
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
