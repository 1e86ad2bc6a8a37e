#ifndef PICKERPLACEMENT_H
#define PICKERPLACEMENT_H

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a picker popup opens: at the cursor, above it while the tool bars sit at the bottom,
// and kept on the desktop.
namespace PickerPlacement {

enum class Picker { Opacity, LineWidth, LineStyle, Color };

struct Request
{
    Picker picker = Picker::Opacity;
    QPoint cursor;
    QSize desktop;
    bool toolBarsAtBottom = false;
    int workMode = 1;
    // The colour picker is choosing the page background.
    bool pickBackground = false;
    // The colour picker's pen and fill columns, or the line-style picker's cap columns.
    bool wide = false;
};

QRect place(const Request &request);

} // namespace PickerPlacement

#endif // PICKERPLACEMENT_H
