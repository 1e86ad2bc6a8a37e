/*
 * Shows ready-made page pictures as a column of sheets in a graphics view and keeps a current page
 * number in step with what is visible. init() builds the view, actions and tool bar, then
 * generatePreview() creates the sheets, stacks them and limits the page number. Control runs both
 * ways: navigation and the page field scroll the view through setCurrentPage(), while scrolling by
 * hand sets the number through slotUpdateCurrentPage(). Changes found by scrolling are announced
 * with previewChanged(), which refreshes buttons, field and label.
 */
#include "qprintpreviewdialog_c.h"

#include "graphicsview.h"
#include "pagenumlineedit.h"
#include "pagesitem.h"
#include "qprintjob.h"
#include "qprintwidget.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString trPreview(const char *text)
{
    return QCoreApplication::translate("QPrintPreviewDialog", text);
}
} // namespace

QPrintPreviewDialog_C::QPrintPreviewDialog_C(QPrinter *printer, QList<const QPicture *> pictures, QPrintWidget *parent)
    : QDialog(parent), m_pPrinter(printer), m_pPrintWidget(parent), m_listPictures(pictures)
{
    const int w = printer->pageRect(QPrinter::DevicePixel).toRect().width();
    const QRect desk = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    // A third wider than the printable area: a page 750 pixels wide gives 750 + 250 = 1000.
    const int width = w + w / 3;
    resize(width, desk.height() - 80);
    move((desk.width() - width) / 2, 0);
    init(printer);
}

void QPrintPreviewDialog_C::init(QPrinter *)
{
    // Created without a parent; adding it to the dialog's layout at the end of init() makes it a
    // child of the dialog.
    m_pView = new GraphicsView;
    m_pView->setInteractive(false);
    m_pView->setDragMode(QGraphicsView::ScrollHandDrag);
    m_pView->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    connect(
        m_pView->verticalScrollBar(), &QScrollBar::valueChanged, this, &QPrintPreviewDialog_C::slotUpdateCurrentPage);
    connect(m_pView, &GraphicsView::resized, this, &QPrintPreviewDialog_C::slotPreviewChanged);

    // The scene belongs to the view and owns the sheets added to it, so the sheets still present
    // when the dialog goes are deleted along with the view.
    m_pScene = new QGraphicsScene(m_pView);
    m_pScene->setBackgroundBrush(Qt::gray);
    m_pView->setScene(m_pScene);

    // Must come before the buttons, which take the actions as their default actions.
    setupActions();

    auto toolButton = [this](QAction *action) {
        auto *button = new QToolButton(this);
        button->setDefaultAction(action);
        return button;
    };
    QToolButton *first = toolButton(m_pFirstPageAction);
    QToolButton *prev = toolButton(m_pPrevPageAction);
    QToolButton *next = toolButton(m_pNextPageAction);
    QToolButton *last = toolButton(m_pLastPageAction);

    m_pPageNumEdit = new PageNumLineEdit(this);
    m_pPageNumEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pPageNumEdit->setAlignment(Qt::AlignRight);
    m_pPageNumEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    connect(m_pPageNumEdit, &QLineEdit::editingFinished, this, &QPrintPreviewDialog_C::slotPageNumEdited);
    m_pPageNumLabel = new QLabel(this);

    m_pZoomInButton = new QToolButton(this);
    m_pZoomInButton->setDefaultAction(m_pZoomInAction);
    m_pZoomInButton->setAutoRepeat(true);
    m_pZoomInButton->setAutoRepeatDelay(200);
    m_pZoomInButton->setAutoRepeatInterval(200);
    // Zooming hangs on the button's clicked(), which auto-repeat sends every 200 ms while the
    // button is held. A click also triggers the default action, so connecting that action to the
    // same slot would zoom twice per click.
    connect(m_pZoomInButton, &QToolButton::clicked, this, &QPrintPreviewDialog_C::slotZoomIn);
    m_pZoomOutButton = new QToolButton(this);
    m_pZoomOutButton->setDefaultAction(m_pZoomOutAction);
    m_pZoomOutButton->setAutoRepeat(true);
    m_pZoomOutButton->setAutoRepeatDelay(200);
    m_pZoomOutButton->setAutoRepeatInterval(200);
    connect(m_pZoomOutButton, &QToolButton::clicked, this, &QPrintPreviewDialog_C::slotZoomOut);
    QToolButton *printButton = toolButton(m_pPrintAction);
    QToolButton *closeButton = toolButton(m_pCloseAction);

    auto *bar = new QWidget(this);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(first);
    row->addWidget(prev);
    row->addWidget(m_pPageNumEdit);
    row->addWidget(m_pPageNumLabel);
    row->addWidget(next);
    row->addWidget(last);
    row->addSpacing(10);
    row->addWidget(m_pZoomOutButton);
    row->addWidget(m_pZoomInButton);
    row->addSpacing(10);
    row->addWidget(printButton);
    row->addWidget(closeButton);
    row->addStretch();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar);
    column->addWidget(m_pView);

    generatePreview();
    // Connected after the first generatePreview(), so the signal sent there does not run
    // slotPreviewChanged(). The view's resized() signal, connected above, is the other way into
    // that slot.
    connect(this, &QPrintPreviewDialog_C::previewChanged, this, &QPrintPreviewDialog_C::slotPreviewChanged);
}

