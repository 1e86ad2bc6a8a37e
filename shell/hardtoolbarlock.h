#ifndef HARDTOOLBARLOCK_H
#define HARDTOOLBARLOCK_H

#include "dialoglock.h"
#include "mainwindow.h"

// The window's own commands hold the same lock as every dialog of the program.
using HardToolBarLock = DialogLock;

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
