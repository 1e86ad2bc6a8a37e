/*
 * Shows the document's pages as a strip of thumbnails and turns clicks, keys, menu entries and
 * drags into calls on the draw facade. The facade reports back through page observer events, which
 * event() translates into new rows, a new selection or a new title. Rebuilds are put off to the
 * next turn of the event loop, so methods that rely on row numbers first call
 * flushPendingRefresh(). Thumbnails are put off too: refresh() sets blanks and paintEvent() draws
 * those in sight. m_nCurIndex is the strip's own idea of the current page, and -1 stands for none.
 */
#include "qpagepreviewwidget.h"

#include "dialoglock.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "iupdatefacade.h"
#include "mainwindow.h"
#include "qeditordelegate.h"
#include "qform.h"
#include "qlistwidgetitemcus.h"
#include "qpageobserverevent.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

namespace {
const QString kPreviewFormat = QStringLiteral("application/karvelo-Preview");
constexpr Qt::ItemFlags kItemFlags = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
// A drag starts after this much movement from the press, in pixels, horizontal and vertical added
// together.
constexpr int kDragDistance = 70;
// The step in pixels from an item's centre to a point expected to lie on its neighbour, used for
// the arrow keys and to tell the strip's direction.
constexpr int kProbe = 100;
// Set on an item whose thumbnail is not drawn yet.
constexpr int kThumbnailWaits = Qt::UserRole + 1;

QFont itemFont()
{
    QFont font;
    font.setPointSize(10);
    return font;
}

// The page number in the thumbnail's corner, on a small white plate: black on a black page
// (an annotation page) could not be read.
void drawPageNumber(QPainter &painter, const QString &number)
{
    const QPoint baseline(3, 17);
    const QRect text = painter.fontMetrics().boundingRect(number).translated(baseline);
    painter.fillRect(text.adjusted(-2, -1, 2, 1), Qt::white);
    painter.drawText(baseline, number);
}
} // namespace

QPagePreviewWidget::QPagePreviewWidget(QWidget *parent) : QListWidget(parent)
{
    createActions();
    setMouseTracking(true);
    setAutoScroll(false);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setAcceptDrops(true);
    connect(this, &QAbstractItemView::doubleClicked, this, &QPagePreviewWidget::editPageTitle);
    auto *delegate = new QEditorDelegate(this);
    setItemDelegate(delegate);
    // hadCompletedData() reads the title straight from the editor widget when the delegate commits
    // it.
    connect(delegate, &QAbstractItemDelegate::commitData, this, &QPagePreviewWidget::hadCompletedData);
    m_pThumbnailTimer = new QTimer(this);
    m_pThumbnailTimer->setSingleShot(true);
    m_pThumbnailTimer->setInterval(300);
    connect(m_pThumbnailTimer, &QTimer::timeout, this, &QPagePreviewWidget::flushCurrentThumbnail);
}

void QPagePreviewWidget::scheduleCurrentThumbnail()
{
    // Not restarted while it runs: a long run of edits still shows in the strip as it goes.
    if (!m_pThumbnailTimer->isActive())
        m_pThumbnailTimer->start();
}

void QPagePreviewWidget::flushCurrentThumbnail()
{
    // This can also be called directly while the timer runs; stopping it avoids a second pass for
    // the same edits.
    m_pThumbnailTimer->stop();
    // A pending rebuild draws the current page's thumbnail anyway, and until then the rows may not
    // match the pages.
    if (!m_pDrawFacade || m_bRefreshPending)
        return;
    // Never while the pen is down: the stroke, a drag or an erasure under way is answered first,
    // and the thumbnail follows once the pen is up.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        // Tries again every 300 ms for as long as a mouse button is held.
        m_pThumbnailTimer->start();
        return;
    }
    const int index = m_pDrawFacade->getCurPageIndex();
    IDrawPage *page = m_pDrawFacade->getPageByIndex(index, false);
    // Only the page shown changes under the teacher's hand, and its content is always loaded.
    if (index != m_nCurIndex || !page)
        return;
    // A whole repaint is painted off the GUI thread: the pen never waits for it.
    const QPointer<QPagePreviewWidget> strip(this);
    // True means the thumbnail can be shown at once; otherwise the callback reports later. By then
    // the strip may be gone, hence the QPointer, and the page too, so the captured page pointer is
    // compared and not dereferenced.
    const bool now = page->updatePreviewLater(thumbnailRect().size(), [strip, page](bool shown) {
        if (!strip || !strip->m_pDrawFacade)
            return;
        // If another page has become current in the meantime, the result is dropped.
        const int current = strip->m_pDrawFacade->getCurPageIndex();
        if (strip->m_pDrawFacade->getPageByIndex(current, false) != page || current != strip->m_nCurIndex)
            return;
        // The page changed while it was painted: a newer thumbnail is due.
        if (!shown)
            strip->scheduleCurrentThumbnail();
        else if (!strip->m_bRefreshPending)
            strip->updateItem(current);
    });
    if (now)
        updateItem(index);
}

