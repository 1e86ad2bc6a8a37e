// The parts of a mail that need no server: base64, header values, attachment headers, the
// address check, the decision whether a password may travel, and the attachment list limit.
#include "qemaillib.h"
#include "qmailmessagewriter.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTest>

namespace {
// Reads back header text written as RFC 2047 encoded words (blank-separated) or plain ASCII.
QString decodeHeader(const QByteArray &value)
{
    // The anchors make the pattern cover the whole word, so stray text before or after an encoded
    // word is a mismatch. The one capture is the base64 part.
    static const QRegularExpression word(QStringLiteral("^=\\?utf-8\\?B\\?([A-Za-z0-9+/=]*)\\?=$"));
    if (!value.startsWith("=?"))
        return QString::fromLatin1(value);
    QByteArray utf8;
    // Blanks between encoded words separate them and are not part of the text, so the pieces are
    // joined without them. A blank that belongs to the value is inside the base64.
    for (const QByteArray &part : value.split(' ')) {
        const QRegularExpressionMatch m = word.match(QString::fromLatin1(part));
        // The offending word is returned as the result, so the caller's QCOMPARE fails and shows
        // it.
        if (!m.hasMatch())
            return QStringLiteral("<not an encoded word: %1>").arg(QString::fromLatin1(part));
        utf8 += QByteArray::fromBase64(m.captured(1).toLatin1());
    }
    return QString::fromUtf8(utf8);
}
} // namespace

class TestMailMessage : public QObject
{
    Q_OBJECT
private slots:
    void base64Vectors_data();
    void base64Vectors();
    void attachmentLines_data();
    void attachmentLines();
    void headerText_data();
    void headerText();
    void headerLineFolds_data();
    void headerLineFolds();
    void headerBlockKeepsFiveLines();
    void attachmentName_data();
    void attachmentName();
    void plainAddress_data();
    void plainAddress();
    void passwordInClear_data();
    void passwordInClear();
    void serverWithPort_data();
    void serverWithPort();
    void attachmentLimit();
};

// Lengths 0 to 6 pass through each padding case twice: one byte over a group of three gives "==",
// two give "=", a full group gives none.
void TestMailMessage::base64Vectors_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==");
    QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=");
    QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v");
    QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==");
    QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=");
    QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
    // The three bytes split into the six-bit values 62, 63, 62, 63, which are the two characters
    // of the alphabet that are neither letters nor digits.
    QTest::newRow("high bytes") << QByteArray("\xfb\xff\xbf", 3) << QByteArray("+/+/");
}

void TestMailMessage::base64Vectors()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    // The old content shows that the result replaces what the target held instead of being
    // appended to it.
    QByteArray out("old");
    // The return value is the encoded length, 0 for empty input; a null target is answered with
    // -1.
    QCOMPARE(QEmailLib::encrypt_b64(&out, input), expected.size());
    QCOMPARE(out, expected);
    QCOMPARE(QEmailLib::encrypt_b64(nullptr, input), -1);
}

// A full line takes 51 bytes, 17 groups of three, and so has 17 * 4 = 68 characters. Byte 52 opens
// a second line of four characters. The lengths leave out the CR LF, and empty input gives no
// line.
void TestMailMessage::attachmentLines_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("lineLengths");
    QTest::newRow("empty") << 0 << QList<int>();
    QTest::newRow("one byte") << 1 << QList<int> {4};
    QTest::newRow("one line") << 51 << QList<int> {68};
    QTest::newRow("one line and one byte") << 52 << QList<int> {68, 4};
    QTest::newRow("two lines") << 102 << QList<int> {68, 68};
}

