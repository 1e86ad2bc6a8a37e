#ifndef QSUBPOPU_H
#define QSUBPOPU_H

#include "qpopupclock.h"
#include "qpopuprow.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

class QDrapButton;
class QFloatToolBar;
class QMenuPopu;
class QPainter;

// The common form of the palette's drop-down panels: a popup dialog with one draggable command
// button per row at its left and a painted label beside it. A panel is driven by its row table
// and its traits; subclasses add what is really their own (sub-panels, show slots, their pass-up
// rules). A release on a row clicks its button; a release outside goes up to the parent panel;
// a row held for the drag start time and moved the drag start distance drags its command key.
class QSubPopu : public QDialog
{
    Q_OBJECT
public:
    QSubPopu(QWidget *parentPanel, const PopupTraits &traits, const QVector<PopupRow> &rows);
    ~QSubPopu() override;

    // Builds the row buttons of the table as direct children of the panel.
    void creatMenuButton();
    // Raises the given row (the hover look) and makes every other row flat; -1 for all flat.
    void setBtnFlat(int raisedRow);
    // The reset before showing: no highlight, no row down, every row flat.
    void resetRows();

    QDrapButton *rowButton(const QString &key) const;
    QDrapButton *rowButton(int row) const;
    int rowCount() const { return int(m_vecRow.size()); }
    const PopupRow &row(int index) const { return m_vecRow.at(index); }
    const PopupTraits &traits() const { return m_traits; }
    // The row whose band holds the point, -1 for none.
    virtual int rowAt(QPoint point) const;
    virtual QRect rowBand(int row) const;
    // The band a hover over the row highlights.
    QRect hoverBand(int row) const;

    // A release a sub-panel did not handle, with the point in this panel's coordinates.
    virtual void custMouseEvent(QMouseEvent *event, QPoint point);

    QWidget *parentPanel() const { return m_pParentPanel; }
    QMenuPopu *menuPopu() const;
    QFloatToolBar *floatToolBar() const;
    // Clears the drag-armed flag of this panel and of every panel above it up to the menu popup.
    void clearArmedUpward();

    QWidget *m_pParentPanel = nullptr;
    QVector<QDrapButton *> m_vecRowBtn;
    QRect m_rectHover = QRect(0, 0, 0, 0);
    QPoint m_ptPress;
    QPoint m_ptMove;
    QPressTime m_timePress;
    QString m_strDragKey;
    QString m_strDragIcon;
    bool m_bDragArmed = false;

public slots:
    virtual void hideWindow();

protected:
    // Connects every row's click as its table says.
    void connectRows();
    // A row whose click opens a sub-panel.
    virtual void openSubPanel(int row);
    // Whether the row's label is grey.
    bool labelGrey(int row) const;
    // A rectangle of the traits; width 0 stands for the panel's current width.
    QRect sized(QRect rect) const;
    // Hands a release outside this panel to the parent panel and hides this one.
    void passUp(QMouseEvent *event, QPoint point);
    // Highlights the row under the point as a move does, or clears the highlight.
    void hoverRow(int row);
    // Starts the row drag when every condition holds; true when one ran.
    bool dragIfDue();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintFrameAndHover(QPainter &painter);
    void paintLabels(QPainter &painter);

private:
    PopupTraits m_traits;
    QVector<PopupRow> m_vecRow;
};

#endif // QSUBPOPU_H
