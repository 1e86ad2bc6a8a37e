#ifndef QUSERFOLDER_H
#define QUSERFOLDER_H

#include <QString>

// A user's folder under "Users/": the personal gallery, the texture, stamp and screen-shade
// pictures, and the images the default texture-pen and stamp presets name.
namespace QUserFolder {

// True when path lies below usersDir, no part of it below usersDir is a symbolic link, and it
// resolves inside usersDir: only then is it read or written.
bool isSafe(const QString &usersDir, const QString &path);

// Makes what is missing and rewrites a default picture that does not load; other existing
// files are left alone, and nothing is made through a link. False when something cannot be made.
bool prepare(const QString &usersDir, const QString &userDir);

// The images of the default presets, relative to the user's folder.
QString defaultTexture(int index); // "Image/Veins/veins<index>.bmp", 0-2
QString defaultStamp(int index); // "Image/Sigil/sigil<index>.png", 0-2

} // namespace QUserFolder

#endif // QUSERFOLDER_H
