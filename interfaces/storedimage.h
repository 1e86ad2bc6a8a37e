#ifndef STOREDIMAGE_H
#define STOREDIMAGE_H

#include "pathguard.h"
#include "plainfile.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

// Pictures named by stored presets (stamps, texture pens) come from an options file the user
// can edit: a path may climb out of the user's folder, name a folder or a picture far too big
// to decode. These read only plain files inside that folder, within a decode limit.
namespace StoredImage {

// Largest decoded picture accepted, in megabytes (a 4,000 x 4,000 photo is 61 MB); below
// Qt's own default, since a stamp or texture never needs more.
constexpr int kAllocationLimitMb = 64;

namespace Detail {

// The absolute path a stored picture path names ("Image/Sigil/a.png" or "/Image/Sigil/a.png",
// both relative to userFolder), or an empty string when it leaves the folder.
inline QString pathInside(const QString &userFolder, const QString &stored)
{
    if (userFolder.isEmpty() || stored.isEmpty() || stored.contains(QChar(0)))
        return QString();
    QString rel = stored;
    while (rel.startsWith('/'))
        rel.remove(0, 1);
    const QString path = QFileInfo(userFolder + "/" + rel).absoluteFilePath();
    if (!PathGuard::isInside(userFolder, path))
        return QString();
    return path;
}

} // namespace Detail

// The absolute path of a stored picture path, or an empty string when it leaves the folder, is a
// link at its own name or is not a regular file.
inline QString resolve(const QString &userFolder, const QString &stored)
{
    const QString path = Detail::pathInside(userFolder, stored);
    if (path.isEmpty() || QFileInfo(path).isSymLink())
        return QString();
    const QFileInfo fi(QFileInfo(path).canonicalFilePath());
    if (!fi.exists() || !fi.isFile())
        return QString();
    return fi.absoluteFilePath();
}

// The picture, or a null image and one warning when the path is refused or the file does
// not decode within the limit. Anything in the teacher's folder may have been put there by a
// program running as the teacher: only a plain file reached without a link at its own name is
// read, checked on the descriptor that is read, so a FIFO or a device is never waited on.
inline QImage load(const QString &userFolder, const QString &stored)
{
    const QString path = Detail::pathInside(userFolder, stored);
    if (path.isEmpty()) {
        qWarning(
            "Stored picture \"%s\" is missing or lies outside the user's folder; it is not shown.", qPrintable(stored));
        return QImage();
    }
    QFile file;
    const PlainFile::Result opened
        = PlainFile::open(path, file, QIODevice::ReadOnly, PlainFile::Links::Refused, userFolder);
    if (opened != PlainFile::Result::Ok) {
        qWarning("Stored picture \"%s\": %s; it is not shown.", qPrintable(stored), PlainFile::describe(opened));
        return QImage();
    }
    QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAllocationLimit(kAllocationLimitMb);
    QImage img = reader.read();
    if (img.isNull())
        qWarning("Stored picture \"%s\" cannot be read: %s", qPrintable(stored), qPrintable(reader.errorString()));
    return img;
}

} // namespace StoredImage

#endif // STOREDIMAGE_H
