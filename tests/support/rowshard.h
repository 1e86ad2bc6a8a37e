#ifndef ROWSHARD_H
#define ROWSHARD_H

#include <QByteArray>
#include <QList>
#include <QTest>

#include <utility>

// Which rows of a table this run takes. A long test program registered with SHARDS runs as
// several tests side by side, each with KARVELO_ROW_SHARD="i/n": it takes every n-th row from
// the i-th, so that together they make every check once. Unset, every row is taken.
class RowShard
{
public:
    // A table may begin its rows on a later run (`first`), to even out the runs' lengths.
    explicit RowShard(int first = 0) : m_next(first)
    {
        const QList<QByteArray> parts = qgetenv("KARVELO_ROW_SHARD").split('/');
        if (parts.size() == 2) {
            bool indexOk = false;
            bool countOk = false;
            m_index = parts.at(0).toInt(&indexOk);
            m_count = parts.at(1).toInt(&countOk);
            if (!indexOk || !countOk || m_count < 1 || m_index < 0 || m_index >= m_count) {
                m_index = 0;
                m_count = 1;
            }
        }
    }

    // Whether the next row of the table is this run's.
    bool take() { return m_next++ % m_count == m_index; }
    // This run's place among the runs (from 0), and how many there are.
    int index() const { return m_index; }
    int count() const { return m_count; }

private:
    int m_index = 0;
    int m_count = 1;
    int m_next = 0;
};

// Rows of unequal cost spread over the runs of a program registered with SHARDS: each row goes
// to the run with the least cost so far, lowest first on a tie. Every run makes the same tables
// in the same order and all tables of the program share the tally, so the runs agree on each
// row's place and together make every check once, while no run gathers the costly rows.
class CostShard
{
public:
    CostShard() : m_shard(RowShard().index(), RowShard().count()) { }

    // Whether the next row, of this cost (any unit, the same for every table), is this run's.
    bool take(double cost)
    {
        QList<double> &loads = tally();
        if (loads.size() != m_shard.second)
            loads = QList<double>(m_shard.second, 0.0);
        qsizetype least = 0;
        for (qsizetype i = 1; i < loads.size(); ++i)
            if (loads.at(i) < loads.at(least))
                least = i;
        loads[least] += cost;
        return least == m_shard.first;
    }

private:
    static QList<double> &tally()
    {
        static QList<double> loads;
        return loads;
    }
    const std::pair<int, int> m_shard;
};

// Whether the test runs without a row. A table that gives a shard none of its rows still has its
// test run once there, without a row: the test skips itself by this before it fetches anything.
inline bool noRowHere()
{
    return !QTest::currentDataTag();
}

#endif // ROWSHARD_H