void TestMailMessage::attachmentLines()
{
    QFETCH(int, size);
    QFETCH(QList<int>, lineLengths);
    // Steps of 7 do not repeat a byte value within 256 positions, so at up to 102 bytes a lost or
    // swapped byte shows in the comparison.
    QByteArray input(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        input[i] = char(i * 7 + 3);
    const QByteArray out = QMailMessageWriter::base64Lines(input, QMailMessageWriter::AttachmentLineInput);
    QList<int> lengths;
    QByteArray decoded;
    // The CR LF at the end leaves an empty last piece after the split, as empty output does; both
    // are skipped.
    for (const QByteArray &line : out.split('\n')) {
        if (line.isEmpty())
            continue;
        QVERIFY2(line.endsWith('\r'), "every line ends in CR LF");
        lengths << int(line.size() - 1);
        // Lines can be decoded one by one because 51 is a multiple of three: padding can occur on
        // the last line but not in the middle of the data.
        decoded += QByteArray::fromBase64(line.chopped(1));
    }
    QCOMPARE(lengths, lineLengths);
    QCOMPARE(decoded, input);
    QVERIFY(out.isEmpty() || out.endsWith("\r\n"));
    // 52 bytes leave one byte for the last line, which needs two padding characters.
    if (size == 52)
        QVERIFY(out.endsWith("==\r\n"));
}

void TestMailMessage::headerText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("encoded");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("ascii") << "Lesson 3" << false << "Lesson 3";
    QTest::newRow("empty") << "" << false << "";
    // Line breaks are dropped and not replaced by a blank, hence "HiBcc". What follows the break
    // stays in the same value and cannot start a header of its own.
    QTest::newRow("line breaks") << "Hi\r\nBcc: c@x.org" << false << "HiBcc: c@x.org";
    QTest::newRow("lone LF") << "a\nb" << false << "ab";
    QTest::newRow("accent") << QString::fromUtf8("Ren\xc3\xa9") << true << QString::fromUtf8("Ren\xc3\xa9");
    const QString greek
        = QString::fromUtf8("\xce\x9c\xce\xac\xce\xb8\xce\xb7\xce\xbc\xce\xb1 "
                            "\xce\xb3\xce\xb5\xcf\x89\xce\xbc\xce\xb5\xcf\x84\xcf\x81\xce\xaf\xce\xb1\xcf\x82");
    // One copy is 33 bytes of UTF-8, three are 99. A word of 75 characters has 12 of framing and
    // room for 60 of base64, or 45 bytes, so the value needs at least three words.
    QTest::newRow("greek, long") << greek + greek + greek << true << greek + greek + greek;
    QTest::newRow("greek with break") << greek + "\r\nBcc: c@x.org" << true << greek + "Bcc: c@x.org";
}

void TestMailMessage::headerText()
{
    QFETCH(QString, value);
    QFETCH(bool, encoded);
    QFETCH(QString, readBack);
    const QByteArray out = QMailMessageWriter::headerText(value);
    QVERIFY(!out.contains('\r') && !out.contains('\n'));
    // A value that is plain ASCII must pass unencoded; the encoded form is expected just where the
    // row asks for it.
    QCOMPARE(out.startsWith("=?utf-8?B?"), encoded);
    for (const QByteArray &word : out.split(' '))
        QVERIFY2(!encoded || word.size() <= 75, word.constData());
    QCOMPARE(decodeHeader(out), readBack);
}

// 78 is the line width mail aims at, 998 the most a line may have without its CR LF. The width
// column is 998 in the one row whose word cannot be folded but may still go out plain.
void TestMailMessage::headerLineFolds_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("width");
    QTest::newRow("short") << "Week 3" << 1 << 78;
    QTest::newRow("ASCII words") << QStringLiteral("fractions and decimals ").repeated(10) << 4 << 78;
    // "subject: " and 70 letters make 79 characters, one too many, so the value starts on the
    // second line and the b's go to a third. The two blanks at that fold must not end up as a line
    // of their own.
    QTest::newRow("two blanks at a fold") << QString(70, 'a') + "  " + QString(70, 'b') << 3 << 78;
    QTest::newRow("accented") << QString(120, QChar(0xe9)) << 7 << 78;
    // A word of 1200 characters has no blank to fold at and is longer than 998, so it has to go
    // out as encoded words. The 900 of the next row fit on one continuation line and stay plain.
    QTest::newRow("one long word") << QString(1200, 'y') << 31 << 78;
    QTest::newRow("longest plain word") << QString(900, 'y') << 2 << 998;
}

