// The SMTP client against a real SMTP server on 127.0.0.1: whole sends over STARTTLS, the
// message as written and as a standard reader decodes it, the login rules, the certificate
// check and the refusals; against a server that trickles or swells its replies: the deadlines,
// the bounds of a reply and Cancel.
#include "modalanswer.h"
#include "qemaillib.h"
#include "qmailmessagewriter.h"
#include "shardrows.h"
#include "slowsmtpserver.h"
#include "smtptestserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The login rows build on both forms of this address: the local part "teacher" and the whole
// address.
const QString kSender = QStringLiteral("teacher@x.org");

// Gives the same bytes for the same size and seed, and different ones for another seed. The i /
// 251 term keeps the pattern from repeating after 256 bytes: with seed 0, byte 0 is 0 and byte 256
// is 1. Longer contents also hold line-end bytes, with seed 0 a CR at 83 and an LF at 182, so an
// attachment sent as text would not come back intact.
QByteArray bytesOfSize(int size, int seed)
{
    QByteArray out(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 31 + seed * 17 + i / 251) & 0xff);
    return out;
}

QStringList loginsOf(const QJsonObject &session)
{
    QStringList out;
    for (const QJsonValue &v : session.value("logins").toArray()) {
        const QJsonObject login = v.toObject();
        out << login.value("login").toString() + (login.value("ok").toBool() ? ":ok" : ":refused")
                + (login.value("password_asked").toBool(true) ? "" : " before the password");
    }
    return out;
}
} // namespace

// Most tests start a server of their own, send one mail through a new QEmailLib and then compare
// three things: the result, the error text and what the server recorded. Shared between them are
// only the temporary folder, the two certificates made in initTestCase() and the counter behind
// records(), so the tests do not depend on each other's order.
class TestEmailLib : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wholeSendOverStartTls_data();
    void wholeSendOverStartTls();
    void login_data();
    void login();
    void untrustedCertificate();
    void replyInjectedBeforeEncryption();
    void refusals_data();
    void refusals();
    void serverStopsAnswering();
    void emptyTexts();
    void longNamesFoldAndDecodeBack_data();
    void longNamesFoldAndDecodeBack();
    void slowAndLongReplies_data();
    void slowAndLongReplies();
    void cancel();

private:
    // The defaults describe a login that the test servers accept, so a test sets only the fields
    // it is about.
    struct Send
    {
        bool needLogin = true;
        QString user = QStringLiteral("teacher");
        QString password = QStringLiteral("secret");
        QString to = QStringLiteral("pupil@x.org");
        QStringList attachments;
        // The deadline of each reply after the greeting (0: the library's own).
        int commandMs = 0;
    };
    // Returns the library's result, 0 for a sent mail and -1 for a failure in these tests, and
    // overwrites *error in both cases.
    int send(const QString &server, const Send &s, QString *error, const QString &sender = kSender);
    QString writeFile(const QString &name, const QByteArray &bytes);
    QString records();

    QTemporaryDir m_dir;
    QString m_cert, m_key, m_otherCert, m_otherKey;
    // Number of the last path given out by records().
    int m_records = 0;
};

// The folder has to exist before the certificates are written into it. Only the first certificate
// is made trusted; the second stays unknown on purpose, and untrustedCertificate() depends on
// that.
void TestEmailLib::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(SmtpTestServer::makeCertificate(m_dir.path(), "trusted", &m_cert, &m_key));
    QVERIFY(SmtpTestServer::makeCertificate(m_dir.path(), "untrusted", &m_otherCert, &m_otherKey));
    SmtpTestServer::trust(m_cert);
}

// Each call gives a new path, records-1, then records-2 and so on. Rows of one test start a server
// each, so a name taken from the test function would mix their sessions, and the checks for
// exactly one session would fail.
QString TestEmailLib::records()
{
    return m_dir.filePath(QStringLiteral("records-%1").arg(++m_records));
}

