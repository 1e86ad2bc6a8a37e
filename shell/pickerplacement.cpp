#include "pickerplacement.h"

namespace PickerPlacement {

QRect place(const Request &request)
{
    int x = request.cursor.x();
    int y = request.cursor.y();
    const bool bottom = request.toolBarsAtBottom;
    const int deskWidth = request.desktop.width();
    const int deskHeight = request.desktop.height();
    auto clampX = [&](int clampWidth) {
        if (request.cursor.x() + clampWidth > deskWidth)
            x = deskWidth - clampWidth;
    };
    switch (request.picker) {
    case Picker::Opacity:
        if (bottom)
            y -= 340;
        clampX(115);
        return QRect(x, y + 15, 115, 310);
    case Picker::LineWidth:
        if (bottom)
            y -= 210;
        clampX(150);
        return QRect(x, y + 15, 150, 180);
    case Picker::LineStyle:
        if (bottom)
            y -= 190;
        // The three-column picker is 225 wide but is kept 255 from the edge.
        clampX(request.wide ? 255 : 100);
        return request.wide ? QRect(x, y + 15, 225, 155) : QRect(x, y + 15, 100, 155);
    case Picker::Color:
        clampX(request.wide ? 250 : 140);
        if (request.cursor.y() + 220 > deskHeight)
            y = deskHeight - 200;
        // Above the cursor (as clamped) only for a pen or fill colour in the window mode.
        if (!request.pickBackground && bottom && request.workMode == 1)
            y -= request.wide ? 185 : 170;
        return request.wide ? QRect(x - 50, y + 15, 300, 155) : QRect(x - 30, y + 15, 140, 140);
    }
    return QRect();
}

} // namespace PickerPlacement
