#ifndef QFILEPOPU_H
#define QFILEPOPU_H

#include "qsubpopu.h"

// The panel of document commands: new, open, save, save as, auto save, print preview, print,
// the three exports and e-mail.
class QFilePopu : public QSubPopu
{
    Q_OBJECT
public:
    explicit QFilePopu(QMenuPopu *parent);
    // The reset before the menu popup shows the panel.
    void updateFileBtn() { resetRows(); }

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();
};

#endif // QFILEPOPU_H