void QPagePreviewWidget::createActions()
{
    m_pInsertPageAct = new QAction(tr("Insert Page"), this);
    connect(m_pInsertPageAct, &QAction::triggered, this, &QPagePreviewWidget::insertPage);
    m_pClonePageAct = new QAction(tr("Clone Page"), this);
    connect(m_pClonePageAct, &QAction::triggered, this, &QPagePreviewWidget::clonePage);
    m_pClearPageAct = new QAction(tr("Clear Page"), this);
    connect(m_pClearPageAct, &QAction::triggered, this, &QPagePreviewWidget::clearPage);
    m_pDeletePageAct = new QAction(tr("Delete Current Page"), this);
    m_pDeletePageAct->setEnabled(false);
    connect(m_pDeletePageAct, &QAction::triggered, this, &QPagePreviewWidget::deletePage);
    m_pAddToGalleryAct = new QAction(tr("Add to Resource Library"), this);
    connect(m_pAddToGalleryAct, &QAction::triggered, this, &QPagePreviewWidget::exportPagesToGallery);
    m_pPageTitleAct = new QAction(tr("Page Title"), this);
    connect(m_pPageTitleAct, &QAction::triggered, this, &QPagePreviewWidget::changePageId);
}

void QPagePreviewWidget::setDrawFacade(IDrawFacade *facade)
{
    m_pDrawFacade = facade;
    // From here on the facade's page events arrive in event().
    if (facade)
        facade->setPageObserver(this);
}

void QPagePreviewWidget::updatePreviewWidget()
{
    viewport()->repaint();
    reset();
}

// Fits the page's proportions into r and centres the result. A 1600 x 900 page in a 100 x 75
// rectangle is the wider shape (1.78 against 1.33): the height becomes int(100 / 1.78) = 56 and
// the top moves down by (75 - 56) / 2 = 9. A 600 x 800 page is the taller one and gets width 56
// and left 22.
QRect QPagePreviewWidget::getDestPreViewRect(int index, QRect r)
{
    const QSize page = m_pDrawFacade ? m_pDrawFacade->getPageSize(index) : QSize();
    const int rw = r.width();
    const int rh = r.height();
    // A damaged page without an area keeps the whole rectangle: it costs its thumbnail only.
    if (page.width() <= 0 || page.height() <= 0 || rw <= 0 || rh <= 0)
        return r;
    const float ar = float(rw) / float(rh);
    const float ap = float(page.width()) / float(page.height());
    // Nearly equal proportions fill the whole rectangle, which avoids a margin of a pixel or two.
    if (qAbs(ar - ap) <= 0.05f)
        return r;
    if (ar > ap) {
        const int nw = int(float(rh) * ap);
        const int left = r.left() + (rw - nw) / 2;
        return QRect(QPoint(left, r.top()), QPoint(left + nw - 1, r.bottom()));
    }
    const int nh = int(float(rw) / ap);
    const int top = r.top() + (rh - nh) / 2;
    return QRect(QPoint(r.left(), top), QPoint(r.right(), top + nh - 1));
}

