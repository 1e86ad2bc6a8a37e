#ifndef QEDITPOPU_H
#define QEDITPOPU_H

#include "qsubpopu.h"

// The panel of the ten editing commands, enabled as the drawing core allows.
class QEditPopu : public QSubPopu
{
    Q_OBJECT
public:
    explicit QEditPopu(QMenuPopu *parent);
    void updateEditBtn() { resetRows(); }

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();
};

#endif // QEDITPOPU_H
