#ifndef QBOUNDEDXML_H
#define QBOUNDEDXML_H

#include <QByteArray>
#include <QString>

// Reading of the settings files with bounds far above any real one, checked before a DOM is
// built: a larger, deeper or more crowded file is damaged, not a reason to stall or run out of memory.
namespace BoundedXml {

constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
constexpr int kMaxDepth = 64;

// How long a change waits for another program that holds a settings file's lock. A busy machine
// can hold a write (read, merge, sync) for seconds; giving up loses the change.
constexpr int kLockWaitMs = 60000;

enum Result {
    Read, // content holds the file, well-formed and within the bounds
    Missing, // there is no file
    Unreadable, // it exists but cannot be read (a folder, no permission)
    Damaged // not XML, too large, too deep or too many elements
};

// maxElements bounds the number of elements; 0 for no bound.
Result read(const QString &path, int maxElements, QByteArray *content);

// The same checks for content already in memory: well-formed, not deeper than kMaxDepth, not
// more than maxElements elements (0: any number).
bool withinBounds(const QByteArray &content, int maxElements);

} // namespace BoundedXml

#endif // QBOUNDEDXML_H
