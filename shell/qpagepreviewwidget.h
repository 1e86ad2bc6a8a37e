#ifndef QPAGEPREVIEWWIDGET_H
#define QPAGEPREVIEWWIDGET_H

#include <QListWidget>
#include <QPointer>

class IDrawFacade;
class QAction;
class QMimeData;
class QTimer;

// The page strip of the side panel: one thumbnail per page in page order, the current page
// framed in red. It observes the drawing core's page events and mirrors them; every change
// it asks for goes to the core.
class QPagePreviewWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit QPagePreviewWidget(QWidget *parent);

    void setDrawFacade(IDrawFacade *facade);
    void setMainWindow(QWidget *mainWindow) { m_pMainWindow = mainWindow; }
    void updatePreviewWidget();
    // The largest rectangle of the page's shape centred in r.
    QRect getDestPreViewRect(int index, QRect r);
    void refresh(int unused = 0);
    void newPage();
    void selectCurrentItem(int index);
    void contextMenu(QPoint globalPos);
    void execDrag();
    // Notes the current row as the dragged page and gives the drag's data; null without a
    // current item.
    QMimeData *prepareDrag();
    void renamePage(int index, const QString &title);
    // The current page may have changed: its thumbnail is drawn again shortly, once for a burst of
    // edits, so that the strip shows what the teacher draws without redrawing on every move.
    void scheduleCurrentThumbnail();
    // Draws the current page's thumbnail again now, when one is scheduled; while the pen is down
    // it is put off to the timer's next run.
    void flushCurrentThumbnail();

    int currentIndex() const { return m_nCurIndex; }
    // The number of items once a rebuild still pending has run.
    int itemCount();
    // Runs a rebuild that a burst of page events left pending.
    void flushPendingRefresh();
    int dropRow() const { return m_nDropRow; }
    QAction *deletePageAction() const { return m_pDeletePageAct; }
    // The strip's thumbnails are 100 x 75 at most.
    static QRect thumbnailRect() { return QRect(0, 0, 100, 75); }
    // The square over the menu glyph of an item.
    QRect hotZone(QListWidgetItem *item);
    bool flowsHorizontally() const;

private slots:
    void insertPage();
    void clonePage();
    void deletePage();
    void clearPage();
    void changePageId();
    void editPageTitle(const QModelIndex &index);
    void hadCompletedData(QWidget *editor);
    void exportPagesToGallery();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createActions();
    QPixmap thumbnail(int index, bool fillBackground);
    void highlight(QPixmap &pixmap);
    QListWidgetItem *makeItem(int index, bool custom, bool fillBackground);
    // The title and thumbnail of one item again, as the page has them now.
    void updateItem(int index);
    // The list keeps the cell it laid out for an item's first icon and title: one of another size
    // (a page whose size is known only once it was read, a longer title) is laid out again, so
    // that it stays in line with the others.
    void setItemIcon(QListWidgetItem *row, const QPixmap &pixmap);
    void setItemTitle(QListWidgetItem *row, const QString &title);
    // Thumbnails are drawn for the items in sight only; the others wait with a blank icon.
    bool isInSight(QListWidgetItem *item);
    void drawWaitingThumbnails();
    QRect lastItemProbe() const;
    void scheduleRefresh();

    QPoint m_ptPress;
    int m_nDragRow = -1;
    int m_nCurIndex = 0;
    int m_nPrevIndex = 0;
    int m_nDropRow = -1;
    // Opening a document reports every page; their rebuilds are run once, from the event loop.
    bool m_bRefreshPending = false;
    QTimer *m_pThumbnailTimer = nullptr;
    int m_nPendingCount = 0;
    QPointer<QWidget> m_pMainWindow;
    IDrawFacade *m_pDrawFacade = nullptr;
    QAction *m_pInsertPageAct = nullptr;
    QAction *m_pClonePageAct = nullptr;
    QAction *m_pClearPageAct = nullptr;
    QAction *m_pDeletePageAct = nullptr;
    QAction *m_pAddToGalleryAct = nullptr;
    QAction *m_pPageTitleAct = nullptr;
};

#endif // QPAGEPREVIEWWIDGET_H