// Works in two stages: the page is drawn into a fixed 100 x 75 pixmap and then scaled into the
// fitted shape. Frame and number are added after the scaling, so they keep their size and are not
// distorted. Without a page the background remains, framed and numbered.
QPixmap QPagePreviewWidget::thumbnail(int index, bool fillBackground)
{
    const QSize fitted = getDestPreViewRect(index, thumbnailRect()).size();
    QPixmap page(100, 75);
    QPixmap result(fitted);
    if (fillBackground) {
        page.fill(palette().color(QPalette::Window));
        result.fill(palette().color(QPalette::Window));
    } else {
        page.fill(Qt::white);
        result.fill(Qt::white);
    }
    {
        // The inner block ends this painter before the pixmap serves as the source of the next
        // one.
        QPainter painter(&page);
        if (IDrawPage *drawPage = m_pDrawFacade ? m_pDrawFacade->getPageByIndex(index, false) : nullptr)
            drawPage->drawPreview(&painter, QRectF(0, 0, 100, 75), true);
    }
    QPainter painter(&result);
    painter.drawPixmap(QRect(QPoint(0, 0), fitted), page);
    // An outline covers one pixel more than the width given: 98 for a 100-pixel pixmap draws
    // columns 0 to 98 and stays inside.
    painter.drawRect(0, 0, fitted.width() - 2, fitted.height() - 2);
    drawPageNumber(painter, QString::number(index + 1));
    return result;
}

// Marks the current page with a red frame and the menu glyph at the top right, the corner that
// hotZone() tests for clicks. It paints over the pixmap passed in, so the mark goes away only by
// drawing a new thumbnail.
void QPagePreviewWidget::highlight(QPixmap &pixmap)
{
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::red, 2));
    painter.drawRect(1, 1, pixmap.width() - 3, pixmap.height() - 3);
    const QPixmap glyph(QStringLiteral(":/GraphicMenu.png"));
    painter.drawPixmap(pixmap.width() - glyph.width() - 2, 2, glyph);
}

QListWidgetItem *QPagePreviewWidget::makeItem(int index, bool custom, bool fillBackground)
{
    IDrawPage *page = m_pDrawFacade ? m_pDrawFacade->getPageByIndex(index, false) : nullptr;
    const QString title = page ? page->getPageTitle() : QString();
    QListWidgetItem *item = custom ? new QListWidgetItemCus(title, this) : new QListWidgetItem(title);
    item->setIcon(QIcon(thumbnail(index, fillBackground)));
    item->setFont(itemFont());
    item->setFlags(kItemFlags);
    return item;
}

// A page keeps its title and thumbnail while it is not loaded: neither needs the page read.
void QPagePreviewWidget::updateItem(int index)
{
    IDrawPage *changed = m_pDrawFacade ? m_pDrawFacade->getPageByIndex(index, false) : nullptr;
    QListWidgetItem *row = item(index);
    if (!changed || !row)
        return;
    // The title is brought up to date even when the thumbnail below is left waiting.
    setItemTitle(row, changed->getPageTitle());
    // A row out of sight that still has its blank stays so; drawWaitingThumbnails() draws it with
    // the page's content of that moment.
    if (row->data(kThumbnailWaits).toBool() && !isInSight(row))
        return;
    row->setData(kThumbnailWaits, false);
    QPixmap pixmap = thumbnail(index, index != m_nCurIndex);
    if (index == m_nCurIndex)
        highlight(pixmap);
    setItemIcon(row, pixmap);
}

// Swaps the icon and asks for a new layout only if the size differs from the old one. Usual
// updates keep the size and so cost no layout. The old sizes must be read before setIcon()
// replaces them.
void QPagePreviewWidget::setItemIcon(QListWidgetItem *row, const QPixmap &pixmap)
{
    const QList<QSize> sizes = row->icon().availableSizes();
    row->setIcon(QIcon(pixmap));
    if (sizes.size() != 1 || sizes.first() != pixmap.size())
        scheduleDelayedItemsLayout();
}

void QPagePreviewWidget::setItemTitle(QListWidgetItem *row, const QString &title)
{
    // An unchanged title returns early, which saves laying out the whole strip.
    if (row->text() == title)
        return;
    row->setText(title);
    scheduleDelayedItemsLayout();
}

