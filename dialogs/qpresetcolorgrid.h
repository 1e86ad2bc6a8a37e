#ifndef QPRESETCOLORGRID_H
#define QPRESETCOLORGRID_H

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

// The thirty colours every colour grid of the preset dialogs offers, row by row.
namespace PresetColors {

constexpr int kCount = 30;
constexpr int kWhiteCell = 29; // painted white; the pen and page-grid dialogs pick it as grey

// The colour a cell is painted in (opaque).
QColor painted(int cell);
// The grey that stands for white where white would vanish on a white background.
inline QColor grey()
{
    return QColor(200, 200, 200);
}

} // namespace PresetColors

// The colour grid of the pen, straight-line and font dialogs: cells, hover and selected frames,
// the "More..." box, picking and matching. The dialog owns it, forwards its mouse events and
// paints it in its own order. Rectangles are in dialog coordinates.
class QPresetColorGrid
{
public:
    struct Options
    {
        QPoint origin = QPoint(180, 50);
        bool whiteGivesGrey = true; // what a press on the white cell picks
        bool moreLeftAligned = false; // "More..." left-aligned in a 50 px box instead of centred
        int initialFrame = 0; // x and y of both frames before the first move or match
    };

    explicit QPresetColorGrid(const Options &options);

    // Hidden frames sit outside the window.
    static QRect hidden() { return QRect(-4, -4, 0, 0); }

    QRect cellRect(int cell) const;
    int cellAt(QPoint pos) const; // -1 between and outside the cells
    QRect area() const;
    QRect moreFrame() const;
    QRect moreText() const;
    QRect moreCursorArea() const;
    QColor pickedColor(int cell) const;

    // Hover tracking: the frame under the pointer, colour picked cleared off the cells.
    // Returns true when the pointer is over the "More..." box (pointing-hand cursor).
    bool hoverMove(QPoint pos);

    // A left press on a cell or on "More..." (which runs the colour dialog parented to
    // colourParent). Returns true when the press lay in the grid area and picked a colour:
    // the caller then moves the selected frame onto the hover cell (takeHover()).
    bool leftPress(QPoint pos, QWidget *colourParent);
    void takeHover() { m_selected = m_hover; }

    // Moves the selected frame onto the cell of c (alpha ignored, white and grey both on the
    // white cell) or hides it.
    void match(const QColor &c);

    // Painting pieces, in the order the dialogs use them.
    void paintMoreFrame(QPainter &p) const; // black pen set by the caller
    void paintCaption(QPainter &p) const; // "Color:", "More..." and the two frames
    void paintCells(QPainter &p) const;
    void paintOutlines(QPainter &p) const; // grey pen set by the caller
    // A group title over the outer frame's top edge at (20, 3), widened by extra pixels.
    static void paintTitle(QPainter &p, const QString &title, int extra);

    QRect hover() const { return m_hover; }
    QRect selected() const { return m_selected; }
    bool colorPicked() const { return m_picked; }
    QColor current() const { return m_current; }
    void setCurrent(const QColor &c) { m_current = c; }

private:
    Options m_options;
    QRect m_hover;
    QRect m_selected;
    bool m_picked = false;
    QColor m_current = Qt::black;
};

#endif // QPRESETCOLORGRID_H
