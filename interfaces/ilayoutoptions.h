#ifndef ILAYOUTOPTIONS_H
#define ILAYOUTOPTIONS_H

// Where the main window puts its tool bars.
class ILayoutOptions
{
public:
    virtual int getToolBarSide() = 0; // 0 top, 1 bottom
    virtual bool setToolBarSide(int side, bool store) = 0;
    virtual bool getSideAutoHide() = 0;
    virtual bool setSideAutoHide(bool autoHide, bool store) = 0;

protected:
    ~ILayoutOptions() = default;
};

#endif // ILAYOUTOPTIONS_H
