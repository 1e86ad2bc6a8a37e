#ifndef QSOFTKEYBOARD_PLACE_H
#define QSOFTKEYBOARD_PLACE_H

#include <QRect>

class QWidget;

namespace SoftKeys {

// Keeps the on-screen keyboard off a save dialog (SoftKeys::besideSaveDialog): the two are placed
// as the dialog is shown, once it has its final size and before it reaches the screen.
void placeWithDialog(QWidget *keyboard, QWidget *dialog, QRect desktop, bool compositing);

} // namespace SoftKeys

#endif // QSOFTKEYBOARD_PLACE_H
