#ifndef COUNTINGVIEW_H
#define COUNTINGVIEW_H

#include <QEvent>
#include <QList>
#include <QThread>
#include <QWidget>

// A view for the replay tests: counts the repaint requests posted to it and the thread each one
// ran on.
class CountingView : public QWidget
{
public:
    int requests = 0;
    QList<QThread *> threads;
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::MetaCall) {
            ++requests;
            threads.append(QThread::currentThread());
        }
        return QWidget::event(e);
    }
};

#endif // COUNTINGVIEW_H