// Rebuilds all rows from the page list. While m_nCurIndex is -1 nothing happens and the old rows
// stay.
void QPagePreviewWidget::refresh(int unused)
{
    Q_UNUSED(unused)
    if (m_nCurIndex == -1 || !m_pDrawFacade)
        return;
    const int pages = m_pDrawFacade->getPagesList().size();
    // takeItem() hands the item over to the caller, who has to delete it.
    while (count() > 0)
        delete takeItem(0);
    // A long document's thumbnails are drawn as the strip shows them, not all at once. The blank
    // that waits has the size its thumbnail will have: the list keeps the cell it laid out for an
    // item's first icon, and a thumbnail of another size would stand out of line with its title.
    // Pages mostly share one size, and so one blank.
    QHash<qint64, QIcon> waiting;
    for (int i = 0; i < pages; ++i) {
        IDrawPage *page = m_pDrawFacade->getPageByIndex(i, false);
        auto *row = new QListWidgetItem(page ? page->getPageTitle() : QString());
        const QSize fitted = getDestPreViewRect(i, thumbnailRect()).size();
        // Width and height are packed into one key, the width in the upper 32 bits. The lookup
        // inserts a null icon for a new size, and since the result is a reference, filling it
        // below also fills the table for later pages.
        QIcon &blank = waiting[(qint64(fitted.width()) << 32) | fitted.height()];
        if (blank.isNull()) {
            QPixmap pixmap(fitted);
            pixmap.fill(palette().color(QPalette::Window));
            blank = QIcon(pixmap);
        }
        row->setIcon(blank);
        row->setData(kThumbnailWaits, true);
        row->setFont(itemFont());
        row->setFlags(kItemFlags);
        addItem(row);
    }
    if (QListWidgetItem *current = item(m_nCurIndex)) {
        // The current page does not wait for a paint event: its thumbnail is drawn here, then
        // marked once the row is selected.
        current->setIcon(QIcon(thumbnail(m_nCurIndex, true)));
        current->setData(kThumbnailWaits, false);
    }
    setCurrentRow(m_nCurIndex);
    if (QListWidgetItem *current = item(m_nCurIndex)) {
        const QSize fitted = getDestPreViewRect(m_nCurIndex, thumbnailRect()).size();
        QPixmap pixmap = current->icon().pixmap(fitted);
        highlight(pixmap);
        current->setIcon(QIcon(pixmap));
    }
}

// Gathers several page events into one rebuild: three insertions handled in a row set the timer
// once.
void QPagePreviewWidget::scheduleRefresh()
{
    // Updated on each call, even with a rebuild already pending, because event() uses this number
    // while the rows are out of date.
    m_nPendingCount = m_pDrawFacade ? m_pDrawFacade->getPagesList().size() : 0;
    if (m_bRefreshPending)
        return;
    m_bRefreshPending = true;
    QTimer::singleShot(0, this, &QPagePreviewWidget::flushPendingRefresh);
}

void QPagePreviewWidget::flushPendingRefresh()
{
    if (!m_bRefreshPending)
        return;
    // Lowered before the rebuild. When a caller flushes early, the queued timer call still
    // arrives, finds the flag down and returns.
    m_bRefreshPending = false;
    refresh();
}

int QPagePreviewWidget::itemCount()
{
    // Without the flush the answer could be the number of rows from before the last insertion or
    // removal.
    flushPendingRefresh();
    return count();
}

// Starts the strip afresh with the first page of a new document. A pending rebuild is cancelled
// because its rows would be thrown away. With no pages the strip is left empty and m_nCurIndex
// keeps its value.
void QPagePreviewWidget::newPage()
{
    m_bRefreshPending = false;
    while (count() > 0)
        delete takeItem(0);
    if (!m_pDrawFacade || m_pDrawFacade->getPagesList().isEmpty())
        return;
    const QSize fitted = getDestPreViewRect(0, thumbnailRect()).size();
    QPixmap pixmap(fitted);
    pixmap.fill(Qt::white);
    IDrawPage *page = m_pDrawFacade->getPageByIndex(0, false);
    {
        // The page is painted at thumbnail size and clipped to the fitted shape.
        QPainter painter(&pixmap);
        if (page)
            page->drawPreview(&painter, QRectF(0, 0, 100, 75), true);
    }
    auto *item = new QListWidgetItemCus(page ? page->getPageTitle() : QString(), this);
    item->setIcon(QIcon(pixmap));
    item->setFont(itemFont());
    addItem(item);
    setCurrentRow(0);
    {
        QPainter painter(&pixmap);
        // The item already shows the bare page; frame, number and mark are painted on the same
        // pixmap and set as its final icon.
        painter.drawRect(0, 0, pixmap.width() - 2, pixmap.height() - 2);
        drawPageNumber(painter, QStringLiteral("1"));
    }
    highlight(pixmap);
    item->setIcon(QIcon(pixmap));
    m_nCurIndex = 0;
    item->setFlags(kItemFlags);
}

