#ifndef STOREDIMAGE_H
#define STOREDIMAGE_H

#include "pathguard.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

// Pictures named by stored presets (stamps, texture pens) come from an options file the user
// can edit: a path may climb out of the user's folder, name a folder or a picture far too big
// to decode. These read only regular files inside that folder, within a decode limit.
namespace StoredImage {

// Largest decoded picture accepted, in megabytes (a 4,000 x 4,000 photo is 61 MB); below
// Qt's own default, since a stamp or texture never needs more.
constexpr int kAllocationLimitMb = 64;

// The absolute path of a stored picture path ("Image/Sigil/a.png" or "/Image/Sigil/a.png",
// both relative to userFolder), or an empty string when it leaves the folder or is not a
// regular file.
inline QString resolve(const QString &userFolder, const QString &stored)
{
    if (userFolder.isEmpty() || stored.isEmpty() || stored.contains(QChar(0)))
        return QString();
    QString rel = stored;
    while (rel.startsWith('/'))
        rel.remove(0, 1);
    const QString path = QFileInfo(userFolder + "/" + rel).absoluteFilePath();
    if (!PathGuard::isInside(userFolder, path))
        return QString();
    const QFileInfo fi(QFileInfo(path).canonicalFilePath());
    if (!fi.exists() || !fi.isFile())
        return QString();
    return fi.absoluteFilePath();
}

// The picture, or a null image and one warning when the path is refused or the file does
// not decode within the limit.
inline QImage load(const QString &userFolder, const QString &stored)
{
    const QString path = resolve(userFolder, stored);
    if (path.isEmpty()) {
        qWarning(
            "Stored picture \"%s\" is missing or lies outside the user's folder; it is not shown.", qPrintable(stored));
        return QImage();
    }
    QImageReader reader(path);
    reader.setAllocationLimit(kAllocationLimitMb);
    QImage img = reader.read();
    if (img.isNull())
        qWarning("Stored picture \"%s\" cannot be read: %s", qPrintable(stored), qPrintable(reader.errorString()));
    return img;
}

} // namespace StoredImage

#endif // STOREDIMAGE_H
