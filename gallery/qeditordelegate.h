#ifndef QEDITORDELEGATE_H
#define QEDITORDELEGATE_H

#include <QItemDelegate>

// The in-place caption editor of the gallery views and the page strip: a one-line editor
// placed below the icon, that writes back only a changed, non-empty text.
class QEditorDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit QEditorDelegate(QWidget *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(
        QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QWidget *m_pView;
};

#endif // QEDITORDELEGATE_H
