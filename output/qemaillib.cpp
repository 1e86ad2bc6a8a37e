#include "qemaillib.h"

#include "dialoglock.h"
#include "qmailmessagewriter.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QProgressDialog>
#include <QScreen>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
const char kOperation[] = "send_mail_to_user";

void diagnostic(int number, const char *what)
{
    std::printf("%s:%d ERR:%s\n", kOperation, number, what);
    std::fflush(stdout);
}

void numbered(int number)
{
    std::printf("%d: error\n", number);
    std::fflush(stdout);
}

// Buffers that carried the password are overwritten before they are freed.
void wipe(QByteArray &bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

bool startsWith(const QByteArray &line, const char *prefix)
{
    return line.startsWith(prefix);
}

QString replyText(const QByteArray &reply)
{
    return QString::fromUtf8(reply).trimmed();
}
} // namespace

QEmailLib::QEmailLib() = default;

QEmailLib::~QEmailLib()
{
    closeConnection();
}

int QEmailLib::set_image_filename(const QString &path)
{
    if (m_attachments.size() >= MaxAttachments)
        return 0;
    m_attachments << path;
    return 1;
}

int QEmailLib::encrypt_b64(QByteArray *dest, const QByteArray &source)
{
    if (!dest)
        return -1;
    *dest = source.toBase64();
    return int(dest->size());
}

bool QEmailLib::splitServer(const QString &server, QString *host, int *port)
{
    *host = server;
    *port = DefaultPort;
    // "[v6 address]:port"; a bare v6 address holds several colons and no port.
    const bool bracketed = server.startsWith(QLatin1Char('['));
    if (bracketed) {
        const qsizetype close = server.indexOf(QLatin1Char(']'));
        if (close < 0 || (close + 1 < server.size() && server.at(close + 1) != QLatin1Char(':')))
            return false;
        *host = server.mid(1, close - 1);
        if (close + 1 == server.size())
            return true;
    } else if (server.count(QLatin1Char(':')) != 1) {
        return server.count(QLatin1Char(':')) == 0 || !QHostAddress(server).isNull();
    }
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int p = server.mid(colon + 1).toInt(&ok);
    if (!ok || p < 1 || p > 65535)
        return false;
    if (!bracketed)
        *host = server.left(colon);
    *port = p;
    return true;
}

void QEmailLib::setReplyDeadlines(int greetingMs, int commandMs)
{
    m_nGreetingMs = std::clamp(greetingMs, 1, GreetingSeconds * 1000);
    m_nCommandMs = std::clamp(commandMs, 1, CommandSeconds * 1000);
}

