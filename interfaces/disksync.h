#ifndef DISKSYNC_H
#define DISKSYNC_H

// Whether a write waits for the disk before it counts as done. A file made again whenever it is
// missing or unreadable (a thumbnail), or a copy that only goes into an archive synced whole
// before it takes its place, need not wait on its own.
enum class DiskSync { Wait, Skip };

#endif // DISKSYNC_H
