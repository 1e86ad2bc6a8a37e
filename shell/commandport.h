#ifndef COMMANDPORT_H
#define COMMANDPORT_H

#include <QByteArray>

#include <sys/types.h>

// Who listens on the local command port, 127.0.0.1:port, read from the system's tables of UDP
// sockets. A second start hands its lesson over only to a window of the same user: on a shared
// computer another user's program (or one of another maker) may hold the port.
namespace CommandPort {

constexpr quint16 kPort = 4444;

enum class Holder {
    Nobody, // no socket would take a datagram sent there
    ThisUser, // every socket that would take it belongs to uid
    Other, // one at least belongs to another user, or the tables cannot be read
};

// From the texts of /proc/net/udp and /proc/net/udp6: the sockets bound to 127.0.0.1 or to every
// address (IPv4, or IPv6 that may take IPv4) on port.
Holder holderIn(const QByteArray &udp, const QByteArray &udp6, quint16 port, uid_t uid);
// The same, read from the system now, for the user running the program.
Holder holder(quint16 port = kPort);

// What a window of this program answers a document handed over to it, at once: it opens it, or
// names it to the teacher once free.
constexpr char kTaken[] = "KARVELO: handed over";
// How long a start waits for that answer. A window answers from its event loop, which runs in
// every dialog and in all file work.
constexpr int kTakenWaitMs = 5000;

// Sends path to 127.0.0.1:port and waits up to ms for the answer; false when no window of this
// program took it (another program listens, or the window let go of the port as it closed):
// then the start opens the lesson itself.
bool handOver(const QByteArray &path, quint16 port = kPort, int ms = kTakenWaitMs);

} // namespace CommandPort

#endif // COMMANDPORT_H
