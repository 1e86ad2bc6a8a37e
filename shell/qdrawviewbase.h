#ifndef QDRAWVIEWBASE_H
#define QDRAWVIEWBASE_H

#include <QCursor>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QPageTopicEditFrame;
class IDrawFacade;
class IUpdateFacade;
class MainWindow;
class QDrag;
class QMenu;
class QMimeData;
class QScrollArea;
class QShortcut;
class QMetaMethod;

// One row of the thirteen editing commands that carry a shortcut: the key, the main window's
// menu action that owns the same key, and the main window's slot both reach.
struct ViewShortcutRow
{
    const char *key;
    const char *action;
    const char *slot; // normalised signature of the main window's slot
};
// In the order the views create their shortcuts.
const QList<ViewShortcutRow> &viewShortcutTable();
// Connects a shortcut's or an action's signal to the main window's slot of the row, when that slot exists.
bool connectToWindowSlot(QObject *sender, const QMetaMethod &signal, MainWindow *window, const char *slot);

// What the window-mode view and the full-screen view do alike: paint the drawing core's page
// image, hand pointer, key and drop input to the core in view coordinates, the "Extend Page"
// link, the hand tool, the drag of selected objects into the gallery, the page-title frame
// and the core's custom events. Each view states its differences in the hooks below.
// "2, 5, 9-12": page numbers in order, runs joined.
QString pageRuns(const QList<int> &pages);

class QDrawViewBase : public QWidget
{
    Q_OBJECT
public:
    explicit QDrawViewBase(MainWindow *mainWindow);

    void setDrawFacade(IDrawFacade *facade) { m_pDrawFacade = facade; }
    IDrawFacade *drawFacade() const { return m_pDrawFacade; }
    void setMainWindow(MainWindow *mainWindow) { m_pMainWindow = mainWindow; }
    void setViewCursor(const QCursor &cursor) { m_cursor = cursor; }
    QCursor viewCursor() const { return m_cursor; }
    // Fills the view's own context menu with the main window's actions.
    void creatMenu();
    QMenu *menu() const { return m_pMenu; }
    virtual void startPageTopicEdit(QPageTopicEditFrame *frame);
    virtual void endPageTopicEdit();
    QPageTopicEditFrame *topicFrame() const { return m_pTopicFrame; }
    // The "Extend Page" link at the bottom of the page, in view coordinates.
    QRect extendLinkRect() const;
    bool isLeftDown() const { return m_bLeftDown; }
    // Input from outside (the port, a hand-over) acts on the document: a gesture in progress is
    // ended first as a release where the pointer last was would end it.
    void endGesture();
    QList<QShortcut *> ownShortcuts() const { return m_shortcuts; }
    // Cut off and restore the commands with shortcuts while a left gesture runs.
    virtual void disconnectSlot() = 0;
    virtual void reConnectSlot() = 0;

public slots:
    virtual void compassQuit();
    void terminateText();

protected:
    // The scroll area this view lives in while it draws.
    virtual QScrollArea *viewScrollArea() const = 0;
    // The value handed to MainWindow::setViewCursor so that the other view gets the cursor.
    virtual int otherViewForCursor() const = 0;
    // Whether the replay frame is painted instead of the page image.
    virtual bool showsReplayFrame(IUpdateFacade *update) const = 0;
    virtual void updateLinkOffset() = 0;
    // A replay holds the view: presses toggle pause, everything else is dropped.
    virtual bool replayHoldsInput() const { return false; }
    // A left press on the link lengthens the page when it can be extended.
    enum ExtendResult { NotExtended, ExtendedStop, ExtendedGoOn };
    virtual ExtendResult extendByPress(const QPoint &point) = 0;
    // Presses dropped before anything sees them.
    virtual bool pressDropped() { return false; }
    // A press that a running replay takes.
    virtual bool replayTakesPress() { return false; }
    virtual void afterPress() { }
    virtual void afterCoreMove() { }
    virtual void onLeftRelease(QMouseEvent *event) { Q_UNUSED(event) }
    virtual void moveWithHandTool(QMouseEvent *event) = 0;
    virtual bool ignoresKeysDuringGesture() const = 0;
    virtual bool acceptsDroppedKind(const QString &kind) const = 0;
    virtual bool insertsDroppedImages() const = 0;
    virtual QWidget *damagedFileBoxParent() = 0;
    // Events only one view handles; true when consumed.
    virtual bool viewEvent(QEvent *event, bool *consumed)
    {
        Q_UNUSED(event)
        Q_UNUSED(consumed)
        return false;
    }

    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    bool canExtend() const;
    IUpdateFacade *updateFacade() const;
    void refreshTools();
    // The page-title frame's answer to a pointer event; false when no frame takes it.
    bool frameTakes(const char *method, const QPoint &point);
    // Keeps at least a third of the viewport covered by the page.
    void clampVertically(QScrollArea *area);
    void createShortcuts(bool enabled);
    void connectShortcuts();
    void disconnectShortcuts();
    void forwardRelease(QMouseEvent *event);
    // Paints what the pen marked when a frame has passed since the last paint.
    void showInkOncePerFrame();
    void screenToolsFollowResize(QScrollArea *area);
    static QString droppedPath(const QMimeData *mime);
    static QString kindOf(const QString &path);

    MainWindow *m_pMainWindow;
    IDrawFacade *m_pDrawFacade = nullptr;
    QPageTopicEditFrame *m_pTopicFrame = nullptr;
    QMenu *m_pMenu = nullptr;
    bool m_bLeftDown = false;
    // Where the core last had the pointer, in view coordinates.
    QPointF m_ptLastPointer;
    int m_nLinkOffset = 0;
    QPoint m_ptGlobalPress;
    QPoint m_ptPosAtPress;
    QDrag *m_pDrag = nullptr;
    QPoint m_ptDragOrigin;
    QPoint m_ptDragLast;
    bool m_bDragArmed = false;
    bool m_bJustExtended = false;
    bool m_bButtonHeld = false;
    QCursor m_cursor {Qt::ArrowCursor};
    QElapsedTimer m_sincePaint;
    QList<QShortcut *> m_shortcuts;
};

#endif // QDRAWVIEWBASE_H
