#ifndef QCUSTTABWIDGET_H
#define QCUSTTABWIDGET_H

#include <QTabBar>
#include <QTabWidget>

// A tab bar that reports the current tab again on every press, so that choosing the shown tab
// still brings a collapsed side panel back.
class QCustTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit QCustTabBar(QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

class QCustTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit QCustTabWidget(QWidget *parent);
};

#endif // QCUSTTABWIDGET_H
