#ifndef QAWARDPOPU_H
#define QAWARDPOPU_H

#include "qsubpopu.h"

class QDrawPopu;

// The two scratch-off tools: the brush that uncovers and the cover area.
class QAwardPopu : public QSubPopu
{
    Q_OBJECT
public:
    explicit QAwardPopu(QDrawPopu *parent);
    // Clears the highlight and the down state only: a row raised by the last hover stays raised
    // until the pointer moves over the panel again.
    void updateBtn();

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();
};

#endif // QAWARDPOPU_H
