#ifndef ICLOCKWIDGET_H
#define ICLOCKWIDGET_H

#include <QtPlugin>

class QWidget;

// What the program asks of the clock window beyond its signals and slot. Reached with
// qobject_cast, which compares interface ids and needs no shared type information.
class IClockWidget
{
public:
    virtual ~IClockWidget() = default;
    // The full-screen view the clock must stay above; null when there is none.
    virtual void setFullScreenView(QWidget *view) = 0;
};

#define IClockWidget_iid "karvelo.IClockWidget/1.0"
Q_DECLARE_INTERFACE(IClockWidget, IClockWidget_iid)

#endif // ICLOCKWIDGET_H