// Returns the full path, or an empty string if the file could not be opened or written in full, so
// callers check for an empty path. An existing file is replaced; the rows of
// wholeSendOverStartTls() reuse the same names. The file is closed when f goes out of scope,
// before a caller reads it.
QString TestEmailLib::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

int TestEmailLib::send(const QString &server, const Send &s, QString *error, const QString &sender)
{
    QEmailLib lib;
    lib.setNeedLogin(s.needLogin);
    // A value of 0 leaves both deadlines alone. The setter takes the two together in milliseconds,
    // so the greeting keeps the library's own time, converted from seconds.
    if (s.commandMs > 0)
        lib.setReplyDeadlines(QEmailLib::GreetingSeconds * 1000, s.commandMs);
    // Each call adds one more attachment; the row with two attachments relies on that.
    for (const QString &a : s.attachments)
        lib.set_image_filename(a);
    // The password comes before the user name in this call, and both are strings, so swapping them
    // would still compile.
    const int result = lib.send_mail_to_user(server, s.password, s.user, s.to, QStringLiteral("The lesson.\nBye."),
        QStringLiteral("Week 3"), QStringLiteral("Ms Teacher"), sender);
    *error = lib.lastError();
    return result;
}

// A base64 line carries 51 bytes, so the sizes lie around that step. 51 fills one line and 52
// starts a second with a single byte. 522240 is 51 * 10240 and ends on a full line, while its
// neighbours end one byte short of a full line and one byte past it.
void TestEmailLib::wholeSendOverStartTls_data()
{
    QTest::addColumn<QList<int>>("sizes");
    for (int size : {0, 1, 51, 52, 522239, 522240, 522241})
        addRow("%d bytes", size) << QList<int> {size};
    newRow("two attachments") << QList<int> {100, 3000};
    newRow("no attachment") << QList<int>();
}

