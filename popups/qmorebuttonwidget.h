#ifndef QMOREBUTTONWIDGET_H
#define QMOREBUTTONWIDGET_H

#include "qpopupclock.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QFloatToolBar;
class QPushButton;

// The panel of the palette's buttons after the tenth: one row per button with its tool tip as
// label, opened by the strip's more arrow. A row's release clicks its button; a row held and
// moved drags its command key onto the strip.
class QMoreButtonWidget : public QWidget
{
public:
    explicit QMoreButtonWidget(QWidget *palette);

    // Whether a row of that key opens a panel: such a row keeps this panel open and has an arrow.
    static bool opensPanel(const QString &key);

    QFloatToolBar *m_pFloatToolBar = nullptr;
    QRect m_rectHover = QRect(0, 0, 0, 0);
    QPoint m_ptPress;
    QPoint m_ptMove;
    QPressTime m_timePress;
    QString m_strDragKey;
    QPixmap m_pixDrag;
    bool m_bDragArmed = false;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int rowCount() const;
    QPushButton *rowButton(int row) const;
    int rowAt(QPoint point) const;
    void flattenAll();
};

#endif // QMOREBUTTONWIDGET_H
