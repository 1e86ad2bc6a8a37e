// Auto-save: the restore offer at start-up, the arming for the open document, the timer slot
// and the Autosave dialog's command.
#include "mainwindow.h"

#include "hardtoolbarlock.h"
#include "iautosaveoptions.h"
#include "idrawfacade.h"
#include "ioptionsmgr.h"
#include "iuseroptions.h"
#include "outsidetext.h"
#include "ownermark.h"
#include "pathguard.h"
#include "qautosavedialog.h"
#include "shellboxes.h"
#include "temproot.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {
// The dialog's range: a stored 0 would save without pause, a huge value would overflow.
constexpr int kMinInterval = 1;
constexpr int kMaxInterval = 25;
// A write held back by a running command is tried again this much later.
constexpr int kRetryMs = 1000;
} // namespace

IAutoSaveOptions *MainWindow::autoSaveOptions()
{
    IOptionsMgr *options = m_pDrawFacade ? m_pDrawFacade->getOptionsMgr() : nullptr;
    return options ? options->getAutoSaveOptions() : nullptr;
}

int MainWindow::autoSavePeriod(int storedMinutes)
{
    return qBound(kMinInterval, storedMinutes, kMaxInterval) * 60000;
}

bool MainWindow::isOfferableCopy(const QString &path)
{
    // The restore path ends in a delete: only a working folder of this user is acceptable.
    if (!PathGuard::isInside(karveloTempRoot(), path)) {
        qWarning("The stored restore path %s is not a working folder; it is ignored.", qPrintable(path));
        return false;
    }
    // A folder another login auto-saved is that login's crash copy: never offered, never deleted
    // here. A mark that is no plain file is nobody's: the copy is offered, and marked afresh.
    const OwnerMark::Owner owner = OwnerMark::ownerOf(path, loginName());
    if (owner == OwnerMark::Owner::Damaged)
        qWarning("The owner mark of the stored restore path %s is damaged; the copy is offered.", qPrintable(path));
    if (owner == OwnerMark::Owner::Other) {
        qWarning("The stored restore path is a working folder of another login; nothing is offered.");
        return false;
    }
    // A folder that is gone, or holds no lesson (an open that died before it unpacked one), has
    // nothing to give back: restoring it would pass an empty document off as the teacher's work.
    // Only the system's word that there is no page list says so: one that cannot be looked at now
    // (a read error) may hold the teacher's work, and its restore tells whether it can be read.
    struct stat manifest;
    if (::lstat(QFile::encodeName(path + QStringLiteral("/manifest.xml")).constData(), &manifest) != 0) {
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR) {
            qWarning("The page list of the stored restore path %s cannot be looked at now (%s); it is kept.",
                qPrintable(path), std::strerror(error));
            return true;
        }
    } else if (S_ISREG(manifest.st_mode)) {
        return true;
    }
    qWarning("The stored restore path %s holds no lesson; nothing is offered.", qPrintable(path));
    return false;
}

