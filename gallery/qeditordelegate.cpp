/*
 * Carries a caption edit from opening the field to storing its text. The view kept at construction
 * decides the details: the length limit, the placement and the refresh after a commit depend on
 * whether it casts to a tree or a list.
 */
#include "qeditordelegate.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

QEditorDelegate::QEditorDelegate(QWidget *view) : QItemDelegate(view), m_pView(view) { }

QWidget *QEditorDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    auto *editor = new QLineEdit(parent);
    editor->setFrame(true);
    editor->setMaxLength(qobject_cast<QTreeWidget *>(m_pView) ? 128 : 17);
    return editor;
}

void QEditorDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(index.model()->data(index, Qt::EditRole).toString());
}

void QEditorDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    // setText clears the modified flag and typing sets it, so an editor opened and closed
    // untouched leaves the model alone.
    if (!line || !line->isModified() || line->text().isEmpty())
        return;
    model->setData(index, line->text(), Qt::EditRole);
    if (auto *list = qobject_cast<QListWidget *>(m_pView)) {
        list->viewport()->repaint();
        list->reset();
    }
}

void QEditorDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index)
    QRect rect = option.rect;
    auto *list = qobject_cast<QListWidget *>(m_pView);
    if (list && list->viewMode() == QListView::IconMode)
        rect.setTop(rect.top() + list->iconSize().height() + 3);
    // In an icon-mode list with 48-pixel icons, an item at top 10 gets an editor from 61 to 77, 17
    // pixels high.
    rect.setBottom(rect.top() + 16);
    editor->setGeometry(rect);
}
