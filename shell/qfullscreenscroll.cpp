#include "qfullscreenscroll.h"

#include "mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScrollBar>

QFullScreenScroll::QFullScreenScroll(MainWindow *mainWindow) : QScrollArea(nullptr), m_pMainWindow(mainWindow)
{
    setMouseTracking(true);
    setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    setWindowTitle(QCoreApplication::translate("this", "Untitle-KARVELO"));
    if (mainWindow)
        connect(this, &QFullScreenScroll::closeMainWindow, mainWindow, &QWidget::close, Qt::QueuedConnection);
}

void QFullScreenScroll::followView(QWidget *view)
{
    connect(verticalScrollBar(), &QScrollBar::valueChanged, view, qOverload<>(&QWidget::repaint));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, view, qOverload<>(&QWidget::repaint));
}

void QFullScreenScroll::closeEvent(QCloseEvent *event)
{
    if (m_pMainWindow && (m_pMainWindow->workMode() == 2 || m_pMainWindow->workMode() == 3)) {
        event->ignore();
        emit closeMainWindow();
        return;
    }
    QScrollArea::closeEvent(event);
}
