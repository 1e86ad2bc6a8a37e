#ifndef QTEXTCOLORDIALOG_H
#define QTEXTCOLORDIALOG_H

#include <QColor>
#include <QDialog>
#include <QList>
#include <QMap>

// The popup of the text colour button: the 30 text colours and "More..." for any other.
class QTextColorDialog : public QDialog
{
public:
    explicit QTextColorDialog(QWidget *parent);

    void init();
    QColor getColor() const { return m_color; }
    const QList<QRect> &cells() const { return m_cells; }
    QRect hoverCell() const { return m_hover; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_pParent = nullptr;
    QList<QRect> m_cells; // 0-29 swatches, 30 "More...", 31 the border
    QMap<int, QColor> m_colors;
    QRect m_hover;
    QColor m_color;
    int m_nLastIndex = 1;
};

#endif // QTEXTCOLORDIALOG_H
