/*
 * Runs the dialog that lists external tools and lets them be added, edited, deleted and shown or
 * hidden. init() must come first: it builds and connects the form and reads the tools into
 * m_listTools, whose entries the dialog owns. Edit and Delete find a list entry by its table row,
 * while the Visible boxes find theirs by name, so a change has to reach the table, the list and
 * the box together. Changes stay in memory until the Close button writes the list; closing the
 * window by its frame rejects without writing.
 */
#include "qextendouttool.h"

#include "dialoglock.h"
#include "iexttooloptions.h"
#include "iscreentoolhost.h"
#include "outsidetext.h"
#include "qaddtoolwidget.h"
#include "taglaunchtoolinfo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

namespace {

QString extendtoolText(const char *text)
{
    return QCoreApplication::translate("Extendtool", text);
}

// Without the editable flag a cell cannot be changed in place, where the text would drift from
// m_listTools. The caller owns the item until setItem() hands it to the table.
QTableWidgetItem *fixedItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

QExtendOutTool::QExtendOutTool(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) { }

QExtendOutTool::~QExtendOutTool()
{
    qDeleteAll(m_listTools);
}

void QExtendOutTool::buildForm()
{
    setFixedSize(476, 311);
    setWindowTitle(extendtoolText("External Tool Manager"));
    m_pGroupBox = new QGroupBox(extendtoolText("External Tool List"), this);
    m_pGroupBox->setObjectName(QStringLiteral("groupBox"));
    m_pGroupBox->setGeometry(5, 10, 466, 251);
    m_pTable = new QTableWidget(0, 3, m_pGroupBox);
    m_pTable->setObjectName(QStringLiteral("tabExToolList"));
    m_pTable->setGeometry(10, 20, 355, 221);
    m_pTable->setHorizontalHeaderLabels(
        {extendtoolText("Visible"), extendtoolText("Tool Name"), extendtoolText("Tool Path")});
    m_pTable->setColumnWidth(0, 70);
    m_pTable->setColumnWidth(1, 80);
    m_pTable->setColumnWidth(2, 210);
    // The last column takes what is left: of the table's 355 pixels, 70 and 80 go to the first
    // two, so the path gets about 205 whatever width was set for it.
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->verticalHeader()->hide();
    // Positions count from the given parent. The group box starts at x 5, so its buttons at 375
    // line up with Close, which sits at 380 in the dialog itself.
    auto button = [this](const char *name, const char *text, int x, int y, QWidget *parent) {
        auto *b = new QPushButton(extendtoolText(text), parent);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, 80, 28);
        return b;
    };
    m_pBtnAdd = button("btnAddTool", "Add Tool", 375, 150, m_pGroupBox);
    m_pBtnEdit = button("btnEditTool", "Edit Tool", 375, 180, m_pGroupBox);
    m_pBtnDelete = button("btnDeleteTool", "Delete Tool", 375, 210, m_pGroupBox);
    m_pBtnClose = button("btnClose", "Close", 380, 270, this);
    enableRowButtons(false);
}

void QExtendOutTool::init(QWidget *mainWindow)
{
    m_pMainWindow = mainWindow;
    auto *host = dynamic_cast<IScreenToolHost *>(mainWindow);
    // Without a host there are no options: the list stays empty and slotClose() writes nothing.
    m_pOptions = host ? host->extToolOptions() : nullptr;
    buildForm();
    connect(m_pBtnAdd, &QPushButton::clicked, this, &QExtendOutTool::slotAdd);
    connect(m_pBtnEdit, &QPushButton::clicked, this, &QExtendOutTool::slotEdit);
    connect(m_pBtnDelete, &QPushButton::clicked, this, &QExtendOutTool::slotDelete);
    connect(m_pBtnClose, &QPushButton::clicked, this, &QExtendOutTool::slotClose);
    connect(m_pTable, &QTableWidget::itemSelectionChanged, this, qOverload<>(&QExtendOutTool::getItemInfo));
    connect(m_pTable, &QTableWidget::cellClicked, this, qOverload<int, int>(&QExtendOutTool::getItemInfo));
    // The entries are plain pointers owned here, so clearing the list alone would leak them.
    qDeleteAll(m_listTools);
    m_listTools.clear();
    if (m_pOptions) {
        m_pOptions->readTools(m_listTools);
        m_nToolCount = m_pOptions->getToolCount();
    }
    loadTool();
}

// The row must already exist. The table takes ownership of the box and both items.
void QExtendOutTool::fillRow(int row, const tagLaunchToolInfo &tool)
{
    auto *check = new QCheckBox;
    check->setStyleSheet(QStringLiteral("padding-left: 20px;"));
    // The object name is the box's only link to its tool: slotCheckClick() compares it with the
    // names in the list.
    check->setObjectName(tool.strName);
    // Set before the signal is connected, so filling a row does not count as a click.
    check->setChecked(tool.bShown);
    connect(check, &QCheckBox::toggled, this, &QExtendOutTool::slotCheckClick);
    m_pTable->setCellWidget(row, 0, check);
    m_pTable->setItem(row, 1, fixedItem(tool.strName));
    m_pTable->setItem(row, 2, fixedItem(tool.strPath));
}

void QExtendOutTool::loadTool()
{
    if (!m_pTable || m_listTools.isEmpty() || m_nToolCount < 1)
        return;
    // The count and the list come from separate calls, so the smaller one rules: a count of 5 with
    // 3 entries gives 3 rows and keeps at() in range.
    const int rows = qMin(m_nToolCount, int(m_listTools.size()));
    for (int i = 0; i < rows; ++i) {
        m_pTable->insertRow(m_pTable->rowCount());
        fillRow(m_pTable->rowCount() - 1, *m_listTools.at(i));
    }
}

