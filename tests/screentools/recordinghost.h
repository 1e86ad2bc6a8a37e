#ifndef RECORDINGHOST_H
#define RECORDINGHOST_H

#include "../shell/stubfacadebase.h"
#include "iscreentoolhost.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QWidget>

// A facade that answers only the view zoom.
class ZoomFacade : public StubDrawFacadeBase
{
public:
    float getViewZoom() override { return zoom; }
    float zoom = 1.0f;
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
        m_view->resize(1000, 800);
        m_scroll->setWidget(m_view);
        layout->addWidget(m_side);
        layout->addWidget(m_scroll);
    }

    IDrawFacade *drawFacade() const override { return const_cast<ZoomFacade *>(&facade); }
    int workMode() const override { return mode; }
    QWidget *formView() const override { return m_view; }
    QScrollArea *formScrollArea() const override { return m_scroll; }
    QWidget *fullScreenView() const override { return nullptr; }
    QScrollArea *fullScreenScrollArea() const override { return nullptr; }
    QWidget *sideWidget() const override { return m_side; }
    void setSideWidgetWidht(int width) override { sideWidths.append(width); }
    bool getIsOpenCompiz(const QString &) override { return compositing; }
    void setKeyboardShown(bool shown) override { keyboardShown = shown; }
    void setSpotlightOn(bool on) override { spotlightOn = on; }

    ZoomFacade facade;
    int mode = 1;
    bool compositing = false;
    bool keyboardShown = true;
    bool spotlightOn = true;
    QList<int> sideWidths;

private:
    QWidget *m_side = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_view = nullptr;
};

#endif // RECORDINGHOST_H
