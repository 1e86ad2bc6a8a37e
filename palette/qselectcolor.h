#ifndef QSELECTCOLOR_H
#define QSELECTCOLOR_H

#include <QColor>
#include <QWidget>

class IPaletteHost;

// The colour picker popup: a pen column, and a fill column when two columns are asked for.
// The main window writes the column flag before showing it and reads the chosen colours and
// which column was picked after accepted().
class QSelectColor : public QWidget
{
    Q_OBJECT
public:
    explicit QSelectColor(IPaletteHost *host);

    QColor getPenColor() const { return m_penColor; }
    QColor getFillColor() const { return m_fillColor; }

    bool m_bTwoColumns = false;
    bool m_bPenChosen = false;
    bool m_bFillChosen = false;
    QColor m_penColor;
    QColor m_fillColor;

signals:
    void accepted();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

#endif // QSELECTCOLOR_H
