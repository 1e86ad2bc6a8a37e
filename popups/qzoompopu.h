#ifndef QZOOMPOPU_H
#define QZOOMPOPU_H

#include "qsubpopu.h"

// The five fixed zoom steps; the palette checks the current one.
class QZoomPopu : public QSubPopu
{
    Q_OBJECT
public:
    explicit QZoomPopu(QWidget *parent);
    void updateZoomBtn() { resetRows(); }

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();
};

#endif // QZOOMPOPU_H
