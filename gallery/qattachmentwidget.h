#ifndef QATTACHMENTWIDGET_H
#define QATTACHMENTWIDGET_H

#include <QFileInfoList>
#include <QWidget>

class QModelIndex;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;

// The side panel's attachment tab: the files of the open document's attachment folder with their
// sizes. It only lists; the hyperlink commands add and remove the files.
class QAttachmentWidget : public QWidget
{
    Q_OBJECT

public:
    // parent is the main window, reached for its drawing facade; the side panel's layout makes the
    // widget its child.
    explicit QAttachmentWidget(QWidget *parent = nullptr, Qt::WindowFlags f = {});

    // Lists the folder again; the rows of the previous listing go first.
    void setIndex();

public slots:
    void changeIndex(const QModelIndex &index);

private:
    QString attachmentFolder() const;

    QWidget *m_pMainWindow = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QTableView *tableView = nullptr;
    QStandardItemModel *m_pModel = nullptr;
    QFileInfoList m_listFiles;
    QFileInfoList m_listOldFiles;
};

#endif // QATTACHMENTWIDGET_H