// Moves the mark from the old current page to the new one. The same index, -1 or an index past the
// last page changes nothing, so callers may pass on what the facade reports.
void QPagePreviewWidget::selectCurrentItem(int index)
{
    flushPendingRefresh();
    if (!m_pDrawFacade || index == m_nCurIndex || index == -1 || index >= m_pDrawFacade->getPagesCount())
        return;
    if (m_nCurIndex >= 0 && m_nCurIndex < m_pDrawFacade->getPagesList().size() && m_nCurIndex < count()) {
        // The old row is replaced, not repainted: the new item has an unmarked thumbnail with the
        // page's latest content. Taking the row out can shift the list's own selection, so
        // setCurrentRow() has to follow.
        delete takeItem(m_nCurIndex);
        insertItem(m_nCurIndex, makeItem(m_nCurIndex, true, false));
    }
    setCurrentRow(index);
    if (QListWidgetItem *current = item(index)) {
        QPixmap pixmap = thumbnail(index, false);
        highlight(pixmap);
        setItemIcon(current, pixmap);
    }
    m_nCurIndex = index;
    if (QListWidgetItem *current = item(index))
        scrollToItem(current);
}

void QPagePreviewWidget::contextMenu(QPoint globalPos)
{
    QMenu menu;
    menu.addAction(m_pInsertPageAct);
    menu.addAction(m_pClonePageAct);
    menu.addSeparator();
    menu.addAction(m_pClearPageAct);
    menu.addAction(m_pDeletePageAct);
    menu.addSeparator();
    menu.addAction(m_pAddToGalleryAct);
    menu.addSeparator();
    menu.addAction(m_pPageTitleAct);
    IUpdateFacade *update = m_pDrawFacade ? m_pDrawFacade->getUpdateFacade() : nullptr;
    // The entry is greyed out for an empty page, judged afresh each time the menu opens.
    m_pClearPageAct->setEnabled(update && !update->isPageEmpty());
    // The lock lasts until exec() returns and the function ends.
    const DialogLock lock(this);
    menu.exec(globalPos);
}

// Records the dragged row for the drop tests and returns null if no item is current. The flush
// comes first, since a later rebuild would make the recorded row wrong.
QMimeData *QPagePreviewWidget::prepareDrag()
{
    flushPendingRefresh();
    m_nDragRow = currentRow();
    if (!currentItem())
        return nullptr;
    // The page travels as the strip's own row; the payload is empty.
    auto *mime = new QMimeData;
    mime->setData(kPreviewFormat, QByteArray());
    return mime;
}

void QPagePreviewWidget::execDrag()
{
    QMimeData *mime = prepareDrag();
    QListWidgetItem *current = currentItem();
    if (!mime || !current)
        return;
    auto *drag = new QDrag(this);
    // QDrag takes ownership of the MIME data.
    drag->setMimeData(mime);
    drag->setPixmap(current->icon().pixmap(100, 75));
    const DialogLock lock(this);
    // Blocks until the button is released; a drop on the strip itself is handled by dropEvent()
    // during this call.
    drag->exec(Qt::MoveAction);
}

void QPagePreviewWidget::renamePage(int index, const QString &title)
{
    if (m_pDrawFacade)
        m_pDrawFacade->renamePage(index, title);
}

void QPagePreviewWidget::insertPage()
{
    // The new page goes directly behind the current one.
    if (m_pDrawFacade)
        m_pDrawFacade->insertPage(m_nCurIndex + 1);
}

void QPagePreviewWidget::clonePage()
{
    if (m_pDrawFacade)
        m_pDrawFacade->clonePage(-1);
}

void QPagePreviewWidget::deletePage()
{
    if (m_pDrawFacade)
        m_pDrawFacade->deletePage(m_nCurIndex);
}

void QPagePreviewWidget::clearPage()
{
    if (m_pDrawFacade)
        m_pDrawFacade->clearPage();
}

