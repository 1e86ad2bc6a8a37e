#ifndef QMOREBUTTONWIDGET_H
#define QMOREBUTTONWIDGET_H

#include <QWidget>

class QFloatToolBar;

// The panel that holds the palette's tool buttons beyond the tenth: a top-level popup. Stand-in
// form: no painting of its labels yet.
class QMoreButtonWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QMoreButtonWidget(QWidget *palette);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QFloatToolBar *m_pFloatToolBar = nullptr;
};

#endif // QMOREBUTTONWIDGET_H
