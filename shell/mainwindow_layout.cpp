// The side panel, the tool-bar edge and the handle painted on the window.
#include "mainwindow.h"

#include "idrawfacade.h"
#include "ilayoutoptions.h"
#include "ioptionsmgr.h"
#include "qaboutwindow.h"
#include "qattachmentwidget.h"
#include "qcusttabwidget.h"
#include "qmenutoolbar.h"
#include "qpagepreviewwidget.h"
#include "qscreenshade.h"
#include "shellboxes.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Builds the side panel and keeps its width, its side and its auto-hide box in step with splitter
// moves, mouse presses and window resizes. Widths are applied through setSideWidgetWidht, which
// orders the two splitter sizes by m_bSideEast. A mouse press stores the open width in
// m_nSideWidth before an auto-hide collapse, and showTabWidget reads it to open the panel again.
// Splitter handling, painting and presses wait for m_bBuilt, since they rely on finished widgets.
constexpr int kCollapsed = 32;
// Must stay above 169, the width up to which moveSplitter snaps the panel shut.
constexpr int kOpenWidth = 205;
} // namespace

void MainWindow::creatSideWidget()
{
    const int deskHeight = ShellBoxes::desktopSize().height();
    m_pSideWidget = new QWidget(m_pSplitter);
    m_pSideWidget->setObjectName(QStringLiteral("widget"));
    // The minimum equals the collapsed width; a larger one would keep the panel from shrinking to
    // its strip.
    m_pSideWidget->setMinimumSize(kCollapsed, 0);
    m_pSideWidget->setMaximumSize(400, deskHeight);
    m_pSideWidget->resize(kOpenWidth, deskHeight);
    m_pSideLayout = new QVBoxLayout(m_pSideWidget);
    m_pSideLayout->setObjectName(QStringLiteral("vboxLayout"));
    m_pSideLayout->setContentsMargins(0, 0, 0, 0);
    m_pTabWidget = new QCustTabWidget(m_pSideWidget);
    m_pTabWidget->setObjectName(QStringLiteral("tabWidget"));
    m_pTabWidget->setTabPosition(QTabWidget::West);
    auto *pageTab = new QWidget;
    pageTab->setObjectName(QStringLiteral("tab"));
    auto *pageLayout = new QHBoxLayout(pageTab);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pPagePreview = new QPagePreviewWidget(pageTab);
    m_pPagePreview->setObjectName(QStringLiteral("pagePreview"));
    m_pPagePreview->setViewMode(QListView::IconMode);
    m_pPagePreview->setGridSize(QSize(140, 100));
    m_pPagePreview->setIconSize(QSize(100, 75));
    m_pPagePreview->setSpacing(1);
    m_pPagePreview->setMovement(QListView::Snap);
    m_pPagePreview->setResizeMode(QListView::Adjust);
    m_pPagePreview->setMainWindow(this);
    m_pPagePreview->setDrawFacade(m_pDrawFacade);
    pageLayout->addWidget(m_pPagePreview);
    auto *resTab = new QWidget;
    resTab->setObjectName(QStringLiteral("Resousece"));
    creatGalleryTab(resTab);
    auto *attachTab = new QWidget;
    attachTab->setObjectName(QStringLiteral("attachment"));
    auto *attachLayout = new QHBoxLayout(attachTab);
    attachLayout->setContentsMargins(0, 0, 0, 0);
    m_pAttachment = new QAttachmentWidget(this);
    attachLayout->addWidget(m_pAttachment);
    // The order is fixed: 0 pages, 1 resources, 2 attachments. Callers index this list and not the
    // tab widget, whose own indexes shift when the side preview takes tabs out.
    m_sideTabs = {pageTab, resTab, attachTab};
    m_pTabWidget->addTab(pageTab, tr("Page(s)"));
    m_pTabWidget->addTab(resTab, tr("Resource"));
    m_pTabWidget->addTab(attachTab, tr("Attachment"));
    m_pTabWidget->setCurrentIndex(0);
    m_pAutoHideBox = new QCheckBox(tr("Auto-hide"), m_pSideWidget);
    m_pAutoHideBox->setObjectName(QStringLiteral("checkBox"));
    m_pAutoHideBox->setLayoutDirection(Qt::RightToLeft);
    IOptionsMgr *options = m_pDrawFacade ? m_pDrawFacade->getOptionsMgr() : nullptr;
    // Without layout options the flag keeps the value it had, and the box stays unchecked.
    if (options && options->getLayoutOptions()) {
        m_bSideAutoHide = options->getLayoutOptions()->getSideAutoHide();
        m_pAutoHideBox->setChecked(m_bSideAutoHide);
    }
    m_pSideLayout->addWidget(m_pTabWidget);
    m_pSideLayout->addWidget(m_pAutoHideBox);
}

