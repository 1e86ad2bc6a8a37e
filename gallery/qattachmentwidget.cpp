/*
 * Shows the files of the open document's attachment folder in a read-only table of names and
 * sizes. setIndex() looks the folder up through the main window's draw facade, reads it and
 * refills the model, so it has to be called again whenever the document or its attachments change.
 */
#include "qattachmentwidget.h"

#include "attachmentlist.h"
#include "idrawfacade.h"
#include "idrawfacadehost.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

// The given parent is only remembered as the main window; the widget itself starts without a Qt
// parent, so that window does not delete it unless it is reparented later.
QAttachmentWidget::QAttachmentWidget(QWidget *parent, Qt::WindowFlags) : QWidget(nullptr), m_pMainWindow(parent)
{
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    tableView = new QTableView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    verticalLayout->addWidget(tableView);
    m_pModel = new QStandardItemModel(0, 2, tableView);
    m_pModel->setHeaderData(0, Qt::Horizontal, tr("File"), Qt::EditRole);
    m_pModel->setHeaderData(1, Qt::Horizontal, tr("Size"), Qt::EditRole);
    tableView->setModel(m_pModel);
    tableView->verticalHeader()->hide();
    tableView->setColumnWidth(0, 80);
    tableView->setColumnWidth(1, 70);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView *header = tableView->horizontalHeader();
    header->setCascadingSectionResizes(true);
    header->setStretchLastSection(true);
    header->setMinimumSectionSize(50);
    connect(tableView, &QTableView::clicked, this, &QAttachmentWidget::changeIndex);
}

// Empty when the main window is no facade host, has no facade, or the document has no path.
QString QAttachmentWidget::attachmentFolder() const
{
    // The document keeps its attachments in its own working folder, whatever its file is called.
    auto *host = dynamic_cast<IDrawFacadeHost *>(m_pMainWindow);
    IDrawFacade *facade = host ? host->drawFacade() : nullptr;
    if (!facade)
        return QString();
    const QString docPath = facade->getDocPath();
    return docPath.isEmpty() ? QString() : docPath + QStringLiteral("/attachments/");
}

void QAttachmentWidget::setIndex()
{
    const QString folder = attachmentFolder();
    // An empty path must not reach QDir, which would list the program's current directory.
    m_listFiles = folder.isEmpty() ? QFileInfoList() : AttachmentList::readFolder(folder);
    // The old list's size tells how many rows to remove: after 3 files, a folder of 5 loses 3 rows
    // and gains 5. Row 0 then shows the last entry of m_listFiles.
    AttachmentList::fill(m_pModel, m_listOldFiles.size(), m_listFiles);
    m_listOldFiles = m_listFiles;
}

void QAttachmentWidget::changeIndex(const QModelIndex &index)
{
    if (index.row() >= 0)
        tableView->selectRow(index.row());
}
