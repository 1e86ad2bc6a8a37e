#ifndef DISKSYNC_H
#define DISKSYNC_H

// Whether a write waits for the disk before it counts as done. A file made again whenever it is
// missing or unreadable (a thumbnail), or a copy that only goes into an archive synced whole
// before it takes its place, need not wait on its own. The lesson file itself waits for its
// folder too once it has its name: a power cut just after a save finds the new file under it.
enum class DiskSync { Wait, Skip, WaitWithFolder };

#endif // DISKSYNC_H
