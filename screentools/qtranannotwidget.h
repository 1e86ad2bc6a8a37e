#ifndef QTRANANNOTWIDGET_H
#define QTRANANNOTWIDGET_H

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

// A window that stays above the others and takes freehand green strokes over a transparent
// background.
class QTranAnnotWidget : public QWidget
{
    Q_OBJECT
public:
    // The widget is kept but does not become the parent: the overlay is a window of its own.
    explicit QTranAnnotWidget(QWidget *widget);

    void resetMask() { }
    const QPainterPath &stroke() const { return m_path; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_pWidget;
    QPainterPath m_path;
};

#endif // QTRANANNOTWIDGET_H