void MainWindow::restoreOrStartDocument()
{
    IAutoSaveOptions *autoSave = autoSaveOptions();
    // The records as they are now: the folder of the last run first, then the copies kept from
    // runs before it and those of other windows of this login. The newest free one is offered
    // now, the others stay kept for later starts.
    QStringList stored = autoSave ? autoSave->getKeptPaths() : QStringList();
    if (autoSave && !autoSave->getRestorePath().isEmpty())
        stored.prepend(autoSave->getRestorePath());
    m_keptCopies.clear();
    QStringList dropped;
    QString path;
    for (const QString &entry : std::as_const(stored)) {
        const bool known = std::any_of(m_keptCopies.cbegin(), m_keptCopies.cend(),
            [&entry](const QString &kept) { return QDir::cleanPath(kept) == QDir::cleanPath(entry); });
        if (known || QDir::cleanPath(entry) == QDir::cleanPath(path))
            continue;
        // A folder another running window of this user works in is no crash copy: its entry
        // stays, for a later start should that window die, and it is neither offered nor deleted now.
        if (PathGuard::isInside(karveloTempRoot(), entry) && KarveloWorkingFolder::isInUse(entry)) {
            qWarning("The stored restore path %s is in use by another window; it is not offered.", qPrintable(entry));
        } else if (!isOfferableCopy(entry)) {
            dropped.append(entry);
        } else if (path.isEmpty()) {
            path = entry;
        } else {
            m_keptCopies.append(entry);
        }
    }
    // The copy offered is this window's entry from now on: it goes when it is declined, and is
    // the restored document's own otherwise.
    m_strOwnRestorePath = path;
    if (autoSave && (!dropped.isEmpty() || !path.isEmpty()) && !autoSave->changeRestorePaths(dropped, path))
        warnRecordsUnsaved();
    if (path.isEmpty()) {
        m_pDrawFacade->newFile(QSize(-1, -1));
        return;
    }
    QMessageBox box(QMessageBox::Warning, tr("KARVELO"),
        tr("Restore file!\nFile has not been saved correctly in last exit, do you want to restore the file?"),
        QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("restoreQuestion"));
    box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton *restore = box.addButton(tr("Restore"), QMessageBox::AcceptRole);
    box.setDefaultButton(restore);
    ShellBoxes::placeMessageBox(&box);
    const HardToolBarLock lock(this);
    box.exec();
    if (box.clickedButton() == restore) {
        {
            const FileWork work(this);
            const std::unique_ptr<QProgressDialog> progress = fileProgress(tr("Open files..."), this, false);
            m_pDrawFacade->openDoc(path, true, progress.get());
        }
        // A folder that could not be read now (one failed read of its page list will do) was not
        // restored: the new document beside it is not the teacher's work, and the copy is kept
        // and offered again, whatever becomes of that document.
        if (QDir::cleanPath(m_pDrawFacade->getDocPath()) != QDir::cleanPath(path)) {
            // Kept in the records for a later start: no longer this window's entry to drop.
            m_strOwnRestorePath.clear();
            m_keptCopies.prepend(path);
            m_bRestoreFailed = true;
            ShellBoxes::showOkAboutFile(this, QMessageBox::Warning,
                tr("The lesson kept from the last exit could not be restored: its page list cannot be read now.\nIt "
                   "is kept and offered again at the next start."),
                path, tr("OK"), QStringLiteral("restoreFailedBox"));
            return;
        }
        m_pDrawFacade->setFileModified(true);
        updateToolBar();
        m_bRestored = true;
    } else {
        m_pDrawFacade->removeDoc(path);
        m_pDrawFacade->newFile(QSize(-1, -1));
    }
}

bool MainWindow::openStartDocument(const QString &path)
{
    // A restored crash copy is guarded like any modified document before the named one replaces it.
    if (m_bRestored && m_pDrawFacade && m_pDrawFacade->isFileModified()) {
        m_bOpeningDoc = true;
        const bool go = maybeFileSave();
        m_bOpeningDoc = false;
        if (!go)
            return false;
    }
    return openDocument(path, shownWindow());
}

void MainWindow::commitAutoSave(IAutoSaveOptions *autoSave)
{
    if (!autoSave->save())
        warnRecordsUnsaved();
}

void MainWindow::warnRecordsUnsaved()
{
    if (m_bAutoSaveWarned)
        return;
    m_bAutoSaveWarned = true;
    qWarning("The settings cannot be saved: crash recovery is off until they can be saved.");
}

QString MainWindow::loginName()
{
    IOptionsMgr *options = m_pDrawFacade ? m_pDrawFacade->getOptionsMgr() : nullptr;
    IUserOptions *user = options ? options->getUserOptions() : nullptr;
    return user ? user->getUserName() : QString();
}

// The working folder named as restore path carries this login's mark, so that another login's
// new document and clean-up leave it; a folder nobody would be offered carries none.
void MainWindow::markWorkingFolder(bool mine)
{
    if (!m_pDrawFacade)
        return;
    const QString folder = m_pDrawFacade->getDocPath();
    if (folder.isEmpty())
        return;
    if (!mine) {
        OwnerMark::remove(karveloTempRoot(), folder);
        return;
    }
    if (!OwnerMark::write(karveloTempRoot(), folder, loginName()))
        qWarning("The working folder %s cannot be marked as this login's.", qPrintable(folder));
}

void MainWindow::startAutoSaveTimer(int storedMinutes)
{
    m_pAutoSaveTimer = new QTimer(this);
    connect(m_pAutoSaveTimer, &QTimer::timeout, this, &MainWindow::slotSaveFileFirer);
    m_pAutoSaveTimer->start(autoSavePeriod(storedMinutes));
}

void MainWindow::stopAutoSaveTimer()
{
    if (m_pAutoSaveTimer) {
        m_pAutoSaveTimer->stop();
        delete m_pAutoSaveTimer;
        m_pAutoSaveTimer = nullptr;
    }
    if (m_pAutoSaveRetry)
        m_pAutoSaveRetry->stop();
}

void MainWindow::armAutoSave()
{
    stopAutoSaveTimer();
    IAutoSaveOptions *autoSave = autoSaveOptions();
    if (!autoSave || !m_pDrawFacade)
        return;
    const int mode = autoSave->getAutoSaveMode();
    if (mode == 2)
        startAutoSaveTimer(autoSave->getAutoSaveInterval());
    storeRestorePaths(autoSave, mode == 1 || mode == 2 ? m_pDrawFacade->getDocPath() : QString());
    markWorkingFolder(mode == 1 || mode == 2);
    commitAutoSave(autoSave);
}

