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
// and reach the window only through this: typed calls for the work-mode steps and the commands
// that take an argument, and the window itself as a QWidget for closing, hiding, parenting, and
// the command slots without arguments and the flags reached by name (which the tests resolve
// against the real window).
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
    // Items in the window's page strip; "delete page" is offered unless it holds exactly one.
    virtual int pageStripCount() const = 0;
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
    virtual bool slotToFullscreenMode() = 0;
    // plain: the annotation page gets no desktop picture.
    virtual bool slotToAnnotationMode(bool plain) = 0;
    // Leaves the side preview and puts the tool bars and all side tabs back.
    virtual void showWindowNormal() = 0;
    // The main window and the full-screen view leave the screen.
    virtual bool hideAllWindow() = 0;
    // Switches the magnifier, the screen shade and the spotlight off.
    virtual void cleanAllIndependenceTool() = 0;
    // A pen kind by name ("normalpen", "transpen", "brushpen", "flatpen"); a running magnifier
    // gives way so the pen can draw.
    virtual void selectPen(const QString &name) = 0;
    // In full screen: the page strip (0) or the gallery (1) beside the drawing; again to leave.
    virtual void sideWidgetPreview(int index) = 0;
    // The gallery's default category with its resources listed.
    virtual void selectUserGallery() = 0;
    // Chooses the line-style picker's form and marks for the current tool.
    virtual void showLineStyle() = 0;
};

#endif // IPALETTEHOST_H
