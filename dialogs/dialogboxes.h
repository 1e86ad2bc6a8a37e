#ifndef DIALOGBOXES_H
#define DIALOGBOXES_H

#include <QCoreApplication>
#include <QSize>
#include <QString>

class QMessageBox;
class QWidget;

// What the options and preset dialogs share: the "this" translation context of the texts they
// set on their widgets, the desktop size and the placing of their boxes.
namespace DialogBoxes {

inline QString thisText(const char *text)
{
    return QCoreApplication::translate("this", text);
}

// The primary screen's size; 1024 x 768 when there is no screen at all.
QSize desktopSize();

// Where the warning and question boxes of these dialogs stand: x = (W - w / 2) / 2,
// y = (H - h / 2) / 2 with the box's size as it is now.
void placeBox(QWidget *box);

// A Warning box titled "KARVELO" with one "OK" button in the accept role, parented to parent,
// placed as above and run.
void warn(QWidget *parent, const QString &text);

} // namespace DialogBoxes

#endif // DIALOGBOXES_H
