#ifndef POINTERTRAIL_H
#define POINTERTRAIL_H

#include <QAbstractNativeEventFilter>

// Keeps every pointer position while a button is held. Qt merges the moves that queue up
// behind a slow event into the newest one; for a pen that means lost ink (a fast stroke on a
// full page becomes a few long straight pieces). The filter sees the X11 events in order, before
// they are merged, so it turns the merging off at a press, before the moves that follow it
// are looked at, and on again at the release, so hovering stays cheap.
class PointerTrail : public QAbstractNativeEventFilter
{
public:
    PointerTrail();
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    int m_nInputOpcode = -1; // the XInput extension's major opcode, -1 without it
    bool m_bMergeDefault = true;
};

#endif // POINTERTRAIL_H
