#ifndef SERVERPROCESS_H
#define SERVERPROCESS_H

// A test server run by the system's python3 that prints the port it listens on as its first line.

#include <QProcess>
#include <QStringList>

class ServerProcess
{
public:
    ~ServerProcess() { stop(); }

    // Starts the script with its arguments and waits for its port; false with the reason otherwise.
    bool start(const QStringList &arguments, QString *error)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral(KARVELO_PYTHON3), arguments);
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

    quint16 port() const { return m_nPort; }

private:
    QProcess m_process;
    quint16 m_nPort = 0;
};

#endif
