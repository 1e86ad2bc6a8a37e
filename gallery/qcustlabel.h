#ifndef QCUSTLABEL_H
#define QCUSTLABEL_H

#include <QLabel>

// A section header that folds: a press announces itself through linkActivated and flips the
// fold flag; the arrow shows which way the next press goes. Named "btnClose" it is a close button.
class QCustLabel : public QLabel
{
    Q_OBJECT

public:
    explicit QCustLabel(QWidget *parent = nullptr, Qt::WindowFlags f = {});
    explicit QCustLabel(const QString &text, QWidget *parent = nullptr, Qt::WindowFlags f = {});

    bool isFolded() const { return m_bFold; }
    void setFolded(bool fold)
    {
        m_bFold = fold;
        update();
    }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_bFold = true;
};

#endif // QCUSTLABEL_H