void QPagePreviewWidget::changePageId()
{
    editPageTitle(QListWidget::currentIndex());
}

void QPagePreviewWidget::editPageTitle(const QModelIndex &index)
{
    if (index.isValid())
        edit(index);
}

// Takes over a finished title edit. An empty text is ignored and the old title stays. The edited
// page is taken to be the current one, which holds for a double click because its press has
// already selected the page.
void QPagePreviewWidget::hadCompletedData(QWidget *editor)
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    const QString text = line ? line->text() : QString();
    if (text.isEmpty() || m_nCurIndex == -1)
        return;
    if (QListWidgetItem *current = item(m_nCurIndex))
        setItemTitle(current, text);
    renamePage(m_nCurIndex, text);
}

void QPagePreviewWidget::exportPagesToGallery()
{
    // The method is looked up by name at run time, so a main window without it makes the entry do
    // nothing.
    if (m_pMainWindow && m_pMainWindow->metaObject()->indexOfMethod("exportPagesToGallery()") >= 0)
        QMetaObject::invokeMethod(m_pMainWindow, "exportPagesToGallery", Qt::DirectConnection);
}

// Receives the facade's page events; other events, and page events without a facade, go to the
// list widget. Insertions and moves wait for the delayed rebuild, while selection and title
// changes are applied at once.
bool QPagePreviewWidget::event(QEvent *event)
{
    if (event->type() != QEvent::Type(PageObserverEventType) || !m_pDrawFacade)
        return QListWidget::event(event);
    auto *page = static_cast<QPageObserverEvent *>(event);
    // The items as they stand before this event, counting a rebuild still pending.
    m_pDeletePageAct->setEnabled((m_bRefreshPending ? m_nPendingCount : count()) != 1);
    switch (page->m_subType) {
    case QPageObserverEvent::NewDocument:
        newPage();
        break;
    case QPageObserverEvent::OpeningStarted:
        // refresh() refuses to work at -1, so the index is set before the pages of the opened
        // document are reported.
        m_nCurIndex = 0;
        break;
    case QPageObserverEvent::PageInserted:
    case QPageObserverEvent::PageMoved:
        scheduleRefresh();
        break;
    case QPageObserverEvent::PageRemoved: {
        const int c = m_pDrawFacade->getCurPageIndex();
        const int n = m_pDrawFacade->getPagesCount();
        // After the last page is removed the facade's index can equal the page count: with 3 pages
        // left and index 3, row 2 is selected.
        selectCurrentItem(c == n ? c - 1 : c);
        scheduleRefresh();
        break;
    }
    case QPageObserverEvent::PageSelected:
        selectCurrentItem(m_pDrawFacade->getCurPageIndex());
        if (m_pMainWindow) {
            // The main window gets an event of its own, sent synchronously, so it can live on the
            // stack.
            QPageObserverEvent selected(QEvent::Type(PageObserverEventType), QPageObserverEvent::PageSelected, 0);
            QCoreApplication::sendEvent(m_pMainWindow, &selected);
        }
        break;
    case QPageObserverEvent::TitleChanged:
        // A page inserted just before may have no row yet; the rebuild supplies it before the
        // title is set.
        flushPendingRefresh();
        updateItem(page->m_nValue);
        break;
    default:
        break;
    }
    return true;
}

// The 16 x 16 click area over the menu glyph, assuming the thumbnail is centred in its cell. In a
// cell 120 wide starting at 0, a thumbnail 100 wide gives 10 + 100 - 16 = 94, so x 94 to 109
// count.
QRect QPagePreviewWidget::hotZone(QListWidgetItem *listItem)
{
    const QRect r = visualItemRect(listItem);
    const int dw = getDestPreViewRect(row(listItem), thumbnailRect()).width();
    const int left = r.left() + (r.width() - dw) / 2 + dw - 16;
    return QRect(left, r.top() + 5, 16, 16);
}

// Guesses the strip's direction: it runs sideways if an item lies 100 pixels to the right of the
// first one's centre. An empty strip counts as vertical.
bool QPagePreviewWidget::flowsHorizontally() const
{
    QListWidgetItem *first = item(0);
    return first && itemAt(visualItemRect(first).center() + QPoint(kProbe, 0));
}

