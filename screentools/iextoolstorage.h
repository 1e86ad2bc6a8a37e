#ifndef IEXTOOLSTORAGE_H
#define IEXTOOLSTORAGE_H

#include <QString>

class QWidget;

// The screen-tool storage: creates, toggles and owns the desktop-level presentation tools. The
// main window only shows, hides, moves, resizes and repaints their windows, so it sees them as
// plain widgets; each is null while its tool was never started.
class IExToolStorage
{
public:
    virtual ~IExToolStorage() = default;

    // Toggles the tool of that name ("ScreenShade", "Magnifier", "SpotLight", "Camera",
    // "SoftKeyboard") inside parent, or over the desktop when parent is null.
    virtual QString launchExtendTool(const QString &name, QWidget *parent, QWidget *mainWindow) = 0;
    // Closes a running magnifier screen; nothing otherwise.
    virtual void changeToCanDrawMode() = 0;
    // Deletes the screen shade and the magnifier screen.
    virtual void releaseAllExtool() = 0;

    virtual QWidget *softKeyboard() const = 0;
    virtual QWidget *screenShade() const = 0;
    virtual QWidget *magnifierScreen() const = 0;
    virtual QWidget *spotlight() const = 0;
    // The camera screen's control window.
    virtual QWidget *cameraControl() const = 0;
};

#endif // IEXTOOLSTORAGE_H