void TestEmailLib::wholeSendOverStartTls()
{
    QFETCH(QList<int>, sizes);
    SmtpTestServer server;
    QString error;
    SmtpTestServer::Options options;
    options.user = "teacher";
    options.password = "secret";
    options.cert = m_cert;
    options.key = m_key;
    QVERIFY2(server.start(records(), options, &error), qPrintable(error));

    Send s;
    QList<QByteArray> contents;
    for (int i = 0; i < sizes.size(); ++i) {
        // The index is the seed, so two attachments differ in content and a swapped pair would be
        // noticed below.
        contents << bytesOfSize(sizes.at(i), i);
        s.attachments << writeFile(QStringLiteral("file%1.kvd").arg(i), contents.last());
        QVERIFY(!s.attachments.last().isEmpty());
    }
    QCOMPARE(send(server.localhost(), s, &error), 0);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QList<QJsonObject> sessions = server.sessions();
    QCOMPARE(sessions.size(), 1);
    const QJsonObject session = sessions.first();
    QVERIFY(session.value("tls").toBool());
    QCOMPARE(loginsOf(session), QStringList {"teacher:ok"});
    QCOMPARE(session.value("ehlo").toArray().size(), 2); // greeted again after STARTTLS
    QCOMPARE(session.value("ehlo").toArray().at(1).toString(), QStringLiteral("localhost"));
    QCOMPARE(session.value("mail_from").toString(), kSender);
    QCOMPARE(session.value("rcpt_tos").toArray().at(0).toString(), QStringLiteral("pupil@x.org"));

    const QByteArray raw = SmtpTestServer::messageOf(session);
    // Splitting at the line feed leaves the carriage return on each piece, which is why the
    // expected lines end with one.
    const QList<QByteArray> lines = raw.split('\n');
    QCOMPARE(lines.at(0), QByteArray("MIME-Version: 1.0\r"));
    QCOMPARE(lines.at(1), QByteArray("Content-Type: multipart/mixed; boundary=\"---karvmailerqwertyuiop---\"\r"));
    QCOMPARE(lines.at(2), QByteArray("from: Ms Teacher\r"));
    QCOMPARE(lines.at(3), QByteArray("to: pupil@x.org\r"));
    QCOMPARE(lines.at(4), QByteArray("subject: Week 3\r"));
    QCOMPARE(lines.at(5), QByteArray("\r"));
    // A delimiter is the declared boundary with two hyphens in front, so its three leading hyphens
    // become five here. The closing one, checked below, has two more at the end as well.
    QCOMPARE(lines.at(6), QByteArray("-----karvmailerqwertyuiop---\r"));
    QCOMPARE(lines.at(7), QByteArray("Content-Type: text/plain;charset=utf-8\r"));
    QCOMPARE(lines.at(8), QByteArray("Content-Transfer-Encoding: base64\r"));
    QVERIFY(raw.contains("\r\n-----karvmailerqwertyuiop-----\r\n"));
    // The last piece is what follows the final line feed and has no carriage return, so the loop
    // stops before it.
    for (int i = 0; i + 1 < lines.size(); ++i)
        QVERIFY2(lines.at(i).endsWith('\r'), qPrintable(QStringLiteral("line %1 without CR").arg(i)));

    // The attachment sections as written: 68-character lines of 51 bytes each.
    for (int i = 0; i < sizes.size(); ++i) {
        const QByteArray head = QMailMessageWriter::attachmentHeaders(QStringLiteral("file%1.kvd").arg(i));
        const qsizetype start = raw.indexOf(head);
        QVERIFY(start >= 0);
        const qsizetype dataStart = start + head.size();
        // The section runs from the end of the attachment's headers to the line break that belongs
        // to the next delimiter. For an empty file the two meet and nothing is left.
        const QByteArray section = raw.mid(dataStart, raw.indexOf("\r\n-----karv", dataStart) - dataStart);
        if (sizes.at(i) == 0)
            QVERIFY(section.isEmpty());
        const QList<QByteArray> dataLines = section.split('\n');
        // The last two pieces are left out: the final data line, which may be short, and the empty
        // piece after its line feed. Other lines have 68 characters and the carriage return, 69 in
        // all. For 52 bytes there are three pieces, and only the first is measured.
        for (int l = 0; l + 2 < dataLines.size(); ++l)
            QCOMPARE(dataLines.at(l).size(), 69);
        // The 52nd byte stands alone on the second line. One byte encodes to two characters, and
        // two equals signs fill up the group of four.
        if (sizes.at(i) == 52)
            QVERIFY(section.endsWith("==\r\n"));
    }

    // The same message as a standard mail reader decodes it.
    const QJsonObject parsed = session.value("parsed").toObject();
    QVERIFY2(!parsed.contains("error"), qPrintable(parsed.value("error").toString()));
    // The five are MIME-Version, Content-Type, from, to and subject.
    QCOMPARE(parsed.value("headers").toArray().size(), 5);
    // The text was handed over with a bare line feed, which arrives as CR and LF.
    QCOMPARE(parsed.value("body").toString(), QStringLiteral("The lesson.\r\nBye."));
    const QJsonArray attachments = parsed.value("attachments").toArray();
    QCOMPARE(attachments.size(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        const QJsonObject a = attachments.at(i).toObject();
        QCOMPARE(a.value("filename").toString(), QStringLiteral("file%1.kvd").arg(i));
        QVERIFY(QByteArray::fromBase64(a.value("data").toString().toLatin1()) == contents.at(i));
    }
}

// The logins column lists the expected attempts in order: first the given user name, or the
// sender's local part if that is empty, then the whole sender address if the first was refused. An
// empty list means that no attempt was made.
void TestEmailLib::login_data()
{
    QTest::addColumn<QString>("serverKind");
    QTest::addColumn<QString>("serverUser");
    QTest::addColumn<bool>("needLogin");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("logins");
    QTest::addColumn<QString>("messageHolds");

    newRow("correct user name") << "cleartext"
                                << "teacher" << true << "teacher"
                                << "secret" << 0 << QStringList {"teacher:ok"} << "";
    newRow("wrong password") << "cleartext"
                             << "teacher" << true << "teacher"
                             << "wrong" << -1 << QStringList {"teacher:refused", "teacher@x.org:refused"}
                             << "teacher@x.org";
    newRow("whole address accepted") << "cleartext"
                                     << "teacher@x.org" << true << "teacher"
                                     << "secret" << 0 << QStringList {"teacher:refused", "teacher@x.org:ok"} << "";
    newRow("empty user name: the local part") << "cleartext"
                                              << "teacher" << true << ""
                                              << "secret" << 0 << QStringList {"teacher:ok"} << "";
    newRow("user name refused: the password is never sent")
        << "refuse-user"
        << "teacher@x.org" << true << "teacher"
        << "secret" << 0 << QStringList {"teacher:refused before the password", "teacher@x.org:ok"} << "";
    newRow("no login needed") << "cleartext"
                              << "" << false << "teacher"
                              << "secret" << 0 << QStringList() << "";
    newRow("AUTH on the final line") << "final-auth"
                                     << "teacher" << true << "teacher"
                                     << "secret" << 0 << QStringList {"teacher:ok"} << "";
    newRow("long AUTH line") << "long-auth"
                             << "teacher" << true << "teacher"
                             << "secret" << 0 << QStringList {"teacher:ok"} << "";
    // The client finds no login on offer and makes no attempt, so the failure has to carry the
    // server's own 530 to the user.
    newRow("login needed, not offered") << "no-auth"
                                        << "teacher" << true << "teacher"
                                        << "secret" << -1 << QStringList() << "530";
}

void TestEmailLib::login()
{
    QFETCH(QString, serverKind);
    QFETCH(QString, serverUser);
    QFETCH(bool, needLogin);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, result);
    QFETCH(QStringList, logins);
    QFETCH(QString, messageHolds);

    SmtpTestServer::Options options;
    options.user = serverUser;
    options.password = "secret";
    // Each kind except "no-auth" offers the login on an unencrypted connection. The two special
    // EHLO kinds go to the server under the same name as in the table.
    options.cleartextAuth = serverKind != "no-auth";
    if (serverKind == "final-auth" || serverKind == "long-auth")
        options.ehlo = serverKind;
    if (serverKind == "refuse-user")
        options.refuseUser = "teacher";
    SmtpTestServer server;
    QString error;
    QVERIFY2(server.start(records(), options, &error), qPrintable(error));

    Send s;
    s.needLogin = needLogin;
    s.user = user;
    s.password = password;
    QCOMPARE(send(server.address(), s, &error), result);
    QCOMPARE(error.isEmpty(), result == 0);
    // An empty messageHolds is contained in any text, so the rows that succeed pass here too.
    QVERIFY2(error.contains(messageHolds), qPrintable(error));
    // This needs a non-empty password in each row, because an empty one would count as contained
    // in any text.
    QVERIFY2(!error.contains(password), "the password never reaches a message");

    const QList<QJsonObject> sessions = server.sessions();
    QCOMPARE(sessions.size(), 1);
    QVERIFY(!sessions.first().value("tls").toBool());
    QCOMPARE(loginsOf(sessions.first()), logins);
    QCOMPARE(sessions.first().value("unknown_commands").toArray().size(), 0);
    // The server has a sender on record only for the rows that succeed, so a failed login must not
    // lead to an accepted mail.
    QCOMPARE(sessions.first().value("mail_from").isString(), result == 0);
}

