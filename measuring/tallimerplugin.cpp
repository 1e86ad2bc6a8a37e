// The one exported function of the plug-in Tallimer.
#include "qtallimer.h"
#include "sharedtypes.h"

KARVELO_EXPORT QWidget *get_interface(QWidget *parent)
{
    return new QTallimer(parent);
}
