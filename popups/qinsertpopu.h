#ifndef QINSERTPOPU_H
#define QINSERTPOPU_H

#include "qsubpopu.h"

class QInsertResPopu;
class QInsertTemplPopu;

// Insert a page, clone it, insert media or a template (each from a sub-panel) and insert a
// hyperlink.
class QInsertPopu : public QSubPopu
{
    Q_OBJECT
public:
    explicit QInsertPopu(QMenuPopu *parent);
    // The reset before the panel shows.
    void updateBtn() { resetRows(); }
    void custMouseEvent(QMouseEvent *event, QPoint point) override;

    static QVector<PopupRow> rows();
    static PopupTraits popupTraits();

    QInsertTemplPopu *m_pInsertTemplPopu = nullptr;
    QInsertResPopu *m_pInsertResPopu = nullptr;
    // Global position of the last press, move or left release: a sub-panel opens with its bottom
    // edge at its y.
    QPoint m_ptAnchor;

public slots:
    void insertResPopuShow();
    void insertTemplPopuShow();

protected:
    void openSubPanel(int row) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void placeSubPanel(QWidget *panel);
};

#endif // QINSERTPOPU_H
