#ifndef DIALOGLOCK_H
#define DIALOGLOCK_H

#include "idrawfacadehost.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

// Holds the main window's dialog lock around one dialog, box, menu or drag that runs an event
// loop of its own, so that nothing handed over from outside is opened and raised over it while
// the teacher answers it. Taken only when it is free and released only by whoever took it, so
// the guards of nested loops and of the window's own commands stack.
class DialogLock
{
public:
    // Any widget of the program (the dialog's parent, the caller): the lock is the main window's.
    explicit DialogLock(QWidget *widget)
    {
        QWidget *window = hostWindow(widget);
        m_pHost = dynamic_cast<IDrawFacadeHost *>(window);
        m_pWindow = window;
        m_bOwn = m_pHost && !m_pHost->isHardToolBarLocked();
        if (m_bOwn)
            m_pHost->slotLockHardToolBar();
    }
    ~DialogLock() { release(); }
    DialogLock(const DialogLock &) = delete;
    DialogLock &operator=(const DialogLock &) = delete;

    void release()
    {
        // The window may have gone while the loop ran.
        if (m_bOwn && m_pWindow)
            m_pHost->slotUnLockHardToolBar();
        m_bOwn = false;
    }

    // The main window a widget belongs to: up its parents first; a dialog parented to the
    // palette or the full-screen view finds it among the top-level windows.
    static QWidget *hostWindow(QWidget *widget)
    {
        for (QWidget *w = widget; w; w = w->parentWidget())
            if (dynamic_cast<IDrawFacadeHost *>(w))
                return w;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (dynamic_cast<IDrawFacadeHost *>(w))
                return w;
        return nullptr;
    }

private:
    IDrawFacadeHost *m_pHost = nullptr;
    QPointer<QWidget> m_pWindow;
    bool m_bOwn = false;
};

#endif // DIALOGLOCK_H