void TestEmailLib::untrustedCertificate()
{
    // A test without a data table asks shard() itself, before it starts a server, and is skipped
    // if the answer is no.
    if (!shard().take())
        QSKIP("another shard's");
    SmtpTestServer::Options options;
    options.user = "teacher";
    options.password = "secret";
    // User name and password are the right ones, so the certificate is the only thing that can
    // stop this send.
    options.cert = m_otherCert;
    options.key = m_otherKey;
    SmtpTestServer server;
    QString error;
    QVERIFY2(server.start(records(), options, &error), qPrintable(error));
    QCOMPARE(send(server.localhost(), Send(), &error), -1);
    QVERIFY2(error.contains("certificate"), qPrintable(error));
    const QList<QJsonObject> sessions = server.sessions();
    QCOMPARE(sessions.size(), 1);
    // No login attempt at all: the connection has to end before the user name or the password is
    // sent.
    QCOMPARE(loginsOf(sessions.first()), QStringList());
    QVERIFY(!sessions.first().value("mail_from").isString());
}

// A reply that arrives with the answer to STARTTLS, before encryption, is anyone's: the session
// ends there, and neither the password nor the message goes out.
void TestEmailLib::replyInjectedBeforeEncryption()
{
    if (!shard().take())
        QSKIP("another shard's");
    SmtpTestServer::Options options;
    options.user = "teacher";
    options.password = "secret";
    // This is the trusted certificate, so the send cannot fail for the reason tested in
    // untrustedCertificate().
    options.cert = m_cert;
    options.key = m_key;
    options.injectAfterStartTls = true;
    SmtpTestServer server;
    QString error;
    QVERIFY2(server.start(records(), options, &error), qPrintable(error));
    QCOMPARE(send(server.localhost(), Send(), &error), -1);
    QVERIFY2(error.contains("before the encrypted connection"), qPrintable(error));
    const QList<QJsonObject> sessions = server.sessions();
    QCOMPARE(sessions.size(), 1);
    QCOMPARE(loginsOf(sessions.first()), QStringList());
    QVERIFY(!sessions.first().value("mail_from").isString());
}

