#ifndef QSELECTCOLOR_H
#define QSELECTCOLOR_H

#include <QColor>
#include <QDialog>

class IPaletteHost;

// The colour picker: 30 preset swatches for the pen colour and, when the tool or selection can
// be filled, 30 more for the fill colour with "No Fill"; "More..." offers the colour dialog.
// The openers set m_bFillEnable; the main window reads the chosen colours and which side the
// last press chose after accepted().
class QSelectColor : public QDialog
{
    Q_OBJECT
public:
    explicit QSelectColor(IPaletteHost *host);
    ~QSelectColor() override;

    QColor getPenColor() const { return m_colorPen; }
    QColor getFillColor() const { return m_colorFill; }
    // The swatch with the hover ring; empty for none.
    QRect hoverRect() const { return QRect(m_nHoverX, m_nHoverY, m_nHoverWidth, m_nHoverHeight); }
    // The preset colour of a swatch, row by row; the centre of swatch `index` of a grid.
    static QColor presetColor(int index);
    QPoint swatchCentre(bool fillGrid, int index) const;

    bool m_bFillEnable = true;
    bool m_bFillChosen = false;
    bool m_bPenChosen = false;
    QColor m_colorPen;
    QColor m_colorFill;

public slots:
    // Esc or a close without a choice also ends a page-background pick.
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor runColorDialog(bool fill);
    // What the pen, the fill or the page background uses now.
    QColor currentColor(bool fill) const;
    void endBackgroundPick();
    void clearHover();

    IPaletteHost *m_pMainWindow = nullptr;
    int m_nHoverX = -4;
    int m_nHoverY = -4;
    int m_nHoverWidth = 0;
    int m_nHoverHeight = 0;
    bool m_bInColorDialog = false;
};

#endif // QSELECTCOLOR_H
