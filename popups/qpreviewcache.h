#ifndef QPREVIEWCACHE_H
#define QPREVIEWCACHE_H

#include <QImage>
#include <QPixmap>
#include <QString>

// Panels repaint their preset pictures on every hover move. Decoding a stamp photo each time
// costs far more than a move may take, so the finished previews are kept by everything that
// shapes their pixels (the preset's values and the version of the files they read), and stored
// pictures by their file's path, modification time and size. A changed preset or file gives a
// new key: what is shown is always what a fresh paint would show. GUI thread only.
namespace PreviewCache {

// The preview kept under key, or a null pixmap.
QPixmap preview(const QString &key);
void keep(const QString &key, const QPixmap &pixmap);

// The version of a stored picture: its resolved path, modification time and size, or "-" when
// it is refused or missing.
QString fileStamp(const QString &userFolder, const QString &stored);

// The stored picture, read through the folder and size guards once per file version. A refused
// or unreadable path warns once and gives a null image until the file changes.
QImage storedPicture(const QString &userFolder, const QString &stored);

} // namespace PreviewCache

#endif // QPREVIEWCACHE_H
