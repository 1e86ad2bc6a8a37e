#ifndef QFORM_H
#define QFORM_H

#include <QCursor>
#include <QWidget>

class IDrawFacade;
class MainWindow;

// The drawing view of the window mode: paints the drawing core's page image and hands pointer,
// key and drop input to the core in view coordinates.
class QForm : public QWidget
{
    Q_OBJECT
public:
    explicit QForm(MainWindow *mainWindow);

    void setDrawFacade(IDrawFacade *facade) { m_pDrawFacade = facade; }
    void setViewCursor(const QCursor &cursor) { m_cursor = cursor; }
    // The "Extend Page" link at the bottom of the page, in view coordinates.
    QRect extendLinkRect() const;
    bool isLeftDown() const { return m_bLeftDown; }
    static const QStringList &imageExtensions();

public slots:
    void compassQuit();
    void terminateText();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool canExtend() const;
    void refreshTools();

    MainWindow *m_pMainWindow;
    IDrawFacade *m_pDrawFacade = nullptr;
    bool m_bLeftDown = false;
    int m_nLinkOffset = 0;
    bool m_bJustExtended = false;
    bool m_bButtonHeld = false;
    QCursor m_cursor {Qt::ArrowCursor};
};

#endif // QFORM_H
