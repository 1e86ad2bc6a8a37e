#ifndef QFULLSCREENSCROLL_H
#define QFULLSCREENSCROLL_H

#include <QPointer>
#include <QScrollArea>

class MainWindow;

// The top-level scroll area that carries the full-screen view over the whole screen. Closing
// it while it is the program's window closes the program through the main window.
class QFullScreenScroll : public QScrollArea
{
    Q_OBJECT
public:
    explicit QFullScreenScroll(MainWindow *mainWindow);

    void setMainWindow(MainWindow *mainWindow) { m_pMainWindow = mainWindow; }
    // Both scroll bars repaint the view at every step.
    void followView(QWidget *view);

signals:
    void closeMainWindow();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<MainWindow> m_pMainWindow;
};

#endif // QFULLSCREENSCROLL_H
