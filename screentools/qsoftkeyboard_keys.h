#ifndef QSOFTKEYBOARD_KEYS_H
#define QSOFTKEYBOARD_KEYS_H

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

// The on-screen keyboard's keys as data: one table serves painting the key pictures and hit
// testing, so that what is drawn and what is hit cannot disagree. Rectangles are inclusive and
// lie in the coordinates of the 1500 x 170 key pictures.
namespace SoftKeys {

struct Key
{
    QRect rect;
    unsigned int keysym;
    QString label;
};

// X keysyms the keyboard sends itself.
enum : unsigned int {
    KeysymShiftL = 0xFFE1,
    KeysymShiftR = 0xFFE2,
    KeysymControlL = 0xFFE3,
    KeysymControlR = 0xFFE4,
    KeysymAltL = 0xFFE9,
    KeysymAltR = 0xFFEA,
    KeysymCapsLock = 0xFFE5,
    KeysymNumLock = 0xFF7F
};

// The 75 main keys and the 17 keypad keys, Num Lock first, in list order.
const QVector<Key> &mainKeys();
const QVector<Key> &padKeys();
// Left and right of each modifier pair.
const QVector<Key> &shiftKeys();
const QVector<Key> &ctrlKeys();
const QVector<Key> &altKeys();
const Key &capsLockKey();
// The two keys with the four-square pictogram; they send nothing.
const QVector<QRect> &systemKeys();
// The faces of the four layout buttons, for layouts 0 to 3.
const QVector<QRect> &layoutButtonFaces();

// Index of the key containing the point, or -1.
int hit(const QVector<Key> &keys, QPoint point);

struct Layout
{
    int width;
    int height;
};
// Sizes of layouts 0 to 3.
Layout layoutSize(int layout);

// Where a window point is tested against the key tables.
QPoint mainHitPoint(QPoint window);
QPoint padHitPoint(QPoint window, int layout);
// Where keypad keys are drawn: image + this offset.
QPoint padDrawOffset(int layout);

// The layout a release at that window point asks for, or -1. Overlapping areas: the later wins.
int layoutButtonAt(QPoint window, int layout);

// Fixed window areas.
bool inTitleBar(QPoint window);
bool inCloseMark(QPoint window, int width);
// Which system key a window point presses: 0 left, 1 right, -1 none.
int systemKeyAt(QPoint window);

// The key pictures, keys released (white faces) or pressed (blue faces).
const QImage &keyImage(bool pressed);
// A system key's 24 x 18 face.
QPixmap systemPixmap(bool pressed);

// A switch from one layout to another, with the window's top-left kept on the desktop.
QPoint switchedPosition(QPoint topLeft, int fromLayout, int toLayout, QSize desktop);
// A drag's new top-left, kept on the desktop.
QPoint draggedPosition(QPoint wanted, QSize window, QSize desktop);

// Where a keyboard of the given size beside a centred save dialog goes: just below it, lower still
// when no compositing manager draws the dialog's frame, and never past the desktop's edges.
QPoint besideSaveDialog(QSize desktop, QSize keyboard, bool compositing);

// Top-left corners (window frames included) of a save dialog and the keyboard shown with it.
struct DialogAndKeyboard
{
    QPoint dialog;
    QPoint keyboard;
};
// The keyboard goes where besideSaveDialog puts it when that leaves the dialog free; else beside the
// dialog, level with its lower edge, where the desktop has room; else the dialog moves up and the
// keyboard sits just below it, the pair centred. Only a desktop lower than both together makes
// them overlap, with both kept on it.
DialogAndKeyboard besideSaveDialog(QRect desktop, QRect dialogFrame, QSize keyboard, bool compositing);

} // namespace SoftKeys

#endif // QSOFTKEYBOARD_KEYS_H
