/*
 * Stateless helpers that turn drag points, window places and typed file names into rectangles,
 * positions and save paths.
 */
#include "capturegeometry.h"

#include <QFileInfo>

#include <cstdlib>

namespace CaptureGeometry {

QRect sectionRect(QPoint start, QPoint end)
{
    // Sizes are plain differences, so corners (10, 10) and (30, 20) give 20 x 10.
    return QRect(qMin(start.x(), end.x()), qMin(start.y(), end.y()), std::abs(end.x() - start.x()),
        std::abs(end.y() - start.y()));
}

QRect freeFormRect(QPoint minCorner, QPoint maxCorner)
{
    return QRect(
        minCorner.x() - 1, minCorner.y() - 1, (maxCorner.x() - minCorner.x()) - 2, (maxCorner.y() - minCorner.y()) - 2);
}

bool isTooSmall(QPoint start, QPoint end)
{
    return std::abs(start.x() - end.x()) <= 4 && std::abs(start.y() - end.y()) <= 4;
}

QPoint clampToDesktop(QPoint pos, QSize window, QSize desktop)
{
    int x = qMax(pos.x(), 0);
    int y = qMax(pos.y(), 0);
    // Checked after the zero limit, so it wins for a window wider than the desktop: 800 on 600
    // gives x = -200.
    if (x + window.width() > desktop.width())
        x = desktop.width() - window.width();
    if (y + window.height() > desktop.height())
        y = desktop.height() - window.height();
    return QPoint(x, y);
}

QString saveTarget(const QString &name, const QString &selectedFilter, QString *format)
{
    QString target = name;
    static const char *const kKnown[] = {".png", ".bmp", ".jpg", ".jpeg"};
    bool known = false;
    for (const char *extension : kKnown)
        known = known || target.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
    if (!known) {
        // PNG is the fallback when the filter is empty or names none of the others. An unknown
        // ending is kept: "a.gif" under the *.jpg filter becomes "a.gif.jpg".
        QString extension = QStringLiteral(".png");
        if (!selectedFilter.isEmpty()) {
            for (const char *candidate : {".bmp", ".jpg", ".jpeg"}) {
                if (selectedFilter.contains(QLatin1String(candidate), Qt::CaseInsensitive)) {
                    extension = QLatin1String(candidate);
                    break;
                }
            }
        }
        target += extension;
    }
    // Taken from the finished target, so "a.JPG" yields "JPG"; format may be null.
    if (format) {
        *format = QFileInfo(target).suffix();
        if (format->isEmpty())
            *format = QStringLiteral("png");
    }
    return target;
}

} // namespace CaptureGeometry