// The open document's folder is this window's entry of the records, in place of the one it had
// before; the entries of other windows, and copies kept from earlier runs, stay as they are.
void MainWindow::storeRestorePaths(IAutoSaveOptions *autoSave, const QString &docPath)
{
    QStringList drop;
    if (!m_strOwnRestorePath.isEmpty() && QDir::cleanPath(m_strOwnRestorePath) != QDir::cleanPath(docPath))
        drop.append(m_strOwnRestorePath);
    if (drop.isEmpty() && docPath.isEmpty())
        return;
    if (!autoSave->changeRestorePaths(drop, docPath)) {
        warnRecordsUnsaved();
        return;
    }
    m_strOwnRestorePath = docPath;
}

void MainWindow::dropOpenFile()
{
    armAutoSave();
}

void MainWindow::slotSaveFileFirer()
{
    if (!m_pDrawFacade)
        return;
    // A modal dialog or a progress dialog runs a nested event loop: a page written now could
    // land in the middle of a Save, an Open or a page command. Wait for the command to end.
    if (m_bLockHardToolBar) {
        if (!m_pAutoSaveRetry) {
            m_pAutoSaveRetry = new QTimer(this);
            m_pAutoSaveRetry->setSingleShot(true);
            connect(m_pAutoSaveRetry, &QTimer::timeout, this, &MainWindow::slotSaveFileFirer);
        }
        if (!m_pAutoSaveRetry->isActive())
            m_pAutoSaveRetry->start(kRetryMs);
        return;
    }
    // The write may end later on a worker; its end comes back through autoSaveFinished.
    if (!m_pDrawFacade->autoSaveDocFile())
        autoSaveFinished(false, m_pDrawFacade->getCurPageIndex() + 1, m_pDrawFacade->getDocPath());
    markWorkingFolder(true);
}

void MainWindow::autoSaveFinished(bool written, int page, const QString &folder)
{
    if (written) {
        m_bAutoSaveFailureTold = false;
        return;
    }
    // Told once: every later tick would fail the same way until there is room again.
    if (m_bAutoSaveFailureTold)
        return;
    m_bAutoSaveFailureTold = true;
    m_strAutoSaveFailure
        = tr("The automatic save could not write page %1 to %2.\nThe changes are still open but not safe yet: "
             "free some space there, or save the lesson to another place.")
              .arg(page)
              .arg(OutsideText::shown(QDir::toNativeSeparators(folder)));
    // Told from the event loop, not from inside whatever waited for the write.
    QTimer::singleShot(0, this, &MainWindow::tellAutoSaveFailure);
}

void MainWindow::tellAutoSaveFailure()
{
    // A running command's dialog is answered first; the notice follows it.
    if (m_bLockHardToolBar) {
        QTimer::singleShot(kRetryMs, this, &MainWindow::tellAutoSaveFailure);
        return;
    }
    QMessageBox box(QMessageBox::Warning, tr("KARVELO"), m_strAutoSaveFailure, QMessageBox::NoButton, shownWindow());
    box.setObjectName(QStringLiteral("autoSaveFailedBox"));
    box.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    box.addButton(tr("OK"), QMessageBox::AcceptRole);
    // The working folder is named after the lesson.
    OutsideText::makePlain(&box);
    ShellBoxes::placeMessageBox(&box);
    const HardToolBarLock lock(this);
    box.exec();
}

void MainWindow::slotAutoSave()
{
    HardToolBarLock lock(this);
    ToolsHidden tools(this);
    QAutoSaveDialog dialog(dialogParent());
    dialog.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    ShellBoxes::centre(&dialog);
    dialog.setDrawFacade(m_pDrawFacade);
    if (dialog.exec() == QDialog::Accepted) {
        stopAutoSaveTimer();
        IAutoSaveOptions *autoSave = autoSaveOptions();
        if (autoSave && m_pDrawFacade) {
            const int type = dialog.getAutoSaveType();
            autoSave->setAutoSaveMode(type);
            if (type == 2) {
                autoSave->setAutoSaveInterval(dialog.getAutoSaveTime());
                startAutoSaveTimer(autoSave->getAutoSaveInterval());
            }
            storeRestorePaths(autoSave, type == 0 ? QString() : m_pDrawFacade->getDocPath());
            markWorkingFolder(type != 0);
            commitAutoSave(autoSave);
        }
    }
    dialog.setDrawFacade(nullptr);
}
