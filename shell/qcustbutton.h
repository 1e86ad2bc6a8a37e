#ifndef QCUSTBUTTON_H
#define QCUSTBUTTON_H

#include <QPushButton>

// A push button drawn from three pictures, with its text painted over them.
class QCustButton : public QPushButton
{
    Q_OBJECT
public:
    explicit QCustButton(QWidget *parent);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

#endif // QCUSTBUTTON_H
