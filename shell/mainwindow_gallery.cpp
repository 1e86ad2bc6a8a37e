// The side panel's gallery: the category tree above the preview box, the commands that bring it
// forward with the user's own library, and the side preview beside the full-screen view.
#include "mainwindow.h"

#include "eventwait.h"
#include "idrawfacade.h"
#include "qcusttabwidget.h"
#include "qfloattoolbar.h"
#include "qform.h"
#include "qfullscreen.h"
#include "qfullscreenscroll.h"
#include "qpagetopiceditframe.h"
#include "qresourcepretoolbox.h"
#include "qresourcepretreewidget.h"

#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

// Builds the resource tab, a vertical splitter with the tree above the box, and keeps both in
// members that the getters hand out. The commands first open the side panel, then make the
// resource page current, then reset the tree's selection. The full-screen preview works on the
// same tab widget: it empties it and puts pages back from m_sideTabs, so creatSideWidget must have
// filled that list first.
void MainWindow::creatGalleryTab(QWidget *tab)
{
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Vertical, tab);
    m_pResTree = new QResourcePreTreeWidget(splitter);
    m_pResTree->init(m_pDrawFacade, this);
    m_pResToolBox = new QResourcePreToolBox(splitter);
    m_pResToolBox->setObjectName(QStringLiteral("widget"));
    m_pResToolBox->init(m_pDrawFacade, this);
    layout->addWidget(splitter);
    setGalleryTarget(m_pResTree);
}

QResourcePreTreeWidget *MainWindow::resourceTree() const
{
    return m_pResTree;
}

QResourcePreToolBox *MainWindow::resourceBox() const
{
    return m_pResToolBox;
}

void MainWindow::selectUserGallery()
{
    if (m_pResTree)
        m_pResTree->setCurrentCustomItem(nullptr);
}

void MainWindow::slotMediaFromRes()
{
    // With the resource page already current nothing happens, so the panel width and the tree's
    // selection stay as they are.
    if (!m_pTabWidget || m_sideTabs.size() != 3 || m_pTabWidget->currentWidget() == m_sideTabs.at(1))
        return;
    showTabWidget(0);
    // The page can be missing from the tab widget: sideWidgetPreview(0) puts back only the page
    // list.
    if (m_pTabWidget->indexOf(m_sideTabs.at(1)) >= 0)
        m_pTabWidget->setCurrentWidget(m_sideTabs.at(1));
    selectUserGallery();
}

void MainWindow::slotTemplFromRes()
{
    slotMediaFromRes();
}

void MainWindow::sideWidgetPreview(int index)
{
    if (!m_pTabWidget || !m_pSideWidget || m_sideTabs.size() != 3)
        return;
    m_bSidePreview = true;
    cleanAllIndependenceTool();
    m_nSideWidth = m_pSideWidget->width();
    // Asking again for the index already on show switches to full-screen mode instead of
    // rebuilding the tabs.
    if (index == m_nPreviewIndex && !m_pTabWidget->visibleRegion().isEmpty()) {
        // slotToFullscreenMode may change the work mode, so it is saved here and put back in the
        // window and the float bar alike.
        const int mode = m_nWorkMode;
        slotToFullscreenMode();
        m_nWorkMode = mode;
        if (QFloatToolBar *bar = floatBar())
            bar->m_nMode = mode;
        updateFloatBarBtn();
        return;
    }
    if (m_pToolBar)
        m_pToolBar->hide();
    if (m_pMenuBar)
        m_pMenuBar->hide();
    if (m_pFullScreenScroll)
        m_pFullScreenScroll->hide();
    // removeTab does not delete the page widgets; m_sideTabs still holds them, so they can be
    // added again.
    while (m_pTabWidget->count() > 0)
        m_pTabWidget->removeTab(0);
    // Index 0 gives the pages alone, 1 the resources alone, any other value both. The attachment
    // page is not put back here.
    if (index != 1)
        m_pTabWidget->addTab(m_sideTabs.at(0), tr("Page(s)"));
    if (index != 0)
        m_pTabWidget->addTab(m_sideTabs.at(1), tr("Resource"));
    if (QWidget *shown = m_pTabWidget->currentWidget())
        shown->repaint();
    if (m_pForm && m_pDrawFacade) {
        m_pForm->setDrawFacade(m_pDrawFacade);
        m_pDrawFacade->setViewWidget(m_pForm);
        m_pForm->setFixedSize(m_pDrawFacade->getPageSize(-1));
    }
    moveTitleFrame(false);
    showFullScreen();
    m_nPreviewIndex = index;
    m_pSideWidget->repaint();
    m_pTabWidget->repaint();
    if (m_pForm)
        m_pForm->repaint();
    repaint();
    // setSideWidgetWidht computes from the window's width, so pending events run first to let the
    // full-screen size arrive.
    processEventsFor(50);
    setSideWidgetWidht(m_nSideWidth);
    // The splitter may grant another width than requested because of the panel's limits, so the
    // real one is stored.
    m_nSideWidth = m_pSideWidget->width();
}
