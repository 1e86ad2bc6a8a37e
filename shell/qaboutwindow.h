#ifndef QABOUTWINDOW_H
#define QABOUTWINDOW_H

#include <QDialog>
#include <QPoint>

class QLabel;

// The About box: a frameless picture window the user drags by any point but its "OK"; Escape
// closes it too.
class QAboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit QAboutWindow(QWidget *parent);

    // The window's top-left corner for a drag, kept fully on the desktop.
    static QPoint clampedPosition(const QPoint &wanted, const QSize &size, const QSize &desktop);

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool m_bDragging = false;
    QPoint m_ptPressGlobal;
    QPoint m_ptWindowPos;
    QPoint m_ptNewPos;
    QLabel *m_pLines[4] = {};
    QLabel *m_pLink = nullptr;
    QLabel *m_pOk = nullptr;
};

#endif // QABOUTWINDOW_H
