#ifndef CUPSSCHEDULER_H
#define CUPSSCHEDULER_H

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private CUPS scheduler for one test program: its own folder, a free loopback port, the
// test's queues writing their jobs as PDF files, and IPP calls that change the queues. The
// test's process is pointed at it (CUPS_SERVER) before its first CUPS call.
class CupsScheduler
{
public:
    struct Queue
    {
        QString name;
        QString info;
        QString location;
        QString makeModel;
        bool stopped = false;
        bool accepting = true;
        bool isDefault = false;
        bool withPpd = true;
    };
    struct Job
    {
        int id = 0;
        int state = 0;
        QString printer;
        QString media;
        int copies = 0;
        QString title;
    };

    CupsScheduler() = default;
    ~CupsScheduler() { stop(false); }

    // Writes the configuration, starts the scheduler and waits until it lists every queue.
    bool start(const QList<Queue> &queues, QString *error);
    // Ends the scheduler; prints its error log when failed is true.
    void stop(bool failed);

    QString folder() const { return m_dir.path(); }
    QString outputFile(const QString &queue) const;
    QString errorLog() const;

    // IPP administration of the running scheduler.
    bool setDefault(const QString &queue);
    bool rejectJobs(const QString &queue);
    bool pausePrinter(const QString &queue);
    bool deletePrinter(const QString &queue);
    QStringList printerNames();
    QList<Job> jobs();
    // The highest job id, 0 when there is none.
    int lastJobId();
    Job job(int id);

private:
    bool adminRequest(int operation, const QString &queue);
    bool listPrinters(QStringList *names);
    static QString ppdText();

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_nPort = 0;
};

#endif // CUPSSCHEDULER_H
