#ifndef SLOWSMTPSERVER_H
#define SLOWSMTPSERVER_H

// An SMTP server on 127.0.0.1 that trickles or swells one reply (tests/output/slowsmtpserver.py
// run by the system's python3), and the events it saw.

#include <QFile>
#include <QStringList>

#include "serverprocess.h"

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

    bool start(const QString &eventsPath, const Options &options, QString *error)
    {
        m_strEvents = eventsPath;
        return m_process.start(
            {QStringLiteral(KARVELO_SLOWSMTPSERVER_SCRIPT), "--events", eventsPath, "--slow", options.slow, "--lines",
                QString::number(options.lines), "--line-bytes", QString::number(options.lineBytes), "--interval",
                QString::number(options.interval, 'f', 3), "--lifetime", "60"},
            error);
    }

    void stop() { m_process.stop(); }

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_process.port()); }

    // "connected", "mail", "message", "closed", in the order they came.
    QStringList events() const
    {
        QFile f(m_strEvents);
        if (!f.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    ServerProcess m_process;
    QString m_strEvents;
};

#endif // SLOWSMTPSERVER_H
