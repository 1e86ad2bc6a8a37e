// Who listens on the command port, read from the system's tables of UDP sockets: lines as the
// system writes them, and sockets bound for real by this user and by another one.
#include "commandport.h"

#include <QUdpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Checks CommandPort at three levels. Table texts built by line() go to holderIn with a fixed port
// and uid, so those results do not depend on who runs the test. Sockets that are really bound then
// go to holder, the foreign one owned by a forked child. Last, handOver sends a path to a listener
// thread, or to a port just closed, and its result is compared with the reply given. The
// declaration lets Holder travel in the test data columns.
Q_DECLARE_METATYPE(CommandPort::Holder)

namespace {

// A table holding only its header stands for a system with no UDP socket of that kind.
const QByteArray kHeader4 = "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
                            "timeout inode ref pointer drops            \n";
const QByteArray kHeader6 = "  sl  local_address                         remote_address                        st "
                            "tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode ref pointer drops\n";

// A line of /proc/net/udp or /proc/net/udp6 for a socket bound to local (address:port in hex)
// by uid.
QByteArray line(const char *local, int uid)
{
    // An IPv6 address has 32 hex digits before the colon and an IPv4 address 8, so the colon's
    // place tells which width the remote address needs.
    const bool v6 = QByteArray(local).indexOf(':') == 32;
    return QByteArray(" 1735: ") + local + (v6 ? " 00000000000000000000000000000000:0000" : " 00000000:0000")
        + " 07 00000000:00000000 00:00000000 00000000 " + QByteArray::number(uid).rightJustified(5, ' ')
        + "        0 83170 2 00000000d6045fcf 0\n";
}

// A socket of another user: a child that takes that uid binds 127.0.0.1 and waits to be ended.
// Its port, or 0 when it could not.
quint16 bindAsOtherUser(pid_t *child, uid_t uid)
{
    // The pipe brings the port number from the child back to the parent.
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    *child = fork();
    // In the child, the group changes before the user, since a process that has given up root may
    // no longer change its group.
    if (*child == 0) {
        close(fds[0]);
        quint16 port = 0;
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // A socket belongs to the user that made it.
        const int s = setgid(uid) == 0 && setuid(uid) == 0 ? socket(AF_INET, SOCK_DGRAM, 0) : -1;
        // The port in address is still 0, so the system picks a free one, and getsockname then
        // overwrites address with the real number.
        if (s >= 0 && bind(s, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0
            && getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        // A failure is sent too, as port 0, so the parent gets an answer either way.
        if (write(fds[1], &port, sizeof(port)) != sizeof(port))
            _exit(1);
        // Keeps the socket bound until a signal ends the child. _exit skips the exit handlers and
        // static destructors inherited from the test.
        pause();
        _exit(0);
    }
    // With its own copy of the write end open, the parent would wait forever in read if the child
    // died without writing.
    close(fds[1]);
    quint16 port = 0;
    // A failed fork also ends in 0. When the fork worked, the child may still be running after a
    // 0, so the caller has to end it.
    if (*child < 0 || read(fds[0], &port, sizeof(port)) != sizeof(port))
        port = 0;
    close(fds[0]);
    return port;
}

} // namespace

class CommandPortTest : public QObject
{
    Q_OBJECT
private slots:
    void holderOfTheTables_data();
    void holderOfTheTables();
    void holderOfRealSockets();
    void handOverNeedsTheAnswer_data();
    void handOverNeedsTheAnswer();
};

// Each row is judged for port 4444 and uid 1000, the values holderOfTheTables passes.
void CommandPortTest::holderOfTheTables_data()
{
    QTest::addColumn<QByteArray>("udp");
    QTest::addColumn<QByteArray>("udp6");
    QTest::addColumn<CommandPort::Holder>("holder");
    using H = CommandPort::Holder;
    // 115C is 4444; 0100007F is 127.0.0.1 as a little-endian machine writes it.
    QTest::newRow("nothing bound") << kHeader4 << kHeader6 << H::Nobody;
    // Empty tables give the same answer as tables that list no socket.
    QTest::newRow("no tables") << QByteArray() << QByteArray() << H::Nobody;
    QTest::newRow("127.0.0.1, this user") << kHeader4 + line("0100007F:115C", 1000) << kHeader6 << H::ThisUser;
    QTest::newRow("127.0.0.1, another user") << kHeader4 + line("0100007F:115C", 1001) << kHeader6 << H::Other;
    QTest::newRow("127.0.0.1, root") << kHeader4 + line("0100007F:115C", 0) << kHeader6 << H::Other;
    QTest::newRow("every address, another user") << kHeader4 + line("00000000:115C", 33) << kHeader6 << H::Other;
    // 115D is 4445, so the foreign socket must not count.
    QTest::newRow("another port of another user, this port of this user")
        << kHeader4 + line("0100007F:115D", 1001) + line("0100007F:115C", 1000) << kHeader6 << H::ThisUser;
    // The bytes read backwards are C0 A8 01 01, which is not the loopback address.
    QTest::newRow("another address of another user") << kHeader4 + line("0101A8C0:115C", 1001) << kHeader6 << H::Nobody;
    // One foreign socket on the port outweighs this user's own.
    QTest::newRow("this user and another one")
        << kHeader4 + line("0100007F:115C", 1000) + line("00000000:115C", 1001) << kHeader6 << H::Other;
    // A socket on every IPv6 address can receive IPv4 datagrams as well, so it counts.
    QTest::newRow("IPv6 every address, another user")
        << kHeader4 << kHeader6 + line("00000000000000000000000000000000:115C", 1001) << H::Other;
    // The address is written as four 32-bit words, each in the machine's byte order, so 0000FFFF
    // appears as FFFF0000.
    QTest::newRow("IPv6 ::ffff:127.0.0.1, another user")
        << kHeader4 << kHeader6 + line("0000000000000000FFFF00000100007F:115C", 1001) << H::Other;
    // The window's own second socket, on ::1, takes no IPv4 datagram.
    QTest::newRow("IPv6 ::1 of another user, 127.0.0.1 of this user")
        << kHeader4 + line("0100007F:115C", 1000) << kHeader6 + line("00000000000000000000000001000000:115C", 1001)
        << H::ThisUser;
    // This line ends before its uid, so it names no owner and the good line after it decides.
    QTest::newRow("a damaged line is passed over")
        << kHeader4 + "  12: 0100007F:115C\n" + line("0100007F:115C", 1000) << kHeader6 << H::ThisUser;
    // line() pads the uid with spaces, so the replacement hits that field alone. Here the socket
    // is certain and only its owner is unreadable, which must not pass as this user.
    QTest::newRow("a damaged uid is another user's")
        << kHeader4 + line("0100007F:115C", 1000).replace(" 1000 ", " 1x00 ") << kHeader6 << H::Other;
}

void CommandPortTest::holderOfTheTables()
{
    QFETCH(QByteArray, udp);
    QFETCH(QByteArray, udp6);
    QFETCH(CommandPort::Holder, holder);
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        QSKIP("the table is written for a little-endian machine");
    QCOMPARE(CommandPort::holderIn(udp, udp6, 4444, 1000), holder);
}

void CommandPortTest::holderOfRealSockets()
{
    QUdpSocket own;
    QVERIFY(own.bind(QHostAddress::LocalHost, 0));
    QCOMPARE(CommandPort::holder(own.localPort()), CommandPort::Holder::ThisUser);
    // Kept before close, after which localPort no longer gives the number.
    const quint16 port = own.localPort();
    own.close();
    QCOMPARE(CommandPort::holder(port), CommandPort::Holder::Nobody);

    if (getuid() != 0)
        QSKIP("another user's socket needs root to take another uid");
    // Stays -1 if the pipe cannot be made, which tells the guard below that there is no child.
    pid_t child = -1;
    const quint16 other = bindAsOtherUser(&child, 65534);
    // Set up before the checks, since a failing check returns from the function at once. The test
    // for a positive pid matters: kill with -1 would signal every process that root may signal.
    // waitpid then reaps the child.
    const auto end = qScopeGuard([child] {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    });
    QVERIFY2(other != 0, "the child could not bind as another user");
    QCOMPARE(CommandPort::holder(other), CommandPort::Holder::Other);
}

void CommandPortTest::handOverNeedsTheAnswer_data()
{
    QTest::addColumn<QByteArray>("answer"); // what the listener answers; empty: it keeps silent
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("taken");
    // The only row that counts as taken: the reply has to be kTaken, not just any datagram.
    QTest::newRow("a window of this program") << QByteArray(CommandPort::kTaken) << true << true;
    // Another program of this user that reads datagrams there.
    QTest::newRow("a silent listener") << QByteArray() << true << false;
    QTest::newRow("a listener that answers otherwise") << QByteArray("ok") << true << false;
    // A window that let go of the port as it closed.
    QTest::newRow("nobody") << QByteArray() << false << false;
}

// A start leaves its lesson only to a window that says it took it; otherwise it opens it itself.
void CommandPortTest::handOverNeedsTheAnswer()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, listening);
    QFETCH(bool, taken);
    // The socket is bound before the thread starts, so a datagram sent before the thread reaches
    // recvfrom waits in the socket.
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    QVERIFY(s >= 0);
    bool open = true;
    // The flag prevents a second close, which could hit another file that has since been given the
    // same number.
    const auto closeSocket = qScopeGuard([s, &open] {
        if (open)
            close(s);
    });
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    QCOMPARE(bind(s, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    QCOMPARE(getsockname(s, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const quint16 port = ntohs(address.sin_port);
    QByteArray got;
    std::thread listener;
    if (listening) {
        // The thread writes got and reads answer by reference, so both are used here again only
        // after the join.
        listener = std::thread([&] {
            char datagram[4096];
            sockaddr_in from {};
            socklen_t fromLength = sizeof(from);
            const ssize_t size
                = recvfrom(s, datagram, sizeof(datagram), 0, reinterpret_cast<sockaddr *>(&from), &fromLength);
            if (size > 0)
                got = QByteArray(datagram, int(size));
            // A silent listener still records what it received, so its row also proves that the
            // path arrived.
            if (!answer.isEmpty())
                sendto(
                    s, answer.constData(), size_t(answer.size()), 0, reinterpret_cast<sockaddr *>(&from), fromLength);
        });
    } else {
        // Frees the port just learned, leaving a number that nobody holds.
        close(s);
        open = false;
    }
    QElapsedTimer waited;
    waited.start();
    // With nobody listening the limit is 10000 ms, far above the 5000 checked below, so a call
    // that merely ran out its time would fail the test.
    const bool result = CommandPort::handOver("/tmp/lesson.kvd", port, listening ? 3000 : 10000);
    // Joined before the comparisons: a failing one returns, and destroying a thread that is still
    // joinable ends the program.
    if (listener.joinable())
        listener.join();
    QCOMPARE(result, taken);
    if (listening)
        QCOMPARE(got, QByteArray("/tmp/lesson.kvd"));
    else
        QVERIFY2(waited.elapsed() < 5000, "a port nobody holds was waited on to the end");
}

QTEST_GUILESS_MAIN(CommandPortTest)
#include "tst_commandport.moc"
