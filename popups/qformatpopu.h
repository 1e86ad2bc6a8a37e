#ifndef QFORMATPOPU_H
#define QFORMATPOPU_H

#include "qsubpopu.h"

class QPageGridPopu;

// The page title, the page-grid panel and the page's background colour.
class QFormatPopu : public QSubPopu
{
    Q_OBJECT
public:
    explicit QFormatPopu(QWidget *parent);
    // The reset before the panel shows.
    void updateFormatBtn() { resetRows(); }
    void custMouseEvent(QMouseEvent *event, QPoint point) override;

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();

    // Set by the background row; the palette's "background" command then opens its colour picker
    // at the last pointer position over this panel and clears it.
    bool m_bBackgroundPos = false;
    // Global position of the last move over the panel.
    QPoint m_ptLastMouse;
    QPageGridPopu *m_pPageGridPopu = nullptr;

public slots:
    void backgroundPostion();
    void showPageGridPopu();

protected:
    void openSubPanel(int row) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

#endif // QFORMATPOPU_H