// Holds the entered values until slotAdd() or slotEdit() picks them up after an accepted dialog.
void QExtendOutTool::setPending(const QString &name, const QString &path)
{
    m_strPendingName = name;
    m_strPendingPath = path;
}

// Compares the text exactly, so a difference in case or in slashes makes another path. A tool
// being edited is still in the list and matches its own path.
bool QExtendOutTool::hasToolPath(const QString &path) const
{
    for (const tagLaunchToolInfo *tool : m_listTools)
        if (tool->strPath == path)
            return true;
    return false;
}

bool QExtendOutTool::hasToolName(const QString &name) const
{
    for (const tagLaunchToolInfo *tool : m_listTools)
        if (tool->strName == name)
            return true;
    return false;
}

void QExtendOutTool::enableRowButtons(bool enabled)
{
    m_pBtnEdit->setEnabled(enabled);
    m_pBtnDelete->setEnabled(enabled);
}

void QExtendOutTool::slotAdd()
{
    QAddToolWidget dialog(this);
    dialog.init(this);
    dialog.setWindowModality(Qt::WindowModal);
    const DialogLock lock(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Created only after the dialog was accepted, so a cancel leaves nothing to free. Ownership
    // passes to m_listTools with the append.
    auto *tool = new tagLaunchToolInfo;
    tool->bShown = true;
    tool->strName = m_strPendingName;
    tool->strPath = m_strPendingPath;
    // The row goes to the end of the table just as the tool goes to the end of the list.
    const int row = m_pTable->rowCount();
    m_pTable->insertRow(row);
    fillRow(row, *tool);
    m_listTools.append(tool);
}

void QExtendOutTool::slotEdit()
{
    // The row is read before the dialog opens and used for both table and list afterwards. A
    // current row can remain with nothing selected, so both are tested.
    const int row = m_pTable->currentRow();
    if (m_pTable->selectedItems().isEmpty() || row < 0)
        return;
    QAddToolWidget dialog(this);
    dialog.init(this);
    dialog.setWindowTitle(QCoreApplication::translate("Dialog", "Edit tool"));
    if (row < m_listTools.size()) {
        dialog.setToolName(m_listTools.at(row)->strName);
        dialog.setToolPath(m_listTools.at(row)->strPath);
    }
    const DialogLock lock(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // setItem() deletes the item it replaces. The Visible box is left in place and keeps its
    // state.
    m_pTable->setItem(row, 1, fixedItem(m_strPendingName));
    m_pTable->setItem(row, 2, fixedItem(m_strPendingPath));
    if (row < m_listTools.size()) {
        m_listTools.at(row)->strName = m_strPendingName;
        m_listTools.at(row)->strPath = m_strPendingPath;
    }
    // The box must take the new name too; under the old one its next toggle would no longer find
    // this tool.
    if (QWidget *check = m_pTable->cellWidget(row, 0))
        check->setObjectName(m_strPendingName);
}

void QExtendOutTool::slotDelete()
{
    const int row = m_pTable->currentRow();
    if (m_pTable->selectedItems().isEmpty() || row < 0)
        return;
    const QTableWidgetItem *nameItem = m_pTable->item(row, 1);
    const QString name = nameItem ? nameItem->text() : QString();
    QMessageBox box(QMessageBox::Warning, tr("KARVELO"),
        QStringLiteral("Are you sure you want to delete the tool:\n") + OutsideText::shown(name), QMessageBox::NoButton,
        this);
    box.setObjectName(QStringLiteral("deleteQuestion"));
    box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton *ok = box.addButton(tr("OK"), QMessageBox::AcceptRole);
    QAddToolWidget::prepareBox(&box);
    const DialogLock lock(this);
    box.exec();
    // Anything but OK, Escape included, leaves the tool alone.
    if (box.clickedButton() == ok) {
        // takeAt() only unlinks the entry, so it is deleted here. Taking index 1 out of three
        // moves the third to 1 in the list, and removeRow() does the same in the table.
        if (row < m_listTools.size())
            delete m_listTools.takeAt(row);
        m_pTable->removeRow(row);
    }
    if (m_pTable->rowCount() == 0)
        enableRowButtons(false);
}

void QExtendOutTool::slotCheckClick(bool checked)
{
    // sender() is null when the slot is called directly and not through a signal, and then no name
    // is known.
    const QObject *check = sender();
    if (!check)
        return;
    // Tools of one name share their Visible box.
    for (tagLaunchToolInfo *tool : std::as_const(m_listTools))
        if (tool->strName == check->objectName())
            tool->bShown = checked;
}

void QExtendOutTool::getItemInfo()
{
    if (m_pTable->selectedItems().isEmpty() && m_pTable->currentRow() < 0)
        return;
    // Widens the selection to the whole row. This can raise the selection signal again, but by
    // then the row is already selected, so the calls come to an end.
    m_pTable->selectRow(m_pTable->currentRow());
    enableRowButtons(true);
}

// The click variant trusts the row the signal brings and not the table's current row.
void QExtendOutTool::getItemInfo(int row, int)
{
    if (row < 0)
        return;
    m_pTable->selectRow(row);
    enableRowButtons(true);
}

// The only place where the list is written back, with the Visible states set since init().
void QExtendOutTool::slotClose()
{
    if (m_pOptions)
        m_pOptions->writeTools(m_listTools, true);
    accept();
}

// Ends the dialog as rejected, so what was changed in the list is dropped with it.
void QExtendOutTool::closeEvent(QCloseEvent *event)
{
    reject();
    event->accept();
}
