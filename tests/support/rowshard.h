#ifndef ROWSHARD_H
#define ROWSHARD_H

#include <QByteArray>
#include <QList>
#include <QTest>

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

private:
    int m_index = 0;
    int m_count = 1;
    int m_next = 0;
};

// Whether the test runs without a row. A table that gives a shard none of its rows still has its
// test run once there, without a row: the test skips itself by this before it fetches anything.
inline bool noRowHere()
{
    return !QTest::currentDataTag();
}

#endif // ROWSHARD_H
