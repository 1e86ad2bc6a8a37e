#ifndef TEXTPALETTE_H
#define TEXTPALETTE_H

#include <QColor>

#include <array>

// The 30 text colours, 6 columns by 5 rows, shared by the text box dialog and the colour popup.
namespace TextPalette {

constexpr int Count = 30;
constexpr int Columns = 6;

inline QColor color(int cell)
{
    static constexpr std::array<std::array<int, 3>, Count> Cells {{{0, 0, 0}, {165, 42, 0}, {0, 64, 64}, {0, 85, 0},
        {0, 0, 139}, {54, 107, 107}, {139, 0, 0}, {255, 104, 32}, {139, 139, 0}, {0, 147, 0}, {0, 0, 255},
        {123, 123, 19}, {255, 0, 0}, {255, 173, 91}, {50, 185, 21}, {127, 255, 212}, {125, 158, 192}, {128, 128, 128},
        {255, 192, 183}, {255, 215, 0}, {255, 255, 0}, {0, 255, 0}, {64, 224, 188}, {192, 192, 192}, {0, 170, 255},
        {210, 180, 140}, {255, 85, 255}, {104, 131, 139}, {255, 170, 255}, {255, 255, 255}}};
    if (cell < 0 || cell >= Count)
        return QColor();
    const auto &c = Cells[cell];
    return QColor(c[0], c[1], c[2]);
}

} // namespace TextPalette

#endif // TEXTPALETTE_H
