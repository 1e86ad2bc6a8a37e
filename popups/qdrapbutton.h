#ifndef QDRAPBUTTON_H
#define QDRAPBUTTON_H

#include "qpopupclock.h"

#include <QPoint>
#include <QPushButton>

// A command button that can be dragged: its object name is the command key it carries. Rows of
// the popups, the palette's strip and more-panel buttons and the hot-key buttons are made of it.
// It adds no signals or slots of its own.
class QDrapButton : public QPushButton
{
public:
    explicit QDrapButton(QWidget *parent);
    ~QDrapButton() override;

    bool m_bDragArmed = false;
    QPoint m_ptPress;
    QPressTime m_timePress;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

#endif // QDRAPBUTTON_H
