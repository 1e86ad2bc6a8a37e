#include "modalkeeper.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

ModalKeeper::ModalKeeper(QObject *parent) : QObject(parent) { }

bool ModalKeeper::isRefusedMinimise(const QObject *window, const QEvent *event)
{
    // The program's own minimises (control mode) arrive as plain events, never as the desktop's.
    if (event->type() != QEvent::WindowStateChange || !event->spontaneous() || !window->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(window);
    return widget->isWindow() && widget->isMinimized() && QApplication::activeModalWidget();
}

bool ModalKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (isRefusedMinimise(watched, event)) {
        auto *widget = static_cast<QWidget *>(watched);
        if (!m_minimised.contains(widget))
            m_minimised.append(widget);
        // After the window manager has finished its own minimise of the whole group.
        if (m_minimised.size() == 1)
            QMetaObject::invokeMethod(this, &ModalKeeper::restore, Qt::QueuedConnection);
    }
    return false;
}

void ModalKeeper::restore()
{
    const QList<QPointer<QWidget>> windows = std::exchange(m_minimised, {});
    QWidget *modal = QApplication::activeModalWidget();
    // The windows under the box first, so that the box is mapped last and stays above them.
    for (const QPointer<QWidget> &window : windows)
        if (window && window != modal && window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (!modal)
        return;
    if (modal->isMinimized())
        modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    modal->raise();
    modal->activateWindow();
}
