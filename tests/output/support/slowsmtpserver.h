#ifndef SLOWSMTPSERVER_H
#define SLOWSMTPSERVER_H

// An SMTP server on 127.0.0.1 that trickles or swells one reply (tests/output/slowsmtpserver.py
// run by the system's python3), and the events it saw.

#include <QFile>
#include <QProcess>
#include <QStringList>

class SlowSmtpServer
{
public:
    struct Options
    {
        QString slow; // "greeting" or "ehlo"
        int lines = 0; // continuation lines before the final one
        int lineBytes = 8;
        double interval = 0; // seconds between them
    };

    ~SlowSmtpServer() { stop(); }

    bool start(const QString &eventsPath, const Options &options, QString *error)
    {
        m_strEvents = eventsPath;
        m_process.start(QStringLiteral(KARVELO_PYTHON3),
            {QStringLiteral(KARVELO_SLOWSMTPSERVER_SCRIPT), "--events", eventsPath, "--slow", options.slow, "--lines",
                QString::number(options.lines), "--line-bytes", QString::number(options.lineBytes), "--interval",
                QString::number(options.interval, 'f', 3), "--lifetime", "60"});
        if (!m_process.waitForStarted(10000)) {
            *error = m_process.errorString();
            return false;
        }
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000)) {
                *error = QString::fromUtf8(m_process.readAllStandardError());
                return false;
            }
        }
        m_nPort = quint16(m_process.readLine().trimmed().toUInt());
        return m_nPort != 0;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_nPort); }

    // "connected", "mail", "message", "closed", in the order they came.
    QStringList events() const
    {
        QFile f(m_strEvents);
        if (!f.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QProcess m_process;
    QString m_strEvents;
    quint16 m_nPort = 0;
};

#endif // SLOWSMTPSERVER_H
