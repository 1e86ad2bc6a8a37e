#ifndef QTEXTEDITSYMBOLDIALOG_H
#define QTEXTEDITSYMBOLDIALOG_H

#include <QDialog>
#include <QList>
#include <QMap>

// The popup grid of forty characters behind the "Special Character" button.
class QTextEditSymbolDialog : public QDialog
{
public:
    explicit QTextEditSymbolDialog(QWidget *parent);

    void init();
    QString getSymbol() const { return m_strSymbol; }
    const QList<QRect> &cells() const { return m_cells; }
    QRect hoverRect() const { return m_hover; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_pParent = nullptr;
    QList<QRect> m_cells; // 40 cells, then the frame
    QMap<int, QString> m_symbols;
    QRect m_hover;
    QString m_strSymbol;
};

#endif // QTEXTEDITSYMBOLDIALOG_H