void MainWindow::setSideWidgetWidht(int width)
{
    if (!m_pSplitter)
        return;
    // In a window 1000 wide with a handle of 5, a width of 205 leaves 790: the sizes are {205,
    // 790} with the panel west and {790, 205} with it east.
    const int rest = this->width() - width - m_pSplitter->handleWidth();
    m_pSplitter->setSizes(m_bSideEast ? QList<int> {rest, width} : QList<int> {width, rest});
}

void MainWindow::sideFormtoWest()
{
    m_bSideEast = false;
    // insertWidget moves a widget that is already in the splitter. The order must agree with
    // m_bSideEast, because setSideWidgetWidht assigns sizes by position.
    m_pSplitter->insertWidget(0, m_pSideWidget);
    m_pSplitter->insertWidget(1, m_pScrollArea);
    m_pTabWidget->setTabPosition(QTabWidget::West);
    m_pAutoHideBox->setLayoutDirection(Qt::RightToLeft);
    repaint();
}

void MainWindow::sideFormtoEast()
{
    m_bSideEast = true;
    m_pSplitter->insertWidget(0, m_pScrollArea);
    m_pSplitter->insertWidget(1, m_pSideWidget);
    m_pTabWidget->setTabPosition(QTabWidget::East);
    m_pAutoHideBox->setLayoutDirection(Qt::LeftToRight);
    repaint();
}

void MainWindow::hideSideForm()
{
    // The flag is flipped, not read from the check box, so a second call undoes the first.
    m_bSideAutoHide = !m_bSideAutoHide;
}

// Only opens the panel; callers pick the page afterwards, as the index is ignored.
void MainWindow::showTabWidget(int index)
{
    Q_UNUSED(index)
    if (!m_pSideWidget)
        return;
    // moveSplitter may have capped the panel at kOpenWidth, which would cut a wider remembered
    // width short.
    m_pSideWidget->setMaximumSize(400, ShellBoxes::desktopSize().height());
    const int current = m_pSideWidget->width();
    // With auto-hide on, a panel of 170 or more keeps its width and a narrower one returns to the
    // remembered one: 32 now and 260 stored gives 260. With it off, a width above 34 is kept, so a
    // strip of 32 opens to 205.
    if (m_bSideAutoHide) {
        if (current >= 170) {
            setSideWidgetWidht(current);
        } else {
            // In these two modes a remembered width below 170 is raised to 200, so that the panel
            // does not open too narrow to stay open.
            if ((m_nWorkMode == 2 || m_nWorkMode == 3) && m_nSideWidth < 170)
                m_nSideWidth = 200;
            setSideWidgetWidht(m_nSideWidth);
        }
    } else if (current > 34 && !(m_bSidePreview && !m_bSideEast)) {
        setSideWidgetWidht(current);
    } else {
        // The side preview docked west always opens at the standard width.
        setSideWidgetWidht(kOpenWidth);
    }
    repaint();
    showAutoHideBox();
    if (auto *shade = qobject_cast<QScreenShade *>(storageShade()))
        shade->moveBtn();
}

void MainWindow::showAutoHideBox()
{
    // Last in the side layout, below whichever tabs the panel holds now.
    m_pAutoHideBox->show();
    // addWidget appends at the end, so taking the box out and adding it again puts it last.
    m_pSideLayout->removeWidget(m_pAutoHideBox);
    m_pSideLayout->addWidget(m_pAutoHideBox);
}

// The tab must be 0, 1 or 2, as at() does not accept an index outside the list. If the side
// preview has taken that page out, the panel still opens but its current page stays.
void MainWindow::showSideTab(int tab)
{
    if (!m_pTabWidget || m_sideTabs.size() != 3 || !m_sideTabs.at(tab))
        return;
    showTabWidget(0);
    if (m_pTabWidget->indexOf(m_sideTabs.at(tab)) >= 0)
        m_pTabWidget->setCurrentWidget(m_sideTabs.at(tab));
}

void MainWindow::slotPagePreview()
{
    showSideTab(0);
}

void MainWindow::slotResPreview()
{
    showSideTab(1);
}

void MainWindow::slotAttachPreview()
{
    showSideTab(2);
}

// Works from the panel's actual width and not from the arguments, so resizeEvent can pass zeros.
// At 170 the panel stays open with its box; at 169 it snaps to 32 and the box is hidden.
void MainWindow::moveSplitter(int pos, int index)
{
    Q_UNUSED(pos)
    Q_UNUSED(index)
    if (!m_bBuilt)
        return;
    // Read before the panel can snap, because afterwards the earlier place of the shade could no
    // longer be determined.
    const QPoint shadeAt = shadePlace();
    if (m_pSideWidget->width() > 169) {
        showAutoHideBox();
    } else {
        setSideWidgetWidht(kCollapsed);
        m_pAutoHideBox->hide();
    }
    shadeFollowsSplitter(shadeAt);
    const int deskHeight = ShellBoxes::desktopSize().height();
    // While the counter is 0 or 1 the panel may not exceed kOpenWidth; from 2 on the limit is 400.
    // Calls from resizeEvent count as well.
    if (m_nSplitterMoves <= 1) {
        m_pSideWidget->setMaximumSize(kOpenWidth, deskHeight);
        ++m_nSplitterMoves;
    } else {
        m_pSideWidget->setMaximumSize(400, deskHeight);
    }
}

