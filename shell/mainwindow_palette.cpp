// The main window's side of the floating tool palette: creation, following the window state,
// closing and destruction.
#include "mainwindow.h"

#include "idrawfacade.h"
#include "ioptionsmgr.h"
#include "qfloattoolbar.h"

QFloatToolBar *MainWindow::floatBar() const
{
    return qobject_cast<QFloatToolBar *>(m_pFloatToolBar);
}

void MainWindow::createFloatBar()
{
    // The palette needs the drawing core and its options; without them it is not made.
    IOptionsMgr *options = m_pDrawFacade ? m_pDrawFacade->getOptionsMgr() : nullptr;
    if (m_pFloatToolBar || !options || !options->getFloatBarOptions() || !m_pDrawFacade->getUpdateFacade())
        return;
    auto *bar = new QFloatToolBar(this);
    bar->init(m_pDrawFacade);
    m_pFloatToolBar = bar;
    bar->setOutToolButtonMap();
}

void MainWindow::floatBarToControlMode()
{
    QFloatToolBar *bar = floatBar();
    if (!bar)
        return;
    // A new palette is in mode 0 without buttons: it enters control mode through window mode,
    // as the window-state handling takes it when the window is minimised.
    if (bar->m_vecBtn.isEmpty() && bar->m_nMode == 0)
        bar->toWindowMode();
    bar->toControlMode();
}

void MainWindow::closeFloatBar()
{
    if (QFloatToolBar *bar = floatBar())
        bar->close();
}

void MainWindow::deleteFloatBar()
{
    delete m_pFloatToolBar;
    m_pFloatToolBar = nullptr;
}
