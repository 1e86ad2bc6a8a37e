// The one exported function of the plug-in Protractor.
#include "protractor.h"
#include "sharedtypes.h"

KARVELO_EXPORT QWidget *get_interface(QWidget *parent)
{
    return new Protractor(parent);
}