// Each row stops the send at a different step: at the connection, the greeting, the recipient and
// the end of the data. Where a server answers, its reply code has to reach the error text.
void TestEmailLib::refusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("messageHolds");
    newRow("nothing listening") << "closed"
                                << "Could not connect";
    newRow("greeting refused") << "greeting"
                               << "554";
    newRow("recipient refused") << "recipient"
                                << "550";
    newRow("end of data refused") << "data"
                                  << "554 5.6.0";
}

void TestEmailLib::refusals()
{
    QFETCH(QString, kind);
    QFETCH(QString, messageHolds);
    SmtpTestServer server;
    QString error;
    QString address;
    if (kind == "closed") {
        // The probe takes a free port from the system and gives it up at the end of this block.
        // The address then has a real port number with nothing listening behind it.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        address = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
    } else {
        SmtpTestServer::Options options;
        options.refuseGreeting = kind == "greeting";
        if (kind == "recipient")
            options.refuseRcpt << "pupil@x.org";
        if (kind == "data")
            options.dataReply = "554 5.6.0 Message rejected";
        QVERIFY2(server.start(records(), options, &error), qPrintable(error));
        address = server.address();
    }
    Send s;
    // Without a login, the only refusal the client can meet is the one its row sets up.
    s.needLogin = false;
    if (kind == "attachment")
        s.attachments << m_dir.filePath("no such file.kvd");
    // Started just before the send, so that the time the server took to start does not count.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(send(address, s, &error, kind == "sender" ? QStringLiteral("teacher") : kSender), -1);
    QVERIFY2(error.contains(messageHolds), qPrintable(error));
    const QList<QJsonObject> sessions = server.sessions();
    if (kind == "attachment") // no end of data: the server never took a message
        QVERIFY(sessions.first().value("data").isNull());
    if (kind == "sender") // refused before any connection
        QVERIFY(sessions.isEmpty());
    // A refused connection fails at once instead of waiting out the connect time-out.
    QVERIFY(clock.elapsed() < QEmailLib::ConnectSeconds * 1000 / 2);
}

