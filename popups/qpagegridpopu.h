#ifndef QPAGEGRIDPOPU_H
#define QPAGEGRIDPOPU_H

#include "qsubpopu.h"

// Show or hide the current page's grid, or open the grid style dialog.
class QPageGridPopu : public QSubPopu
{
    Q_OBJECT
public:
    explicit QPageGridPopu(QWidget *parent);
    // Un-presses the rows only: the highlight and the raised row stay until the pointer moves.
    void updatePageGridBtn();

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();
};

#endif // QPAGEGRIDPOPU_H
