#ifndef QUSEDWIDGET_H
#define QUSEDWIDGET_H

#include <QRect>
#include <QWidget>

class QMenuPopu;

// The menu popup's top band of last-used palette buttons: one row per button, its tool tip as
// label. The palette makes the buttons; this panel paints the rows and passes clicks on.
class QUsedWidget : public QWidget
{
public:
    explicit QUsedWidget(QMenuPopu *parent);

    QRect m_rectHover = QRect(0, 0, 1, 1);
    QMenuPopu *m_pMenuPopu = nullptr;

    // Whether the key's label gets "..." (its command opens a dialog).
    static bool opensDialog(const QString &key);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int rowAt(QPoint point) const;
};

#endif // QUSEDWIDGET_H
