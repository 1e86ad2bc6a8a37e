// What the teacher is told of documents handed over and not opened, step by step on a clock of
// the test's own: one line of standard error and at most one box for a burst, every lesson refused
// named once the teacher is free, a box about hand-overs included; a window that cannot listen
// says so once.
#include "handovernotice.h"

#include <QtTest>

class HandOverNoticeTest : public QObject
{
    Q_OBJECT
private slots:
    void toldOnceFree_data();
    void toldOnceFree();
};

namespace {

// Plays steps on a notice and writes down what the teacher is told: "line" for a line of
// standard error, "box x" for the box of a missing file, "notice a b" for the notice of lessons
// not opened. A box runs the steps between the "{" that follows it and its "}".
class Player
{
public:
    Player() : m_notice([this] { return m_free; }, nullptr)
    {
        m_notice.setClock([this] { return m_now; });
        QObject::connect(&m_notice, &HandOverNotice::tell, &m_notice, [this](const QStringList &names) {
            m_told << (m_free ? QStringLiteral("notice ") : QStringLiteral("notice while busy ")) + names.join(' ');
            box();
        });
        QObject::connect(&m_notice, &HandOverNotice::tellPortHeld, &m_notice, [this] {
            m_told << (m_free ? QStringLiteral("port held") : QStringLiteral("port held while busy"));
            box();
        });
    }

    QStringList play(const QStringList &steps)
    {
        m_steps = steps;
        m_at = 0;
        run();
        return m_told;
    }

private:
    void run()
    {
        while (m_at < m_steps.size()) {
            const QString step = m_steps.at(m_at++);
            const QStringList words = step.split(' ');
            const QString name = words.constLast();
            if (step == QLatin1String("}"))
                return;
            if (step.startsWith('+')) {
                m_now += step.mid(1).toLongLong();
            } else if (step == QLatin1String("busy") || step == QLatin1String("free")) {
                m_free = step == QLatin1String("free");
            } else if (step == QLatin1String("port")) {
                m_notice.portHeld();
            } else if (step == QLatin1String("poll")) {
                m_notice.poll();
            } else if (words.constFirst() == QLatin1String("opened")) {
                m_notice.opened(name);
            } else if (words.constFirst() == QLatin1String("notadoc")) {
                note(m_notice.notADocument(), name);
            } else if (words.constFirst() == QLatin1String("missing")) {
                note(m_notice.missing(), name);
            } else if (words.constFirst() == QLatin1String("refused")) {
                note(m_notice.refused(name, !words.contains(QLatin1String("gone"))), name);
            } else {
                QTest::qFail(qPrintable("unknown step " + step), __FILE__, __LINE__);
                return;
            }
        }
    }

    void note(const HandOverNotice::Told &told, const QString &name)
    {
        if (told.line)
            m_told << QStringLiteral("line");
        if (told.box) {
            m_told << QStringLiteral("box ") + name;
            box();
        }
    }

    // The box is up while the steps in its braces run.
    void box()
    {
        m_notice.runBox([this] {
            if (m_at < m_steps.size() && m_steps.at(m_at) == QLatin1String("{")) {
                ++m_at;
                run();
            }
        });
    }

    HandOverNotice m_notice;
    bool m_free = true;
    qint64 m_now = 100000;
    QStringList m_steps;
    int m_at = 0;
    QStringList m_told;
};

} // namespace

void HandOverNoticeTest::toldOnceFree_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("refused while busy: one line, one notice once free, each name once")
        << QStringList {"busy", "refused a", "+10", "refused b", "+10", "refused a", "+2000", "poll", "free", "poll"}
        << QStringList {"line", "notice b a"};
    QTest::newRow("the notice waits for the burst to end") << QStringList {"busy", "refused a", "free", "poll", "+600",
        "poll", "+600", "poll"} << QStringList {"line", "notice a"};
    QTest::newRow("opened after its refusal: nothing to tell")
        << QStringList {"busy", "refused a", "free", "opened a", "+2000", "poll"} << QStringList {"line"};
    QTest::newRow("a file not there, refused while busy, is named too")
        << QStringList {"busy", "refused gone x", "+2000", "free", "poll"} << QStringList {"line", "notice x"};
    QTest::newRow("a lesson handed over while the notice is up is named in the next") << QStringList {"busy",
        "refused a", "free", "+2000", "poll", "{", "+3000", "busy", "refused b", "}", "free", "poll", "+1000",
        "poll"} << QStringList {"line", "notice a", "line", "notice b"};
    QTest::newRow("the same lesson again while its notice is up is named again") << QStringList {"busy", "refused a",
        "free", "+2000", "poll", "{", "+2000", "busy", "refused a", "}", "free", "+1000",
        "poll"} << QStringList {"line", "notice a", "line", "notice a"};
    QTest::newRow("a lesson handed over while the no-such-file box is up is named after it")
        << QStringList {"missing x", "{", "busy", "refused b", "}", "free", "+1000", "poll"}
        << QStringList {"line", "box x", "notice b"};
    QTest::newRow("in the second after a box a lesson is still kept") << QStringList {"missing x", "+500", "busy",
        "refused b", "free", "+1000", "poll"} << QStringList {"line", "box x", "notice b"};
    QTest::newRow("a flood of missing files: one line, one box") << QStringList {"missing x", "{", "busy",
        "refused gone y", "+300", "refused gone z", "}", "free", "+500", "missing v", "+500", "missing w", "+900",
        "poll", "missing u"} << QStringList {"line", "box x"};
    QTest::newRow("a box again once the flood is over") << QStringList {"missing x", "+500", "missing y", "+1000",
        "missing z"} << QStringList {"line", "box x", "line", "box z"};
    QTest::newRow("no document: one line a burst")
        << QStringList {"notadoc a", "+500", "notadoc b", "+1000", "notadoc c"} << QStringList {"line", "line"};
    // The dialog closes while the burst that came under it still arrives, and what arrives meanwhile
    // is refused all the same (it waited in the port while a command ran): the notice waits for the
    // burst to end and names the lesson once.
    QTest::newRow("free before the burst is over: one notice") << QStringList {"busy", "refused a", "+300", "free",
        "poll", "+300", "refused a", "+300", "poll", "+1100", "poll"}
                                                               << QStringList {"line", "notice a"};
    // A dialog or a menu that opens after the refusal is waited for as well.
    QTest::newRow("never while the teacher is busy") << QStringList {"busy", "refused a", "free", "busy", "+5000",
        "poll", "+5000", "poll", "free", "poll"} << QStringList {"line", "notice a"};
    QTest::newRow("a window that cannot listen says so once, when the teacher is free") << QStringList {"busy", "port",
        "poll", "+5000", "poll", "free", "poll", "+2000", "poll", "+5000", "poll"} << QStringList {"port held"};
    QTest::newRow("cannot listen, and a lesson refused: its notice after the burst of the first box")
        << QStringList {"busy", "port", "refused a", "free", "+2000", "poll", "poll", "+1000", "poll", "+1000", "poll"}
        << QStringList {"line", "port held", "notice a"};
}

void HandOverNoticeTest::toldOnceFree()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, told);
    Player player;
    QCOMPARE(player.play(steps), told);
}

QTEST_GUILESS_MAIN(HandOverNoticeTest)
#include "tst_handovernotice.moc"
