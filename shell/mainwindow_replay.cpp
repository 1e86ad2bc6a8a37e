// Replays of the current page, of chosen pages and of the selected objects: the screen around
// the engine's replay and the one-second guard against a second request.
#include "mainwindow.h"

#include "hardtoolbarlock.h"
#include "idrawfacade.h"
#include "iupdatefacade.h"
#include "qfloattoolbar.h"
#include "qfullscreen.h"
#include "qfullscreenscroll.h"
#include "qreplaypage.h"
#include "qreplayselectpage.h"

#include <QPushButton>
#include <QTimer>

QReplayPage *MainWindow::replayBar() const
{
    return qobject_cast<QReplayPage *>(m_pReplayPage.data());
}

void MainWindow::createReplayBar()
{
    auto *bar = new QReplayPage(nullptr);
    bar->init(this);
    m_pReplayPage = bar;
}

void MainWindow::enterReplayScreen()
{
    if (m_pFullScreen)
        m_pFullScreen->disconnectSlot();
    if (QReplayPage *bar = replayBar()) {
        bar->setFinished(false);
        bar->show();
        bar->workMode(m_nWorkMode, m_pSideWidget ? m_pSideWidget->width() : m_nSideWidth);
        bar->playButton()->setIcon(QIcon(QStringLiteral(":/suspend")));
    }
    if (m_pFullScreenScroll)
        m_pFullScreenScroll->setAlignment(Qt::AlignCenter);
    slotToFullscreenMode();
    if (QFloatToolBar *bar = floatBar()) {
        bar->hide();
        if (bar->m_pBtnChangeSide)
            bar->m_pBtnChangeSide->hide();
    }
}

void MainWindow::armReplayGuard()
{
    m_bReplayBusy = true;
    if (m_pReplayTimer) {
        m_pReplayTimer->stop();
        delete m_pReplayTimer;
    }
    m_pReplayTimer = new QTimer(this);
    m_pReplayTimer->setSingleShot(true);
    connect(m_pReplayTimer, &QTimer::timeout, this, &MainWindow::slotCanAcceptReplay);
    m_pReplayTimer->start(1000);
}

bool MainWindow::replayExists() const
{
    // A paused replay counts too: a new one would take over its bar and forget where to return.
    return m_pUpdateFacade && (m_pUpdateFacade->isReplaying() || m_pUpdateFacade->isReplayState());
}

// Before the document is replaced: a replay, playing or paused, reads its pages. It ends as a
// stopped one does, and the screen goes back to where the replay was started from.
void MainWindow::endReplay()
{
    if (!replayExists() || !m_pDrawFacade)
        return;
    m_pDrawFacade->replayEnd();
    if (m_pFullScreen)
        m_pFullScreen->reConnectSlot();
    if (QReplayPage *bar = replayBar(); bar && !bar->isFinished())
        bar->replayFinished();
}

void MainWindow::slotReplayCurPage()
{
    showWindowNormal();
    if (m_pTopicFrame)
        slotRemovePageTopic();
    if (m_bReplayBusy || !m_pDrawFacade)
        return;
    armReplayGuard();
    hideTheExtool();
    if (replayExists())
        return;
    hide();
    enterReplayScreen();
    m_pDrawFacade->replaySelPages({m_pDrawFacade->getCurPageIndex()}, 0);
}

void MainWindow::slotReplaySpecialPage()
{
    if (m_pTopicFrame)
        slotRemovePageTopic();
    if (m_bReplayBusy || !m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    QWidget *parent = dialogParent();
    hideTheExtool();
    QReplaySelectPage dialog(parent, {});
    dialog.init(this);
    if (dialog.exec() != QDialog::Accepted) {
        getIsOpenCompiz(QString());
        showTheExtool();
        return;
    }
    showWindowNormal();
    armReplayGuard();
    if (replayExists())
        return;
    getIsOpenCompiz(QString());
    hide();
    enterReplayScreen();
    m_pDrawFacade->replaySelPages(m_listReplayPages, unsigned(m_nReplayDelay));
}

void MainWindow::slotReplayObject()
{
    if (!m_pDrawFacade)
        return;
    showWindowNormal();
    hideTheExtool();
    if (m_pTopicFrame)
        slotRemovePageTopic();
    enterReplayScreen();
    m_pDrawFacade->replaySelGraphics();
}

void MainWindow::slotCanAcceptReplay()
{
    m_bReplayBusy = false;
}
