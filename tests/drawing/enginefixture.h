#ifndef ENGINEFIXTURE_H
#define ENGINEFIXTURE_H

// What the engine tests share: the built plug-in loaded from the private application folder,
// a facade logged in as Guest with an offscreen view and a page observer that record the
// engine's events, and small helpers for strokes and the page images.

#include "idrawdoc.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "ipelanor.h"
#include "iupdatefacade.h"
#include "qdrawdoc.h"
#include "qdrawfacade.h"
#include "qmodulelibrary.h"
#include "qpageobserverevent.h"
#include "qpelanor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <functional>

// A widget that keeps every page event it is sent.
class EventRecorder : public QWidget
{
public:
    struct Record
    {
        int subType;
        int value;
        QColor color;
        QCursor cursor;
    };
    QList<Record> records;
    // Called with each page event as it comes, from within the engine's call.
    std::function<void(int subType, int value)> onPageEvent;
    QList<int> plainEvents;
    // The pages the last notice of unreadable pages named, and those it named held back.
    QList<int> unreadablePages;
    QList<int> heldBackPages;
    // Those of the unreadable pages of a restore that its lesson file, changed since, still held.
    QList<int> changedSinceOpenPages;
    // The last notice told that a restore's lesson file changed since its open.
    bool lessonFileChanged = false;
    // Those of the unreadable pages that no save can carry.
    QList<int> unsavablePages;
    // Each ended auto-save write: whether it wrote, and the page's number.
    QList<QPair<bool, int>> autoSaves;
    // Each click on a link that opened nothing: why (a LinkRefusal), and the link as named.
    QList<QPair<int, QString>> linkRefusals;
    QList<int> subTypes() const
    {
        QList<int> list;
        for (const Record &r : records)
            list.append(r.subType);
        return list;
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::Type(PageObserverEventType)) {
            auto *page = static_cast<QPageObserverEvent *>(e);
            records.append({page->m_subType, page->m_nValue, page->m_bgColor, page->m_curCursor});
            if (onPageEvent)
                onPageEvent(page->m_subType, page->m_nValue);
            return true;
        }
        if (e->type() >= 2222 && e->type() <= 2227)
            plainEvents.append(e->type());
        if (e->type() == QEvent::Type(UnreadablePagesEventType)) {
            unreadablePages = static_cast<QUnreadablePagesEvent *>(e)->unreadable;
            heldBackPages = static_cast<QUnreadablePagesEvent *>(e)->heldBack;
            changedSinceOpenPages = static_cast<QUnreadablePagesEvent *>(e)->changedSinceOpen;
            lessonFileChanged = static_cast<QUnreadablePagesEvent *>(e)->lessonFileChanged;
            unsavablePages = static_cast<QUnreadablePagesEvent *>(e)->unsavable;
        }
        if (e->type() == QEvent::Type(LinkRefusedEventType)) {
            const auto *refused = static_cast<QLinkRefusedEvent *>(e);
            linkRefusals.append({refused->refusal, refused->target});
            return true;
        }
        if (e->type() == QEvent::Type(AutoSaveWrittenEventType)) {
            const auto *written = static_cast<QAutoSaveWrittenEvent *>(e);
            autoSaves.append({written->written, written->page});
            return true;
        }
        return QWidget::event(e);
    }
};

class EngineFixture
{
public:
    ~EngineFixture() { close(); }

    // Loads the plug-in, initialises a facade, logs in and binds the view and the observer.
    bool open(QString *error)
    {
        if (!m_library.load()) {
            *error = m_library.errorString();
            return false;
        }
        const auto entry = m_library.entryPoint<DrawFacadeGetInterface>();
        facade = entry ? entry() : nullptr;
        if (!facade || !facade->initialize()) {
            *error = QStringLiteral("the drawing facade did not initialise");
            return false;
        }
        if (facade->load("Guest", "") != 0) {
            *error = QStringLiteral("Guest could not log in");
            return false;
        }
        view = new EventRecorder;
        observer = new EventRecorder;
        facade->setViewWidget(view);
        facade->setPageObserver(observer);
        return true;
    }
    // Opens a package and waits until the engine has read the pages it reads after showing the
    // first; false when the open fails or the reading does not end.
    bool openAllRead(const QString &path)
    {
        observer->records.clear();
        if (!facade->openFile(path, true, nullptr))
            return false;
        const auto allRead = [this] {
            for (const EventRecorder::Record &r : std::as_const(observer->records))
                if (r.subType == QPageObserverEvent::PagesRead)
                    return true;
            return false;
        };
        // The pages are read in slices from the event loop: run it until the last slice.
        const QDeadlineTimer deadline(60000);
        while (!allRead()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    void close()
    {
        if (facade) {
            facade->release();
            // The facade's destructor is virtual: the plug-in's own code ends it.
            delete static_cast<QDrawFacade *>(facade);
            facade = nullptr;
        }
        delete view;
        view = nullptr;
        delete observer;
        observer = nullptr;
    }

    IPelanor *engine() const { return static_cast<QDrawFacade *>(facade)->engine(); }
    QDrawDoc *doc() const { return static_cast<QDrawDoc *>(engine()->getDrawDoc()); }
    IDrawPage *page() const { return facade->getCurPage(); }
    int graphics() const { return page() ? page()->getGraphicsCount() : -1; }

    // A press, the moves and a release, all in view coordinates.
    void stroke(const QList<QPointF> &points)
    {
        facade->mousePressEvent(0, points.first(), 0);
        for (int i = 1; i < points.size() - 1; ++i)
            facade->mouseMoveEvent(0, points.at(i), 0);
        facade->mouseReleaseEvent(0, points.last(), 0);
    }

    // The page drawn afresh at the current zoom.
    QImage freshPage() const
    {
        const QSize size = engine()->getImageEx()->size();
        QPixmap pixmap(size);
        page()->drawPage(pixmap, facade->getViewZoom(), nullptr, true);
        return pixmap.toImage();
    }
    QImage pageImage() const { return engine()->getImage()->toImage(); }
    QImage backImage() const { return engine()->getImageEx()->toImage(); }

    // Pixels of the back image that differ from the background colour inside a page rectangle.
    int inkIn(QRectF pageRect) const
    {
        const QImage image = backImage();
        const QColor background = page()->getBgColor();
        const float zoom = facade->getViewZoom();
        const QRect area = QRectF(pageRect.topLeft() * zoom, pageRect.size() * zoom).toRect() & image.rect();
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixelColor(x, y).rgb() != background.rgb();
        return count;
    }

    IDrawFacade *facade = nullptr;
    EventRecorder *view = nullptr;
    EventRecorder *observer = nullptr;

private:
    QModuleLibrary m_library {QStringLiteral("Pelanor")};
};

#endif // ENGINEFIXTURE_H
