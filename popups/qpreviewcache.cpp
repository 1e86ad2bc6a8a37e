/*
 * Keeps finished previews and decoded pictures in two size-limited caches. Previews are found by a
 * key the caller builds, usually with fileStamp() in it, while pictures are kept per folder and
 * path and checked against the stamp on each read.
 */
#include "qpreviewcache.h"

#include "storedimage.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>

namespace {

// Previews are a few kilobytes each: room for every preset of every menu many times over.
constexpr int kPreviewEntries = 256;
// Decoded pictures, counted in kilobytes: three stamp photos of 2,000 x 2,000 fit.
constexpr int kPictureKilobytes = 64 * 1024;

struct QStoredPicture
{
    QString stamp;
    QImage image;
};

QCache<QString, QPixmap> &previews()
{
    static QCache<QString, QPixmap> cache(kPreviewEntries);
    return cache;
}

QCache<QString, QStoredPicture> &pictures()
{
    static QCache<QString, QStoredPicture> cache(kPictureKilobytes);
    return cache;
}

} // namespace

namespace PreviewCache {

QPixmap preview(const QString &key)
{
    const QPixmap *kept = previews().object(key);
    return kept ? *kept : QPixmap();
}

void keep(const QString &key, const QPixmap &pixmap)
{
    previews().insert(key, new QPixmap(pixmap));
}

QString fileStamp(const QString &userFolder, const QString &stored)
{
    const QString path = StoredImage::resolve(userFolder, stored);
    if (path.isEmpty())
        return QStringLiteral("-");
    const QFileInfo info(path);
    return path + "|" + QString::number(info.lastModified().toMSecsSinceEpoch()) + "|" + QString::number(info.size());
}

QImage storedPicture(const QString &userFolder, const QString &stored)
{
    const QString key = userFolder + "\n" + stored;
    const QString stamp = fileStamp(userFolder, stored);
    // A changed stamp falls through to a new load, and the insert below then replaces the outdated
    // entry under the same key.
    if (const QStoredPicture *kept = pictures().object(key); kept && kept->stamp == stamp)
        return kept->image;
    auto *entry = new QStoredPicture {stamp, StoredImage::load(userFolder, stored)};
    // Copied out first: insert() takes ownership and deletes the entry at once if its cost exceeds
    // the whole cache.
    const QImage image = entry->image;
    // A null image still costs 1, so failures are remembered too.
    pictures().insert(key, entry, qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

} // namespace PreviewCache
