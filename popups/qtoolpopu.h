#ifndef QTOOLPOPU_H
#define QTOOLPOPU_H

#include "qsubpopu.h"

#include <QVector>

// The presentation tools, then one row per external program the user marked as shown, and last
// "External Tool...", which opens their manager. The panel grows by a row per shown program.
class QToolPopu : public QSubPopu
{
    Q_OBJECT
public:
    explicit QToolPopu(QWidget *parent);

    // Rebuilds the external-program rows from the store; the opener sizes the panel from their
    // count.
    void addOutTool();
    // Hides the external-program rows; they are replaced at the next rebuild.
    void deleteOutTool();
    // The reset before the panel shows.
    void updateToolBtn();
    int outToolCount() const { return m_nOutToolCount; }
    // The row of the point: fixed rows, then the external rows, then "External Tool...".
    int rowAt(QPoint point) const override;
    QRect rowBand(int row) const override;

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();

    QVector<QDrapButton *> m_vecOutToolBtn;
    int m_nOutToolCount = 0;
    int m_nToolCount = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Table index of "External Tool...".
    static constexpr int kExterToolRow = 11;
    // Band of the k-th external row (k from 0), below the fixed rows.
    QRect outToolBand(int k) const { return QRect(0, 330 + 30 * k, 180, 30); }
    int outToolAt(QPoint point) const;
    QStringList m_listOutToolNames;
};

#endif // QTOOLPOPU_H
