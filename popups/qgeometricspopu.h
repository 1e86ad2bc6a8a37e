#ifndef QGEOMETRICSPOPU_H
#define QGEOMETRICSPOPU_H

#include "qsubpopu.h"

class QDrawPopu;

// The eight shape-drawing tools, one row each.
class QGeometricsPopu : public QSubPopu
{
    Q_OBJECT
public:
    explicit QGeometricsPopu(QDrawPopu *parent);
    // The draw panel's reset before it opens the panel; check marks stay.
    void updateGeometricsBtn() { resetRows(); }

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

#endif // QGEOMETRICSPOPU_H
