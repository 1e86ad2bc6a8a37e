#ifndef QEMAILLIB_H
#define QEMAILLIB_H

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QProgressDialog;
class QSslSocket;

// Sends one mail to one recipient over SMTP, on the GUI thread with blocking waits and a
// progress window of its own. Usage: construct, set_image_filename for each attachment,
// send_mail_to_user once, destroy.
class QEmailLib : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxAttachments = 128;
    static constexpr int MaxReplyLine = 4096;
    static constexpr int ConnectSeconds = 20;
    static constexpr int ReadSeconds = 10;
    static constexpr int DefaultPort = 25;

    QEmailLib();
    ~QEmailLib() override;

    // 1 when the path was registered, 0 when 128 paths already are.
    int set_image_filename(const QString &path);
    // Standard base64 of source into *dest; its length, or -1 without a destination.
    static int encrypt_b64(QByteArray *dest, const QByteArray &source);
    // One reply line, line feed included: its length; 0 when the server closed before sending
    // anything; -1 on an error, a read time-out or a line longer than MaxReplyLine.
    int readline2(QByteArray *line);
    // Connects the client's socket; false on any failure (nothing listening fails at once).
    bool connect_nonblock(const QString &host, int port, int timeoutSeconds);
    // The attachment parts: 1 all written, 0 a part header failed, -1 a file could not be opened
    // or sent, -3 a file could not be read.
    int write_file();

    // Whether the account logs in: only then is STARTTLS used and a password sent.
    void setNeedLogin(bool needLogin) { m_bNeedLogin = needLogin; }
    // 0 when the server took the message, -1 on any failure (see lastError).
    int send_mail_to_user(const QString &smtp_server, const QString &passwd, const QString &send_from,
        const QString &send_to, const QString &body, const QString &subject, const QString &from_name,
        const QString &sender_address);
    // Why the last send failed, for the user; empty after a success.
    QString lastError() const { return m_strLastError; }

    // "name" or "name:port"; false for a port that is not a number from 1 to 65535.
    static bool splitServer(const QString &server, QString *host, int *port);

private:
    struct Capabilities
    {
        bool authLogin = false;
        bool startTls = false;
    };

    int fail(const QString &message);
    bool writeAll(const QByteArray &data);
    // Reads one whole reply (all its continuation lines); the last line goes to *last.
    bool readReply(QByteArray *last, QList<QByteArray> *lines = nullptr);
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
    std::unique_ptr<QSslSocket> m_pSocket;
    std::unique_ptr<QProgressDialog> m_pProgress;
};

#endif // QEMAILLIB_H
