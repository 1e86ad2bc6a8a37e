#include "qsoftkeyboard_place.h"

#include "qsoftkeyboard.h"
#include "qsoftkeyboard_keys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace SoftKeys {

namespace {

// A window manager's title bar where none has been measured yet.
constexpr int kTitleGuess = 28;

QMargins frameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom());
}

class DialogKeyboardPlacer : public QObject
{
public:
    DialogKeyboardPlacer(QWidget *keyboard, QWidget *dialog, QRect desktop, bool compositing)
        : QObject(dialog), m_pKeyboard(keyboard), m_pDialog(dialog), m_desktop(desktop), m_bCompositing(compositing)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_pDialog || event->type() != QEvent::Show || event->spontaneous())
            return false;
        m_pDialog->removeEventFilter(this);
        // The show runs first: the dialog takes its final size in it.
        QCoreApplication::sendEvent(m_pDialog, event);
        if (m_pKeyboard && m_pKeyboard->isVisible())
            place();
        deleteLater();
        return true;
    }

private:
    void place()
    {
        // A dialog not yet on the screen has no frame: the frame of the window it stands on, which
        // the same window manager draws, or a title bar's height, stands in for it.
        QMargins frame = frameMargins(m_pDialog);
        if (frame.isNull() && m_pDialog->parentWidget())
            frame = frameMargins(m_pDialog->parentWidget()->window());
        if (frame.isNull())
            frame = QMargins(0, kTitleGuess, 0, 0);
        const QRect dialogFrame(m_pDialog->pos(), m_pDialog->size().grownBy(frame));
        const DialogAndKeyboard places
            = besideSaveDialog(m_desktop, dialogFrame, m_pKeyboard->frameGeometry().size(), m_bCompositing);
        m_pDialog->move(places.dialog);
        m_pKeyboard->move(places.keyboard);
    }

    QPointer<QWidget> m_pKeyboard;
    QWidget *m_pDialog;
    QRect m_desktop;
    bool m_bCompositing;
};

} // namespace

void placeWithDialog(QWidget *keyboard, QWidget *dialog, QRect desktop, bool compositing)
{
    if (keyboard && dialog)
        dialog->installEventFilter(new DialogKeyboardPlacer(keyboard, dialog, desktop, compositing));
}

void placeBesideDialog(QWidget *keyboard, QWidget *dialog, QSize desktop, bool compositing)
{
    const auto *own = qobject_cast<QSoftKeyboard *>(keyboard);
    if (!own || !dialog || own->launchParent() != dialog)
        return;
    keyboard->move(besideSaveDialog(desktop, keyboard->frameGeometry().size(), compositing));
    placeWithDialog(keyboard, dialog, QRect(QPoint(0, 0), desktop), compositing);
}

} // namespace SoftKeys
