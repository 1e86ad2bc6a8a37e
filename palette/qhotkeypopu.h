#ifndef QHOTKEYPOPU_H
#define QHOTKEYPOPU_H

#include "qsubpopu.h"

class QMenuPopu;

// The panel of the four keys Esc, Enter, Page Up and Page Down; its rows reach the palette's
// dispatch, which types the key into the focused window.
class QHotKeyPopu : public QSubPopu
{
    Q_OBJECT
public:
    explicit QHotKeyPopu(QMenuPopu *menu);
    // The rows carry no state yet.
    void updateBtn() { }
};

#endif // QHOTKEYPOPU_H