void QPrintPreviewDialog_C::setupActions()
{
    m_pNavGroup = new QActionGroup(this);
    m_pNavGroup->setExclusive(false);
    m_pNextPageAction = m_pNavGroup->addAction(trPreview("Next page"));
    m_pPrevPageAction = m_pNavGroup->addAction(trPreview("Previous page"));
    m_pFirstPageAction = m_pNavGroup->addAction(trPreview("First page"));
    m_pLastPageAction = m_pNavGroup->addAction(trPreview("Last page"));
    connect(m_pNavGroup, &QActionGroup::triggered, this, &QPrintPreviewDialog_C::slotNavigate);

    m_pZoomGroup = new QActionGroup(this);
    m_pZoomInAction = m_pZoomGroup->addAction(trPreview("Zoom in"));
    m_pZoomOutAction = m_pZoomGroup->addAction(trPreview("Zoom out"));

    m_pPrinterGroup = new QActionGroup(this);
    m_pPrintAction = m_pPrinterGroup->addAction(trPreview("Print"));
    m_pCloseAction = m_pPrinterGroup->addAction(trPreview("Close"));
    connect(m_pPrintAction, &QAction::triggered, this, &QPrintPreviewDialog_C::slotPrint);
    connect(m_pCloseAction, &QAction::triggered, this, &QDialog::reject);
}

void QPrintPreviewDialog_C::generatePreview()
{
    populateScene();
    layoutPages();
    // The lower limit is applied last, so it wins when there are no sheets: page 5 of 3 becomes 3,
    // and page 1 of 0 stays 1.
    m_nCurPage = qMax(1, qMin(m_nCurPage, numPages()));
    emit previewChanged();
}

void QPrintPreviewDialog_C::populateScene()
{
    // removeItem() hands an item back to the caller, so the old sheets can be deleted here without
    // the scene still holding them. The pictures they show are not deleted.
    for (QGraphicsItem *item : std::as_const(m_listPages))
        m_pScene->removeItem(item);
    qDeleteAll(m_listPages);
    m_listPages.clear();
    const QSize paper = m_pPrinter->paperRect(QPrinter::DevicePixel).toRect().size();
    const QRect page = m_pPrinter->pageRect(QPrinter::DevicePixel).toRect();
    for (int i = 0; i < m_listPictures.size(); ++i) {
        // Sheets count from 1 while the list counts from 0: m_listPages.at(i) is page i + 1, and
        // setCurrentPage() relies on this.
        auto *item = new PagesItem(i + 1, m_listPictures.at(i), paper, page);
        m_pScene->addItem(item);
        m_listPages.append(item);
    }
}

void QPrintPreviewDialog_C::layoutPages()
{
    if (m_listPages.isEmpty())
        return;
    // One height serves for the whole column because all the sheets are built from the same paper
    // and page rectangles. With a height of 1000 they lie at 0, 1000 and 2000.
    const qreal h = m_listPages.first()->boundingRect().height();
    for (int i = 0; i < m_listPages.size(); ++i)
        m_listPages.at(i)->setPos(0, i * h);
    // Set explicitly, because a scene rectangle that Qt works out by itself grows but never
    // shrinks, and the scroll range would then outlast removed sheets.
    m_pScene->setSceneRect(m_pScene->itemsBoundingRect());
}

// Picks the sheet that covers the largest part of the viewport. If sheet 2 shows 300x200 = 60000
// pixels and sheet 3 shows 300x500 = 150000, the answer is 3; with equal areas the lower number
// wins, whatever order items() lists them in. When no sheet is in view the current number is kept.
int QPrintPreviewDialog_C::calcCurrentPage()
{
    const QRect viewport(0, 0, m_pView->viewport()->width(), m_pView->viewport()->height());
    int result = m_nCurPage;
    int bestArea = 0;
    const QList<QGraphicsItem *> visible = m_pView->items(viewport);
    for (QGraphicsItem *item : visible) {
        // The cast is unchecked, so the scene may hold nothing but PagesItem objects; any other
        // item added to it would break this loop.
        auto *sheet = static_cast<PagesItem *>(item);
        const QRect inView = m_pView->mapFromScene(sheet->sceneBoundingRect()).boundingRect() & viewport;
        const int area = inView.width() * inView.height();
        if (area > bestArea) {
            bestArea = area;
            result = sheet->pageNumber();
        } else if (area == bestArea && sheet->pageNumber() < result) {
            result = sheet->pageNumber();
        }
    }
    return result;
}

