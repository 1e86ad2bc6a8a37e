// Material from files onto the page, hyperlinks, attachments, and the print, preview and mail
// entries.
#include "mainwindow.h"

#include "copyfailure.h"
#include "hardtoolbarlock.h"
#include "idrawfacade.h"
#include "ownermark.h"
#include "pathguard.h"
#include "qattachmentwidget.h"
#include "qhyperlinkwidget.h"
#include "qprintwidget.h"
#include "qsendmailwidget.h"
#include "sharedtypes.h"
#include "shellboxes.h"
#include "tagresourceitem.h"
#include "temproot.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

#include <memory>

namespace {

// Picks files and runs the modal dialogs that bring material onto the page or send the document
// out. Both file slots take their picker from makeOpenDialog, both hyperlink slots go through
// runHyperlinkDialog, and both print slots through runPrintWidget. Each dialog runs while a
// HardToolBarLock and a ToolsHidden live as locals of the calling method, so an early return on
// cancel ends them as well. Accepted input goes to the draw facade, after which the tool bar or
// the attachment list is refreshed. The picker is a Qt dialog, not the platform's own, so its
// object name and size limit take effect.
QFileDialog *makeOpenDialog(QWidget *parent, const QStringList &filters)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("insertDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowTitle(QCoreApplication::translate("MainWindow", "Open File"));
    dialog->setNameFilters(filters);
    dialog->setDirectory(QDir::homePath());
    dialog->setMaximumSize(555, 385);
    ShellBoxes::centre(dialog);
    return dialog;
}

} // namespace

void MainWindow::relistAttachments()
{
    if (m_pAttachment)
        m_pAttachment->setIndex();
}

void MainWindow::slotTemplFromFile()
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    ToolsHidden tools(this);
    // The picker also has a parent, but the unique_ptr deletes it when the slot returns; otherwise
    // one more dialog would pile up under the parent with each call. Declared last of the three,
    // it goes before the tools and the lock are released.
    std::unique_ptr<QFileDialog> dialog(makeOpenDialog(dialogParent(),
        {QStringLiteral("Image files(*.png *.bmp *.jpg *jpeg)"), QStringLiteral("The PNG image format(*.png)"),
            QStringLiteral("The BMP image format(*.bmp)"), QStringLiteral("The JPG image format(*.jpg)"),
            QStringLiteral("The JPEG image format(*.jpeg)")}));
    if (dialog->exec() != QDialog::Accepted)
        return;
    // Reached only after acceptance, so a cancelled dialog leaves the drawing mode alone.
    changeToCanDrawMode();
    getIsOpenCompiz(QString());
    // value(0) yields an empty string for an empty list, and the test below counts that as
    // success, so no failure message appears.
    const QString file = dialog->selectedFiles().value(0);
    // The page's template is the picture's copy in the working folder: with none, nothing changed.
    tagCopyFault fault;
    const bool inserted = file.isEmpty() || m_pDrawFacade->insertTemplate(file, &fault);
    updateToolBar();
    if (!inserted)
        CopyFailure::tell(dialogParent(), tr("The template could not be put on the page: "), file,
            m_pDrawFacade->getDocPath(), fault);
}

// Only the last suffix counts, in any letter case: "Set.RESITEM" gives 99, "a.b.png" gives 1. A
// name with no suffix gives 1 too.
int MainWindow::mediaKind(const QString &path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("resitem") ? 99 : 1;
}

void MainWindow::slotMediaFromFile()
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    ToolsHidden tools(this);
    // The parent follows the work mode alone here, also while the side preview shows.
    const bool preview = m_bSidePreview;
    // The flag is down for the one call to dialogParent() and back up before the dialog starts its
    // event loop.
    m_bSidePreview = false;
    // Kept in a variable because the failure message at the end must use the same parent, when the
    // flag has its old value again.
    QWidget *parent = dialogParent();
    m_bSidePreview = preview;
    std::unique_ptr<QFileDialog> dialog(makeOpenDialog(parent,
        {QStringLiteral("Files(*.png *.bmp *.jpg *.jpeg *.resitem)"), QStringLiteral("The PNG image format(*.png)"),
            QStringLiteral("The BMP image format(*.bmp)"), QStringLiteral("The JPG image format(*.jpg)"),
            QStringLiteral("The JPEG image format(*.jpeg)"), QStringLiteral("The RESITEM file format(*.resitem)")}));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    if (dialog->exec() != QDialog::Accepted)
        return;
    changeToCanDrawMode();
    getIsOpenCompiz(QString());
    const QStringList files = dialog->selectedFiles();
    QStringList notCopied;
    tagCopyFault firstFault;
    for (const QString &file : files) {
        // A new item for each file, so the resolved path and the fault read after the insert
        // cannot stem from the file before.
        tagResourceItem item;
        item.nType = mediaKind(file);
        item.strSourcePath = file;
        m_pDrawFacade->insertResourceFile(&item, false);
        // A picture is inserted from its copy in the working folder: with none, nothing was.
        if (item.nType == RES_IMAGE && !QFileInfo(item.strResolvedPath).isFile()) {
            // Only the first fault is kept, to match the file the message names. The loop goes on
            // after a failure, so the remaining files still get their turn.
            if (notCopied.isEmpty())
                firstFault = item.copyFault;
            notCopied << file;
        }
    }
    updateToolBar();
    // One message covers the whole batch: with three of five pictures failed it gives the count 3
    // and the path of the first.
    if (!notCopied.isEmpty())
        CopyFailure::tell(parent,
            notCopied.size() == 1
                ? tr("The picture could not be inserted: ")
                : tr("%n pictures could not be inserted. The first of them: ", "", int(notCopied.size())),
            notCopied.constFirst(), m_pDrawFacade->getDocPath(), firstFault);
}

