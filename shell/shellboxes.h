#ifndef SHELLBOXES_H
#define SHELLBOXES_H

#include <QMessageBox>
#include <QString>

class QWidget;

// Placement and message boxes shared by the shell's windows.
namespace ShellBoxes {

QSize desktopSize();
// A message box is centred on its parent's window (on the screen without one) when it is shown,
// once it has its final size, and lifted by raise pixels.
void placeMessageBox(QMessageBox *box, int raise = 0);
// Dialogs are centred: ((desktop - size) / 2).
void centre(QWidget *dialog);
// A box titled "KARVELO" with one "OK" button, placed as above and run modally. Its text is shown
// as plain text: a name from outside in it is never taken for markup (OutsideText::shown).
void showOk(QWidget *parent, QMessageBox::Icon icon, const QString &text, const QString &okText, int raise = 0);
// The same box about one file: the file's name goes below the text, both shown as plain text, so
// a name can neither be taken for markup nor forge a line; a long name is cut in its middle.
void showOkAboutFile(QWidget *parent, QMessageBox::Icon icon, const QString &text, const QString &path,
    const QString &okText, const QString &objectName = QString());

// From now on until owner goes, every message box of the program, Qt's own among them (a file
// dialog's question names the file), shows its texts as plain text when it is shown.
void keepBoxesPlain(QObject *owner);

// From now on until owner goes, a message box of the program stands above the screen tools (the
// on-screen keyboard, the spotlight, the shade: windows no window manager stacks) while it waits
// for the teacher, with or without a window manager; they go back on top once it is answered.
void keepBoxesOverTools(QObject *owner);

} // namespace ShellBoxes

#endif // SHELLBOXES_H
