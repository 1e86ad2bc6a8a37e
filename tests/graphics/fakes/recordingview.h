#ifndef RECORDINGVIEW_H
#define RECORDINGVIEW_H

#include <QList>
#include <QPaintEvent>
#include <QRegion>
#include <QThread>
#include <QWidget>

// A view that records the region it was asked to paint and the thread of each paint.
class RecordingView : public QWidget
{
public:
    QRegion painted;
    QList<QThread *> threads;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        painted += event->region();
        threads.append(QThread::currentThread());
    }
};

#endif // RECORDINGVIEW_H