// A page outside 1 to numPages() is ignored, which lets slotNavigate() and the page field pass
// their numbers on without a check. The view is scrolled only when the number really changes.
void QPrintPreviewDialog_C::setCurrentPage(int page)
{
    if (page < 1 || page > numPages())
        return;
    const int old = m_nCurPage;
    // Stored before scrolling: centerOn() moves the scroll bar, which runs
    // slotUpdateCurrentPage(), and that slot compares the sheet in view with this number. If
    // another sheet then covers more of the view, its number replaces this one.
    m_nCurPage = page;
    if (page != old && old >= 1 && old <= numPages())
        m_pView->centerOn(m_listPages.at(page - 1));
}

void QPrintPreviewDialog_C::slotNavigate(QAction *action)
{
    if (action == m_pPrevPageAction)
        setCurrentPage(m_nCurPage - 1);
    else if (action == m_pNextPageAction)
        setCurrentPage(m_nCurPage + 1);
    else if (action == m_pFirstPageAction)
        setCurrentPage(1);
    else if (action == m_pLastPageAction)
        setCurrentPage(numPages());
    // setCurrentPage() sends no signal itself, so the buttons and the page field are brought up to
    // date here.
    updateNavActions();
}

void QPrintPreviewDialog_C::updateNavActions()
{
    // Comparing with >= and <= disables all four actions when there are no sheets, as the current
    // page is then 1 and the count 0.
    const bool atEnd = m_nCurPage >= numPages();
    const bool atStart = m_nCurPage <= 1;
    m_pNextPageAction->setEnabled(!atEnd);
    m_pLastPageAction->setEnabled(!atEnd);
    m_pPrevPageAction->setEnabled(!atStart);
    m_pFirstPageAction->setEnabled(!atStart);
    m_pPageNumEdit->setText(QString::number(m_nCurPage));
}

void QPrintPreviewDialog_C::slotPreviewChanged()
{
    updateNavActions();
    updatePageNumLabel();
}

void QPrintPreviewDialog_C::updatePageNumLabel()
{
    const int count = numPages();
    m_pPageNumLabel->setText(QStringLiteral("/ %1").arg(count));
    const int digits = int(QString::number(count).size());
    // The field is made wide enough for the largest page number, with "8" as the sample digit: 120
    // pages reserve the width of "888" on top of the field's minimum. Equal minimum and maximum
    // widths then fix it.
    const int width = m_pPageNumEdit->minimumSizeHint().width()
        + QFontMetrics(font()).horizontalAdvance(QString(digits, QLatin1Char('8')));
    m_pPageNumEdit->setMinimumWidth(width);
    m_pPageNumEdit->setMaximumWidth(width);
    m_pPageNumEdit->setValidator(new QIntValidator(1, count, m_pPageNumEdit));
}

QPrintPreviewDialog_C::~QPrintPreviewDialog_C()
{
    // The page field loses the focus as the dialog goes and ends its editing then, when the
    // pages and the view are gone.
    disconnect(m_pPageNumEdit, nullptr, this, nullptr);
}

void QPrintPreviewDialog_C::slotPageNumEdited()
{
    bool ok = false;
    const int page = m_pPageNumEdit->text().toInt(&ok);
    if (ok)
        setCurrentPage(page);
}

void QPrintPreviewDialog_C::slotUpdateCurrentPage()
{
    const int page = calcCurrentPage();
    if (page != m_nCurPage) {
        // Assigned directly and not through setCurrentPage(), which would centre the sheet and
        // pull the view away from where the user has just scrolled. The signal is sent only when
        // the number changes, not at each scroll step.
        m_nCurPage = page;
        emit previewChanged();
    }
}

// The factor multiplies the present scale, so steps add up: two steps in give 1.1 * 1.1 = 1.21.
// zoomOut() passes the reciprocal, so one step out undoes one step in, apart from rounding.
void QPrintPreviewDialog_C::zoom(double factor)
{
    m_pView->scale(factor, factor);
}

void QPrintPreviewDialog_C::zoomIn(double factor)
{
    zoom(factor);
}

void QPrintPreviewDialog_C::zoomOut(double factor)
{
    zoom(1.0 / factor);
}

void QPrintPreviewDialog_C::slotZoomIn()
{
    zoomIn(1.1);
}

void QPrintPreviewDialog_C::slotZoomOut()
{
    zoomOut(1.1);
}

// The result can be dropped because run() tells the user of failures itself. It works with a
// QPrinter of its own, so the one that sized the sheets is not touched.
void QPrintPreviewDialog_C::slotPrint()
{
    // The document is rendered afresh for the printer; the preview stays open.
    QPrintJob::run(m_pPrintWidget, this);
}
