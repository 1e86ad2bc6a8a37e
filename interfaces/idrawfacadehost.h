#ifndef IDRAWFACADEHOST_H
#define IDRAWFACADEHOST_H

class IDrawFacade;

// What the main window offers the dialogs it opens: its drawing facade and its dialog lock. The
// dialogs live below the shell and know the main window only as a QWidget.
class IDrawFacadeHost
{
public:
    virtual ~IDrawFacadeHost() = default;
    virtual IDrawFacade *drawFacade() const = 0;

    // The window's dialog lock (its hard-tool-bar lock): set while a command, or a dialog, box,
    // menu or drag of the program runs a loop of its own. A document handed over, a command of
    // another program and an auto-save wait while it is set. Taken through DialogLock.
    virtual bool isHardToolBarLocked() const = 0;
    virtual void slotLockHardToolBar() = 0;
    virtual void slotUnLockHardToolBar() = 0;
};

#endif // IDRAWFACADEHOST_H
