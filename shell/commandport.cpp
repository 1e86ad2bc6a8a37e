#include "commandport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QScopeGuard>
#include <QtEndian>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace CommandPort {

namespace {

// The table prints each 32-bit word of an address as the number its bytes make in the machine's
// own order.
quint32 word(quint32 networkOrder)
{
    return qToBigEndian(networkOrder);
}

// Whether a local address of the table (hex words) takes datagrams sent to 127.0.0.1.
bool takesLoopback(const QByteArray &address)
{
    bool ok = false;
    if (address.size() == 8) {
        const quint32 v4 = address.toUInt(&ok, 16);
        return ok && (v4 == word(0x7F000001) || v4 == 0);
    }
    if (address.size() != 32)
        return false;
    quint32 words[4];
    for (int i = 0; i < 4; ++i) {
        words[i] = address.mid(i * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return false;
    }
    if (words[0] != 0 || words[1] != 0)
        return false;
    // Every address (a socket that is not IPv6-only takes IPv4 too), or 127.0.0.1 or every IPv4
    // address written as IPv6.
    if (words[2] == 0 && words[3] == 0)
        return true;
    return words[2] == word(0x0000FFFF) && (words[3] == word(0x7F000001) || words[3] == 0);
}

// Reads one table into the holders seen so far.
void readTable(const QByteArray &table, quint16 port, uid_t uid, bool *ours, bool *others)
{
    const QList<QByteArray> lines = table.split('\n');
    // The first line names the columns.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        // sl local_address rem_address st tx:rx tr:when retrnsmt uid ...
        if (fields.size() < 8)
            continue;
        const QByteArray &local = fields.at(1);
        const qsizetype colon = local.indexOf(':');
        if (colon < 0)
            continue;
        bool ok = false;
        const uint boundPort = local.mid(colon + 1).toUInt(&ok, 16);
        if (!ok || boundPort != port || !takesLoopback(local.left(colon)))
            continue;
        const qulonglong owner = fields.at(7).toULongLong(&ok);
        if (ok && owner == qulonglong(uid))
            *ours = true;
        else
            *others = true;
    }
}

QByteArray readProc(const char *path, bool *ok)
{
    // Files of /proc show a size of 0: read until the end.
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    return file.readAll();
}

} // namespace

Holder holderIn(const QByteArray &udp, const QByteArray &udp6, quint16 port, uid_t uid)
{
    bool ours = false;
    bool others = false;
    readTable(udp, port, uid, &ours, &others);
    readTable(udp6, port, uid, &ours, &others);
    if (others)
        return Holder::Other;
    return ours ? Holder::ThisUser : Holder::Nobody;
}

Holder holder(quint16 port)
{
    bool ok = true;
    const QByteArray udp = readProc("/proc/net/udp", &ok);
    // A system without IPv6 has no second table.
    bool ok6 = true;
    const QByteArray udp6 = readProc("/proc/net/udp6", &ok6);
    if (!ok)
        return Holder::Other;
    return holderIn(udp, udp6, port, getuid());
}

bool handOver(const QByteArray &path, quint16 port, int ms)
{
    // Connected to the port alone: only its answer comes in, and a port nobody holds any more is
    // told at once (the system's refusal) instead of at the end of the wait.
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    const auto closeSocket = qScopeGuard([s] { ::close(s); });
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0
        || ::send(s, path.constData(), size_t(path.size()), 0) != ssize_t(path.size()))
        return false;
    const QByteArray taken(kTaken);
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        pollfd wait {s, POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(qBound(qint64(1), deadline.remainingTime(), qint64(ms))));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char answer[64];
        const ssize_t size = ::recv(s, answer, sizeof(answer), 0);
        if (size < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        if (size > 0 && QByteArray(answer, int(size)) == taken)
            return true;
    }
    return false;
}

} // namespace CommandPort
