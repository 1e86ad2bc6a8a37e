/*
 * Runs a throwaway cupsd for tests and talks to it over IPP. start() lays out a temporary folder,
 * writes the three configuration files and any PPDs, launches the process and then polls it until
 * the queue count matches. The folder and the port are the shared state: the output and log paths
 * derive from the folder, and each request opens its own connection to the port. Queries and queue
 * changes therefore need a start() that got as far as a running scheduler. stop() ends the process
 * while the folder still exists, so the error log can still be read.
 */
#include "cupsscheduler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>
#include <QUuid>

#include <cups/cups.h>

namespace {

// Replaces any earlier content; a short write counts as failure, just like a file that cannot be
// opened.
bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Listening on port 0 makes the system pick an unused port. The listener closes when the function
// returns, which frees the number for cupsd to bind. 0 means no port was found.
int freePort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

// A blocking, unencrypted IPv4 connection with a five-second connect limit. It is null on failure;
// otherwise the caller must close it with httpClose.
http_t *connectTo(int port)
{
    return httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
}

// The URI only names the queue and carries no port: the connection the request is sent on decides
// which scheduler gets it.
QByteArray printerUri(const QString &queue)
{
    return "ipp://localhost/printers/" + queue.toUtf8();
}

} // namespace

// A minimal PPD with two paper sizes, in points. The cupsFilter2 line ends in "-", meaning no
// filter program, so PDF goes to the device unchanged. The printable areas leave 18 points at the
// sides and 36 at top and bottom: for A4, 595 - 577 = 18 and 842 - 806 = 36. Keep PageSize,
// PageRegion, ImageableArea and PaperDimension in step when adding a size.
QString CupsScheduler::ppdText()
{
    return QStringLiteral(R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KVTEST.PPD"
*Manufacturer: "Test"
*Product: "(Test PDF)"
*ModelName: "Test PDF"
*ShortNickName: "Test PDF"
*NickName: "Test PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsManualCopies: True
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 36 577 806"
*ImageableArea Letter/US Letter: "18 36 594 756"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*DefaultFont: Courier
*Font Courier: Standard "(001.000)" Standard ROM
)PPD");
}

