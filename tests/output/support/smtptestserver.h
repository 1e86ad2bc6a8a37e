/*
 * Turns a set of options into the command line of a scripted SMTP server, runs it through
 * ServerProcess and reads back what it recorded. The script and the test share only the record
 * folder, where each session is a numbered JSON file. For TLS, makeCertificate() comes first, its
 * two paths go into the options for start(), and trust() must run before the client opens its
 * connection.
 */
#ifndef SMTPTESTSERVER_H
#define SMTPTESTSERVER_H

// A real SMTP server on 127.0.0.1 for one test (tests/output/smtpserver.py run by the system's
// python3), and the openssl-made certificates it presents.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringList>

#include "serverprocess.h"

class SmtpTestServer
{
public:
    // An empty string, an empty list or false leaves the matching argument off the command line.
    struct Options
    {
        QString user;
        QString password;
        QString cert;
        QString key;
        bool cleartextAuth = false;
        QStringList refuseRcpt;
        QString dataReply;
        QString ehlo;
        bool refuseGreeting = false;
        QString refuseUser;
        bool injectAfterStartTls = false;
    };

    bool start(const QString &recordDir, const Options &options, QString *error)
    {
        m_recordDir = recordDir;
        QDir().mkpath(recordDir);
        QStringList arguments {QStringLiteral(KARVELO_SMTPSERVER_SCRIPT), "--records", recordDir};
        // The password counts only together with a user, and is passed even when empty; the key
        // likewise depends on cert.
        if (!options.user.isEmpty())
            arguments << "--user" << options.user << "--password" << options.password;
        if (!options.cert.isEmpty())
            arguments << "--cert" << options.cert << "--key" << options.key;
        if (options.cleartextAuth)
            arguments << "--cleartext-auth";
        // The flag is repeated for each address: a and b give --refuse-rcpt a --refuse-rcpt b.
        for (const QString &r : options.refuseRcpt)
            arguments << "--refuse-rcpt" << r;
        if (!options.dataReply.isEmpty())
            arguments << "--data-reply" << options.dataReply;
        if (!options.ehlo.isEmpty())
            arguments << "--ehlo" << options.ehlo;
        if (!options.refuseUser.isEmpty())
            arguments << "--refuse-user" << options.refuseUser;
        if (options.injectAfterStartTls)
            arguments << "--inject-after-starttls";
        if (options.refuseGreeting)
            arguments << "--refuse-greeting";
        // Returns once the script has printed its port, so address() and localhost() are valid
        // after success.
        return m_process.start(arguments, error);
    }

    void stop() { m_process.stop(); }

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_process.port()); }
    // The same port by host name; makeCertificate() covers both this name and the numeric address.
    QString localhost() const { return QStringLiteral("localhost:%1").arg(m_process.port()); }

    // One record per session, in the order the sessions began.
    QList<QJsonObject> sessions() const
    {
        QList<QJsonObject> out;
        // Counts up from session-1.json and stops at the first file that cannot be opened, so a
        // gap would hide later sessions. A file that is not valid JSON still counts, as an empty
        // object.
        for (int i = 1;; ++i) {
            QFile f(m_recordDir + QStringLiteral("/session-%1.json").arg(i));
            if (!f.open(QIODevice::ReadOnly))
                return out;
            out << QJsonDocument::fromJson(f.readAll()).object();
        }
    }

    // The message is stored as base64 in the JSON; a session without "data" gives an empty array.
    static QByteArray messageOf(const QJsonObject &session)
    {
        return QByteArray::fromBase64(session.value("data").toString().toLatin1());
    }

    // A self-signed certificate for "localhost" and 127.0.0.1, valid for a day.
    static bool makeCertificate(const QString &dir, const QString &name, QString *cert, QString *key)
    {
        *cert = dir + "/" + name + ".crt";
        *key = dir + "/" + name + ".key";
        QProcess openssl;
        // -nodes leaves the key without a passphrase, so openssl does not stop to ask for one.
        openssl.start(QStringLiteral("openssl"),
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", *key, "-out", *cert, "-days", "1", "-subj",
                "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"});
        // Also false when openssl cannot be started or takes over a minute; the two paths are set
        // regardless.
        return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
    }

    // Trusts the certificate in this process only.
    static void trust(const QString &cert)
    {
        // Extends the default configuration rather than replacing it. Sockets that already exist
        // keep their old settings.
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificates(QSslCertificate::fromPath(cert));
        QSslConfiguration::setDefaultConfiguration(config);
    }

private:
    ServerProcess m_process;
    QString m_recordDir;
};

#endif // SMTPTESTSERVER_H