void QPagePreviewWidget::mousePressEvent(QMouseEvent *event)
{
    // Rows are rebuilt before the hit test; otherwise the click could select a different page.
    flushPendingRefresh();
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        m_ptPress = point;
        // Kept from before the selection changes, so that the release can tell a second click on
        // the current page from the click that made it current.
        m_nPrevIndex = m_nCurIndex;
        if (QListWidgetItem *hit = itemAt(point)) {
            // Only the row number is used from here on, since a selection can replace items.
            const int hitRow = row(hit);
            if (m_pDrawFacade)
                m_pDrawFacade->selectPageByIndex(hitRow);
            // Set after the facade call: selectCurrentItem() returns at once for an index equal to
            // m_nCurIndex, so setting it earlier would leave the mark on the old page.
            m_nCurIndex = hitRow;
        }
    }
    auto *window = qobject_cast<MainWindow *>(m_pMainWindow.data());
    if (window && window->form() && m_pDrawFacade)
        window->form()->setFixedHeight(m_pDrawFacade->getPageSize(-1).height());
    QListWidget::mousePressEvent(event);
}

// Opens the page menu, by the left button on the glyph or by the right button anywhere on the
// current page. A release over empty space does nothing.
void QPagePreviewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    QListWidgetItem *hit = itemAt(point);
    if (!hit)
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) {
        // The glyph opens the menu only for a page that was current before the click.
        if (hotZone(hit).contains(point) && hit->isSelected() && row(hit) == m_nPrevIndex) {
            m_pDeletePageAct->setEnabled(count() != 1);
            contextMenu(global);
        }
    } else if (event->button() == Qt::RightButton && row(hit) == m_nCurIndex) {
        contextMenu(global);
    }
}

void QPagePreviewWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    QListWidgetItem *hit = itemAt(point);
    if (!hit)
        return;
    // The hand cursor shows over the glyph of the selected item. Mouse tracking, switched on in
    // the constructor, makes this work without a button held.
    viewport()->setCursor(hotZone(hit).contains(point) && hit->isSelected() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // 40 pixels across and 30 down add up to 70 and start the drag.
    if ((event->buttons() & Qt::LeftButton) && (point - m_ptPress).manhattanLength() >= kDragDistance)
        execDrag();
}

// Moves between pages through the facade. Home, End and the page keys have calls of their own; the
// arrow keys look for an item 100 pixels away in their direction.
void QPagePreviewWidget::keyPressEvent(QKeyEvent *event)
{
    flushPendingRefresh();
    if (!m_pDrawFacade) {
        QListWidget::keyPressEvent(event);
        return;
    }
    QPoint probe;
    switch (event->key()) {
    case Qt::Key_Tab:
        return;
    case Qt::Key_Home:
        m_pDrawFacade->selectFirstPage();
        return;
    case Qt::Key_End:
        m_pDrawFacade->selectLastPage();
        return;
    case Qt::Key_PageUp:
        m_pDrawFacade->selectPrevPage();
        return;
    case Qt::Key_PageDown:
        m_pDrawFacade->selectNextPage();
        return;
    case Qt::Key_Left:
        probe = QPoint(-kProbe, 0);
        break;
    case Qt::Key_Up:
        probe = QPoint(0, -kProbe);
        break;
    case Qt::Key_Right:
        probe = QPoint(kProbe, 0);
        break;
    case Qt::Key_Down:
        probe = QPoint(0, kProbe);
        break;
    default:
        QListWidget::keyPressEvent(event);
        return;
    }
    // The highlight follows the core's page-selected event, not the key.
    QListWidgetItem *current = item(m_nCurIndex);
    if (!current)
        return;
    // In a one-line strip the arrows across its direction usually meet no item and then do
    // nothing.
    if (QListWidgetItem *target = itemAt(visualItemRect(current).center() + probe))
        m_pDrawFacade->selectPageByIndex(row(target));
}

// The area just behind the last item, where a drop means "at the end": the last rectangle moved
// 120 to the right or 100 down. The strip must have at least one item, which the caller checks.
QRect QPagePreviewWidget::lastItemProbe() const
{
    QRect last = visualItemRect(item(count() - 1));
    if (flowsHorizontally())
        last.translate(120, 0);
    else
        last.translate(0, 100);
    return last;
}

