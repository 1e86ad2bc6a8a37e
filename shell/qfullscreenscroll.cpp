/*
 * Hosts the full-screen view in a top-level window and decides what closing it means. The title is
 * copied from the main window once and then follows its changes. In work modes 2 and 3 a close is
 * refused here and handed on as a signal that closes the main window instead.
 */
#include "qfullscreenscroll.h"

#include "mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScrollBar>

QFullScreenScroll::QFullScreenScroll(MainWindow *mainWindow) : QScrollArea(nullptr), m_pMainWindow(mainWindow)
{
    setMouseTracking(true);
    setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    // The full-screen view is the same document: it carries the main window's title, whatever it
    // becomes.
    setWindowTitle(mainWindow ? mainWindow->windowTitle()
                              : QStringLiteral("Untitle - ") + QCoreApplication::translate("MainWindow", "KARVELO"));
    if (mainWindow) {
        // Queued, so the main window starts closing after closeEvent() has returned, not in the
        // middle of it.
        connect(this, &QFullScreenScroll::closeMainWindow, mainWindow, &QWidget::close, Qt::QueuedConnection);
        connect(mainWindow, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    }
}

void QFullScreenScroll::followView(QWidget *view)
{
    connect(verticalScrollBar(), &QScrollBar::valueChanged, view, qOverload<>(&QWidget::repaint));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, view, qOverload<>(&QWidget::repaint));
}

void QFullScreenScroll::closeEvent(QCloseEvent *event)
{
    // The main window is held by a QPointer: once it is destroyed this test fails and the area
    // closes normally.
    if (m_pMainWindow && (m_pMainWindow->workMode() == 2 || m_pMainWindow->workMode() == 3)) {
        event->ignore();
        emit closeMainWindow();
        return;
    }
    QScrollArea::closeEvent(event);
}
