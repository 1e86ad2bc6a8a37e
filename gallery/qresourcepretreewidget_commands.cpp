// The category commands of the tree's menu: add, rename, delete, import and export.
#include "dialoglock.h"
#include "outsidetext.h"
#include "qaddcategorydialog.h"
#include "qgalleryresourcemgr.h"
#include "qresourcepretreewidget.h"
#include "qtreewidgetitemcustom.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>

#include <memory>

namespace {

// A busy window over the tree while the store works; no cancel button.
std::unique_ptr<QProgressDialog> busyWindow(QWidget *parent, const QString &label)
{
    // A range of 0 to 0 makes the bar show activity instead of a percentage. The window stays
    // until the returned pointer is reset or goes out of scope, so the caller must keep it for as
    // long as the store works.
    auto progress = std::make_unique<QProgressDialog>(label, QString(), 0, 0, parent, Qt::FramelessWindowHint);
    progress->setWindowModality(Qt::WindowModal);
    progress->setValue(1);
    return progress;
}

// The package file to read or write; empty when the dialog was cancelled.
QString askPackageFile(QWidget *parent, const QString &title, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(title);
    dialog.setAcceptMode(mode);
    dialog.setDirectory(QDir::homePath());
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setMaximumSize(555, 385);
    dialog.setNameFilter(QStringLiteral("Resources (*.kvc)"));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize desk = screen->geometry().size();
        // Centres by the size left after the maximum was applied: a 555 x 385 dialog on a 1920 x
        // 1080 screen goes to 682, 347.
        dialog.move((desk.width() - dialog.width()) / 2, (desk.height() - dialog.height()) / 2);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

// The text serves as a translation key, so callers pass the untranslated literal, as
// exportResources does.
void QResourcePreTreeWidget::showWarning(const QString &text)
{
    const DialogLock lock(this);
    OutsideText::warning(this, tr("KARVELO"), tr(qPrintable(text)), QMessageBox::Yes, QMessageBox::Yes);
}

// Looks for name among the siblings of the current item, or among the roots when it is one itself.
// The item is left out, so keeping its own name is no clash; the match is exact, upper and lower
// case included.
bool QResourcePreTreeWidget::isNameExists(const QString &name) const
{
    const QTreeWidgetItem *current = currentItem();
    if (!current)
        return false;
    const QTreeWidgetItem *parent = current->parent();
    const int count = parent ? parent->childCount() : topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *sibling = parent ? parent->child(i) : topLevelItem(i);
        if (sibling != current && sibling->text(0) == name)
            return true;
    }
    return false;
}

bool QResourcePreTreeWidget::renameCaption(const QString &name)
{
    return m_pGalleryMgr->modifyClassifyName(getPathByModelIndex(currentIndex()), name);
}

void QResourcePreTreeWidget::insertRow()
{
    // The menu opens only beside a current item; without one there is no parent to add to.
    auto *parent = static_cast<QTreeWidgetItemCustom *>(currentItem());
    if (!parent)
        return;
    const DialogLock lock(this);
    hideTools();
    QAddCategoryDialog dialog(this);
    dialog.m_pLedParentName->setText(parent->text(0));
    dialog.setTreeItem(parent);
    if (dialog.exec() == QDialog::Accepted) {
        const QString name = dialog.m_pLedNewCategoryName->text();
        // The store goes first: the tree gets a row only for a category the store accepted. The
        // path must be read while the parent is still current, because setCurrentCustomItem below
        // moves on to the new item.
        if (m_pGalleryMgr->addClassify(getPathByModelIndex(currentIndex()), name)) {
            auto *item = new QTreeWidgetItemCustom(parent);
            item->setText(0, name);
            item->m_pTree = this;
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
            parent->setExpanded(true);
            setCurrentCustomItem(item);
        }
        viewport()->update();
    }
    showTools();
}

void QResourcePreTreeWidget::modifyRow()
{
    editItem(currentIndex());
}

void QResourcePreTreeWidget::editItem(const QModelIndex &index)
{
    // KeepEmptyParts makes a root one part and a category two or more: "Mine" gives 1, "Mine/Maps"
    // gives 2. An empty path also gives 1, so no editor opens for it.
    const QStringList parts = getPathByModelIndex(currentIndex()).split(QLatin1Char('/'), Qt::KeepEmptyParts);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    // Roots keep their names; the public library's names change only for an administrator.
    if (parts.size() > 1 && (isAdministrator() || !currentInPublicLibrary())) {
        edit(index);
        return;
    }
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void QResourcePreTreeWidget::removeRow()
{
    QTreeWidgetItem *item = currentItem();
    if (!item)
        return;
    const DialogLock lock(this);
    const int answer = OutsideText::warning(this, tr("Delete Classify"),
        tr("Do you want to delete the classify:") + OutsideText::shown(item->text(0)) + QStringLiteral(" ?"),
        QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer != QMessageBox::Yes)
        return;
    auto progress = busyWindow(this, tr("Delete Classify..."));
    QTreeWidgetItem *parent = item->parent();
    // A root has no parent, and the order of the tests keeps the store from being asked to remove
    // one. When the store refuses, the row stays.
    if (!parent || !m_pGalleryMgr->removeClassify(getPathByModelIndex(currentIndex())))
        return;
    const int row = parent->indexOfChild(item);
    // The selection goes to the row after, else the row before, else the parent: of three rows,
    // deleting row 1 picks row 2, and deleting row 2 picks row 1. It is chosen before the delete,
    // while the row numbers still hold, and cannot be null, which setCurrentCustomItem takes as a
    // request for the user's own library.
    QTreeWidgetItem *next = row + 1 < parent->childCount() ? parent->child(row + 1)
        : row > 0                                          ? parent->child(row - 1)
                                                           : parent;
    // Comes before the delete, since the tree keeps raw item pointers such as m_pCurItem, which
    // must not outlive the item.
    forgetItem(item);
    delete item;
    setCurrentCustomItem(static_cast<QTreeWidgetItemCustom *>(next));
}

void QResourcePreTreeWidget::importResources()
{
    auto *current = static_cast<QTreeWidgetItemCustom *>(currentItem());
    const DialogLock lock(this);
    hideTools();
    const QString file = askPackageFile(this, tr("Import Resources"), QFileDialog::AcceptOpen);
    if (file.isEmpty() || !current) {
        showTools();
        return;
    }
    const QFileInfo info(file);
    // suffix() is the part after the last dot, compared with its case: "a.b.kvc" passes, "a.KVC"
    // is refused.
    if (!info.exists() || info.suffix() != QLatin1String("kvc")) {
        OutsideText::warning(this, tr("KARVELO"), tr("The file hasn't existed or it's suffix isn't kvc!"),
            QMessageBox::Yes, QMessageBox::Yes);
        showTools();
        return;
    }
    auto progress = busyWindow(this, tr("Import Resources..."));
    current->setExpanded(true);
    const bool imported
        = m_pGalleryMgr->importResourcesToGallery(this, current, getPathByModelIndex(currentIndex()), file);
    progress.reset();
    if (!imported) {
        // The reason, not only the failure: the teacher can mend a package or a category only knowing which.
        const QString why = m_pGalleryMgr->importRefusal();
        QString text = tr("The resources could not be imported!");
        if (!why.isEmpty())
            text += QLatin1Char('\n') + why;
        // Shown directly because the text is already translated; showWarning would look it up as a
        // key.
        OutsideText::warning(this, tr("KARVELO"), text, QMessageBox::Yes, QMessageBox::Yes);
    }
    showTools();
}

void QResourcePreTreeWidget::exportResources()
{
    const DialogLock lock(this);
    hideTools();
    const QString file = askPackageFile(this, tr("Export Resources"), QFileDialog::AcceptSave);
    if (!file.isEmpty()) {
        auto progress = busyWindow(this, tr("Export Resources..."));
        const bool exported = m_pGalleryMgr->exportResourcesFromGallery(getPathByModelIndex(currentIndex()), file);
        // The busy window goes before showWarning opens its box. showWarning takes a second
        // DialogLock inside the one held here.
        progress.reset();
        if (!exported)
            showWarning(QStringLiteral("The resources could not be exported!"));
    }
    showTools();
}
