#ifndef IPALETTEHOST_H
#define IPALETTEHOST_H

#include "idrawfacadehost.h"

class IUpdateFacade;
class QAbstractButton;
class QLineStyle;
class QLineWidth;
class QOpacity;
class QPixmap;
class QSelectColor;
class QString;
class QWidget;

// What the main window offers the floating palette and its pickers. They live below the shell
// and reach the window only through this: typed calls for what they use often, and the window
// itself as a QWidget for closing, hiding, parenting, and the slots and flags reached by name.
// Virtual: the main window is several hosts at once, and a cast to IDrawFacadeHost must find one.
class IPaletteHost : public virtual IDrawFacadeHost
{
public:
    // The main window itself.
    virtual QWidget *hostWindow() const = 0;
    virtual IUpdateFacade *updateFacade() const = 0;
    // The full-screen drawing view, null before the window is built.
    virtual QWidget *fullScreenView() const = 0;
    // The tool bar's pen button, null before the tool bar exists.
    virtual QAbstractButton *penToolButton() const = 0;
    virtual int workMode() const = 0;
    virtual bool isSidePreview() const = 0;
    // The one flag that sends the next picked colour to the page background.
    virtual bool isPickBgColor() const = 0;
    virtual void setPickBgColor(bool pick) = 0;
    // The colour sample: the pen colour's square over the fill colour's, 24 x 24.
    virtual QPixmap getColorPixmap() const = 0;

    // The pickers the window owns; null before the window is built.
    virtual QSelectColor *selectColor() const = 0;
    virtual QOpacity *opacityPicker() const = 0;
    virtual QLineWidth *lineWidthPicker() const = 0;
    virtual QLineStyle *lineStylePicker() const = 0;

    // Refreshes and helpers of the window.
    virtual void updateToolBar() = 0;
    virtual void setGeometriceImage() = 0;
    virtual void hideTheExtool() = 0;
    virtual void showTheExtool() = 0;
    virtual bool getIsOpenCompiz(const QString &hint) = 0;
    virtual bool slotToControlMode() = 0;
    virtual bool slotToWindowMode() = 0;
    // Chooses the line-style picker's form and marks for the current tool.
    virtual void showLineStyle() = 0;
};

#endif // IPALETTEHOST_H