QEmailLib::Wait QEmailLib::waitUntil(const std::function<bool()> &ready, const QDeadlineTimer &deadline)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (QSslSocket *socket = m_pSocket.get()) {
        connect(socket, &QIODevice::readyRead, &loop, &QEventLoop::quit);
        connect(socket, &QIODevice::bytesWritten, &loop, &QEventLoop::quit);
        connect(socket, &QSslSocket::encryptedBytesWritten, &loop, &QEventLoop::quit);
        connect(socket, &QSslSocket::encrypted, &loop, &QEventLoop::quit);
        connect(socket, &QAbstractSocket::stateChanged, &loop, &QEventLoop::quit);
        connect(socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    }
    if (m_pProgress)
        connect(m_pProgress.get(), &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    for (;;) {
        if (m_bCancelled || (m_pProgress && m_pProgress->wasCanceled())) {
            m_bCancelled = true;
            return Wait::Cancelled;
        }
        if (ready())
            return Wait::Ready;
        if (!m_pSocket || m_pSocket->state() == QAbstractSocket::UnconnectedState)
            return Wait::Closed;
        if (deadline.hasExpired())
            return Wait::TimedOut;
        // No deadline (a connect without a time-out) still wakes now and then.
        const qint64 left = deadline.isForever() ? 3600 * 1000 : deadline.remainingTime();
        timer.start(int(std::min<qint64>(left, 3600 * 1000)));
        loop.exec();
    }
}

int QEmailLib::readline2(QByteArray *line)
{
    line->clear();
    if (!m_pSocket)
        return -1;
    const auto overlong = [this] {
        m_strWaitError = tr("The mail server sent a line longer than %1 bytes.").arg(MaxReplyLine);
        return -1;
    };
    for (;;) {
        if (m_pSocket->canReadLine()) {
            *line = m_pSocket->readLine(MaxReplyLine + 1);
            return line->endsWith('\n') ? int(line->size()) : overlong();
        }
        if (m_pSocket->bytesAvailable() > MaxReplyLine)
            return overlong();
        const qint64 had = m_pSocket->bytesAvailable();
        // Each read waits ReadSeconds at most for new bytes, and all of them no longer than the
        // reply's own deadline, so a server trickling bytes cannot hold the send.
        const QDeadlineTimer idle(ReadSeconds * 1000);
        const QDeadlineTimer deadline = std::min(idle, m_replyDeadline);
        switch (waitUntil([this, had] { return m_pSocket->bytesAvailable() > had; }, deadline)) {
        case Wait::Ready:
            break;
        case Wait::Closed:
            if (m_pSocket->bytesAvailable() > 0) {
                *line = m_pSocket->read(MaxReplyLine + 1);
                return line->size() > MaxReplyLine ? overlong() : int(line->size());
            }
            return m_pSocket->error() == QAbstractSocket::RemoteHostClosedError ? 0 : -1;
        case Wait::TimedOut:
            m_strWaitError = idle.hasExpired()
                ? tr("The mail server sent nothing for %1 seconds.").arg(ReadSeconds)
                : tr("The mail server did not finish its answer within %1 seconds.").arg((m_nReplyMs + 999) / 1000);
            return -1;
        case Wait::Cancelled:
            return -1;
        }
    }
}

bool QEmailLib::connect_nonblock(const QString &host, int port, int timeoutSeconds)
{
    closeConnection();
    if (host.isEmpty())
        return false;
    m_pSocket = std::make_unique<QSslSocket>();
    m_pSocket->connectToHost(host, quint16(port));
    const QDeadlineTimer deadline
        = timeoutSeconds > 0 ? QDeadlineTimer(timeoutSeconds * 1000) : QDeadlineTimer(QDeadlineTimer::Forever);
    if (waitUntil([this] { return m_pSocket->state() == QAbstractSocket::ConnectedState; }, deadline) != Wait::Ready) {
        closeConnection();
        return false;
    }
    return true;
}

bool QEmailLib::writeAll(const QByteArray &data)
{
    if (!m_pSocket || m_pSocket->write(data) != data.size())
        return false;
    // A large attachment may take long as a whole: only a server that stops taking bytes for
    // ReadSeconds ends the send.
    while (m_pSocket->bytesToWrite() > 0) {
        const qint64 pending = m_pSocket->bytesToWrite();
        const Wait wait = waitUntil(
            [this, pending] { return m_pSocket->bytesToWrite() < pending; }, QDeadlineTimer(ReadSeconds * 1000));
        if (wait == Wait::TimedOut)
            m_strWaitError = tr("The mail server took nothing for %1 seconds.").arg(ReadSeconds);
        if (wait != Wait::Ready)
            return false;
    }
    return true;
}

bool QEmailLib::readReply(QByteArray *last, QList<QByteArray> *lines)
{
    return readReply(last, lines, m_nCommandMs);
}

bool QEmailLib::readReply(QByteArray *last, QList<QByteArray> *lines, int deadlineMs)
{
    m_nReplyMs = deadlineMs;
    m_replyDeadline = QDeadlineTimer(deadlineMs);
    int count = 0;
    qint64 bytes = 0;
    bool whole = false;
    for (;;) {
        if (readline2(last) <= 0)
            break;
        bytes += last->size();
        if (++count > MaxReplyLines || bytes > MaxReplyBytes) {
            m_strWaitError = tr("The mail server's answer is longer than %1 lines or %2 bytes.")
                                 .arg(MaxReplyLines)
                                 .arg(MaxReplyBytes);
            break;
        }
        if (lines)
            lines->append(*last);
        if (last->size() < 4 || last->at(3) != '-') {
            whole = true;
            break;
        }
    }
    m_replyDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
    return whole;
}

int QEmailLib::write_file()
{
    for (const QString &path : std::as_const(m_attachments)) {
        const QString name = path.section(QLatin1Char('/'), -1);
        if (!writeAll(QMailMessageWriter::attachmentHeaders(name)))
            return 0;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        QByteArray chunk(QMailMessageWriter::AttachmentChunk, Qt::Uninitialized);
        for (;;) {
            const qint64 got = file.read(chunk.data(), chunk.size());
            if (got < 0)
                return -3;
            if (got > 0
                && !writeAll(QMailMessageWriter::base64Lines(
                    QByteArray::fromRawData(chunk.constData(), got), QMailMessageWriter::AttachmentLineInput)))
                return -1;
            if (got < chunk.size())
                break;
        }
    }
    return 1;
}

void QEmailLib::progress(const QString &label, int value)
{
    if (!m_pProgress)
        return;
    m_pProgress->setLabelText(label);
    m_pProgress->setValue(value);
    QCoreApplication::processEvents();
}

void QEmailLib::closeConnection()
{
    if (!m_pSocket)
        return;
    m_pSocket->abort();
    m_pSocket.reset();
}

int QEmailLib::fail(const QString &message)
{
    // Cancel is the whole story; a deadline or a bound says why the step failed.
    if (m_bCancelled)
        m_strLastError = tr("Sending was cancelled; the mail was not sent.");
    else if (!m_strWaitError.isEmpty() && message != m_strWaitError)
        m_strLastError = QStringLiteral("%1 (%2)").arg(message, m_strWaitError);
    else
        m_strLastError = message;
    closeConnection();
    m_pProgress.reset();
    return -1;
}

bool QEmailLib::ehlo(const QString &host, Capabilities *caps)
{
    if (!writeAll("EHLO " + host.toUtf8() + "\r\n")) {
        diagnostic(308, "EHLO");
        return false;
    }
    *caps = Capabilities();
    QByteArray last;
    QList<QByteArray> lines;
    if (!readReply(&last, &lines)) {
        diagnostic(317, "readline2");
        return false;
    }
    if (!startsWith(last, "250 "))
        return false;
    for (const QByteArray &line : std::as_const(lines)) {
        const QByteArray keyword = line.mid(4).trimmed().toUpper();
        if ((keyword.startsWith("AUTH ") || keyword.startsWith("AUTH=")) && keyword.contains("LOGIN"))
            caps->authLogin = true;
        if (keyword == "STARTTLS")
            caps->startTls = true;
    }
    return true;
}

bool QEmailLib::startTls(const QString &host)
{
    QByteArray reply;
    if (!writeAll("STARTTLS\r\n") || !readReply(&reply) || !startsWith(reply, "220")) {
        m_strLastError = tr("The mail server did not start an encrypted connection: %1").arg(replyText(reply));
        return false;
    }
    // Bytes after the answer were sent before encryption, by the server or by anyone on the way:
    // taken as the first answers inside TLS they would steer the session.
    if (m_pSocket->bytesAvailable() > 0) {
        m_strLastError = tr("The mail server sent data before the encrypted connection started; the password was "
                            "not sent.");
        return false;
    }
    m_pSocket->setPeerVerifyName(host);
    m_pSocket->startClientEncryption();
    const Wait wait = waitUntil([this] { return m_pSocket->isEncrypted(); }, QDeadlineTimer(ReadSeconds * 1000));
    if (wait == Wait::Cancelled)
        return false;
    if (wait != Wait::Ready) {
        QStringList errors;
        for (const QSslError &e : m_pSocket->sslHandshakeErrors())
            errors << e.errorString();
        if (errors.isEmpty())
            errors << m_pSocket->errorString();
        m_strLastError = tr("The mail server's certificate could not be verified (%1); the password was not sent.")
                             .arg(errors.join(QStringLiteral("; ")));
        return false;
    }
    return true;
}

bool QEmailLib::authLogin(
    const QByteArray &user, const QByteArray &password, bool withNumbers, bool *accepted, QByteArray *reply)
{
    *accepted = false;
    auto step = [withNumbers](int number) {
        if (withNumbers)
            numbered(number);
        return false;
    };
    if (!writeAll("AUTH LOGIN\r\n"))
        return step(374);
    if (!readReply(reply))
        return step(379);
    if (!startsWith(*reply, "334 "))
        return withNumbers ? step(384) : false;
    if (withNumbers)
        progress(QObject::tr("Varifying user name and password..."), 4);
    QByteArray encoded;
    encrypt_b64(&encoded, user);
    if (!writeAll(encoded + "\r\n"))
        return step(395);
    if (!readReply(reply))
        return step(400);
    // A refused user name ends the exchange before the password is ever sent.
    if (!startsWith(*reply, "334 ")) {
        step(405);
        return true;
    }
    encrypt_b64(&encoded, password);
    encoded += "\r\n";
    const bool written = writeAll(encoded);
    wipe(encoded);
    if (!written)
        return step(413);
    if (!readReply(reply))
        return step(418);
    *accepted = startsWith(*reply, "235 ");
    if (!*accepted && withNumbers)
        numbered(423);
    return true;
}

int QEmailLib::send_mail_to_user(const QString &smtp_server, const QString &passwd, const QString &send_from,
    const QString &send_to, const QString &body, const QString &subject, const QString &from_name,
    const QString &sender_address)
{
    m_strLastError.clear();
    m_strWaitError.clear();
    m_bCancelled = false;
    m_pProgress = std::make_unique<QProgressDialog>();
    // Modal: the teacher cannot start anything else while the send runs the event loop.
    m_pProgress->setWindowModality(Qt::ApplicationModal);
    connect(m_pProgress.get(), &QProgressDialog::canceled, this, [this] { m_bCancelled = true; });
    m_pProgress->setLabelText(QObject::tr("Connecting SMTP server..."));
    m_pProgress->setCancelButtonText(QObject::tr("Cancel"));
    m_pProgress->setRange(0, 10);
    m_pProgress->setMinimumDuration(0);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_pProgress->move(screen->geometry().center());
    m_pProgress->setValue(0);
    // The send runs the event loop until it ends: the window waits like it does for a dialog.
    const DialogLock lock(m_pProgress.get());
    m_pProgress->show();
    QCoreApplication::processEvents();

    // Names the missing argument only: the values may hold the password.
    // An empty body, subject or password is a text like any other; only these cannot be empty.
    const std::pair<const char *, bool> missing[] = {{"smtp_server", smtp_server.trimmed().isEmpty()},
        {"send_to", send_to.isEmpty()}, {"sender_address", sender_address.isEmpty()}};
    for (const auto &[name, absent] : missing) {
        if (absent) {
            std::printf("%s: %s is missing\n", kOperation, name);
            std::fflush(stdout);
            return fail(tr("The mail cannot be sent: the %1 is missing.").arg(QString::fromLatin1(name)));
        }
    }
    if (!QMailMessageWriter::isPlainAddress(sender_address))
        return fail(tr("The sender address \"%1\" is not a plain mail address.").arg(sender_address));
    if (!QMailMessageWriter::isPlainAddress(send_to))
        return fail(tr("The recipient address \"%1\" is not a plain mail address.").arg(send_to));
    const QByteArray shortLogin = sender_address.section(QLatin1Char('@'), 0, 0).toUtf8();

    QString host;
    int port = DefaultPort;
    if (!splitServer(smtp_server.trimmed(), &host, &port))
        return fail(tr("The mail server \"%1\" has no valid port.").arg(smtp_server));
    if (!connect_nonblock(host, port, ConnectSeconds)) {
        diagnostic(287, "open socket");
        return fail(tr("Could not connect to the mail server %1.").arg(smtp_server));
    }

    QByteArray reply;
    progress(QObject::tr("Connecting SMTP server..."), 1);
    if (!readReply(&reply, nullptr, m_nGreetingMs) || !startsWith(reply, "220")) {
        diagnostic(302, "not smtp server");
        return fail(tr("%1 is not a mail server that accepts mail: %2").arg(host, replyText(reply)));
    }
    Capabilities caps;
    if (!ehlo(host, &caps))
        return fail(tr("The mail server %1 did not answer the greeting.").arg(host));
    if (m_bNeedLogin && caps.startTls) {
        if (!startTls(host))
            return fail(m_strLastError);
        if (!ehlo(host, &caps))
            return fail(tr("The mail server %1 did not answer the greeting.").arg(host));
    }

    if (m_bNeedLogin && caps.authLogin) {
        if (!QMailMessageWriter::mayPasswordGoInClear(m_pSocket->isEncrypted(), m_pSocket->peerAddress()))
            return fail(tr("The mail server offers no encrypted connection; the password was not sent."));
        QByteArray password = passwd.toUtf8();
        const QByteArray firstLogin = send_from.isEmpty() ? shortLogin : send_from.toUtf8();
        bool accepted = false;
        bool ok = authLogin(firstLogin, password, false, &accepted, &reply);
        progress(QObject::tr("AUTH LOGIN"), 2);
        if (ok && !accepted)
            ok = authLogin(sender_address.toUtf8(), password, true, &accepted, &reply);
        wipe(password);
        if (!ok || !accepted)
            return fail(tr("The mail server refused the login as \"%1\" and as \"%2\": %3")
                            .arg(QString::fromUtf8(firstLogin), sender_address, replyText(reply)));
    } else {
        progress(QObject::tr("AUTH LOGIN"), 2);
    }
    progress(QStringLiteral("Varifying user name and password..."), 6);

    writeAll("MAIL FROM: <" + sender_address.toUtf8() + ">\r\n");
    if (!readReply(&reply) || !startsWith(reply, "250")) {
        std::printf("The smtp server didn't accept sender name(%s) \n", send_from.toUtf8().constData());
        std::fflush(stdout);
        return fail(tr("The mail server refused the sender %1: %2").arg(sender_address, replyText(reply)));
    }
    writeAll("RCPT TO: <" + send_to.toUtf8() + ">\r\n");
    if (!readReply(&reply) || !startsWith(reply, "250")) {
        std::printf("The smtp server didn't accept the send_to(%s) ret=%s\n", send_to.toUtf8().constData(),
            reply.trimmed().constData());
        std::fflush(stdout);
        return fail(tr("The mail server refused the recipient %1: %2").arg(send_to, replyText(reply)));
    }
    writeAll("DATA\r\n");
    if (!readReply(&reply) || !startsWith(reply, "354")) {
        std::printf("send \"DATA\" command error:%s\n", reply.trimmed().constData());
        std::fflush(stdout);
        return fail(tr("The mail server refused the message: %1").arg(replyText(reply)));
    }

    progress(QObject::tr("Sending..."), 8);
    if (!writeAll(QMailMessageWriter::headerBlock(from_name, send_to, subject) + QMailMessageWriter::textPart(body)))
        return fail(tr("The connection to the mail server was lost while sending."));
    progress(QObject::tr("Send the file..."), 9);
    const int files = write_file();
    if (files != 1)
        return fail(files == 0 ? tr("The connection to the mail server was lost while sending.")
                               : tr("The attachment could not be read or sent."));
    if (!writeAll(QMailMessageWriter::closing()))
        return fail(tr("The connection to the mail server was lost while sending."));
    // Only a "250" to the end of data means the server took the message.
    if (!readReply(&reply) || !startsWith(reply, "250"))
        return fail(tr("The mail server did not accept the message: %1")
                        .arg(reply.isEmpty() ? tr("no answer") : replyText(reply)));
    writeAll("quit\r\n");
    closeConnection();

    qDebug("send mail finish");
    progress(QObject::tr("Mail sent"), 10);
    m_pProgress.reset();
    return 0;
}
