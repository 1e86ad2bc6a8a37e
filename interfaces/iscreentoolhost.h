#ifndef ISCREENTOOLHOST_H
#define ISCREENTOOLHOST_H

#include "idrawfacadehost.h"

class IExtToolOptions;
class IExToolStorage;
class IScreenToolOptions;
class QScrollArea;
#include <QString>

class QWidget;

// What the screen tools need of the main window: the views they cover, its layout and the flags
// the palette shows. The tools find it by dynamic_cast from the main window they are handed.
// Virtual: the main window is several hosts at once, and a cast to IDrawFacadeHost must find one.
class IScreenToolHost : public virtual IDrawFacadeHost
{
public:
    // The spotlight's settings between its runs.
    struct FlareCache
    {
        int width = 100;
        int height = 100;
        float opacity = 0.5f;
        int shape = 0;
    };

    // 0 control, 1 window, 2 and 3 full screen.
    virtual int workMode() const = 0;
    // The drawing view of the window mode and the scroll area around it.
    virtual QWidget *formView() const = 0;
    virtual QScrollArea *formScrollArea() const = 0;
    // The drawing view of the full-screen modes and the top-level scroll area around it.
    virtual QWidget *fullScreenView() const = 0;
    virtual QScrollArea *fullScreenScrollArea() const = 0;
    virtual QWidget *sideWidget() const = 0;
    virtual void setSideWidgetWidht(int width) = 0;
    // With an empty hint: whether a compositing manager runs, as the current work mode sees it.
    virtual bool getIsOpenCompiz(const QString &hint) = 0;
    virtual void setKeyboardShown(bool shown) = 0;
    // Set when the user closes a keyboard that came up beside a dialog; the dialog reads and
    // clears it afterwards.
    virtual void setKeyboardClosedByUser(bool closed) = 0;
    virtual bool isKeyboardClosedByUser() const = 0;
    // The keyboard toggle: over the desktop (null) or beside the given dialog.
    virtual void slotKeyboard(QWidget *parent) = 0;
    virtual void slotToKeyboard() = 0;
    virtual void setSpotlightOn(bool on) = 0;
    virtual FlareCache flareCache() const = 0;
    virtual void setFlareCache(const FlareCache &cache) = 0;
    // Null when the drawing core has no options manager.
    virtual IScreenToolOptions *screenToolOptions() const = 0;
    // The user's external programs; null before the login.
    virtual IExtToolOptions *extToolOptions() const = 0;
    // The palette's spotlight and shade toggles.
    virtual void slotSearchlight() = 0;
    virtual void slotScreenShade() = 0;
    // The logged-in user's own folder, without a trailing "/"; empty before the login.
    virtual QString userFolder() const = 0;

    // The floating palette and its change-side button; null while there is no palette.
    virtual QWidget *floatBarWindow() const = 0;
    virtual QWidget *floatBarChangeSide() const = 0;
    // Set while the magnifier keeps the palette off the desktop in control mode.
    virtual bool isFloatBarHidden() const = 0;
    virtual void setFloatBarHidden(bool hidden) = 0;
    // The storage that runs the tools; null before it exists.
    virtual IExToolStorage *toolStorage() const = 0;
    // The palette's camera and magnifier toggles.
    virtual void slotCamera() = 0;
    virtual void slotMagnifier() = 0;
    // Turns a showing magnifier off before something is put on the page.
    virtual void changeToCanDrawMode() = 0;
    virtual bool slotToWindowMode() = 0;
    // Keep the floating tools out of a dialog's way, and bring them back.
    virtual void hideTheExtool() = 0;
    virtual void showTheExtool() = 0;
    // The palette follows a dialog of the full-screen modes, and comes back.
    virtual void setFloatBarParent() = 0;
    virtual void setFloatBarParentNull() = 0;
};

#endif // ISCREENTOOLHOST_H
