#ifndef QPOPUPROW_H
#define QPOPUPROW_H

#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QVector>

// What a row's click does, in the order its connections run.
enum class RowClick {
    CommandThenHide, // the palette runs the command, then the chain closes
    HideThenCommand, // the chain closes, then the command runs
    QueuedCommand, // the chain closes; the command runs once the event loop is back
    SubPanel, // opens the panel's sub-panel for that row
    Own, // the panel makes the row's connections itself
};

// One row of a panel, as its table gives it. Rectangles are (x, y, width, height).
struct PopupRow
{
    const char *key; // command key: the button's object name and the drag key
    const char *text; // source text, translated in the panel's own class context; null for none
    const char *icon; // resource path: the button's icon and the drag picture; null: the catalogue's
    QRect button; // the row button's geometry
    int iconSize; // square icon size, 0 for the style's default
    bool checkable; // the row shows an on/off state
    QRect textRect; // where the label is drawn
    int bandTop; // the row's band is (0, bandTop, band width, the traits' row height)
    int hoverWidth; // width of the highlighted band
    RowClick click; // what a click runs
    bool canDisable; // the palette may disable the row
    int disabledLabelWidth; // label width while disabled, 0 for the same width
    int greyGroup; // rows of one group (not 0) go grey only all together
    int hoverTop = -1; // top of the highlighted band, -1 for the band's own top
};

// What differs between panels on purpose.
struct PopupTraits
{
    enum Hide { Self, Parent, Menu, More };
    // The drag picture: the row's icon file at its own size, the button's icon scaled smoothly to
    // 24 x 24, or the icon file scaled fast to 24 x 24 or 21 x 21.
    enum DragPicture { NaturalImage, IconScaled24, ImageScaled24Fast, ImageScaled21Fast };

    QSize maximumSize;
    // A width or height of 0 in these three stands for the panel's current width or height.
    QRect pressRect; // a press inside arms a drag
    QRect moveRect; // a move outside clears the highlight
    QRect releaseRect; // a release outside goes up to the parent panel
    int bandWidth = 0; // rows are matched across this width
    QRect noRow; // the highlight outside every row
    bool anyPressClearsKey = false; // a press of any button forgets the drag key, not only a left one
    QVector<Hide> hides;
    bool flattenOnHide = false;
    DragPicture dragPicture = NaturalImage;
    QRect frame; // drawn with the Dark pen; empty for none
    QVector<int> separators; // y of the horizontal separators
    int separatorWidth = 0; // their length from x 0
    QVector<QPolygon> arrows; // markers of rows that open a further panel
    QPoint hoverOffset; // where the highlight is drawn relative to its rectangle
    int rowHeight = 30; // the height of every row's band
    bool keepHoverOnHide = false; // hideWindow() leaves the highlight where it was
};

// The small panel of two rows that the award, page-grid and insert-source buttons open: 180 x 60,
// a press anywhere in it arming a drag, closing with its chain.
inline PopupTraits twoRowPanelTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(180, 440);
    traits.pressRect = QRect(0, 0, 180, 60);
    traits.moveRect = QRect(0, 0, 180, 60);
    traits.releaseRect = QRect(0, 0, 180, 60);
    traits.bandWidth = 180;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    traits.hides = {PopupTraits::Self, PopupTraits::Parent, PopupTraits::Menu, PopupTraits::More};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::NaturalImage;
    traits.frame = QRect(0, 0, 179, 59);
    return traits;
}

#endif // QPOPUPROW_H
