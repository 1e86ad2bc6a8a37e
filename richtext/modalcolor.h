#ifndef MODALCOLOR_H
#define MODALCOLOR_H

#include <QColor>
#include <QColorDialog>
#include <QPointer>

// The standard colour dialog, run as a heap object: its parent, or whoever opened it, may be
// deleted while it runs, and then nothing of them may be touched afterwards.
inline QColor runColorDialog(const QColor &initial, QWidget *parent)
{
    QPointer<QColorDialog> dialog = new QColorDialog(initial, parent);
    const int result = dialog->exec();
    QColor color;
    if (dialog && result == QDialog::Accepted)
        color = dialog->selectedColor();
    delete dialog;
    return color;
}

#endif // MODALCOLOR_H
