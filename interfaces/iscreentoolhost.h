#ifndef ISCREENTOOLHOST_H
#define ISCREENTOOLHOST_H

#include "idrawfacadehost.h"

class QScrollArea;
class QString;
class QWidget;

// What the screen tools need of the main window: the views they cover, its layout and the flags
// the palette shows. The tools find it by dynamic_cast from the main window they are handed.
class IScreenToolHost : public IDrawFacadeHost
{
public:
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
    virtual void setSpotlightOn(bool on) = 0;
};

#endif // ISCREENTOOLHOST_H
