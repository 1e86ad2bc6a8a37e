#ifndef QRESOURCEPRETREEWIDGET_H
#define QRESOURCEPRETREEWIDGET_H

#include <QList>
#include <QString>
#include <QTreeWidget>

class QGalleryResourceMgr;
class QTreeWidgetItemCustom;
struct tagResourceItems;

// The gallery's category tree: one column, no header, and one store that it owns.
class QResourcePreTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit QResourcePreTreeWidget(const QString &appDir, QWidget *parent = nullptr);
    ~QResourcePreTreeWidget() override;

    QGalleryResourceMgr *store() const;
    QTreeWidgetItemCustom *currentCustomItem() const;
    // The display path of an item: its names from the root down, joined by "/".
    static QString displayPath(const QTreeWidgetItem *item);
    // Makes item current and lists its category.
    void setCurrentCustomItem(QTreeWidgetItemCustom *item);
    // The items of the current category as last listed; the tree owns them and their images.
    const QList<tagResourceItems *> &listedItems() const;

private:
    void clearListed();

    QList<tagResourceItems *> m_listed;
    QGalleryResourceMgr *m_pStore = nullptr;
    QTreeWidgetItemCustom *m_pCurrent = nullptr;
};

#endif // QRESOURCEPRETREEWIDGET_H