void MainWindow::moveToolBar()
{
    if (!m_pMenuBar || !m_pToolBar)
        return;
    // Icon and text name the edge the next call moves to, so they change together with
    // m_bToolBarTop.
    QAction *dockPos = findAction(QStringLiteral("actDockPos"));
    if (m_bToolBarTop) {
        // addToolBar moves a bar that is already in the window, so neither has to be removed
        // first.
        addToolBar(Qt::BottomToolBarArea, m_pMenuBar);
        addToolBarBreak(Qt::BottomToolBarArea);
        addToolBar(Qt::BottomToolBarArea, m_pToolBar);
        if (dockPos) {
            dockPos->setIcon(QIcon(QStringLiteral(":/up.png")));
            dockPos->setText(tr("Lean on the Top"));
        }
        insertToolBarBreak(m_pMenuBar);
        m_bToolBarTop = false;
    } else {
        addToolBar(Qt::TopToolBarArea, m_pMenuBar);
        addToolBar(Qt::TopToolBarArea, m_pToolBar);
        addToolBarBreak(Qt::TopToolBarArea);
        if (dockPos) {
            dockPos->setIcon(QIcon(QStringLiteral(":/down.png")));
            dockPos->setText(tr("Lean on the Bottom"));
        }
        // The break goes in front of the tool bar, which so starts a row of its own after the menu
        // bar.
        insertToolBarBreak(m_pToolBar);
        m_bToolBarTop = true;
    }
    // Menus of a menu bar at the bottom open upwards.
    if (QMenuToolBar *holder = menuToolBar())
        holder->menubar->setDefaultUp(!m_bToolBarTop);
    repaint();
}

void MainWindow::slotDockPos()
{
    qDebug("slot");
}

void MainWindow::showAboutWindow()
{
    if (m_pAboutWindow)
        m_pAboutWindow->show();
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (!m_bBuilt || height() <= ShellBoxes::desktopSize().height() / 2)
        return;
    const int w = width();
    // The integer division happens before the conversion, so a height of 901 gives 450, just as in
    // mousePressEvent. The painted handle and the clickable square thus stay on the same rows.
    const qreal c = height() / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.setBrush(QColor(255, 200, 0));
    QPolygonF arrow;
    // The arrow points to the side the panel would move to: right when docked west, left when
    // docked east. Its tip at c + 160 is the middle of the 20-pixel circle that starts at c + 150.
    if (!m_bSideEast) {
        painter.drawEllipse(QRectF(2, c + 150, 20, 20));
        arrow << QPointF(4, c + 158.5) << QPointF(15, c + 158.5) << QPointF(15, c + 153) << QPointF(22, c + 160)
              << QPointF(15, c + 167) << QPointF(15, c + 161.5) << QPointF(4, c + 161.5);
    } else {
        painter.drawEllipse(QRectF(w - 22, c + 150, 20, 20));
        arrow << QPointF(w - 4, c + 158.5) << QPointF(w - 15, c + 158.5) << QPointF(w - 15, c + 153)
              << QPointF(w - 22, c + 160) << QPointF(w - 15, c + 167) << QPointF(w - 15, c + 161.5)
              << QPointF(w - 4, c + 161.5);
    }
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow);
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    QMainWindow::mousePressEvent(event);
    // Taken before the collapse or a change of side can move anything; shadeFollowsPress gets it
    // at the end.
    const QPoint shadeAt = shadePlace();
    if (!m_bBuilt || event->button() != Qt::LeftButton)
        return;
    // Must come before the collapse below. A strip of 32 fails the test, so it does not overwrite
    // the remembered width.
    if (m_pSideWidget->width() > 170)
        m_nSideWidth = m_pSideWidget->width();
    if (m_bSideAutoHide) {
        setSideWidgetWidht(kCollapsed);
        m_pAutoHideBox->hide();
    }
    const int c = height() / 2;
    // The same square that paintEvent fills with the circle; change both together.
    const QRect handle = m_bSideEast ? QRect(width() - 22, c + 150, 20, 20) : QRect(2, c + 150, 20, 20);
    // The handle is not painted in a window of at most half the desktop height, so it must not
    // react there either.
    if (height() > ShellBoxes::desktopSize().height() / 2 && handle.contains(event->position().toPoint())) {
        if (m_bSideEast)
            sideFormtoWest();
        else
            sideFormtoEast();
    }
    shadeFollowsPress(shadeAt);
}

void MainWindow::enterEvent(QEnterEvent *event)
{
    QMainWindow::enterEvent(event);
    if (m_pDrawFacade)
        updateToolBar();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    // Applies the snap rule again for the new size, before the shade is fitted to a view whose
    // width may have changed with the panel's.
    moveSplitter(0, 0);
    shadeFitsView();
    QMainWindow::resizeEvent(event);
}