// "subject: " and the value, folded: the lines, their width, and unfolding gives headerText back.
void TestMailMessage::headerLineFolds()
{
    QFETCH(QString, value);
    QFETCH(int, lines);
    QFETCH(int, width);
    const QByteArray line = QMailMessageWriter::headerLine("subject", value);
    const QList<QByteArray> parts = line.split('\n');
    QCOMPARE(parts.size(), lines);
    for (int i = 0; i < parts.size(); ++i) {
        // The parts before the last still carry the CR of their line end, which does not count
        // towards the width. The last part has no line end: headerLine() leaves that to its
        // caller.
        const QByteArray text = i + 1 < parts.size() ? parts.at(i).chopped(1) : parts.at(i);
        QVERIFY2(text.size() <= width, text.constData());
        QVERIFY(i + 1 == parts.size() || parts.at(i).endsWith('\r'));
        // A continuation line belongs to the header above it because it starts with a blank. It
        // must also hold something besides blanks.
        QVERIFY(i == 0 || (text.startsWith(' ') && !text.trimmed().isEmpty()));
    }
    // Folding puts a CR LF in front of a blank that is already there, so taking the breaks out
    // must restore the unfolded line exactly.
    QByteArray unfolded = line;
    unfolded.replace("\r\n", "");
    QCOMPARE(unfolded, "subject: " + QMailMessageWriter::headerText(value));
    QCOMPARE(decodeHeader(QMailMessageWriter::headerText(value)), value);
}

void TestMailMessage::headerBlockKeepsFiveLines()
{
    // The sender's name and the subject both contain a line break followed by something that looks
    // like a header. The count of lines below shows that neither becomes one.
    const QByteArray block
        = QMailMessageWriter::headerBlock(QString::fromUtf8("Ren\xc3\xa9\r\nX: y"), "a@x.org", "Hello\r\nBcc: c@x.org");
    const QList<QByteArray> lines = block.split('\n');
    QCOMPARE(lines.size(), 8); // five headers, the blank line, the delimiter, the empty rest
    QCOMPARE(lines.at(0), QByteArray("MIME-Version: 1.0\r"));
    QCOMPARE(lines.at(1), QByteArray("Content-Type: multipart/mixed; boundary=\"---karvmailerqwertyuiop---\"\r"));
    // The accent forces the encoded form, so the start of the line is enough here; the words
    // themselves are covered by headerText().
    QVERIFY(lines.at(2).startsWith("from: =?utf-8?B?"));
    QCOMPARE(lines.at(3), QByteArray("to: a@x.org\r"));
    QCOMPARE(lines.at(4), QByteArray("subject: HelloBcc: c@x.org\r"));
    QCOMPARE(lines.at(5), QByteArray("\r"));
    // The boundary itself starts with three dashes, and a delimiter line puts two more in front of
    // it, which makes five.
    QCOMPARE(lines.at(6), QByteArray("-----karvmailerqwertyuiop---\r"));
}

