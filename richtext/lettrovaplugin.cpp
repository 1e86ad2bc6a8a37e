// Lettrova.so: the one exported entry of the rich-text editor.
#include "qlettrovadialog.h"

KARVELO_EXPORT ILettrova *get_interface(QWidget *parent)
{
    return new QLettrovaDialog(parent);
}
