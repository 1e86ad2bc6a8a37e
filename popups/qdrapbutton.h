#ifndef QDRAPBUTTON_H
#define QDRAPBUTTON_H

#include <QPushButton>

// A palette or popup button. Stand-in form: a plain push button; dragging a button onto the
// palette's strip comes with the popup family.
class QDrapButton : public QPushButton
{
    Q_OBJECT
public:
    explicit QDrapButton(QWidget *parent);
};

#endif // QDRAPBUTTON_H