// Each failing path sets error and returns false. A failure after the launch can leave cupsd
// running; stop(), which the destructor also calls, ends it.
bool CupsScheduler::start(const QList<Queue> &queues, QString *error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no private folder");
        return false;
    }
    const QString root = m_dir.path();
    // The scheduler's filters run as an unprivileged user that must reach the spool inside.
    QFile::setPermissions(root,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // The configuration below points cupsd at most of these folders; "out" receives the printed
    // files and "client" holds this process's own CUPS settings.
    for (const char *sub : {"ppd", "spool", "tmp", "cache", "state", "log", "out", "client"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // These are Qt's hexadecimal permission flags, not octal: one digit each for owner, user,
    // group and other, all with read, write and execute.
    QFile::setPermissions(root + "/out", QFileDevice::Permissions(0x7777));
    m_nPort = freePort();
    if (!m_nPort) {
        *error = QStringLiteral("no free port");
        return false;
    }
    const QByteArray r = root.toUtf8();
    // No authentication and an allow-all policy let adminRequest() work without credentials.
    // JobPrivateValues none keeps job details such as the title visible to jobs().
    const QByteArray cupsd = "Listen 127.0.0.1:" + QByteArray::number(m_nPort)
        + "\nBrowsing No\nWebInterface No\nLogLevel warn\nDefaultAuthType None\n"
          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
          "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
          "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n  SubscriptionPrivateAccess all\n  "
          "SubscriptionPrivateValues none\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n";
    // ServerRoot is the folder where cupsd looks for printers.conf and ppd/. Without FileDevice
    // Yes it refuses the file: device URIs that the queues use.
    const QByteArray files = "ServerRoot " + r + "\nRequestRoot " + r + "/spool\nTempDir " + r + "/tmp\nCacheDir " + r
        + "/cache\nStateDir " + r + "/state\nAccessLog " + r + "/log/access_log\nErrorLog " + r
        + "/log/error_log\nPageLog " + r + "/log/page_log\nFileDevice Yes\n";
    QByteArray printers;
    for (const Queue &q : queues) {
        // The same tag opens and closes the section, so the default queue needs no other marking.
        const QByteArray tag = q.isDefault ? "DefaultPrinter" : "Printer";
        printers += "<" + tag + " " + q.name.toUtf8() + ">\n";
        printers += "UUID urn:uuid:" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "\n";
        printers += "Info " + q.info.toUtf8() + "\n";
        if (!q.location.isEmpty())
            printers += "Location " + q.location.toUtf8() + "\n";
        if (!q.makeModel.isEmpty())
            printers += "MakeModel " + q.makeModel.toUtf8() + "\n";
        printers += "DeviceURI file://" + outputFile(q.name).toUtf8() + "\n";
        printers += QByteArray("State ") + (q.stopped ? "Stopped" : "Idle") + "\n";
        printers += QByteArray("Accepting ") + (q.accepting ? "Yes" : "No") + "\n";
        printers += "Shared No\nJobSheets none none\nQuotaPeriod 0\nPageLimit 0\nKLimit 0\nOpPolicy default\n"
                    "ErrorPolicy stop-printer\n</"
            + tag + ">\n";
        // cupsd finds a queue's PPD by file name, so it must match the queue name exactly.
        if (q.withPpd && !writeFile(root + "/ppd/" + q.name + ".ppd", ppdText().toUtf8())) {
            *error = QStringLiteral("cannot write a PPD");
            return false;
        }
    }
    // The files must be complete before the launch, because cupsd reads them as it starts.
    if (!writeFile(root + "/cupsd.conf", cupsd) || !writeFile(root + "/cups-files.conf", files)
        || !writeFile(root + "/printers.conf", printers)) {
        *error = QStringLiteral("cannot write the configuration");
        return false;
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -f keeps cupsd in the foreground. If it detached, m_process would see its child exit, and
    // neither the state check below nor stop() would reach the real scheduler.
    m_process.start(QStringLiteral(KARVELO_CUPSD), {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("cupsd did not start: ") + m_process.errorString();
        return false;
    }
    // This process asks only the private scheduler, never the machine's own, and keeps the
    // saved options it writes (the system-wide ones when run as root) inside the folder.
    qputenv("CUPS_SERVER", "127.0.0.1:" + QByteArray::number(m_nPort));
    qputenv("CUPS_SERVERROOT", (root + "/client").toUtf8());
    QElapsedTimer timer;
    timer.start();
    // A started process is not yet a listening one, so poll for up to 20 seconds, giving up early
    // if cupsd exits.
    while (timer.elapsed() < 20000) {
        if (m_process.state() != QProcess::Running) {
            *error = QStringLiteral("cupsd ended: ") + errorLog();
            return false;
        }
        QStringList names;
        // The list is new on each pass because listPrinters() appends. With no queues configured,
        // the first answer already matches, 0 == 0; a refused connection does not, as it returns
        // false.
        if (listPrinters(&names) && names.size() == queues.size())
            return true;
        // Serves as the pause between polls, and returns at once if cupsd exits, so the next state
        // check reports it.
        m_process.waitForFinished(100);
    }
    *error = QStringLiteral("cupsd does not answer: ") + errorLog();
    return false;
}

// Can be called repeatedly: a process that is not running is skipped.
void CupsScheduler::stop(bool failed)
{
    if (m_process.state() != QProcess::NotRunning) {
        // Asks politely first and kills only after ten seconds, so the call can block for about 15
        // seconds at worst.
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Read after the process has ended, so the log includes its last lines.
    if (failed)
        qWarning("cupsd error log:\n%s", qPrintable(errorLog()));
}

QString CupsScheduler::outputFile(const QString &queue) const
{
    return m_dir.path() + "/out/" + queue + ".pdf";
}

// An unreadable or missing log gives an empty string, the same as an empty one.
QString CupsScheduler::errorLog() const
{
    QFile file(m_dir.path() + "/log/error_log");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Sends one printer operation and reports whether the scheduler accepted it; no connection or no
// response counts as false.
bool CupsScheduler::adminRequest(int operation, const QString &queue)
{
    http_t *http = connectTo(m_nPort);
    if (!http)
        return false;
    ipp_t *request = ippNewRequest(ipp_op_t(operation));
    // ippNewRequest has already added the charset and language, which IPP requires to come first;
    // the target URI follows them.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, "root");
    // cupsDoRequest frees the request itself, so only the response and the connection are released
    // below.
    ipp_t *response = cupsDoRequest(http, request, "/admin/");
    // The successful statuses used here run from 0 to IPP_STATUS_OK_CONFLICTING, which is 2; error
    // codes are larger.
    const bool ok = response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING;
    ippDelete(response);
    httpClose(http);
    return ok;
}

bool CupsScheduler::setDefault(const QString &queue)
{
    return adminRequest(IPP_OP_CUPS_SET_DEFAULT, queue);
}

bool CupsScheduler::rejectJobs(const QString &queue)
{
    return adminRequest(IPP_OP_CUPS_REJECT_JOBS, queue);
}

bool CupsScheduler::pausePrinter(const QString &queue)
{
    return adminRequest(IPP_OP_PAUSE_PRINTER, queue);
}

bool CupsScheduler::deletePrinter(const QString &queue)
{
    return adminRequest(IPP_OP_CUPS_DELETE_PRINTER, queue);
}

// An unreachable scheduler also gives an empty list; start() calls listPrinters() directly because
// it must tell the two apart.
QStringList CupsScheduler::printerNames()
{
    QStringList names;
    listPrinters(&names);
    return names;
}

// Appends to names without clearing it. The result says whether the scheduler responded, not
// whether it has printers.
bool CupsScheduler::listPrinters(QStringList *names)
{
    http_t *http = connectTo(m_nPort);
    if (!http)
        return false;
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ipp_t *response = cupsDoRequest(http, request, "/");
    // No printers at all is an answer too ("not found"); no response is none.
    const bool answered = response != nullptr;
    // A null response finds no attribute, so the loop is skipped.
    for (ipp_attribute_t *a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME))
        *names << QString::fromUtf8(ippGetString(a, 0, nullptr));
    ippDelete(response);
    httpClose(http);
    return answered;
}

// Rebuilds the jobs from the flat attribute list of one response; a failed connection or request
// gives an empty list.
QList<CupsScheduler::Job> CupsScheduler::jobs()
{
    QList<Job> list;
    http_t *http = connectTo(m_nPort);
    if (!http)
        return list;
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    // The bare server URI asks for the jobs of all queues.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    // By default Get-Jobs leaves out finished jobs and returns little more than the ids, hence
    // "all" here and for the attributes.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    ipp_t *response = cupsDoRequest(http, request, "/");
    Job job;
    for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        // An attribute without a name separates groups. With jobs 1 and 2, the first separator
        // ends the operation attributes and stores nothing, as id is still 0; the next stores job
        // 1.
        if (!ippGetName(a)) {
            if (job.id)
                list << job;
            job = Job();
            continue;
        }
        const QByteArray name(ippGetName(a));
        if (name == "job-id")
            job.id = ippGetInteger(a, 0);
        else if (name == "job-state")
            job.state = ippGetInteger(a, 0);
        else if (name == "job-printer-uri")
            job.printer = QString::fromUtf8(ippGetString(a, 0, nullptr)).section('/', -1);
        else if (name == "media")
            job.media = QString::fromUtf8(ippGetString(a, 0, nullptr));
        else if (name == "copies")
            job.copies = ippGetInteger(a, 0);
        else if (name == "job-name")
            job.title = QString::fromUtf8(ippGetString(a, 0, nullptr));
    }
    // No separator follows the last group, so its job is stored here.
    if (job.id)
        list << job;
    ippDelete(response);
    httpClose(http);
    return list;
}

// Takes the maximum, so the order of the reply does not matter. 0 can also mean that the scheduler
// did not answer.
int CupsScheduler::lastJobId()
{
    int id = 0;
    const QList<Job> all = jobs();
    for (const Job &j : all)
        id = qMax(id, j.id);
    return id;
}

// Asks the scheduler anew on each call, so a result is a snapshot. An unknown id gives a default
// Job, recognisable by id 0.
CupsScheduler::Job CupsScheduler::job(int id)
{
    const QList<Job> all = jobs();
    for (const Job &j : all) {
        if (j.id == id)
            return j;
    }
    return Job();
}
