// Editing a page's title band: the frame over the view and the ends of the edit.
#include "mainwindow.h"

#include "idrawfacade.h"
#include "qform.h"
#include "qfullscreen.h"
#include "qpagetopiceditframe.h"

#include <QDebug>

// Toggles the title edit: a frame is laid over the view of the current work mode, and a second
// call while the facade is editing ends it through endTitleEdit with flag 1.
void MainWindow::slotEditPageTopic()
{
    if (!m_pDrawFacade)
        return;
    if (m_pDrawFacade->isTopicEditting()) {
        slotRemovePageTopic();
        return;
    }
    if (!m_pTopicFrame) {
        const int w = m_pDrawFacade->getPageSize(-1).width();
        // QRect counts both corner points in, so w - 1 and 299 make a band w wide and 300 high.
        m_pTopicFrame = new QPageTopicEditFrame(this, m_pDrawFacade, QRect(QPoint(0, 0), QPoint(w - 1, 299)));
    }
    QDrawViewBase *view = nullptr;
    if (m_nWorkMode == 1)
        view = m_pForm;
    else if (m_nWorkMode == 2 || m_nWorkMode == 3)
        view = m_pFullScreen;
    m_pTopicFrame->setView(view);
    // With no view the edit doesn't start, but the frame stays for the next call to reuse.
    if (!view)
        return;
    view->startPageTopicEdit(m_pTopicFrame);
    m_pDrawFacade->startPageTopicEdit();
}

// Without a frame this does nothing, so a repeated call is harmless.
void MainWindow::endTitleEdit(unsigned int flag)
{
    if (!m_pTopicFrame)
        return;
    if (m_pDrawFacade)
        m_pDrawFacade->endPageTopicEdit(flag, m_pTopicFrame->rect());
    if (m_pForm)
        m_pForm->endPageTopicEdit();
    if (m_pFullScreen)
        m_pFullScreen->endPageTopicEdit();
    // Deleted last, because the facade call above still reads its rectangle.
    delete m_pTopicFrame;
    m_pTopicFrame = nullptr;
}

void MainWindow::slotCreatePagetTopic()
{
    endTitleEdit(0);
}

void MainWindow::slotRemovePageTopic()
{
    endTitleEdit(1);
}

void MainWindow::slotDelPageTopic()
{
    qDebug() << "slot";
}
