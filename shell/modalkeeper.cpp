#include "modalkeeper.h"

#include "desktopwindowstate.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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

namespace {
// Dialogs, boxes, menus, drop-downs and small tool windows: what opens over a window and, closed,
// should leave the keyboard where it was before.
bool opensOverAWindow(const QWidget *window)
{
    switch (window->windowType()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Popup:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// Tool tips and the palette (a tool tip to the desktop) never take the keyboard.
bool takesKeyboard(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    return type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop
        && !window->testAttribute(Qt::WA_ShowWithoutActivating)
        && !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// Whether the window is on the screen. Qt's report of a minimise can be a request nobody carried
// out (with no window manager the window stays in view): the X server's record decides.
bool isInView(const QWidget *window)
{
    return window->isVisible() && !DesktopWindowState::isIconic(window).value_or(window->isMinimized());
}
} // namespace

bool ModalKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow() && !event->spontaneous()) {
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show)
            noteShown(window);
        else
            noteHidden(window);
        return false;
    }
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

void ModalKeeper::noteShown(QWidget *window)
{
    if (!takesKeyboard(window))
        return;
    // Tool windows (the clock, the ruler) come up beside the work, often again after a dialog:
    // they do not take the teacher's keys.
    if (window->windowType() != Qt::Tool && !window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint)) {
        ++m_shownCount;
        m_lastShown = window;
    }
    if (!opensOverAWindow(window))
        return;
    m_opened.removeIf([window](const Opened &opened) { return !opened.window || opened.window == window; });
    QWidget *active = QApplication::activeWindow();
    QList<QPointer<QWidget>> owners;
    for (QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr; owner;
         owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr)
        owners.append(owner);
    m_opened.append({window, active != window ? active : nullptr, owners});
}

void ModalKeeper::noteHidden(QWidget *window)
{
    const auto it = std::find_if(
        m_opened.begin(), m_opened.end(), [window](const Opened &opened) { return opened.window == window; });
    if (it == m_opened.end())
        return;
    const Opened opened = *it;
    m_opened.erase(it);
    // Only what held the keyboard gives it back: a menu or drop-down grabs it while it is open.
    // A dialog shown and gone within a moment (a fast save's progress) may have taken it from the
    // X server before the program heard so: the window it came from is still the active one here,
    // while the server hands the keys to the dialog's parent, the root window.
    QWidget *active = QApplication::activeWindow();
    if (window->windowType() != Qt::Popup && active && active != window && active != opened.from)
        return;
    // Once the close is done: a dialog that follows it, or the command's next step, comes first.
    const quint64 shown = m_shownCount;
    QTimer::singleShot(
        0, this, [this, from = opened.from, owners = opened.owners, shown] { returnKeyboard(from, owners, shown); });
}

void ModalKeeper::returnKeyboard(const QPointer<QWidget> &from, const QList<QPointer<QWidget>> &owners, quint64 shown)
{
    // An open menu holds the keyboard.
    if (QApplication::activePopupWidget())
        return;
    // A dialog still running is where the keys belong, whatever the closed one came from; then a
    // window shown since the close (the command's next step), which a window manager would have
    // given them. The palette (a tool tip to the desktop) is passed over: in control mode the
    // keyboard stays with whatever program the teacher types in.
    // A window the closed one belongs to may have gone before it (the mail dialog hides, and goes,
    // as its composer opens): the keys go to the nearest one still in view.
    QWidget *since = shown != m_shownCount ? m_lastShown.data() : nullptr;
    QList<QWidget *> targets {QApplication::activeModalWidget(), since, from.data()};
    for (const QPointer<QWidget> &owner : owners)
        targets.append(owner.data());
    for (QWidget *target : std::as_const(targets)) {
        QWidget *window = target ? target->window() : nullptr;
        if (window && isInView(window) && takesKeyboard(window)) {
            window->activateWindow();
            return;
        }
    }
}
