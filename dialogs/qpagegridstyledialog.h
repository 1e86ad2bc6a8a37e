/*
 * Holds the state of the page-grid dialog: the pen and two spacings being edited, the painted
 * colour cells, and the boxes that change them. Slots and mouse events alter this state,
 * paintEvent() draws it and slotOk() passes it to the facade. The public getters show the values
 * as edited so far, whether or not they have been applied.
 */
#ifndef QPAGEGRIDSTYLEDIALOG_H
#define QPAGEGRIDSTYLEDIALOG_H

#include <QColor>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QPen>
#include <QPixmap>
#include <QRect>
#include <memory>

class IDrawFacade;
class QComboBox;
class QIntValidator;
class QLabel;
class QPushButton;
class QStyle;

// "Page Grid": colour, line style, width and spacings of the current page's grid.
class QPageGridStyleDialog : public QDialog
{
    Q_OBJECT

public:
    QPageGridStyleDialog(IDrawFacade *facade, QWidget *parent);
    ~QPageGridStyleDialog() override;

    // A line sample of the style and width boxes: kind 0-4 is the pen style minus one.
    static QPixmap comboboxPixmap(int kind, int width, bool withNumber);

    // Both spacings are ten times the number shown in their boxes.
    int horizontalSpacing() const { return m_nHorSpacing; }
    int verticalSpacing() const { return m_nVerSpacing; }
    QPen gridPen() const { return m_gridPen; }
    QRect selectedCell() const { return m_selected; }
    // An index outside the list gives a null rectangle.
    QRect cellRect(int index) const { return m_cells.value(index); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void horSpacingChanged(const QString &text);
    void verSpacingChanged(const QString &text);
    // These two ignore empty text and pass the rest to the slots above.
    void horSpacingTextEditChanged(const QString &text);
    void verSpacingTextEditChanged(const QString &text);
    void currentStyleChanged(int index);
    void strokeWidthChanged(int index);
    void slotOk();
    void slotRecover();

private:
    void initColorGrid();
    void readCurrentGrid();
    void setComboxStyleCurrentIndex();
    void setComboxWidthCurrentIndex();
    void setComboxHSpacingCurrentIndex(int spacing);
    void setComboxVSpacingCurrentIndex(int spacing);
    QComboBox *makeSpacingBox(const QRect &geometry, QIntValidator *validator);
    int cellAt(QPoint pos) const;

    QLabel *m_pColorLabel = nullptr;
    QLabel *m_pStyleLabel = nullptr;
    QComboBox *m_pStyleBox = nullptr;
    QLabel *m_pWidthLabel = nullptr;
    QComboBox *m_pWidthBox = nullptr;
    QLabel *m_pVerLabel = nullptr;
    QComboBox *m_pVerBox = nullptr;
    QLabel *m_pHorLabel = nullptr;
    QComboBox *m_pHorBox = nullptr;
    QPushButton *m_pCancel = nullptr;
    QPushButton *m_pOk = nullptr;
    QPushButton *m_pRecover = nullptr;
    QList<QRect> m_cells; // the 30 colour cells, then the "More..." box
    // Keyed by cell index, 0 to 29.
    QMap<int, QColor> m_colors;
    QRect m_selected;
    // Null while no cell is framed.
    QRect m_hover;
    // Invalid until a grid is loaded or a colour chosen; the colour dialog starts on it.
    QColor m_current;
    QPen m_gridPen;
    int m_nHorSpacing = 50;
    int m_nVerSpacing = 50;
    // The boxes use these without owning them, so the validators must outlive the boxes.
    std::unique_ptr<QIntValidator> m_pHorValidator;
    std::unique_ptr<QIntValidator> m_pVerValidator;
    std::unique_ptr<QStyle> m_pLineBoxStyle; // shared by the style and width boxes
    // Not owned, and may be null.
    IDrawFacade *m_pFacade = nullptr;
};

#endif // QPAGEGRIDSTYLEDIALOG_H
