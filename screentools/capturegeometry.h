#ifndef CAPTUREGEOMETRY_H
#define CAPTUREGEOMETRY_H

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The screen capture's arithmetic: the section taken from two corners, the free-form picture's
// place, the camera window's place on the desktop and the name a picture is saved under.
namespace CaptureGeometry {

// The rectangle spanned by two corners, whichever way it was dragged.
QRect sectionRect(QPoint start, QPoint end);
// Where a free-form picture is cut from the filled image: one pixel left of and above the
// outline's box, two pixels narrower and lower than it.
QRect freeFormRect(QPoint minCorner, QPoint maxCorner);
// A selection of at most 4 pixels in both directions is a click, not a section.
bool isTooSmall(QPoint start, QPoint end);
// The window's place pushed back onto the desktop.
QPoint clampToDesktop(QPoint pos, QSize window, QSize desktop);
// The file a picture is saved to: the name as typed when it ends in a picture extension,
// otherwise with the extension the chosen filter names; format is that extension.
QString saveTarget(const QString &name, const QString &selectedFilter, QString *format);

} // namespace CaptureGeometry

#endif // CAPTUREGEOMETRY_H
