/*
 * Stands in for the program's main window so that screen tools can be tested without it. Requests
 * from a tool change plain public fields or are appended to lists, which a test sets beforehand
 * and inspects afterwards. When a storage is set, the tool slots also pass the launch on to it
 * with this host as an argument; without one they just update their records. The zoom facade and
 * the in-memory options are members of the host, so pointers to them last as long as it does.
 */
#ifndef RECORDINGHOST_H
#define RECORDINGHOST_H

#include "../shell/stubfacadebase.h"
#include "iextoolstorage.h"
#include "iscreentoolhost.h"
#include "iscreentooloptions.h"

#include <QHBoxLayout>
#include <QPointer>

#include <QScrollArea>
#include <QWidget>
#include <memory>

// A facade that answers only the view zoom.
class ZoomFacade : public StubDrawFacadeBase
{
public:
    float getViewZoom() override { return zoom; }
    float zoom = 1.0f;
};

// The screen-tool settings, kept in memory, with the calls recorded.
class RecordingToolOptions : public IScreenToolOptions
{
public:
    int getFlareSize() override { return 100; }
    bool setFlareSize(int, bool) override { return true; }
    int getFlareShape() override { return shape; }
    bool setFlareShape(int value, bool store) override
    {
        // The value is kept whatever store says; the flag is merely logged, as 1 or 0.
        shape = value;
        calls.append(QStringLiteral("setFlareShape %1 %2").arg(value).arg(store));
        return true;
    }
    float getFlareTransparency() override { return opacity; }
    bool setFlareTransparency(float value, bool store) override
    {
        opacity = value;
        calls.append(QStringLiteral("setFlareTransparency %1 %2").arg(value).arg(store));
        return true;
    }
    bool isScreenCapture() override { return false; }
    bool setScreenCapture(bool, bool) override { return true; }
    bool isPopKeyboardOnSave() override { return popKeyboardOnSave; }
    bool setPopKeyboardOnSave(bool, bool) override { return true; }
    // Appends to the caller's list without clearing it, and adds an entry even when no picture has
    // been set.
    void getShadePicture(QStringList &list) override { list.append(shadePicture); }
    bool setShadePicture(const QStringList &list, bool) override
    {
        // Keeps the first entry; an empty list gives an empty string.
        shadePicture = list.value(0);
        return true;
    }

    int shape = 0;
    float opacity = 0.5f;
    bool popKeyboardOnSave = false;
    QString shadePicture;
    QStringList calls;
};

