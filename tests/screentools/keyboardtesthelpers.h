#ifndef KEYBOARDTESTHELPERS_H
#define KEYBOARDTESTHELPERS_H

#include "qsoftkeyboard.h"
#include "qsoftkeyboard_keys.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

// A press and release on the keyboard at a window point. The press handler runs until the
// button is released, so the release is armed before the press.
inline void sendKeyboardMouse(QWidget *keyboard, QEvent::Type type, QPoint at, QPoint global)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        held, Qt::NoModifier);
    QCoreApplication::sendEvent(keyboard, &event);
}

inline void tapKeyboard(QSoftKeyboard *keyboard, QPoint at)
{
    const QPoint global = keyboard->mapToGlobal(at);
    QPointer<QSoftKeyboard> alive(keyboard);
    auto released = std::make_shared<bool>(false);
    QTimer::singleShot(0, keyboard, [alive, at, global, released] {
        *released = true;
        if (alive)
            sendKeyboardMouse(alive, QEvent::MouseButtonRelease, at, global);
    });
    sendKeyboardMouse(keyboard, QEvent::MouseButtonPress, at, global);
    // A press that typed nothing returns before the release: deliver it before the next click.
    while (!*released && alive)
        QCoreApplication::processEvents();
}

// The window point of the main key, keypad key or other key with that keysym, as drawn in
// the given layout.
inline QPoint mainKeyAt(unsigned int keysym, int nth = 0)
{
    for (const SoftKeys::Key &key : SoftKeys::mainKeys())
        if (key.keysym == keysym && nth-- == 0)
            return key.rect.center() + QPoint(0, 30);
    return QPoint(-1, -1);
}

inline QPoint padKeyAt(unsigned int keysym, int layout)
{
    for (const SoftKeys::Key &key : SoftKeys::padKeys())
        if (key.keysym == keysym)
            return key.rect.center() + SoftKeys::padDrawOffset(layout);
    return QPoint(-1, -1);
}

#endif // KEYBOARDTESTHELPERS_H
