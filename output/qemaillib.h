#ifndef QEMAILLIB_H
#define QEMAILLIB_H

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProgressDialog;
class QSslSocket;

// Sends one mail to one recipient over SMTP, on the GUI thread with a progress window of its
// own. Every wait runs the event loop behind that (application-modal) window, so its Cancel ends
// the send at once. Usage: construct, set_image_filename for each attachment, send_mail_to_user
// once, destroy.
class QEmailLib : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxAttachments = 128;
    static constexpr int MaxReplyLine = 4096;
    static constexpr int ConnectSeconds = 20;
    static constexpr int ReadSeconds = 10;
    static constexpr int DefaultPort = 25;
    // A server may take no longer than these for its whole greeting, or for any later reply,
    // however it trickles the lines; nor send a reply longer than these.
    static constexpr int GreetingSeconds = 30;
    static constexpr int CommandSeconds = 60;
    static constexpr int MaxReplyLines = 100;
    static constexpr int MaxReplyBytes = 64 * 1024;

    QEmailLib();
    ~QEmailLib() override;

    // 1 when the path was registered, 0 when 128 paths already are.
    int set_image_filename(const QString &path);
    // Standard base64 of source into *dest; its length, or -1 without a destination.
    static int encrypt_b64(QByteArray *dest, const QByteArray &source);
    // One reply line, line feed included: its length; 0 when the server closed before sending
    // anything; -1 on an error, a read time-out, the reply's deadline passed, Cancel, or a line
    // longer than MaxReplyLine.
    int readline2(QByteArray *line);
    // Connects the client's socket; false on any failure (nothing listening fails at once) or
    // Cancel.
    bool connect_nonblock(const QString &host, int port, int timeoutSeconds);
    // The attachment parts: 1 all written, 0 a part header failed, -1 a file could not be opened
    // or sent, -3 a file could not be read.
    int write_file();

    // Whether the account logs in: only then is STARTTLS used and a password sent.
    void setNeedLogin(bool needLogin) { m_bNeedLogin = needLogin; }
    // The deadlines of the greeting and of each later reply, in milliseconds (at most the
    // defaults above; tests make them shorter).
    void setReplyDeadlines(int greetingMs, int commandMs);
    // 0 when the server took the message, -1 on any failure (see lastError).
    int send_mail_to_user(const QString &smtp_server, const QString &passwd, const QString &send_from,
        const QString &send_to, const QString &body, const QString &subject, const QString &from_name,
        const QString &sender_address);
    // Why the last send failed, for the user; empty after a success.
    QString lastError() const { return m_strLastError; }
    // Whether the last send ended because the teacher pressed Cancel.
    bool wasCancelled() const { return m_bCancelled; }

    // "name" or "name:port"; false for a port that is not a number from 1 to 65535.
    static bool splitServer(const QString &server, QString *host, int *port);

private:
    struct Capabilities
    {
        bool authLogin = false;
        bool startTls = false;
    };

    enum class Wait { Ready, Closed, TimedOut, Cancelled };

    int fail(const QString &message);
    bool writeAll(const QByteArray &data);
    // Runs the event loop until ready() holds, the connection ends, the deadline passes or the
    // teacher cancels, whichever comes first.
    Wait waitUntil(const std::function<bool()> &ready, const QDeadlineTimer &deadline);
    // Reads one whole reply (all its continuation lines, within the deadline and the bounds);
    // the last line goes to *last.
    bool readReply(QByteArray *last, QList<QByteArray> *lines = nullptr);
    bool readReply(QByteArray *last, QList<QByteArray> *lines, int deadlineMs);
    bool ehlo(const QString &host, Capabilities *caps);
    bool startTls(const QString &host);
    // One AUTH LOGIN exchange; *accepted tells whether the server took the login.
    bool authLogin(
        const QByteArray &user, const QByteArray &password, bool numbered, bool *accepted, QByteArray *reply);
    void progress(const QString &label, int value);
    void closeConnection();

    QStringList m_attachments;
    bool m_bNeedLogin = true;
    QString m_strLastError;
    // Why a wait or read ended the send (deadline, bounds, Cancel); it names the failure.
    QString m_strWaitError;
    bool m_bCancelled = false;
    int m_nGreetingMs = GreetingSeconds * 1000;
    int m_nCommandMs = CommandSeconds * 1000;
    // The reply being read: its deadline and how long it was given.
    QDeadlineTimer m_replyDeadline {QDeadlineTimer::Forever};
    int m_nReplyMs = 0;
    std::unique_ptr<QSslSocket> m_pSocket;
    std::unique_ptr<QProgressDialog> m_pProgress;
};

#endif // QEMAILLIB_H