// A main window for the screen tools: a side panel and a scroll area around a view, as the
// program's window has them, and the flags the storage sets.
class RecordingHost : public QWidget, public IScreenToolHost
{
public:
    RecordingHost()
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_side = new QWidget;
        m_side->setFixedWidth(120);
        m_scroll = new QScrollArea;
        m_view = new QWidget;
        // A scroll area does not resize its widget by default, so the view keeps this size and
        // scrolls when the area is smaller.
        m_view->resize(1000, 800);
        m_scroll->setWidget(m_view);
        layout->addWidget(m_side);
        layout->addWidget(m_scroll);
    }

    IDrawFacade *drawFacade() const override
    {
        // The override wins when set. The cast is needed because the getter is const but hands out
        // a pointer that allows changes.
        return facadeOverride ? facadeOverride : const_cast<ZoomFacade *>(&facade);
    }
    bool isHardToolBarLocked() const override { return locked; }
    // A plain flag and not a count: one unlock undoes any number of locks.
    void slotLockHardToolBar() override { locked = true; }
    void slotUnLockHardToolBar() override { locked = false; }
    int workMode() const override { return mode; }
    QWidget *formView() const override { return m_view; }
    QScrollArea *formScrollArea() const override { return m_scroll; }
    // There is no full-screen view here in any mode, so tools must cope with null.
    QWidget *fullScreenView() const override { return nullptr; }
    QScrollArea *fullScreenScrollArea() const override { return nullptr; }
    QWidget *sideWidget() const override { return m_side; }
    void setSideWidgetWidht(int width) override { sideWidths.append(width); }
    bool getIsOpenCompiz(const QString &) override { return compositing; }
    void setKeyboardShown(bool shown) override { keyboardShown = shown; }
    void setKeyboardClosedByUser(bool closed) override { keyboardClosedByUser = closed; }
    bool isKeyboardClosedByUser() const override { return keyboardClosedByUser; }
    // Goes through slotKeyboard(), so it is logged under that name with a null parent.
    void slotToKeyboard() override { slotKeyboard(nullptr); }
    IExtToolOptions *extToolOptions() const override { return nullptr; }
    void setSpotlightOn(bool on) override { spotlightOn = on; }
    FlareCache flareCache() const override { return flare; }
    void setFlareCache(const FlareCache &cache) override { flare = cache; }
    IScreenToolOptions *screenToolOptions() const override { return const_cast<RecordingToolOptions *>(&options); }
    void slotScreenShade() override
    {
        // The parent passed on is whatever the test put in shadeParent, null by default.
        if (storage)
            storage->launchExtendTool(QStringLiteral("ScreenShade"), shadeParent, this);
    }
    QString userFolder() const override { return folder; }
    // As the main window's toggle does: through the storage, when there is one.
    void slotSearchlight() override
    {
        // Flipped before the launch, so a storage that looks at the flag sees the new state. It
        // starts out true, which makes the first toggle switch it off.
        spotlightOn = !spotlightOn;
        if (storage)
            storage->launchExtendTool(QStringLiteral("SpotLight"), nullptr, this);
    }

    QWidget *floatBarWindow() const override { return floatBar.get(); }
    QWidget *floatBarChangeSide() const override { return changeSide.get(); }
    bool isFloatBarHidden() const override { return floatBarHidden; }
    void setFloatBarHidden(bool hidden) override { floatBarHidden = hidden; }
    IExToolStorage *toolStorage() const override { return storage; }
    void slotCamera() override
    {
        calls.append(QStringLiteral("slotCamera"));
        if (storage)
            storage->launchExtendTool(QStringLiteral("Camera"), nullptr, this);
    }
    void slotMagnifier() override
    {
        calls.append(QStringLiteral("slotMagnifier"));
        if (storage)
            storage->launchExtendTool(QStringLiteral("Magnifier"), magnifierParent, this);
    }
    // As the main window's toggle does.
    void slotKeyboard(QWidget *parent) override
    {
        calls.append(QStringLiteral("slotKeyboard"));
        // Changed before the storage is called, as in slotSearchlight(). Since the flag starts as
        // true, the first call hides the keyboard unless the test resets it.
        keyboardShown = !keyboardShown;
        keyboardParents.append(parent);
        if (storage)
            storage->launchExtendTool(QStringLiteral("SoftKeyboard"), parent, this);
    }
    void changeToCanDrawMode() override { calls.append(QStringLiteral("changeToCanDrawMode")); }
    bool slotToWindowMode() override
    {
        calls.append(QStringLiteral("slotToWindowMode"));
        // Mode 1 is also the default, so a test must set another mode first to see this change.
        mode = 1;
        return true;
    }
    void hideTheExtool() override { calls.append(QStringLiteral("hideTheExtool")); }
    void showTheExtool() override { calls.append(QStringLiteral("showTheExtool")); }
    void setFloatBarParent() override { calls.append(QStringLiteral("setFloatBarParent")); }
    void setFloatBarParentNull() override { calls.append(QStringLiteral("setFloatBarParentNull")); }

    ZoomFacade facade;
    // A fuller drawing core for the tools that insert into the page.
    IDrawFacade *facadeOverride = nullptr;
    int mode = 1;
    bool compositing = false;
    bool keyboardShown = true;
    bool keyboardClosedByUser = false;
    bool spotlightOn = true;
    QList<int> sideWidths;
    FlareCache flare;
    RecordingToolOptions options;
    // Optional and not owned. While it is null, the slots record their call or flip their flag and
    // launch nothing.
    IExToolStorage *storage = nullptr;
    QWidget *shadeParent = nullptr;
    QWidget *magnifierParent = nullptr;
    QString folder;
    // The palette and its change-side button, as top-level windows.
    std::unique_ptr<QWidget> floatBar = std::make_unique<QWidget>();
    // Created without a parent and not shown, so these windows belong to the host through the
    // pointers and stay invisible until something shows them.
    std::unique_ptr<QWidget> changeSide = std::make_unique<QWidget>();
    bool floatBarHidden = false;
    QStringList calls;
    // Guarded pointers, so an entry turns null if that parent is deleted before the test looks at
    // it.
    QList<QPointer<QWidget>> keyboardParents;
    bool locked = false;

private:
    // These three are owned through Qt's parent chain: the layout gives the panel and the scroll
    // area to the host, and setWidget() gives the view to the scroll area.
    QWidget *m_side = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_view = nullptr;
};

#endif // RECORDINGHOST_H
