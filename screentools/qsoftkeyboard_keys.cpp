/*
 * Holds the keyboard's geometry: where each key lies, which keysym it sends, how it looks and
 * where the window may stand. The key rectangles share one picture coordinate system, used both to
 * paint the released and pressed pictures and to test clicks. Windows show parts of that picture
 * moved by an offset, so a click is moved back by the same offset before hit looks it up. The key
 * tables and pictures are built at first use and then kept, so indexes and references into them
 * stay valid.
 */
#include "qsoftkeyboard_keys.h"

#include <QPainter>

namespace SoftKeys {

namespace {

constexpr int kImageWidth = 1500;
// The widget copies picture rows up to 169, so a lower picture would cut off the bottom of the
// layout buttons.
constexpr int kImageHeight = 170;
const QColor kBodyColour(209, 211, 212);
const QColor kPressedFace(133, 158, 221);

Key key(int x1, int y1, int x2, int y2, unsigned int keysym, const char *label)
{
    // Both corners belong to the key: x 8 to 33 and y 4 to 25 make a key 26 wide and 22 high.
    return Key {QRect(QPoint(x1, y1), QPoint(x2, y2)), keysym, QString::fromUtf8(label)};
}

// One row of keys sharing a y range.
struct RowKey
{
    int x1;
    int x2;
    unsigned int keysym;
    const char *label;
};

void addRow(QVector<Key> &keys, int y1, int y2, std::initializer_list<RowKey> row)
{
    for (const RowKey &k : row)
        keys.append(key(k.x1, y1, k.x2, y2, k.keysym, k.label));
}

// The position in this list is the index the keyboard remembers as the key held down. Letters
// carry their capital's keysym, which only serves to find the key: whether a or A appears depends
// on Shift and Caps Lock.
QVector<Key> buildMainKeys()
{
    QVector<Key> keys;
    addRow(keys, 4, 25,
        {{8, 33, 0xFF1B, "Esc"}, {60, 85, 0xFFBE, "F1"}, {88, 113, 0xFFBF, "F2"}, {115, 140, 0xFFC0, "F3"},
            {143, 168, 0xFFC1, "F4"}, {184, 209, 0xFFC2, "F5"}, {211, 236, 0xFFC3, "F6"}, {237, 262, 0xFFC4, "F7"},
            {264, 289, 0xFFC5, "F8"}, {306, 331, 0xFFC6, "F9"}, {334, 359, 0xFFC7, "F10"}, {361, 386, 0xFFC8, "F11"},
            {389, 414, 0xFFC9, "F12"}});
    addRow(keys, 30, 51,
        {{8, 33, 0x0060, "~\n`"}, {34, 59, 0x0031, "!\n1"}, {61, 86, 0x0032, "@\n2"}, {88, 113, 0x0033, "#\n3"},
            {115, 140, 0x0034, "$\n4"}, {142, 167, 0x0035, "%\n5"}, {169, 194, 0x0036, "^\n6"},
            {196, 221, 0x0037, "&\n7"}, {223, 248, 0x0038, "*\n8"}, {250, 275, 0x0039, "(\n9"},
            {277, 302, 0x0030, ")\n0"}, {304, 329, 0x002D, "_\n-"}, {331, 356, 0x003D, "+\n="},
            {358, 413, 0xFF08, "BackSpace"}, {417, 442, 0xFF63, "Ins"}, {445, 470, 0xFF50, "Home"}});
    // Ends at y 49 instead of 51, so it cannot go through addRow with the rest of its row.
    keys.append(key(472, 30, 497, 49, 0xFF55, "PaUp"));
    addRow(keys, 53, 74,
        {{8, 47, 0xFF09, "Tab"}, {48, 73, 0x0051, "Q"}, {75, 100, 0x0057, "W"}, {103, 128, 0x0045, "E"},
            {130, 155, 0x0052, "R"}, {157, 182, 0x0054, "T"}, {184, 209, 0x0059, "Y"}, {211, 236, 0x0055, "U"},
            {238, 263, 0x0049, "I"}, {265, 290, 0x004F, "O"}, {292, 317, 0x0050, "P"}, {319, 344, 0x005B, "{\n["},
            {346, 371, 0x005D, "}\n]"}, {373, 414, 0x005C, "|\n\\"}, {417, 442, 0xFFFF, "Del"},
            {445, 470, 0xFF57, "End"}, {472, 497, 0xFF56, "PaDn"}});
    // Colon and double quote are entered by their upper character, unlike the other two-line keys.
    // On a US keymap both characters of a key share one key code, so the unshifted key still gives
    // the lower one.
    addRow(keys, 76, 97,
        {{61, 86, 0x0041, "A"}, {88, 113, 0x0053, "S"}, {115, 140, 0x0044, "D"}, {142, 167, 0x0046, "F"},
            {169, 194, 0x0047, "G"}, {196, 221, 0x0048, "H"}, {223, 248, 0x004A, "J"}, {250, 275, 0x004B, "K"},
            {277, 302, 0x004C, "L"}, {304, 329, 0x003A, ":\n;"}, {331, 356, 0x0022, "\"\n'"},
            {358, 413, 0xFF0D, "Enter"}});
    addRow(keys, 99, 120,
        {{73, 98, 0x005A, "Z"}, {100, 125, 0x0058, "X"}, {127, 152, 0x0043, "C"}, {154, 179, 0x0056, "V"},
            {181, 206, 0x0042, "B"}, {208, 233, 0x004E, "N"}, {235, 260, 0x004D, "M"}, {262, 287, 0x002C, "<\n,"},
            {289, 314, 0x002E, ">\n."}, {316, 341, 0x002F, "?\n/"}, {445, 470, 0xFF52, "\u2191"}});
    addRow(keys, 122, 143,
        {{119, 275, 0x0020, ""}, {347, 372, 0x0020, "\u2261"}, {417, 442, 0xFF51, "\u2190"},
            {445, 470, 0xFF54, "\u2193"}, {472, 497, 0xFF53, "\u2192"}});
    return keys;
}

// The digits use the keypad's own keysyms, so Num Lock decides whether the server takes them as
// digits or as movements. Plus and Enter are two rows high and 0 is two columns wide.
QVector<Key> buildPadKeys()
{
    return {key(909, 30, 944, 51, KeysymNumLock, "Num"), key(946, 30, 981, 51, 0xFFAF, "/"),
        key(982, 30, 1017, 51, 0xFFAA, "*"), key(1018, 30, 1053, 51, 0xFFAD, "-"), key(909, 53, 944, 74, 0xFFB7, "7"),
        key(946, 53, 981, 74, 0xFFB8, "8"), key(982, 53, 1017, 74, 0xFFB9, "9"), key(1018, 53, 1053, 97, 0xFFAB, "+"),
        key(909, 76, 944, 97, 0xFFB4, "4"), key(946, 76, 981, 97, 0xFFB5, "5"), key(982, 76, 1017, 97, 0xFFB6, "6"),
        key(909, 99, 944, 120, 0xFFB1, "1"), key(946, 99, 981, 120, 0xFFB2, "2"), key(982, 99, 1017, 120, 0xFFB3, "3"),
        key(1018, 99, 1053, 143, 0xFF0D, "Enter"), key(909, 122, 981, 143, 0xFFB0, "0"),
        key(982, 122, 1017, 143, 0xFFAE, ".")};
}

void paintFace(QPainter &painter, const QRect &rect, bool pressed)
{
    painter.setPen(QColor(120, 124, 130));
    painter.setBrush(pressed ? kPressedFace : QColor(Qt::white));
    // Moving the edges in by half a pixel keeps the antialiased outline sharp and inside the key's
    // rectangle.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

void paintKey(QPainter &painter, const Key &k, bool pressed)
{
    paintFace(painter, k.rect, pressed);
    painter.setPen(Qt::black);
    painter.drawText(k.rect.adjusted(1, 0, -1, 0), Qt::AlignCenter, k.label);
}

// The pictograms of the layout buttons: keyboard, navigation block, keypad grid.
void paintLayoutButton(QPainter &painter, const QRect &face, int layout, bool pressed)
{
    paintFace(painter, face, pressed);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(Qt::NoBrush);
    const int top = face.top() + 6;
    // x moves on past each part drawn. For layout 3, with its face starting at 90, the keyboard
    // starts at 94, the block at 108 and the grid at 114, ending at 122 inside the face's edge of
    // 125.
    int x = face.left() + 4;
    if (layout != 2) {
        painter.drawRect(x, top, 12, 9);
        x += 14;
    }
    if (layout == 0 || layout == 3) {
        painter.drawRect(x, top, 4, 9);
        x += 6;
    }
    if (layout == 2 || layout == 3) {
        for (int i = 0; i < 3; ++i)
            painter.drawLine(x, top + 3 * i, x + 8, top + 3 * i);
        painter.drawRect(x, top, 8, 9);
    }
}

QImage buildImage(bool pressed)
{
    QImage image(kImageWidth, kImageHeight, QImage::Format_RGB888);
    image.fill(kBodyColour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    // A size in pixels keeps the labels within the fixed key rectangles whatever the screen's
    // resolution setting.
    font.setPixelSize(9);
    painter.setFont(font);
    for (const QVector<Key> *group : {&mainKeys(), &padKeys(), &shiftKeys(), &ctrlKeys(), &altKeys()})
        for (const Key &k : *group)
            paintKey(painter, k, pressed);
    paintKey(painter, capsLockKey(), pressed);
    for (const QRect &rect : systemKeys())
        paintFace(painter, rect, pressed);
    for (int layout = 0; layout < 4; ++layout)
        paintLayoutButton(painter, layoutButtonFaces().at(layout), layout, pressed);
    return image;
}

} // namespace

const QVector<Key> &mainKeys()
{
    static const QVector<Key> keys = buildMainKeys();
    return keys;
}

const QVector<Key> &padKeys()
{
    static const QVector<Key> keys = buildPadKeys();
    return keys;
}

const QVector<Key> &shiftKeys()
{
    // Left key first, as in the Ctrl and Alt lists; a latch stores this index, but sendKey presses
    // the left modifier in either case.
    static const QVector<Key> keys {
        key(8, 99, 71, 120, KeysymShiftL, "Shift"), key(344, 99, 417, 120, KeysymShiftR, "Shift")};
    return keys;
}

const QVector<Key> &ctrlKeys()
{
    static const QVector<Key> keys {
        key(8, 122, 47, 143, KeysymControlL, "Ctrl"), key(374, 122, 413, 143, KeysymControlR, "Ctrl")};
    return keys;
}

const QVector<Key> &altKeys()
{
    static const QVector<Key> keys {
        key(76, 122, 115, 143, KeysymAltL, "Alt"), key(278, 122, 317, 143, KeysymAltR, "Alt")};
    return keys;
}

const Key &capsLockKey()
{
    static const Key caps = key(8, 76, 59, 97, KeysymCapsLock, "Caps");
    return caps;
}

const QVector<QRect> &systemKeys()
{
    // Plain rectangles without a keysym, since these keys send nothing.
    static const QVector<QRect> keys {
        QRect(QPoint(49, 122), QPoint(74, 143)), QRect(QPoint(320, 122), QPoint(345, 143))};
    return keys;
}

const QVector<QRect> &layoutButtonFaces()
{
    // Indexed by layout number and given in picture coordinates; the window shows them 30 pixels
    // lower, or 5 pixels further left in layout 2.
    static const QVector<QRect> faces {QRect(QPoint(8, 145), QPoint(37, 166)), QRect(QPoint(40, 145), QPoint(66, 166)),
        QRect(QPoint(67, 145), QPoint(88, 166)), QRect(QPoint(90, 145), QPoint(125, 166))};
    return faces;
}

// Returns the index of the first key that contains the point, edges included, or -1. Gaps between
// keys hit nothing: x 86 lies between F1, which ends at 85, and F2, which starts at 88.
int hit(const QVector<Key> &keys, QPoint point)
{
    for (int i = 0; i < keys.size(); ++i)
        if (keys.at(i).rect.contains(point))
            return i;
    return -1;
}

Layout layoutSize(int layout)
{
    switch (layout) {
    case 1:
        return {423, 200};
    case 2:
        return {155, 170};
    case 3:
        return {655, 200};
    // Layout 0, and the answer for a number outside 1 to 3.
    default:
        return {505, 200};
    }
}

QPoint mainHitPoint(QPoint window)
{
    // The main picture is drawn 30 pixels down: a click at (60, 90) becomes (60, 60), which lies
    // in Q.
    return window - QPoint(0, 30);
}

QPoint padDrawOffset(int layout)
{
    // The keypad's 7 starts at (909, 53) in the picture, which is (5, 53) in the window of layout
    // 2 and (502, 83) in layout 3.
    return layout == 2 ? QPoint(-904, 0) : QPoint(-407, 30);
}

QPoint padHitPoint(QPoint window, int layout)
{
    // Hit where the keys are drawn.
    return window - padDrawOffset(layout);
}

int layoutButtonAt(QPoint window, int layout)
{
    // In the keypad layout the button strip is drawn 5 pixels left of its picture.
    const QPoint point = layout == 2 ? window + QPoint(5, 0) : window;
    const int top = layout == 2 ? 145 : 175;
    // Neighbouring ranges overlap and the loop does not stop at the first match, so the later
    // button wins: x 68 lies in both 40 to 69 and 67 to 96 and gives 2, whose face is drawn from
    // 67 on.
    static const int xs[4][2] = {{8, 37}, {40, 69}, {67, 96}, {90, 119}};
    int found = -1;
    for (int i = 0; i < 4; ++i)
        if (QRect(QPoint(xs[i][0], top), QPoint(xs[i][1], top + 21)).contains(point))
            found = i;
    return found;
}

bool inTitleBar(QPoint window)
{
    return QRect(QPoint(0, 0), QPoint(609, 24)).contains(window);
}

bool inCloseMark(QPoint window, int width)
{
    // Counted from the right edge, so it follows the layout's width: at 505 it covers x 483 to 496
    // and y 4 to 17.
    return QRect(QPoint(width - 22, 4), QPoint(width - 9, 17)).contains(window);
}

int systemKeyAt(QPoint window)
{
    for (int i = 0; i < systemKeys().size(); ++i)
        if (systemKeys().at(i).translated(0, 30).contains(window))
            return i;
    return -1;
}

const QImage &keyImage(bool pressed)
{
    // Built inside the function, because painting text needs the running application. The first
    // call makes both pictures, whichever was asked for.
    static const QImage released = buildImage(false);
    static const QImage down = buildImage(true);
    return pressed ? down : released;
}

QPixmap systemPixmap(bool pressed)
{
    QPixmap pixmap(24, 18);
    pixmap.fill(pressed ? kPressedFace : QColor(Qt::white));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QRect &square : {QRect(QPoint(7, 4), QPoint(10, 7)), QRect(QPoint(7, 10), QPoint(10, 13)),
             QRect(QPoint(13, 4), QPoint(16, 7)), QRect(QPoint(13, 10), QPoint(16, 13))})
        painter.drawRect(square);
    return pixmap;
}

QPoint switchedPosition(QPoint topLeft, int fromLayout, int toLayout, QSize desktop)
{
    // The lower edge stays where it was when the keypad layout, 30 pixels lower, comes or goes.
    QPoint pos = topLeft;
    // At y 880 the 200 pixel high layout ends at 1080; moved to 910, the keypad layout with its
    // height of 170 ends there too.
    if (toLayout == 2 && fromLayout != 2)
        pos.ry() += 30;
    else if (fromLayout == 2 && toLayout != 2)
        pos.ry() -= 30;
    // A wider layout is pushed back from the right edge: going from layout 0 at x 1415 to the 655
    // wide layout 3 on a 1920 wide desktop gives 1265.
    const Layout size = layoutSize(toLayout);
    pos.setX(qMin(pos.x(), desktop.width() - size.width));
    pos.setY(qMin(pos.y(), desktop.height() - size.height));
    return pos;
}

QPoint draggedPosition(QPoint wanted, QSize window, QSize desktop)
{
    // The inner qMax keeps the upper limit from falling below 0, as qBound needs ordered limits; a
    // window larger than the desktop stays at 0.
    return QPoint(qBound(0, wanted.x(), qMax(0, desktop.width() - window.width())),
        qBound(0, wanted.y(), qMax(0, desktop.height() - window.height())));
}

QPoint besideSaveDialog(QSize desktop, QSize keyboard, bool compositing)
{
    // Relative to the desktop's corner. On 1920 x 1080 with compositing this is (707, 735); on a
    // height of 768 it gives y 579, which a 200 pixel high keyboard has lowered to 568.
    const QPoint below((desktop.width() - 505) / 2, (desktop.height() + 390) / 2 + (compositing ? 0 : 28));
    // On a low screen "below the dialog" runs past the bottom edge; the keys stay reachable.
    return draggedPosition(below, keyboard, desktop);
}

// Tries the place below, then right of the dialog, then left, and moves the dialog only when none
// of these has room. Returns the top left corners of both.
DialogAndKeyboard besideSaveDialog(QRect desktop, QRect dialogFrame, QSize keyboard, bool compositing)
{
    const QPoint below = desktop.topLeft() + besideSaveDialog(desktop.size(), keyboard, compositing);
    if (!QRect(below, keyboard).intersects(dialogFrame))
        return {dialogFrame.topLeft(), below};
    const int lowest = desktop.top() + desktop.height() - keyboard.height();
    // Lines up the lower edges, within the desktop. A 700 pixel high dialog at y 190 and a 200
    // pixel high keyboard give 690.
    const int level = qMax(desktop.top(), qMin(dialogFrame.top() + dialogFrame.height() - keyboard.height(), lowest));
    // Left plus width is the first free column; QRect::right would be one less.
    const int rightRoom = desktop.left() + desktop.width() - (dialogFrame.left() + dialogFrame.width());
    if (rightRoom >= keyboard.width())
        return {dialogFrame.topLeft(), QPoint(dialogFrame.left() + dialogFrame.width(), level)};
    if (dialogFrame.left() - desktop.left() >= keyboard.width())
        return {dialogFrame.topLeft(), QPoint(dialogFrame.left() - keyboard.width(), level)};
    // Stacks the two as a centred pair. On 1024 x 768 a dialog 500 high and a keyboard 200 high
    // get y 34 and 534. When they are higher together than the desktop, the dialog goes to the top
    // and the keyboard to its lowest place, overlapping the dialog.
    const int top = desktop.top() + qMax(0, (desktop.height() - dialogFrame.height() - keyboard.height()) / 2);
    const int keyTop = qMax(desktop.top(), qMin(top + dialogFrame.height(), lowest));
    return {QPoint(dialogFrame.left(), top), QPoint(below.x(), keyTop)};
}

} // namespace SoftKeys
