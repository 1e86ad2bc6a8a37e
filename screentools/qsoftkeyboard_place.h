#ifndef QSOFTKEYBOARD_PLACE_H
#define QSOFTKEYBOARD_PLACE_H

#include <QRect>

class QWidget;

namespace SoftKeys {

// Keeps the on-screen keyboard off a save dialog (SoftKeys::besideSaveDialog): the two are placed
// as the dialog is shown, once it has its final size and before it reaches the screen.
void placeWithDialog(QWidget *keyboard, QWidget *dialog, QRect desktop, bool compositing);

// Puts the keyboard that came up for this dialog beside it, now and again as the dialog is shown.
// The teacher's keyboard of the desktop keeps its place.
void placeBesideDialog(QWidget *keyboard, QWidget *dialog, QSize desktop, bool compositing);

} // namespace SoftKeys

#endif // QSOFTKEYBOARD_PLACE_H
