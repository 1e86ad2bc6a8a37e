#ifndef MODALKEEPER_H
#define MODALKEEPER_H

#include <QList>
#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

// Keeps a modal box or dialog where the teacher can answer it. While one runs, every other window
// of the program is blocked, so a minimise from the window manager (a title-bar button, a key of
// the desktop) of the box or of a window under it would leave nothing on the screen to go on with:
// the minimise is undone and the box comes back to the front. Installed on the application.
class ModalKeeper : public QObject
{
public:
    explicit ModalKeeper(QObject *parent);

    // Whether this state change is a desktop's minimise the keeper undoes; the window should not
    // act on it.
    static bool isRefusedMinimise(const QObject *window, const QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restore();

    QList<QPointer<QWidget>> m_minimised;
};

#endif // MODALKEEPER_H
