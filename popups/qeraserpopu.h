#ifndef QERASERPOPU_H
#define QERASERPOPU_H

#include "qsubpopu.h"

class QDrawPopu;

// The four erasers: small, medium, big and the section eraser.
class QEraserPopu : public QSubPopu
{
    Q_OBJECT
public:
    explicit QEraserPopu(QDrawPopu *parent);
    // The draw panel's reset before it opens the panel; check marks stay.
    void updateEraserBtn() { resetRows(); }

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

#endif // QERASERPOPU_H
