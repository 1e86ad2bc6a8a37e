/*
 * Declares the dialog that shows page pictures as sheets and tracks which one is current. The
 * printer supplies only the sheet sizes, while printing goes through the QPrintWidget, which draws
 * the document again. Page numbers count from 1 in the interface and the list of sheets from 0.
 * The accessors hand out widgets and actions that stay the dialog's own.
 */
#ifndef QPRINTPREVIEWDIALOG_C_H
#define QPRINTPREVIEWDIALOG_C_H

#include <QDialog>
#include <QList>

class GraphicsView;
class QAction;
class QActionGroup;
class QGraphicsItem;
class QGraphicsScene;
class QLabel;
class QLineEdit;
class QPicture;
class QPrintWidget;
class QPrinter;
class QToolButton;

// The print preview: the ready-made sheet pictures one under the other, to page through, zoom
// and print. The pictures and the printer stay the caller's.
class QPrintPreviewDialog_C : public QDialog
{
    Q_OBJECT
public:
    // The picture and printer pointers are kept, not what they point to, so both must stay valid
    // while the dialog uses them. The parent is also the renderer for printing.
    QPrintPreviewDialog_C(QPrinter *printer, QList<const QPicture *> pictures, QPrintWidget *parent);
    ~QPrintPreviewDialog_C() override;

    int numPages() const { return int(m_listPages.size()); }
    int currentPage() const { return m_nCurPage; }
    // Takes 1 to numPages() and ignores other values; it sends no previewChanged() of its own.
    void setCurrentPage(int page);

    GraphicsView *view() const { return m_pView; }
    QLineEdit *pageNumEdit() const { return m_pPageNumEdit; }
    QLabel *pageNumLabel() const { return m_pPageNumLabel; }
    QAction *nextPageAction() const { return m_pNextPageAction; }
    QAction *prevPageAction() const { return m_pPrevPageAction; }
    QAction *firstPageAction() const { return m_pFirstPageAction; }
    QAction *lastPageAction() const { return m_pLastPageAction; }
    QAction *zoomInAction() const { return m_pZoomInAction; }
    QAction *zoomOutAction() const { return m_pZoomOutAction; }
    QAction *printAction() const { return m_pPrintAction; }
    QAction *closeAction() const { return m_pCloseAction; }
    QToolButton *zoomInButton() const { return m_pZoomInButton; }
    QToolButton *zoomOutButton() const { return m_pZoomOutButton; }
    // The items belong to the scene and are deleted when the sheets are built again, so pointers
    // taken from here should not be kept.
    const QList<QGraphicsItem *> &sheets() const { return m_listPages; }

signals:
    // Sent after the sheets have been built and when scrolling brings another sheet to the fore.
    void previewChanged();

private slots:
    void slotNavigate(QAction *action);
    void slotPreviewChanged();
    void slotUpdateCurrentPage();
    void slotPageNumEdited();
    void slotZoomIn();
    void slotZoomOut();
    void slotPrint();

private:
    void init(QPrinter *printer);
    void generatePreview();
    void populateScene();
    void layoutPages();
    int calcCurrentPage();
    void setupActions();
    void updateNavActions();
    void updatePageNumLabel();
    void zoom(double factor);
    void zoomIn(double factor);
    void zoomOut(double factor);

    QPrinter *m_pPrinter;
    QPrintWidget *m_pPrintWidget;
    GraphicsView *m_pView = nullptr;
    QGraphicsScene *m_pScene = nullptr;
    QList<const QPicture *> m_listPictures;
    QList<QGraphicsItem *> m_listPages;
    // Counts from 1 and stays 1 when there are no sheets, so it has to be checked against
    // numPages() before it is used as an index.
    int m_nCurPage = 1;
    QLineEdit *m_pPageNumEdit = nullptr;
    QLabel *m_pPageNumLabel = nullptr;
    QActionGroup *m_pNavGroup = nullptr;
    QAction *m_pNextPageAction = nullptr;
    QAction *m_pPrevPageAction = nullptr;
    QAction *m_pFirstPageAction = nullptr;
    QAction *m_pLastPageAction = nullptr;
    QActionGroup *m_pZoomGroup = nullptr;
    QAction *m_pZoomInAction = nullptr;
    QAction *m_pZoomOutAction = nullptr;
    QActionGroup *m_pPrinterGroup = nullptr;
    QAction *m_pPrintAction = nullptr;
    QAction *m_pCloseAction = nullptr;
    QToolButton *m_pZoomInButton = nullptr;
    QToolButton *m_pZoomOutButton = nullptr;
};

#endif // QPRINTPREVIEWDIALOG_C_H
