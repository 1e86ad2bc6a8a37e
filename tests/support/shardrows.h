#ifndef SHARDROWS_H
#define SHARDROWS_H

#include "rowshard.h"

#include <QTest>

#include <utility>

// The rows and the single checks of a test program run as shards are spread over the shards in
// one sequence; a table with fewer rows than there are shards leaves some shards none (noRowHere).
inline RowShard &shard()
{
    static RowShard rows;
    return rows;
}

// A row of a table, added only in its own shard: another shard's values are dropped.
class ShardRow
{
public:
    explicit ShardRow(QTestData *data) : m_data(data) { }
    template<typename T> ShardRow &operator<<(const T &value)
    {
        if (m_data)
            *m_data << value;
        return *this;
    }

private:
    QTestData *m_data;
};

inline ShardRow newRow(const char *name)
{
    return ShardRow(shard().take() ? &QTest::newRow(name) : nullptr);
}

// As newRow, with the name made from a format as QTest::addRow makes it.
template<typename... Args> ShardRow addRow(const char *format, Args &&...args)
{
    return ShardRow(shard().take() ? &QTest::addRow(format, std::forward<Args>(args)...) : nullptr);
}

#endif // SHARDROWS_H
