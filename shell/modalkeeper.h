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
// the minimise is undone and the box comes back to the front.
// It also gives the keyboard back when a dialog, box, menu or popup closes: a window manager hands
// it to the window the closed one came from, but with none the X server leaves it on the root
// window and every key is lost until the teacher clicks into the window. Installed on the
// application.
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
    // What a window that may take the keyboard came from: the window that had it when it came up,
    // and the windows it belongs to, nearest first (a dialog that opened it may be gone by the
    // time it closes).
    struct Opened
    {
        QPointer<QWidget> window;
        QPointer<QWidget> from;
        QList<QPointer<QWidget>> owners;
    };

    void restore();
    void noteShown(QWidget *window);
    void noteHidden(QWidget *window);
    void returnKeyboard(const QPointer<QWidget> &from, const QList<QPointer<QWidget>> &owners, quint64 shown);

    QList<QPointer<QWidget>> m_minimised;
    QList<Opened> m_opened;
    // Counts the windows shown that take the keyboard, and the newest of them: one shown after a
    // close is where the keys go.
    quint64 m_shownCount = 0;
    QPointer<QWidget> m_lastShown;
};

#endif // MODALKEEPER_H