void TestEmailLib::serverStopsAnswering()
{
    if (!shard().take())
        QSKIP("another shard's");
    SmtpTestServer::Options options;
    options.dataReply = "none";
    SmtpTestServer server;
    QString error;
    QVERIFY2(server.start(records(), options, &error), qPrintable(error));
    Send s;
    s.needLogin = false;
    // No need to wait the idle time the library gives a server that has gone quiet.
    s.commandMs = 4000;
    QCOMPARE(send(server.address(), s, &error), -1);
    QVERIFY2(error.contains("no answer"), qPrintable(error));
    // The server holds the message text, so the silence came after the data and not earlier. The
    // send still counts as failed, because the server never confirmed it.
    QVERIFY(!server.sessions().first().value("data").toString().isEmpty());
}

// Body, subject, sender's name, user name and password are all null strings here. The mail still
// has to go out with its five headers, so the empty subject must not drop its line.
void TestEmailLib::emptyTexts()
{
    if (!shard().take())
        QSKIP("another shard's");
    SmtpTestServer server;
    QString error;
    QVERIFY2(server.start(records(), SmtpTestServer::Options(), &error), qPrintable(error));
    QEmailLib lib;
    lib.setNeedLogin(false);
    QCOMPARE(lib.send_mail_to_user(
                 server.address(), QString(), QString(), "pupil@x.org", QString(), QString(), QString(), kSender),
        0);
    const QJsonObject parsed = server.sessions().first().value("parsed").toObject();
    QCOMPARE(parsed.value("body").toString(), QString());
    QCOMPARE(parsed.value("headers").toArray().size(), 5);
}

// Long names and subjects as legal file names and teacher's texts make them: every header line
// stays within the 998 characters a server may demand (within 78 where there is a place to fold),
// and a standard reader gets the name and the subject back.
void TestEmailLib::longNamesFoldAndDecodeBack_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("fromName");
    QTest::addColumn<int>("headerWidth"); // the longest header line allowed

    // 120 letters of two UTF-8 bytes each and the four of ".kvd" make 244 bytes, within the 255
    // that common file systems allow for a name.
    QString accented = QString(120, QChar(0xe9)) + ".kvd";
    QString cjk;
    // The step of 37 gives 80 different letters. At three bytes each they make 240 bytes, or 244
    // with the ending.
    for (int i = 0; i < 80; ++i)
        cjk += QChar(0x4e00 + i * 37);
    cjk += ".kvd";
    const QString words = QStringLiteral("Unit %1 of the spring term, fractions and decimals. ");
    QString asciiSubject;
    // The number in each sentence makes the sentences differ, so a part lost or repeated in
    // folding shows up in the comparison.
    for (int i = 0; asciiSubject.size() < 1500; ++i)
        asciiSubject += words.arg(i);
    // The literal is split because a hexadecimal escape takes in as many hex digits as follow, and
    // the "b" of the next part is one. The same holds for the "e" and the "c" further down.
    QString mixed = QString::fromUtf8("\xc3\x9c"
                                      "bung ");
    while (mixed.size() < 600)
        mixed += QString::fromUtf8("Gr\xc3\xb6\xc3\x9f"
                                   "e und Br\xc3\xbc"
                                   "che ");
    newRow("120 accented letters") << accented << accented << "Ms Teacher" << 78;
    newRow("80 CJK letters") << cjk << cjk << cjk << 78;
    newRow("ASCII with blanks") << QString(60, 'a') + " " + QString(60, 'b') + " " + QString(60, 'c') + " "
            + QString(50, 'd') + ".kvd"
                                << asciiSubject << "Ms Teacher" << 78;
    newRow("long text with umlauts") << QString::fromUtf8("\xc3\xa4 ").repeated(80) + ".kvd" << mixed << mixed << 78;
    // A word of 1,200 letters cannot be folded: it goes as encoded words. A plain file name is at
    // most 255 bytes and stays on its line.
    newRow("no blank anywhere") << QString(250, 'x') + ".kvd" << QString(1200, 'y') << QString(999, 'z') << 998;
}

