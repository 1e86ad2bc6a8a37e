#ifndef WHENSHOWN_H
#define WHENSHOWN_H

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers a modal dialog, box or popup menu of type T once it is the active modal or popup
// widget: it is looked for at every turn of the event loop, however long the code under test
// takes to open it, so a busy machine never answers too early. After a long wait (a dialog that
// never came) it gives up and calls giveUp, so a later test's dialog is not answered instead.
template<typename T>
void whenShown(std::function<void(T *)> answer, std::function<void()> giveUp = {}, int waitMs = 30000)
{
    auto *poll = new QTimer(qApp);
    const QDeadlineTimer deadline(waitMs);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, deadline, answer, giveUp] {
        T *widget = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!widget)
            widget = qobject_cast<T *>(QApplication::activePopupWidget());
        if (widget && widget->isVisible()) {
            poll->deleteLater();
            poll->stop();
            answer(widget);
        } else if (deadline.hasExpired()) {
            poll->deleteLater();
            poll->stop();
            if (giveUp)
                giveUp();
        }
    });
    poll->start(5);
}

#endif // WHENSHOWN_H
