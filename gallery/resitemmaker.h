#ifndef RESITEMMAKER_H
#define RESITEMMAKER_H

#include <QString>

// Wraps a picture into a one-page resource item: the picture on a page of its size plus a margin,
// a 100 x 75 preview, zipped by the application folder's zip plug-in.
namespace ResitemMaker {

// The picture's file name with every "." + its last suffix removed: "a.jpg.jpg" -> "a",
// "x.jpgz.jpg" -> "xz"; a name without "." is its own base.
QString baseName(const QString &imagePath);

// Makes folder + "/" + base + ".resitem" from the picture, working inside folder, which the caller
// made for this run and deletes afterwards. Returns the package's path, empty when none was made.
QString make(const QString &appDir, const QString &imagePath, const QString &folder);

} // namespace ResitemMaker

#endif // RESITEMMAKER_H