void TestMailMessage::attachmentName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("typeLine");
    QTest::addColumn<QByteArray>("dispositionLine");
    QTest::newRow("plain") << "lesson.kvd" << QByteArray("Content-Type: text/plain; name=\"lesson.kvd\"")
                           << QByteArray("Content-disposition: attachment; filename=\"lesson.kvd\"");
    // Inside the quoted name a quote and a backslash each get a backslash in front; the C++
    // literal doubles them once more.
    QTest::newRow("quote and backslash") << "a\"b\\c.kvd"
                                         << QByteArray("Content-Type: text/plain; name=\"a\\\"b\\\\c.kvd\"")
                                         << QByteArray("Content-disposition: attachment; filename=\"a\\\"b\\\\c.kvd\"");
    QTest::newRow("control characters") << "a\r\nb\t.kvd" << QByteArray("Content-Type: text/plain; name=\"ab.kvd\"")
                                        << QByteArray("Content-disposition: attachment; filename=\"ab.kvd\"");
    // A name outside ASCII is given twice in the disposition: as an encoded word in quotes, and in
    // the extended form with percent-coded UTF-8, where the Greek letter's bytes CE B1 become
    // %CE%B1.
    QTest::newRow("greek") << QString::fromUtf8("\xce\xb1.kvd")
                           << QByteArray("Content-Type: text/plain; name=\"=?utf-8?B?zrEua3Zk?=\"")
                           << QByteArray("Content-disposition: attachment; filename=\"=?utf-8?B?zrEua3Zk?=\";\r\n "
                                         "filename*=utf-8''%CE%B1.kvd");
    // Long names: the quoted name is folded between its encoded words, the extended one split
    // into numbered parts that never cut a character.
    const QString longGreek = QString(30, QChar(0x3b1)) + ".kvd";
    // The 30 letters fall into extended parts of 9, 9, 9 and 3. The character set stands in part 0
    // alone and holds for the parts after it.
    QTest::newRow("long greek")
        << longGreek
        << QByteArray("Content-Type: text/plain;\r\n"
                      " name=\"=?utf-8?B?zrHOsc6xzrHOsc6xzrHOsc6xzrHOsc6xzrHOsc6xzrHOsc6xzrE=?=\r\n"
                      " =?utf-8?B?zrHOsc6xzrHOsc6xzrHOsc6xzrHOsS5rdmQ=?=\"")
        << QByteArray("Content-disposition: attachment;\r\n"
                      " filename=\"=?utf-8?B?zrHOsc6xzrHOsc6xzrHOsc6xzrHOsc6xzrHOsc6xzrHOsc6xzrE=?=\r\n"
                      " =?utf-8?B?zrHOsc6xzrHOsc6xzrHOsc6xzrHOsS5rdmQ=?=\";\r\n"
                      " filename*0*=utf-8''%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1;\r\n"
                      " filename*1*=%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1;\r\n"
                      " filename*2*=%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1%CE%B1;\r\n"
                      " filename*3*=%CE%B1%CE%B1%CE%B1.kvd");
    const QByteArray a40(40, 'a');
    const QByteArray b40(40, 'b');
    // The type line has 32 characters before the name, so the a's end at column 72 and the rest
    // moves down at the blank. The disposition line has 43, and 43 + 40 is over 78, so it is
    // folded before filename as well.
    QTest::newRow("plain name with blanks")
        << QString::fromLatin1(a40 + ' ' + b40 + ".kvd")
        << QByteArray("Content-Type: text/plain; name=\"" + a40 + "\r\n " + b40 + ".kvd\"")
        << QByteArray("Content-disposition: attachment;\r\n filename=\"" + a40 + "\r\n " + b40 + ".kvd\"");
}

void TestMailMessage::attachmentName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, typeLine);
    QFETCH(QByteArray, dispositionLine);
    // The leading CR LF sets the delimiter on a line of its own after whatever came before, and
    // the empty line at the end closes the part's headers so that the base64 can follow directly.
    const QByteArray expected = "\r\n-----karvmailerqwertyuiop---\r\n" + typeLine + "\r\n" + dispositionLine
        + "\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    QCOMPARE(QMailMessageWriter::attachmentHeaders(name), expected);
}

