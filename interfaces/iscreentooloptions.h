#ifndef ISCREENTOOLOPTIONS_H
#define ISCREENTOOLOPTIONS_H

#include <QStringList>

// Spotlight, screen capture, on-screen keyboard and screen shade settings.
class IScreenToolOptions
{
public:
    virtual int getFlareSize() = 0; // width and height of the spotlight hole
    virtual bool setFlareSize(int size, bool store) = 0;
    virtual int getFlareShape() = 0; // 0 ellipse, 1 triangle, 2 rectangle, 3 pentagon
    virtual bool setFlareShape(int shape, bool store) = 0;
    virtual float getFlareTransparency() = 0; // the spotlight window's opacity
    virtual bool setFlareTransparency(float opacity, bool store) = 0;
    virtual bool isScreenCapture() = 0;
    virtual bool setScreenCapture(bool on, bool store) = 0;
    virtual bool isPopKeyboardOnSave() = 0;
    virtual bool setPopKeyboardOnSave(bool on, bool store) = 0;
    // Appends one entry: "Image/Shade/" + file name, relative to the user's folder, or "" for none.
    virtual void getShadePicture(QStringList &list) = 0;
    // Takes the first entry of the list.
    virtual bool setShadePicture(const QStringList &list, bool store) = 0;

protected:
    ~IScreenToolOptions() = default;
};

#endif // ISCREENTOOLOPTIONS_H
