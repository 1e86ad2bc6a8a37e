#ifndef POPUPFIXTURE_H
#define POPUPFIXTURE_H

// What the popup family's X11 tests share beyond the palette's fixture: a clock the test sets,
// synthetic pointer events, and a probe that looks at a running drag and then ends it.

#include "palettefixture.h"
#include "qdragpayload.h"
#include "qpopupclock.h"
#include "qpopupfamily.h"

#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>

#include <functional>

namespace PopupFixture {

inline qint64 &fakeNow()
{
    static qint64 now = 0;
    return now;
}

// The family's clock, set by the test; the real one comes back with restore().
inline void useFakeClock(qint64 now)
{
    fakeNow() = now;
    QPopupClock::setSource([]() { return fakeNow(); });
}

inline void restoreClock()
{
    QPopupClock::setSource(nullptr);
}

inline void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)),
        type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A hover: a move with no button held.
inline void hover(QWidget *widget, QPoint local)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(local), QPointF(widget->mapToGlobal(local)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// What a drag looked like while it ran.
struct DragSeen
{
    bool started = false;
    QByteArray bytes;
    QStringList formats;
    QSize pixmapSize;
    QPoint hotSpot;
};

// Watches for a drag from the source: at the first turn of the drag's event loop it records the
// drag, runs the action (drag events sent to a target, say) and ends the drag with Escape.
class DragProbe : public QObject
{
public:
    DragProbe(QObject *source, std::function<void()> action = {}) : m_source(source), m_action(std::move(action))
    {
        m_timer.setInterval(0);
        m_timer.setSingleShot(false);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this]() { look(); });
        m_timer.start();
    }
    ~DragProbe() override { m_timer.stop(); }

    DragSeen seen;

private:
    void look()
    {
        QDrag *drag = m_source ? m_source->findChild<QDrag *>() : nullptr;
        if (!drag || seen.started)
            return;
        m_timer.stop();
        seen.started = true;
        if (drag->mimeData()) {
            seen.formats = drag->mimeData()->formats();
            seen.bytes = drag->mimeData()->data(DragPayload::format());
        }
        seen.pixmapSize = drag->pixmap().size();
        seen.hotSpot = drag->hotSpot();
        if (m_action)
            m_action();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(qApp, &escape);
    }

    QPointer<QObject> m_source;
    std::function<void()> m_action;
    QTimer m_timer;
};

// Keys as a table writes them; "#3314" is a raw id that has no catalogue entry.
inline QList<unsigned int> idsOf(QFloatToolBar *bar, const QStringList &keys)
{
    QList<unsigned int> ids;
    for (const QString &key : keys)
        ids.append(key.startsWith(QLatin1Char('#')) ? key.mid(1).toUInt() : bar->findButtonIds(key).value(0));
    return ids;
}

// The palette's float-bar group with a used list the test sets; everything else is the real one.
class UsedListOptions : public IFloatBarOptions
{
public:
    explicit UsedListOptions(IFloatBarOptions *real) : m_pReal(real) { }
    QList<unsigned int> used;
    int getControlCount() override { return m_pReal->getControlCount(); }
    int readControlList(QList<tagFLOATBTNINFO *> &list) override { return m_pReal->readControlList(list); }
    bool writeControlList(const QList<tagFLOATBTNINFO *> &list, bool store) override
    {
        return m_pReal->writeControlList(list, store);
    }
    int getDrawCount() override { return m_pReal->getDrawCount(); }
    int readDrawList(QList<tagFLOATBTNINFO *> &list) override { return m_pReal->readDrawList(list); }
    bool writeDrawList(const QList<tagFLOATBTNINFO *> &list, bool store) override
    {
        return m_pReal->writeDrawList(list, store);
    }
    int getUsedCount() override { return int(used.size()); }
    int readUsedList(QList<tagFLOATBTNINFO *> &list, bool) override
    {
        list.append(PaletteFixture::records(used));
        return int(used.size());
    }
    bool addUsedButton(tagFLOATBTNINFO *button, bool) override
    {
        used.removeAll(button->id);
        used.prepend(button->id);
        delete button;
        return true;
    }
    bool setUserLevel(int level, bool store) override { return m_pReal->setUserLevel(level, store); }
    bool resetControlList() override { return m_pReal->resetControlList(); }
    bool resetDrawList() override { return m_pReal->resetDrawList(); }

private:
    IFloatBarOptions *m_pReal;
};

inline QByteArray undoBytes()
{
    return QByteArray::fromHex("00000008"
                               "0075006e0064006f");
}

// Drag events as the drag manager delivers them, sent to the strip at a point.
inline void dragOver(QWidget *target, QPoint point, QMimeData *data)
{
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

inline void dropOn(QWidget *target, QPoint point, QMimeData *data)
{
    dragOver(target, point, data);
    QDropEvent drop(QPointF(point), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

inline void leave(QWidget *target)
{
    QDragLeaveEvent event;
    QApplication::sendEvent(target, &event);
}

inline QList<unsigned int> savedList(MainWindow *window, bool control)
{
    QList<tagFLOATBTNINFO *> list;
    IFloatBarOptions *options = PaletteFixture::floatBarOptions(window);
    if (control)
        options->readControlList(list);
    else
        options->readDrawList(list);
    QList<unsigned int> ids;
    for (const tagFLOATBTNINFO *record : std::as_const(list))
        ids.append(record->id);
    qDeleteAll(list);
    return ids;
}

// Opens the menu popup as the palette does and puts it at a known place.
inline QMenuPopu *openMenu(QFloatToolBar *bar, QPoint place = QPoint(900, 100), int anchorY = 700)
{
    QMenuPopu *menu = bar->m_pMenuPopu;
    bar->readLastButton();
    menu->updateMenuPopu();
    menu->show();
    menu->move(place);
    if (!QTest::qWaitFor([menu, place]() { return menu->pos() == place; }))
        qWarning("the menu popup did not move");
    menu->m_nMouseY = anchorY;
    return menu;
}

// The index of the row with this command key in the panel's table, or -1.
inline int rowOf(QSubPopu *panel, const QString &key)
{
    for (int i = 0; i < panel->rowCount(); ++i)
        if (QLatin1String(panel->row(i).key) == key)
            return i;
    return -1;
}

// Records, when the watched panel hides, whether the command (the probe ran()) had already run:
// the order of a row's command and the chain's closing.
class HideWatch : public QObject
{
public:
    HideWatch(QWidget *watched, std::function<bool()> ran) : m_ran(std::move(ran))
    {
        watched->installEventFilter(this);
    }
    bool hid = false;
    bool ranBeforeHide = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !hid) {
            hid = true;
            ranBeforeHide = m_ran();
        }
        return false;
    }

private:
    std::function<bool()> m_ran;
};

} // namespace PopupFixture

#endif // POPUPFIXTURE_H
