#ifndef HARDTOOLBARLOCK_H
#define HARDTOOLBARLOCK_H

#include "mainwindow.h"

// Holds the hard-tool-bar lock for one command unless an outer command holds it already, and
// releases only what it took.
class HardToolBarLock
{
public:
    explicit HardToolBarLock(MainWindow *window) : m_window(window), m_own(!window->isHardToolBarLocked())
    {
        if (m_own)
            m_window->slotLockHardToolBar();
    }
    ~HardToolBarLock() { release(); }
    HardToolBarLock(const HardToolBarLock &) = delete;
    HardToolBarLock &operator=(const HardToolBarLock &) = delete;
    void release()
    {
        if (m_own)
            m_window->slotUnLockHardToolBar();
        m_own = false;
    }

private:
    MainWindow *m_window;
    bool m_own;
};

// Hides the tool windows around a dialog and shows them again on every path.
class ToolsHidden
{
public:
    explicit ToolsHidden(MainWindow *window) : m_window(window) { m_window->hideTheExtool(); }
    ~ToolsHidden()
    {
        m_window->getIsOpenCompiz(QString());
        m_window->showTheExtool();
    }
    ToolsHidden(const ToolsHidden &) = delete;
    ToolsHidden &operator=(const ToolsHidden &) = delete;

private:
    MainWindow *m_window;
};

#endif // HARDTOOLBARLOCK_H
