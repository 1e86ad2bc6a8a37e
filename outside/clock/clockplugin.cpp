// The one exported function of the plug-in Clock.
#include "qclockwidget.h"
#include "sharedtypes.h"

KARVELO_EXPORT QWidget *get_interface(QWidget *host)
{
    return new QClockWidget(host);
}
