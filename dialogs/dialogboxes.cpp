/*
 * Reads the primary screen's size, moves boxes to a place worked out from it, and runs a warning
 * box that is placed before it is shown.
 */
#include "dialogboxes.h"

#include "dialoglock.h"
#include "outsidetext.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace DialogBoxes {

QSize desktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

void placeBox(QWidget *box)
{
    const QSize desktop = desktopSize();
    // A 200 x 100 box on a 1024 x 768 desktop goes to ((1024 - 100) / 2, (768 - 50) / 2) = (462,
    // 359).
    box->move((desktop.width() - box->width() / 2) / 2, (desktop.height() - box->height() / 2) / 2);
}

void warn(QWidget *parent, const QString &text)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("KARVELO"));
    box.setText(text);
    box.addButton(QCoreApplication::translate("this", "OK"), QMessageBox::AcceptRole);
    OutsideText::makePlain(&box);
    placeBox(&box);
    const DialogLock lock(parent);
    box.exec();
}

} // namespace DialogBoxes
