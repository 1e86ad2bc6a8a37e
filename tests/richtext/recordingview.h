#ifndef RECORDINGVIEW_H
#define RECORDINGVIEW_H

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

// A plain widget standing in for the drawing view: it records the plain events the editor sends.
class RecordingView : public QWidget
{
public:
    QList<int> events;
    std::function<void()> onClosed;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() >= QEvent::User && e->type() < QEvent::MaxUser) {
            events << int(e->type());
            if (e->type() == 2224 && onClosed)
                onClosed();
            return true;
        }
        return QWidget::event(e);
    }
};

// Answers the next modal run (a popup or a modal dialog) as soon as it is open.
inline void answerModal(std::function<void(QWidget *)> answer)
{
    QTimer::singleShot(0, [answer] {
        QWidget *w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        answer(w);
    });
}

#endif // RECORDINGVIEW_H
