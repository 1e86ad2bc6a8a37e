#ifndef SHARDROWS_H
#define SHARDROWS_H

#include "rowshard.h"

#include <QTest>

// The rows and the single checks of a test program run as shards are spread over the shards in
// one sequence; every table has at least as many rows as there are shards.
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

#endif // SHARDROWS_H
