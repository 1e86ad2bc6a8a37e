#ifndef QPICKERDIALOG_H
#define QPICKERDIALOG_H

#include <QDialog>
#include <QRect>

class QMouseEvent;
class QPainter;

// What the palette's pickers share: a popup dialog with mouse tracking that highlights the row
// band under the pointer, ticks the marked row inside a plain frame, and closes on a choice
// (accepted) or on a press that chooses nothing (hidden only). Being a popup it receives every
// press on the screen while shown, in its own coordinates; its handlers never pass events to
// the base class, which would close it on its own terms.
class QPickerDialog : public QDialog
{
    Q_OBJECT
public:
    QRect hoverBlock() const { return m_rectHover; }

protected:
    QPickerDialog();

    // One hover band and the block it highlights.
    struct HoverBand
    {
        QRect band;
        QRect block;
    };

    // Steps before a picker's own rows: the hover block, then the frame up to its corner.
    void paintHoverAndFrame(QPainter &painter, QPoint frameCorner) const;
    // The check tick of a check rectangle; outside the window when no row is marked.
    static void paintTick(QPainter &painter, const QRect &check);
    // Every band holding the point sets its block, so where two overlap the later one stays;
    // outside the outer rectangle the block becomes `cleared`.
    void hoverOver(QPoint point, const HoverBand *bands, int count, const QRect &outer, const QRect &cleared);
    // A right press outside closes the picker without applying anything; inside it does
    // nothing. True when the press was a right press.
    bool rightPress(QMouseEvent *event);
    // A row was chosen: accept (emits accepted() and hides) and start the next opening
    // without a band.
    void chosen();
    // A press that chooses nothing: hide without accepting.
    void dismiss();

    QRect m_rectHover;
};

#endif // QPICKERDIALOG_H
