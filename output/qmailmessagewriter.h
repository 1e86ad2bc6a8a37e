#ifndef QMAILMESSAGEWRITER_H
#define QMAILMESSAGEWRITER_H

#include <QByteArray>
#include <QHostAddress>
#include <QString>

// The bytes of one multipart mail, apart from the socket that carries them: the header block,
// the text part, the attachment parts and the closing lines. Every line ends in CR LF and every
// part is base64, so no line of the message can be a lone ".".
namespace QMailMessageWriter {

constexpr int AttachmentLineInput = 51; // bytes per 68-character line
constexpr int AttachmentChunk = AttachmentLineInput * 10240; // 522,240: whole lines per read
constexpr int BodyLineInput = 57; // bytes per 76-character line

QByteArray boundary(); // "---karvmailerqwertyuiop---"
QByteArray delimiter(); // "--" + boundary

// RFC 4648 base64 of the input in lines of lineInput bytes each, every line ending in CR LF.
QByteArray base64Lines(const QByteArray &input, int lineInput);

// The five header lines and the blank line that ends the block, then the first delimiter.
QByteArray headerBlock(const QString &fromName, const QString &to, const QString &subject);
// The text part: its two headers and the body as UTF-8 in base64.
QByteArray textPart(const QString &body);
// The delimiter and the headers of one attachment part, up to its first data line. The name is
// folded as headerLine does; beyond the quoted name a name that is not ASCII also goes as an
// RFC 2231 "filename*", in numbered continuations when it is long.
QByteArray attachmentHeaders(const QString &fileName);
// The close delimiter and the end of data.
QByteArray closing();

// A header value on one line: printable ASCII stays as it is; anything else, and ASCII with a
// run of 900 characters without a blank, becomes RFC 2047 encoded words. Line breaks are
// removed either way, so a value can never start a header of its own.
QByteArray headerText(const QString &value);
// "name: value" with the value as headerText gives it, folded at its blanks so that a line
// holds at most 78 characters where the value allows and never more than 998. No final CR LF.
QByteArray headerLine(const QByteArray &name, const QString &value);

// One plain local@domain address: no blanks, "<", ">", "," or control characters.
bool isPlainAddress(const QString &address);

// Whether a login may go over this connection: only encrypted, or to this machine itself.
bool mayPasswordGoInClear(bool encrypted, const QHostAddress &peer);

} // namespace QMailMessageWriter

#endif // QMAILMESSAGEWRITER_H
