#ifndef QTEXTBOXPROPERTIES_H
#define QTEXTBOXPROPERTIES_H

#include "sharedtypes.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QPen>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

// The "Textbox Properties" dialog: the border (none or a line style, colour and width) and the
// fill of the text box, with a live preview.
class QTextboxProperties : public QDialog
{
    Q_OBJECT

public:
    explicit QTextboxProperties(QWidget *parent);

    void setTextFrame(tagTextFrame frame);
    tagTextFrame getTextFrame() const;

    // What the dialog shows, for the program's own tests.
    QComboBox *frameBox() const { return m_pFrameBox; }
    QSpinBox *widthSpinBox() const { return m_pspbStrokeWidth; }
    QSlider *widthSlider() const { return m_phorSliderStrokeWidth; }
    const QList<QRect> &cells() const { return m_cells; }
    QColor borderColor() const { return m_borderColor; }
    QColor fillColor() const { return m_fillColor; }
    QRect borderSelection() const { return m_borderSelection; }
    QRect fillSelection() const { return m_fillSelection; }
    QRect hoverCell() const { return m_hoverCell; }
    QRect previewFillRect() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    // Hides QWidget::update(): every caller repaints explicitly.
    void update(int index);
    void slotSpinBoxValueChanged(int value);
    void slotSliderValueChanged(int value);
    void slotOk();
    void slotCancel();

private:
    void initStrokeandFillList();
    QPixmap comboboxPixmap(int style) const;

    QComboBox *m_pFrameBox = nullptr;
    QLabel *m_pLabel = nullptr;
    QLabel *m_pLabel2 = nullptr;
    QSpinBox *m_pspbStrokeWidth = nullptr;
    QSlider *m_phorSliderStrokeWidth = nullptr;
    QLabel *m_pLabel3 = nullptr;
    QLabel *m_pLabel4 = nullptr;
    QLabel *m_pLabel5 = nullptr;
    QPushButton *m_pOk = nullptr;
    QPushButton *m_pCancel = nullptr;
    QList<QRect> m_cells; // 0-29 border, 30-59 fill, 60 border "more...", 61 "No Fill", 62 fill "more..."
    QMap<int, QColor> m_colors;
    int m_nOriginX = 0;
    int m_nOriginY = 0;
    QRect m_borderSelection;
    QRect m_fillSelection;
    QRect m_hoverCell;
    int m_nBorderCell = 0;
    int m_nFillCell = 59;
    QColor m_borderColor;
    QColor m_fillColor;
    int m_nBorderWidth = 1;
    QPen m_pen;
    bool m_bNoBorder = true;
    bool m_bNoFill = true;
};

#endif // QTEXTBOXPROPERTIES_H
