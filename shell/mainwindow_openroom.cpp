// An open that failed in the working folder, not in the lesson file: the box names the folder and
// the room the lesson needs there, and a crash copy of an earlier run that takes that room is
// offered first, to restore or to keep.
#include "mainwindow.h"

#include "hardtoolbarlock.h"
#include "idrawfacade.h"
#include "outsidetext.h"
#include "ownermark.h"
#include "pathguard.h"
#include "qform.h"
#include "shellboxes.h"
#include "temproot.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>

#include <sys/stat.h>

namespace {

// The bytes the files below folder take, links not followed.
qint64 roomTakenBy(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(
        folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        struct stat st;
        if (::lstat(QFile::encodeName(it.filePath()).constData(), &st) == 0 && S_ISREG(st.st_mode))
            bytes += qint64(st.st_blocks) * 512;
    }
    return bytes;
}

QString roomText(qint64 bytes)
{
    return QLocale().formattedDataSize(qMax<qint64>(0, bytes), 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

QStringList MainWindow::crashCopiesTakingRoom()
{
    const QString root = karveloTempRoot();
    const QString current = m_pDrawFacade ? QDir::cleanPath(m_pDrawFacade->getDocPath()) : QString();
    QList<QPair<qint64, QString>> copies;
    const QFileInfoList folders = QDir(root).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : folders) {
        const QString folder = QDir::cleanPath(info.absoluteFilePath());
        // Only a lesson's working folder of this login that nobody works in: a window's own folder,
        // another login's copy and the folders of other work (exports, previews) are not offered.
        if (info.isSymLink() || folder == current || KarveloWorkingFolder::isInUse(folder)
            || OwnerMark::ownerOf(folder, loginName()) == OwnerMark::Owner::Other)
            continue;
        struct stat manifest;
        if (::lstat(QFile::encodeName(folder + QStringLiteral("/manifest.xml")).constData(), &manifest) != 0
            || !S_ISREG(manifest.st_mode))
            continue;
        copies.append({roomTakenBy(folder), folder});
    }
    std::sort(copies.begin(), copies.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList paths;
    for (const auto &copy : std::as_const(copies))
        paths << copy.second;
    return paths;
}

bool MainWindow::restoreCrashCopy(const QString &folder)
{
    {
        const FileWork work(this);
        const std::unique_ptr<QProgressDialog> progress = fileProgress(tr("Open files..."), this, false);
        m_pDrawFacade->openDoc(folder, true, progress.get());
    }
    if (m_pForm)
        m_pForm->setFixedSize(m_pDrawFacade->getPageSize(-1));
    if (QDir::cleanPath(m_pDrawFacade->getDocPath()) != QDir::cleanPath(folder)) {
        ShellBoxes::showOkAboutFile(shownWindow(), QMessageBox::Warning,
            tr("The lesson kept from an earlier run could not be restored: its page list cannot be read now. It is "
               "kept."),
            folder, tr("OK"), QStringLiteral("restoreFailedBox"));
        return false;
    }
    // Unsaved work: the teacher saves it where there is room, and the question guards it meanwhile.
    m_pDrawFacade->setFileModified(true);
    m_bRestored = true;
    setUntitledTitle();
    dropOpenFile();
    relistAttachments();
    updateToolBar();
    return true;
}

bool MainWindow::tellOpenFailure(const QString &path)
{
    if (!m_pDrawFacade)
        return false;
    const tagOpenFailure failure = m_pDrawFacade->openFailure();
    const QString folder = OutsideText::shown(QDir::toNativeSeparators(failure.folder));
    QString text;
    if (failure.cause == tagOpenFailure::Cause::NoRoom) {
        text = failure.needed > 0
            ? tr("The lesson could not be opened: there is not enough space in %1. It needs %2 there, and %3 are "
                 "free. The lesson file is not damaged: free some space there and open it again.")
                  .arg(folder, roomText(failure.needed), roomText(failure.available))
            : tr("The lesson could not be opened: there is not enough space in %1 (%2 are free). The lesson file is "
                 "not damaged: free some space there and open it again.")
                  .arg(folder, roomText(failure.available));
    } else if (failure.cause == tagOpenFailure::Cause::WorkingFolder) {
        text = tr("The lesson could not be opened: its working folder cannot be made or written in %1 (%2). The "
                  "lesson file is not damaged.")
                   .arg(folder, failure.reason);
    } else {
        return false;
    }
    const HardToolBarLock lock(this);
    const QStringList copies = failure.cause == tagOpenFailure::Cause::NoRoom ? crashCopiesTakingRoom() : QStringList();
    if (copies.isEmpty()) {
        ShellBoxes::showOkAboutFile(
            shownWindow(), QMessageBox::Warning, text, path, tr("OK"), QStringLiteral("openNoRoomBox"));
        return true;
    }
    // The copy a run that ended without saving left: most likely the teacher's latest work, and
    // what takes the room. Restored, it is saved elsewhere and its room comes back; kept, it stays.
    const QString copy = copies.constFirst();
    QMessageBox box(QMessageBox::Warning, tr("KARVELO"),
        text + QStringLiteral("\n\n")
            + tr("A lesson kept from a run that ended without saving takes %1 there. Restore it now (then save it "
                 "to another place), or keep it and free space there another way before the lesson is opened again.")
                  .arg(roomText(roomTakenBy(copy))),
        QMessageBox::NoButton, shownWindow());
    box.setObjectName(QStringLiteral("openNoRoomRestoreQuestion"));
    box.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    box.setInformativeText(OutsideText::shown(QDir::toNativeSeparators(path)));
    QPushButton *restore = box.addButton(tr("Restore"), QMessageBox::AcceptRole);
    QPushButton *keep = box.addButton(tr("Keep it"), QMessageBox::RejectRole);
    box.setDefaultButton(restore);
    box.setEscapeButton(keep);
    OutsideText::makePlain(&box);
    ShellBoxes::placeMessageBox(&box);
    box.exec();
    if (box.clickedButton() == restore)
        restoreCrashCopy(copy);
    return true;
}
