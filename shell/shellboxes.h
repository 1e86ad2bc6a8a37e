#ifndef SHELLBOXES_H
#define SHELLBOXES_H

#include <QMessageBox>
#include <QString>

class QWidget;

// Placement and message boxes shared by the shell's windows.
namespace ShellBoxes {

QSize desktopSize();
// Message boxes sit at ((desktop - size / 2) / 2), lifted by raise pixels.
void placeMessageBox(QWidget *box, int raise = 0);
// Dialogs are centred: ((desktop - size) / 2).
void centre(QWidget *dialog);
// A box titled "KARVELO" with one "OK" button, run modally.
void showOk(QWidget *parent, QMessageBox::Icon icon, const QString &text, const QString &okText, int raise = 0);

} // namespace ShellBoxes

#endif // SHELLBOXES_H
