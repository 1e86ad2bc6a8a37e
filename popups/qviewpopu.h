#ifndef QVIEWPOPU_H
#define QVIEWPOPU_H

#include "qsubpopu.h"

class QZoomPopu;

// The panel of page and resource previews, page navigation, replay and the zoom panel.
class QViewPopu : public QSubPopu
{
    Q_OBJECT
public:
    explicit QViewPopu(QWidget *parent);
    void updateViewBtn() { resetRows(); }
    void custMouseEvent(QMouseEvent *event, QPoint point) override;

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();

    QZoomPopu *m_pZoomPopu = nullptr;
    // Global position of the last press, move, left release or passed-up release: the zoom
    // panel opens with its bottom edge at its y.
    QPoint m_ptAnchor;

public slots:
    void showZoomPopu();

protected:
    void openSubPanel(int row) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

#endif // QVIEWPOPU_H
