#include "shellboxes.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace ShellBoxes {

QSize desktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

void placeMessageBox(QWidget *box, int raise)
{
    const QSize desk = desktopSize();
    box->move((desk.width() - box->width() / 2) / 2, (desk.height() - box->height() / 2) / 2 - raise);
}

void centre(QWidget *dialog)
{
    const QSize desk = desktopSize();
    dialog->move((desk.width() - dialog->width()) / 2, (desk.height() - dialog->height()) / 2);
}

void showOk(QWidget *parent, QMessageBox::Icon icon, const QString &text, const QString &okText, int raise)
{
    QMessageBox box(icon, QStringLiteral("KARVELO"), text, QMessageBox::NoButton, parent);
    box.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    box.addButton(okText, QMessageBox::AcceptRole);
    placeMessageBox(&box, raise);
    box.exec();
}

} // namespace ShellBoxes