// An address must have one @ with text on both sides, and no blank, control character, angle
// bracket or comma. The comma row shows that a list of two does not pass as one address.
void TestMailMessage::plainAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("plain");
    QTest::newRow("plain") << "a@x.org" << true;
    QTest::newRow("dotted local part") << "first.last+tag@x.org" << true;
    QTest::newRow("no at") << "teacher" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("empty local part") << "@x.org" << false;
    QTest::newRow("empty domain") << "a@" << false;
    QTest::newRow("two at") << "a@b@x.org" << false;
    QTest::newRow("blank") << "a b@x.org" << false;
    QTest::newRow("angle") << "bad>@x" << false;
    QTest::newRow("opening angle") << "a@x<y" << false;
    // In SMTP the address stands between angle brackets and CR LF ends the command, so this text
    // would close the command and begin a second one.
    QTest::newRow("CR LF injected") << "a@x.org>\r\nRCPT TO: <c@x.org" << false;
    QTest::newRow("tab") << "a@x\t.org" << false;
    QTest::newRow("comma") << "a@x.org,b@x.org" << false;
}

void TestMailMessage::plainAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, plain);
    QCOMPARE(QMailMessageWriter::isPlainAddress(address), plain);
}

// The password may go when the connection is encrypted or when the peer is the machine itself, in
// IPv4 or IPv6. Only a clear connection to another host is refused.
void TestMailMessage::passwordInClear_data()
{
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("TLS, remote") << true << "192.0.2.1" << true;
    QTest::newRow("TLS, loopback") << true << "127.0.0.1" << true;
    QTest::newRow("clear, loopback") << false << "127.0.0.1" << true;
    QTest::newRow("clear, loopback v6") << false << "::1" << true;
    QTest::newRow("clear, remote") << false << "192.0.2.1" << false;
    QTest::newRow("clear, remote v6") << false << "2001:db8::1" << false;
}

void TestMailMessage::passwordInClear()
{
    QFETCH(bool, encrypted);
    QFETCH(QString, peer);
    QFETCH(bool, allowed);
    QCOMPARE(QMailMessageWriter::mayPasswordGoInClear(encrypted, QHostAddress(peer)), allowed);
}

void TestMailMessage::serverWithPort_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("expectedHost");
    QTest::addColumn<int>("expectedPort");
    QTest::newRow("name") << "mail.x.org" << true << "mail.x.org" << 25;
    QTest::newRow("name and port") << "mail.x.org:587" << true << "mail.x.org" << 587;
    // The colons of a bare IPv6 address are not taken for a port separator; a port can be given
    // once the address stands in brackets, as in the next row. Without a port the answer is 25.
    QTest::newRow("v6 address") << "::1" << true << "::1" << 25;
    QTest::newRow("v6 address and port") << "[::1]:2525" << true << "::1" << 2525;
    QTest::newRow("v6 in brackets") << "[::1]" << true << "::1" << 25;
    QTest::newRow("bad port") << "mail.x.org:abc" << false << "" << 0;
    QTest::newRow("two colons, no address") << "a:b:25" << false << "" << 0;
    QTest::newRow("port zero") << "mail.x.org:0" << false << "" << 0;
    // 65536 is one above the largest port number; 0 is refused as well.
    QTest::newRow("port too large") << "mail.x.org:65536" << false << "" << 0;
}

void TestMailMessage::serverWithPort()
{
    QFETCH(QString, server);
    QFETCH(bool, valid);
    QFETCH(QString, expectedHost);
    QFETCH(int, expectedPort);
    QString host;
    int port = 0;
    QCOMPARE(QEmailLib::splitServer(server, &host, &port), valid);
    // Host and port are compared for valid input alone; the empty host and the 0 in the refused
    // rows are fillers.
    if (valid) {
        QCOMPARE(host, expectedHost);
        QCOMPARE(port, expectedPort);
    }
}

void TestMailMessage::attachmentLimit()
{
    QEmailLib lib;
    // The names are merely added to the list and the test creates no files for them. Each is
    // answered with 1 until MaxAttachments is reached; the next gets 0.
    for (int i = 0; i < QEmailLib::MaxAttachments; ++i)
        QCOMPARE(lib.set_image_filename(QStringLiteral("/tmp/f%1").arg(i)), 1);
    QCOMPARE(lib.set_image_filename(QStringLiteral("/tmp/one-too-many")), 0);
}

QTEST_GUILESS_MAIN(TestMailMessage)
#include "tst_mailmessage.moc"
