// The hyperlink dialog: showing a link, reading the user's choice, and its buttons.
#include "attachmentlist.h"
#include "copyfailure.h"
#include "dialoglock.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "outsidetext.h"
#include "pathguard.h"
#include "qhyperlinkwidget.h"
#include "runnablefile.h"
#include "sharedtypes.h"
#include "tagresourceitem.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>

namespace {

// A name as the box about it shows it: written out as outside text is, but a backslash stays one,
// as it is the very character the box is about.
QString shownWithBackslashes(const QString &name)
{
    // Splitting first keeps the backslashes away from printableText; joining puts them back, and
    // the cut comes last so that it limits the whole name.
    QStringList parts = name.split(QLatin1Char('\\'));
    for (QString &part : parts)
        part = QString::fromUtf8(printableText(part));
    return OutsideText::Detail::cutInMiddle(parts.join(QLatin1Char('\\')), OutsideText::MaxShown);
}

QRect desktopRect(const QWidget *widget)
{
    const QScreen *screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

// isFile is false for a missing path or a folder. The disk is asked on each call, so getHyperlink
// gets a fresh answer and not the one from when OK was enabled.
bool QHyperLinkWidget::hardDiskFileUsable() const
{
    const QFileInfo info(ledFilePath->text());
    return !ledFilePath->text().isEmpty() && info.isFile() && !isRunnableFile(info.filePath());
}

QString QHyperLinkWidget::currentAttachmentPath() const
{
    const QModelIndex current = tableAttach->currentIndex();
    if (!current.isValid())
        return QString();
    // Column 0 holds the name, so a click on the size cell still gives the file: "a.pdf" becomes
    // "/tmp/doc/attachments/a.pdf" for a document at "/tmp/doc".
    return attachmentFolder() + m_pAttachModel->index(current.row(), 0).data().toString();
}

bool QHyperLinkWidget::attachmentRowUsable() const
{
    // The attachments lie in the working folder: only a plain file of it is judged, never a link.
    const QString path = currentAttachmentPath();
    return !path.isEmpty() && !isRunnableFile(path, PlainFile::Links::Refused, attachmentFolder());
}

void QHyperLinkWidget::applyOkRule()
{
    switch (listWidget->currentRow()) {
    case WebPage:
        btnOk->setEnabled(!ledAddress->text().isEmpty());
        break;
    case Page:
        btnOk->setEnabled(m_nSelectedPage >= 0 && m_nSelectedPage < m_pages.size());
        break;
    case HardDisk:
        btnOk->setEnabled(hardDiskFileUsable());
        break;
    case Attachment:
        btnOk->setEnabled(m_pAttachModel->rowCount() > 0 && attachmentRowUsable());
        break;
    default:
        btnOk->setEnabled(false);
        break;
    }
}

// The item is unused, as applyOkRule reads the row itself. A click on the row already current
// sends no currentRowChanged, so this slot covers it.
void QHyperLinkWidget::getListInfo(QListWidgetItem *)
{
    applyOkRule();
    update();
}

void QHyperLinkWidget::changeText(const QString &)
{
    const int row = listWidget->currentRow();
    if (row == WebPage || row == HardDisk)
        applyOkRule();
}

void QHyperLinkWidget::getItemInfo()
{
    const QList<QTreeWidgetItem *> selected = trePage->selectedItems();
    if (selected.isEmpty()) {
        m_nSelectedPage = -1;
        btnOk->setEnabled(false);
    } else {
        m_nSelectedPage = trePage->indexOfTopLevelItem(trePage->currentItem());
        // setTreeWidgetItem can change the selection while another kind is shown; a new page must
        // not enable OK for that kind.
        if (listWidget->currentRow() == Page)
            btnOk->setEnabled(m_nSelectedPage >= 0);
    }
    update();
}

void QHyperLinkWidget::changeIndex(const QModelIndex &)
{
    if (tableAttach->currentIndex().isValid()) {
        tableAttach->selectRow(tableAttach->currentIndex().row());
        btnOk->setEnabled(attachmentRowUsable());
    } else {
        btnOk->setEnabled(false);
    }
}

// Shows an existing link; init must have run, and setPageItem too if a page link is to be found.
// nKind counts from 1 and Kind from 0, so nKind 3 selects row 2, HardDisk. nKind 0 means no link
// and does not enable Delete. A null link changes nothing.
bool QHyperLinkWidget::setHyperlink(tagHyperlink *link)
{
    if (!link)
        return true;
    if (link->nKind != 0)
        btnDelete->setEnabled(true);
    // This already runs the OK rule through the connected signal, but against the old input; the
    // cases below settle it again once the target is filled in.
    listWidget->setCurrentRow(link->nKind - 1);
    // For nArea 1 this cannot uncheck a checked radIcon, as an exclusive pair keeps one button
    // checked; checking rabObject next is what moves the mark.
    radIcon->setChecked(link->nArea == 0);
    rabObject->setChecked(link->nArea == 1);
    const QString &target = link->strTarget;
    switch (link->nKind - 1) {
    case WebPage:
        ledFilePath->clear();
        ledAddress->setText(target);
        break;
    case Page: {
        const int id = target.section('/', -1).toInt();
        m_nSelectedPage = -1;
        for (int i = 0; i < m_pages.size() && m_nSelectedPage < 0; ++i) {
            if (m_pages.at(i)->getPageId() == id)
                m_nSelectedPage = i;
        }
        if (m_nSelectedPage >= 0) {
            // Blocking the signal keeps getItemInfo out; the index is already set, and OK and the
            // repaint follow below.
            const QSignalBlocker block(trePage);
            trePage->setCurrentItem(trePage->topLevelItem(m_nSelectedPage));
        }
        btnOk->setEnabled(m_nSelectedPage >= 0);
        update();
        break;
    }
    case HardDisk:
        ledAddress->clear();
        // Made here it carries "file://"; read from a document it is the bare path.
        ledFilePath->setText(target.startsWith(QLatin1String("file://")) ? target.mid(7) : target);
        break;
    case Attachment: {
        if (target.section(':', 0, 0) == QLatin1String("attachment")) {
            const QString path = target.section('/', 2);
            for (int row = 0; row < m_pAttachModel->rowCount(); ++row) {
                if (attachmentFolder() + m_pAttachModel->index(row, 0).data().toString() == path) {
                    tableAttach->setCurrentIndex(m_pAttachModel->index(row, 0));
                    tableAttach->selectRow(row);
                }
            }
        }
        // Selecting a row from code sends no clicked signal, so changeIndex does not run and OK is
        // set here.
        btnOk->setEnabled(tableAttach->currentIndex().isValid() && attachmentRowUsable());
        break;
    }
    default:
        break;
    }
    return true;
}

// The reverse of setHyperlink. Call it after the dialog is accepted, since slotOk fills
// m_strAttachedPath. Kind and area are written for any non-null link; strTarget stays as the
// caller passed it when the input is unusable, and the result is true even then.
bool QHyperLinkWidget::getHyperlink(tagHyperlink *link)
{
    if (!link)
        return true;
    const int row = listWidget->currentRow();
    link->nKind = row + 1;
    link->nArea = rabObject->isChecked() ? 1 : 0;
    switch (row) {
    case WebPage: {
        const QString address = ledAddress->text();
        if (address.isEmpty())
            break;
        // A secure address keeps its scheme; anything else is taken as a plain web address.
        const QString scheme = address.section(':', 0, 0);
        const bool keep
            = address.contains(':') && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
        link->strTarget = keep ? address : "http://" + address;
        break;
    }
    case Page:
        if (m_nSelectedPage >= 0 && m_nSelectedPage < m_pages.size())
            link->strTarget = "page://" + QString::number(m_pages.at(m_nSelectedPage)->getPageId());
        break;
    case HardDisk:
        if (rabCopyAtta->isChecked() && !m_strAttachedPath.isEmpty()) {
            link->strTarget = "attachment://" + m_strAttachedPath;
            // The row gave nKind 3, but the copied file is now an attachment, so the kind becomes
            // 4 and setHyperlink will look for it in the table.
            link->nKind = 4;
        } else if (rabShortcut->isChecked() && hardDiskFileUsable()) {
            link->strTarget = "file://" + ledFilePath->text();
        }
        break;
    case Attachment:
        if (tableAttach->currentIndex().isValid() && attachmentRowUsable())
            link->strTarget = "attachment://" + currentAttachmentPath();
        break;
    default:
        break;
    }
    return true;
}

// Accepts at once unless the file is to be copied, which happens first. If that fails, the user is
// told and the dialog stays open for another try.
void QHyperLinkWidget::slotOk()
{
    // OK is enabled only with usable input, but the file may have gone since it was typed.
    if (listWidget->currentRow() == HardDisk && rabCopyAtta->isChecked()) {
        // A path left from an earlier try would otherwise pass for the result of this one.
        m_strAttachedPath.clear();
        tagResourceItem item;
        item.nType = RES_ATTACHMENT;
        item.strSourcePath = ledFilePath->text();
        // A program is never attached; anything else is left to the copy, which says why it failed
        // (a file gone or not plain since it was typed, a working folder that cannot take it).
        const QFileInfo chosen(item.strSourcePath);
        if (m_pFacade && !item.strSourcePath.isEmpty() && !(chosen.isFile() && isRunnableFile(chosen.filePath()))) {
            m_pFacade->insertResourceFile(&item, false);
            // The outcome comes back in the item: a path counts only if a file is really there,
            // and copyFault feeds the message below.
            if (!item.strResolvedPath.isEmpty() && QFileInfo(item.strResolvedPath).isFile())
                m_strAttachedPath = item.strResolvedPath;
        }
        if (m_strAttachedPath.isEmpty()) {
            CopyFailure::tell(this, tr("The file could not be attached: "), item.strSourcePath,
                m_pFacade ? m_pFacade->getDocPath() : QString(), item.copyFault);
            return;
        }
        tellAttachedName(item.strSourcePath, m_strAttachedPath);
    }
    accept();
}

// A name a lesson cannot hold (a backslash in it) is stored under a name it can: the teacher is
// told which, since the link and the side panel show that one.
void QHyperLinkWidget::tellAttachedName(const QString &source, const QString &stored)
{
    const QString sourceName = source.mid(source.lastIndexOf('/') + 1);
    if (PathGuard::isPlainName(sourceName))
        return;
    const QString storedName = stored.mid(stored.lastIndexOf('/') + 1);
    // One arg call with both names fills %1 and %2 in a single pass, so a "%2" inside a file name
    // is left as it is.
    QMessageBox box(QMessageBox::Information, QStringLiteral("KARVELO"),
        tr("A lesson cannot keep the name \"%1\". The file is attached as \"%2\".")
            .arg(shownWithBackslashes(sourceName), OutsideText::shown(storedName)),
        QMessageBox::NoButton, this);
    box.addButton(tr("OK"), QMessageBox::AcceptRole);
    OutsideText::makePlain(&box);
    const DialogLock lock(this);
    box.exec();
}

void QHyperLinkWidget::slotCancel()
{
    reject();
}

// Unlike a chosen link, a removal is applied here: the facade gets a link of nKind 0, and the
// dialog ends with reject, as there is no link to hand back.
void QHyperLinkWidget::slotDelete()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KARVELO"), tr("Are you sure to delete the hyperlink?"),
        QMessageBox::NoButton, this);
    box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton *ok = box.addButton(tr("OK"), QMessageBox::AcceptRole);
    const QRect desk = desktopRect(this);
    box.move((desk.width() - box.width() / 2) / 2, (desk.height() - box.height() / 2) / 2);
    {
        // The braces end the lock as soon as the box closes, before the link is removed.
        const DialogLock lock(this);
        box.exec();
    }
    if (box.clickedButton() != ok)
        return;
    ledAddress->clear();
    tagHyperlink none;
    none.nKind = 0;
    none.nArea = 0;
    none.pos = QPoint(0, 0);
    if (m_pFacade)
        m_pFacade->setGraphicHyperlink(&none);
    reject();
}

void QHyperLinkWidget::slotBrowse()
{
    QFileDialog dialog(this, QStringLiteral("Open File"), QDir::currentPath(), QStringLiteral("All File (*.*)"));
    // AnyFile can also let through a name that does not exist; setText below runs changeText, and
    // the OK rule then keeps OK disabled.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setMaximumSize(578, 385);
    const QRect desk = desktopRect(this);
    dialog.move((desk.width() - dialog.width()) / 2, (desk.height() - dialog.height()) / 2);
    const DialogLock lock(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty() && !files.first().isEmpty())
        ledFilePath->setText(files.first());
}
