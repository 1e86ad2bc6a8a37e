#ifndef SHEETIMAGES_H
#define SHEETIMAGES_H

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QRect>

#include <cstdlib>

// Sheets as images and colour samples, for checking what landed where on a sheet.
namespace SheetImages {

// The sheet picture replayed onto a white image of the printable area's size.
inline QImage render(const QPicture *picture, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (picture) {
        QPainter painter(&image);
        painter.drawPicture(0, 0, *picture);
    }
    return image;
}

inline bool near(QColor a, QColor b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The drawing area and the top margin of a screen-resolution printer, as the renderer takes them.
inline QRect drawArea(QPrinter &printer)
{
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    return QRect(paper.topLeft(), page.size());
}
inline int topMargin(QPrinter &printer)
{
    return printer.pageRect(QPrinter::DevicePixel).toRect().top();
}

} // namespace SheetImages

#endif // SHEETIMAGES_H