void TestEmailLib::longNamesFoldAndDecodeBack()
{
    QFETCH(QString, fileName);
    QFETCH(QString, subject);
    QFETCH(QString, fromName);
    QFETCH(int, headerWidth);
    SmtpTestServer server;
    QString error;
    QVERIFY2(server.start(records(), SmtpTestServer::Options(), &error), qPrintable(error));
    const QByteArray contents = bytesOfSize(300, 7);
    const QString path = writeFile(fileName, contents);
    QVERIFY(!path.isEmpty());
    // The test uses the library directly because the helper send() has a fixed subject and
    // sender's name.
    QEmailLib lib;
    lib.setNeedLogin(false);
    lib.set_image_filename(path);
    QCOMPARE(lib.send_mail_to_user(
                 server.address(), QString(), QString(), "pupil@x.org", "The lesson.", subject, fromName, kSender),
        0);

    const QJsonObject session = server.sessions().first();
    const QByteArray raw = SmtpTestServer::messageOf(session);
    // True at the start for the message's own headers. An empty line ends a header block, and a
    // delimiter, which starts with two hyphens, opens the next one. Attachment data cannot be
    // taken for a delimiter, as base64 has no hyphen. The line is measured before the flag
    // changes, so a delimiter counts with the part above it.
    bool inHeaders = true;
    for (const QByteArray &line : raw.split('\n')) {
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        QVERIFY2(text.size() <= 998, text.left(100).constData());
        if (inHeaders)
            QVERIFY2(text.size() <= headerWidth, text.constData());
        if (text.startsWith("--"))
            inHeaders = true;
        else if (text.isEmpty())
            inHeaders = false;
        // A folded line goes on with a blank, never with blanks alone.
        if (text.startsWith(' '))
            QVERIFY2(!text.trimmed().isEmpty(), "a line of blanks only");
    }
    const QJsonObject parsed = session.value("parsed").toObject();
    QVERIFY2(!parsed.contains("error"), qPrintable(parsed.value("error").toString()));
    QCOMPARE(parsed.value("headers").toArray().size(), 5);
    // The reader gives pairs of header name and decoded text. Comparing the decoded form leaves
    // the client free in how it folds and encodes, as long as the text comes back unchanged.
    QMap<QString, QString> headers;
    for (const QJsonValue &header : parsed.value("texts").toArray())
        headers.insert(header.toArray().at(0).toString(), header.toArray().at(1).toString());
    QCOMPARE(headers.value("subject"), subject);
    QCOMPARE(headers.value("from"), fromName);
    QCOMPARE(parsed.value("body").toString(), QStringLiteral("The lesson."));
    const QJsonArray attachments = parsed.value("attachments").toArray();
    QCOMPARE(attachments.size(), 1);
    QCOMPARE(attachments.at(0).toObject().value("filename").toString(), fileName);
    QCOMPARE(QByteArray::fromBase64(attachments.at(0).toObject().value("data").toString().toLatin1()), contents);
}

// The server sends the given number of lines of the given length, with the interval in seconds
// between them, as its greeting or as its EHLO reply. The last column decides the expected result
// too: an empty text stands for a sent mail.
void TestEmailLib::slowAndLongReplies_data()
{
    QTest::addColumn<QString>("slow");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("lineBytes");
    QTest::addColumn<double>("interval");
    QTest::addColumn<int>("greetingMs");
    QTest::addColumn<int>("commandMs");
    QTest::addColumn<QString>("messageHolds"); // empty: the mail is sent

    // A trickle that outlasts a deadline takes 15 s in all, within the bounds of a reply: a send
    // that waits it out is sent.
    newRow("greeting trickles past its deadline")
        << "greeting" << 60 << 8 << 0.25 << 500 << 60000 << "did not finish its answer";
    // The short deadline is now the one for commands, while the greeting has 30 s. Together with
    // the row above, this shows that the two limits work separately.
    newRow("EHLO reply trickles past its deadline")
        << "ehlo" << 60 << 8 << 0.25 << 30000 << 500 << "did not finish its answer";
    // The two rows reach different bounds: 5000 lines of 4 bytes are only about 20,000 bytes,
    // while 60 lines of 4000 bytes are 240,000. Neither row has an interval, so a deadline plays
    // no part.
    newRow("too many lines") << "ehlo" << 5000 << 4 << 0.0 << 30000 << 60000 << "longer than";
    newRow("too many bytes") << "ehlo" << 60 << 4000 << 0.0 << 30000 << 60000 << "longer than";
    newRow("a few slow greeting lines") << "greeting" << 4 << 8 << 0.05 << 30000 << 60000 << "";
    // Two lines below the limit, so a change of MaxReplyLines moves this row along with it.
    newRow("long reply within the bounds")
        << "ehlo" << QEmailLib::MaxReplyLines - 2 << 600 << 0.0 << 30000 << 60000 << "";
}