// Returns false on cancel, and otherwise what the dialog's getHyperlink reports; callers use *link
// only after true. A null shown opens the dialog with no preset.
bool MainWindow::runHyperlinkDialog(tagHyperlink *link, const tagHyperlink *shown)
{
    QHyperLinkWidget dialog(dialogParent());
    dialog.setDrawFacade(m_pDrawFacade);
    dialog.init(this);
    dialog.setPageItem();
    dialog.setTreeWidgetItem();
    if (shown) {
        // The dialog gets a pointer to a local copy, so the caller's const link cannot be altered
        // through it.
        tagHyperlink copy = *shown;
        dialog.setHyperlink(&copy);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A fresh link: nothing of the shown one leaks into a kind that has no input.
    *link = tagHyperlink();
    link->pos = QPoint(0, 0);
    return dialog.getHyperlink(link);
}

void MainWindow::slotInsertHyperlink()
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    ToolsHidden tools(this);
    tagHyperlink link;
    if (!runHyperlinkDialog(&link, nullptr))
        return;
    // Kind 0 inserts nothing, while slotEditHyperlink takes the same value as the order to remove
    // the link.
    if (link.nKind != 0)
        m_pDrawFacade->insertHyperlink(&link);
    relistAttachments();
}

void MainWindow::slotEditHyperlink()
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    ToolsHidden tools(this);
    tagHyperlink current;
    const bool hasLink = m_pDrawFacade->getGraphicHyperlink(&current);
    tagHyperlink link;
    if (!runHyperlinkDialog(&link, hasLink ? &current : nullptr))
        return;
    // A link of no kind takes the object's link away.
    m_pDrawFacade->setGraphicHyperlink(link.nKind != 0 ? &link : nullptr);
    relistAttachments();
}

void MainWindow::runPrintWidget(int mode)
{
    if (!m_pDrawFacade)
        return;
    HardToolBarLock lock(this);
    ToolsHidden tools(this);
    QPrintWidget dialog(dialogParent(), m_pDrawFacade);
    dialog.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    // The preview renders every sheet before it shows: the window waits as during a save.
    dialog.setRenderHold([this] {
        auto work = std::make_shared<FileWork>(this);
        // The deleter holds the FileWork, so the work lasts as long as anyone holds the progress
        // dialog and ends after that dialog is deleted. release() hands ownership over, so there
        // is just one owner.
        return std::shared_ptr<QProgressDialog>(
            fileProgress(tr("Preparing the preview..."), progressParent(), false).release(),
            [work](QProgressDialog *progress) { delete progress; });
    });
    dialog.showDialog(mode);
}

void MainWindow::slotPrint()
{
    runPrintWidget(1);
}

void MainWindow::slotPrintPreview()
{
    runPrintWidget(0);
}

void MainWindow::slotSendEmail()
{
    HardToolBarLock lock(this);
    ToolsHidden tools(this);
    QSendMailWidget dialog(dialogParent());
    dialog.init(this);
    dialog.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    dialog.exec();
}

void MainWindow::slotMovePage()
{
    if (isShownAndVisibleMagnifier())
        slotMagnifier();
    if (m_pDrawFacade)
        m_pDrawFacade->selectMovePage();
    updateToolBar();
    updateFloatBarBtn();
}

// Removes from the untitled document's attachment folder those files whose names also occur in the
// current document's folder. If the current one lists a.pdf and b.pdf and the untitled one holds
// a.pdf and c.pdf, only a.pdf goes. The list is refreshed even when nothing may be deleted.
void MainWindow::cleanAttachment()
{
    if (!m_pDrawFacade)
        return;
    const QString root = karveloTempRoot();
    // The name is appended with no separator, so the root has to end in a slash.
    const QString untitled = root + QStringLiteral("newDocument/attachments");
    // That folder may be another login's crash copy, which this login's New must not thin out.
    if (OwnerMark::isTakenByOther(root + QStringLiteral("newDocument"), loginName())) {
        relistAttachments();
        return;
    }
    const QDir listed(m_pDrawFacade->getDocPath() + QStringLiteral("/attachments"));
    // Hidden files are listed too, or they would stay behind. The names are collected before the
    // first removal, so deleting does not disturb the loop even when both folders are the same.
    const QStringList names = listed.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::NoSort);
    for (const QString &name : names) {
        if (!PathGuard::isPlainName(name))
            continue;
        const QString path = untitled + QLatin1Char('/') + name;
        // isFile() follows a symbolic link to its target, hence the separate isSymLink() test.
        const QFileInfo info(path);
        // Only plain files of the untitled document's own folder, never through a link.
        if (info.isFile() && !info.isSymLink() && PathGuard::isInside(untitled, path))
            QFile::remove(path);
    }
    relistAttachments();
}
