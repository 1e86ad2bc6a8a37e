#ifndef QPAGEOBSERVEREVENT_H
#define QPAGEOBSERVEREVENT_H

#include "copyfault.h"

#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QList>
#include <QString>

// Event numbers the drawing core, the commands and the program's views agree on.
enum KarveloEventType {
    PageObserverEventType = 1001, // QPageObserverEvent
    ReplayEndedEventType = 1002, // posted by the replay thread when a replay ends
    CompassClosedEventType = 2222,
    ToolStateChangedEventType = 2223,
    TextEditorClosedEventType = 2224,
    DamagedFileEventType = 2225,
    PageInsertedEventType = 2226,
    UnreadablePagesEventType = 2227, // QUnreadablePagesEvent
    AutoSaveWrittenEventType = 2228, // QAutoSaveWrittenEvent
    LinkRefusedEventType = 2229, // QLinkRefusedEvent
    PasteNotInsertedEventType = 2230 // QPasteNotInsertedEvent
};

// Sent to the view when a click on a link opened nothing: the core opens no boxes, the window
// tells the teacher which link and why (a LinkRefusal).
class QLinkRefusedEvent : public QEvent
{
public:
    QLinkRefusedEvent(const QString &target, int refusal)
        : QEvent(QEvent::Type(LinkRefusedEventType)), target(target), refusal(refusal)
    {
    }
    ~QLinkRefusedEvent() override = default;

    // The link's target as the teacher knows it: an attachment by its name.
    QString target;
    int refusal;
};

// Sent to the view when a picture pasted from the clipboard could not be written into the working
// folder or copied among its pictures: the command opens no boxes, the window names the cause.
class QPasteNotInsertedEvent : public QEvent
{
public:
    QPasteNotInsertedEvent(const QString &folder, const tagCopyFault &fault)
        : QEvent(QEvent::Type(PasteNotInsertedEventType)), folder(folder), fault(fault)
    {
    }
    ~QPasteNotInsertedEvent() override = default;

    // The working folder, and why the picture was not written or copied there, as that step met it.
    QString folder;
    tagCopyFault fault;
};

// Sent to the view when a timed auto-save's write of a page into the working folder has ended,
// from the event loop or from inside whatever waits for the write: the view only takes note.
class QAutoSaveWrittenEvent : public QEvent
{
public:
    QAutoSaveWrittenEvent(bool written, int page, const QString &folder)
        : QEvent(QEvent::Type(AutoSaveWrittenEventType)), written(written), page(page), folder(folder)
    {
    }
    ~QAutoSaveWrittenEvent() override = default;

    bool written;
    // The page's number from 1 when the write was asked for.
    int page;
    QString folder;
};

// Sent to the view once an opened or restored document has been read through: the pages (numbers
// from 1) that could not be read, and those whose files could not be unpacked yet (no room).
class QUnreadablePagesEvent : public QEvent
{
public:
    QUnreadablePagesEvent() : QEvent(QEvent::Type(UnreadablePagesEventType)) { }
    ~QUnreadablePagesEvent() override = default;

    QList<int> unreadable;
    // Of the unreadable pages of a restored folder, those still to be taken from the lesson file
    // when the crash came, which was changed or removed since it was opened.
    QList<int> changedSinceOpen;
    // Of the unreadable pages, those whose bytes cannot be read from the lesson file either: no
    // save can carry them.
    QList<int> unsavable;
    QList<int> heldBack;
    // The document is a working folder restored after a crash.
    bool restored = false;
    // Restored, and the lesson file it was last opened from or saved to was changed or removed
    // since: saving over that file replaces another version.
    bool lessonFileChanged = false;
    QString folder;
};

// A page or view change, sent synchronously to the page observer or the view widget.
class QPageObserverEvent : public QEvent
{
public:
    enum SubType : int {
        NewDocument = 0, // page observer: the page list is rebuilt
        OpeningStarted = 1, // page observer
        PageInserted = 2, // page observer: a page was loaded or inserted at m_nValue
        PageRemoved = 3, // page observer
        PageMoved = 4, // page observer
        PageSelected = 5, // page observer
        BackgroundChanged = 6, // view: the page shown or its background was replaced
        TitleChanged = 7, // page observer
        CursorChanged = 8, // view
        PagesRead = 9 // page observer: every page of the opened document has been read
    };

    QPageObserverEvent(QEvent::Type type, SubType subType, int value)
        : QEvent(type), m_subType(subType), m_nValue(value)
    {
    }
    ~QPageObserverEvent() override = default;

    void setSubType(SubType subType) { m_subType = subType; }
    void setBgColor(const QColor &color) { m_bgColor = color; }
    void setCurCursor(const QCursor &cursor) { m_curCursor = cursor; }

    SubType m_subType;
    int m_nValue;
    QColor m_bgColor;
    QCursor m_curCursor;
};

#endif // QPAGEOBSERVEREVENT_H