bool QPagePreviewWidget::isInSight(QListWidgetItem *row)
{
    return row && !isRowHidden(this->row(row)) && visualItemRect(row).intersects(viewport()->rect());
}

// Draws the blanks that have come into sight, called at the start of each paint. Scrolling
// therefore brings in the missing thumbnails without any further signal.
void QPagePreviewWidget::drawWaitingThumbnails()
{
    // Item rectangles are valid only after a pending layout has run, and isInSight() depends on
    // them.
    executeDelayedItemsLayout();
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem *row = item(i);
        if (row->data(kThumbnailWaits).toBool() && isInSight(row)) {
            // The mark is removed before drawing, so each blank is replaced once.
            row->setData(kThumbnailWaits, false);
            setItemIcon(row, thumbnail(i, true));
        }
    }
    // A thumbnail of another size than its blank is painted in its new cell at once.
    executeDelayedItemsLayout();
}

void QPagePreviewWidget::paintEvent(QPaintEvent *event)
{
    // Comes before the base class paints, so new thumbnails appear in this same pass.
    drawWaitingThumbnails();
    QListWidget::paintEvent(event);
    if (m_nDropRow == -1 || count() == 0)
        return;
    QRect reference;
    // A drop row equal to the count means behind the last page. No item exists there, so the line
    // is placed by moving the last item's rectangle.
    if (m_nDropRow >= count()) {
        reference = visualItemRect(item(count() - 1));
        if (flowsHorizontally())
            reference.setLeft(reference.left() + 120);
        else
            reference.setTop(reference.top() + 100);
    } else if (QListWidgetItem *under = itemAt(viewport()->mapFromGlobal(QCursor::pos()))) {
        // The line follows the item under the pointer, read from the cursor's position at the time
        // of painting.
        reference = visualItemRect(under);
    } else {
        return;
    }
    QPainter painter(viewport());
    painter.setPen(QPen(Qt::red, 2));
    // A sideways strip gets a vertical line at the item's left edge, a vertical strip a horizontal
    // line along its top: the gap in which the page would land.
    if (flowsHorizontally())
        painter.drawLine(reference.topLeft(), QPoint(reference.left(), reference.bottom()));
    else
        painter.drawLine(reference.topLeft(), reference.topRight());
}

void QPagePreviewWidget::dragEnterEvent(QDragEnterEvent *event)
{
    flushPendingRefresh();
    if (!event->mimeData()->hasFormat(kPreviewFormat)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const int under = indexAt(event->position().toPoint()).row();
    // -1 stands for "no drop here", so paintEvent() draws no line and dropEvent() moves nothing.
    m_nDropRow = (under == -1 || under == m_nDragRow) ? -1 : under;
    viewport()->repaint();
}

void QPagePreviewWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasFormat(kPreviewFormat)) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint point = event->position().toPoint();
    int target = -1;
    if (QListWidgetItem *hit = itemAt(point)) {
        // The page will be put before the row under the pointer.
        target = row(hit);
    } else if (count() > 0 && lastItemProbe().contains(point)) {
        // One past the last row: the page goes to the end.
        target = count();
    } else {
        m_nDropRow = -1;
        viewport()->repaint();
        return;
    }
    // Dropping a page before itself or before its successor changes nothing.
    m_nDropRow = (target == m_nDragRow || target == m_nDragRow + 1) ? -1 : target;
    viewport()->repaint();
}

void QPagePreviewWidget::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(kPreviewFormat)) {
        event->ignore();
        return;
    }
    if (m_nDropRow != -1 && m_nDropRow != m_nDragRow && m_pDrawFacade) {
        // The destination counts positions with the moved page taken out. Page 1 dropped before
        // row 4 goes to 3, because the rows behind it close up; page 4 dropped before row 1 stays
        // at 1. At the end of 5 pages, row 5 becomes 4.
        const int destination = m_nDropRow > m_nCurIndex ? m_nDropRow - 1 : m_nDropRow;
        // The page to move is the current one, since the press that began the drag selected it.
        // The rows are not reordered here: that follows from the PageMoved event.
        m_pDrawFacade->adjustPageIndex(m_nCurIndex, destination);
    }
    // Cleared whether or not a page was moved, so the repaint removes the red line.
    m_nDropRow = -1;
    viewport()->repaint();
    event->accept();
}
