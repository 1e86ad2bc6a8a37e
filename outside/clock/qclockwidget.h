/*
 * Declares a clock window that keeps its timer, its drag state, a guarded pointer to a view and an
 * optional fixed time. The displayed time is not stored: paintEvent asks now for it at every
 * repaint.
 */
#ifndef QCLOCKWIDGET_H
#define QCLOCKWIDGET_H

#include "iclockwidget.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QTimer;

// A small analog clock with the date below it, a frameless window the user drags about.
class QClockWidget : public QWidget, public IClockWidget
{
    Q_OBJECT
    Q_INTERFACES(IClockWidget)
public:
    explicit QClockWidget(QWidget *host);

    void setFullScreenView(QWidget *view) override;
    QWidget *fullScreenView() const { return m_pFullScreenView; }
    // The hands' angles in degrees, clockwise from twelve.
    static void handAngles(const QTime &time, qreal *hour, qreal *minute, qreal *second);
    // An invalid QDateTime switches back to the system clock; a valid one does not advance.
    void setNowForTest(const QDateTime &now) { m_fixedNow = now; }

public slots:
    void setStatus();

signals:
    void signalHideTheExtool();
    void signalShowTheExtool();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QDateTime now() const;

    // A child of this widget, which deletes it.
    QTimer *m_pTimer;
    // Turns null by itself when the view is destroyed, so fullScreenView can return null.
    QPointer<QWidget> m_pFullScreenView;
    QPoint m_ptDragOffset;
    bool m_bDragging = false;
    QDateTime m_fixedNow;
};

#endif // QCLOCKWIDGET_H
