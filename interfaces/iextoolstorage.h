#ifndef IEXTOOLSTORAGE_H
#define IEXTOOLSTORAGE_H

#include <QString>

class IExtendTool;
class IOptionsMgr;
class QWidget;

// The screen-tool storage: creates, toggles and owns the desktop-level presentation tools ("ScreenShade",
// "Magnifier", "SpotLight", "Camera", "SoftKeyboard"). The main window deletes it through this
// interface; each tool window is null while its tool was never started or has been deleted.
class IExToolStorage
{
public:
    virtual ~IExToolStorage() = default;

    // Forgets which tools run; the tools stay as they are.
    virtual void cleanAllIndependenceTool() = 0;
    // Closes and deletes a running magnifier screen; nothing otherwise.
    virtual void changeToCanDrawMode() = 0;
    virtual void initExToolStorage(IOptionsMgr *options) = 0;
    virtual long invoke(unsigned int message, unsigned int wParam, long lParam) = 0;
    // Deletes the screen shade and the magnifier screen.
    virtual void releaseAllExtool() = 0;
    virtual void removeFromStorage(QString name) = 0;
    virtual IExtendTool *getExtendTool(QString name) = 0;
    virtual void addToStorage(void *tool, IExtendTool **result) = 0;
    // Starts the named tool inside parent (over the desktop when null), or stops it when it runs.
    virtual QString launchExtendTool(const QString &name, QWidget *parent, QWidget *mainWindow) = 0;
    // Forgets the shade and the magnifier when they have been hidden.
    virtual void shutdownExtendTool(QString name) = 0;

    virtual QWidget *softKeyboard() const = 0;
    virtual QWidget *screenShade() const = 0;
    virtual QWidget *magnifierScreen() const = 0;
    virtual QWidget *spotlight() const = 0;
    // The camera screen's control window.
    virtual QWidget *cameraControl() const = 0;
};

#endif // IEXTOOLSTORAGE_H