void TestEmailLib::slowAndLongReplies()
{
    QFETCH(QString, slow);
    QFETCH(int, lines);
    QFETCH(int, lineBytes);
    QFETCH(double, interval);
    QFETCH(int, greetingMs);
    QFETCH(int, commandMs);
    QFETCH(QString, messageHolds);

    SlowSmtpServer server;
    QString error;
    QVERIFY2(server.start(records(), {slow, lines, lineBytes, interval}, &error), qPrintable(error));
    QEmailLib lib;
    lib.setNeedLogin(false);
    lib.setReplyDeadlines(greetingMs, commandMs);
    const int result = lib.send_mail_to_user(
        server.address(), QString(), QString(), "pupil@x.org", "The lesson.", "Week 3", "Ms Teacher", kSender);
    QCOMPARE(result, messageHolds.isEmpty() ? 0 : -1);
    QVERIFY2(lib.lastError().contains(messageHolds), qPrintable(lib.lastError()));
    // Running into a deadline or a bound is a failure, not a cancellation, and callers can tell
    // the two apart.
    QVERIFY(!lib.wasCancelled());
    // A refused reply ends the connection before the mail is offered.
    QTRY_VERIFY(server.events().contains("closed"));
    // Checked only after "closed" has been seen. Before that, a "mail" could still be on its way
    // and its absence would prove nothing.
    QCOMPARE(server.events().contains("mail"), messageHolds.isEmpty());
}

// Cancel in the progress window ends the send at once, whatever the deadlines still allow.
void TestEmailLib::cancel()
{
    // The greeting takes 60 * 0.25 = 15 s and the deadlines are the library's own, so the click on
    // Cancel comes while the client is still waiting for it.
    if (!shard().take())
        QSKIP("another shard's");
    SlowSmtpServer server;
    QString error;
    QVERIFY2(server.start(records(), {"greeting", 60, 8, 0.25}, &error), qPrintable(error));
    QEmailLib lib;
    lib.setNeedLogin(false);
    QString label;
    // Set up before the send, because that call returns only when the mail is sent or given up.
    // The label is copied inside the callback, while the window still exists. QVERIFY leaves only
    // the callback when it fails, so the checks after the send have to stand on their own.
    const QPointer<QTimer> answer = answerModal<QProgressDialog>([&label](QProgressDialog *dialog) {
        label = dialog->labelText();
        QPushButton *button = dialog->findChild<QPushButton *>();
        QVERIFY(button);
        button->click();
    });
    const int result = lib.send_mail_to_user(
        server.address(), QString(), QString(), "pupil@x.org", "The lesson.", "Week 3", "Ms Teacher", kSender);
    // If the timer is already gone, the QPointer is null and the delete does nothing.
    delete answer;
    QCOMPARE(label, QStringLiteral("Connecting SMTP server..."));
    QCOMPARE(result, -1);
    QVERIFY(lib.wasCancelled());
    QVERIFY2(lib.lastError().contains("cancelled"), qPrintable(lib.lastError()));
    // The progress window must not stay behind as a modal window, which would block the
    // application after a cancelled send.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QTRY_VERIFY(server.events().contains("closed"));
    QVERIFY(!server.events().contains("mail"));
}

// The progress window needs the application object that this macro creates. The .moc file is
// included below because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestEmailLib)
#include "tst_emaillib.moc"
