#ifndef IOPTIONSMGR_H
#define IOPTIONSMGR_H

#include "iautosaveoptions.h"
#include "ibeelineoptions.h"
#include "idrawoptions.h"
#include "ieraseroptions.h"
#include "iexttooloptions.h"
#include "ifloatbaroptions.h"
#include "ilayoutoptions.h"
#include "imailoptions.h"
#include "ipenoptions.h"
#include "ireplayoptions.h"
#include "iscreentooloptions.h"
#include "istampoptions.h"
#include "itextoptions.h"
#include "itexturepenoptions.h"
#include "iuseroptions.h"

#include <QString>

// The options manager of the plug-in Options.so: users, passwords and every settings group.
// get_interface() returns a new manager; it ends with release(). The groups belong to the
// manager, are never null (also before a login) and live as long as it.
class IOptionsMgr
{
public:
    // 0 logged in, 1 no such user (or a name that is not a plain folder name), 2 wrong
    // password, 3 the users file is damaged and only "Guest" may log in. The digest is the MD5
    // hex digest of the typed password, empty for "Guest".
    virtual int load(const QString &userName, const QString &digest) = 0;
    // Deletes the manager. Everything stored was written when it was set; values set without
    // storing are dropped, whatever the argument.
    virtual void release(bool closing) = 0;
    virtual IUserOptions *getUserOptions() = 0;
    virtual IDrawOptions *getDrawOptions() = 0;
    virtual IPenOptions *getPenOptions() = 0;
    virtual ITexturePenOptions *getTexturePenOptions() = 0;
    virtual IStampOptions *getStampOptions() = 0;
    virtual IBeelineOptions *getBeelineOptions() = 0;
    virtual ITextOptions *getTextOptions() = 0;
    virtual IMailOptions *getMailOptions() = 0;
    virtual IReplayOptions *getReplayOptions() = 0;
    virtual IScreenToolOptions *getScreenToolOptions() = 0;
    virtual IEraserOptions *getEraserOptions() = 0;
    virtual ILayoutOptions *getLayoutOptions() = 0;
    virtual IAutoSaveOptions *getAutoSaveOptions() = 0;
    virtual IExtToolOptions *getExtToolOptions() = 0;
    virtual IFloatBarOptions *getFloatBarOptions() = 0;

protected:
    ~IOptionsMgr() = default;
};

// The entry point of Options.so.
typedef IOptionsMgr *(*OptionsGetInterface)();

#endif // IOPTIONSMGR_H
