// Pages out of the program: as images, as an HTML page, as a resource item, and to the gallery.
#include "mainwindow.h"

#include "hardtoolbarlock.h"
#include "htmlexportsteps.h"
#include "idrawfacade.h"
#include "igallerytarget.h"
#include "markedtemporary.h"
#include "outsidetext.h"
#include "pathguard.h"
#include "qexportihrwidget.h"
#include "replacingsave.h"
#include "shellboxes.h"
#include "temproot.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

struct ExportKind
{
    int kind;
    const char *filter;
    const char *rootMessage;
};

const ExportKind kExports[] = {
    {0,
        QT_TRANSLATE_NOOP("MainWindow",
            "The PNG image format(*.png);;The BMP image format(*.bmp);;The JPG image format(*.jpg);;The JPEG image "
            "format(*.jpeg)"),
        QT_TRANSLATE_NOOP(
            "MainWindow", "Can not creat files in the root path!\nPlease choose other path to export your images!")},
    {1, QT_TRANSLATE_NOOP("MainWindow", "The HTML file format(*.html)"),
        QT_TRANSLATE_NOOP(
            "MainWindow", "Can not creat files the root path!\nPlease choose other path to export your html files!")},
    {2, QT_TRANSLATE_NOOP("MainWindow", "The RESITEM file format(*.resitem)"),
        QT_TRANSLATE_NOOP(
            "MainWindow", "Can not creat files in the root path!\nPlease choose other path to export your resource!")},
};

bool endsWithNoCase(const QString &name, const char *extension)
{
    return name.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
}

const char *const kForeignPictureFolder = QT_TRANSLATE_NOOP("MainWindow",
    "The folder %1 holds other files than the pictures of an earlier export, and these must not be lost.\nPlease "
    "choose another name to export your html files!");
const char *const kNameInTheWay = QT_TRANSLATE_NOOP("MainWindow",
    "%1 is already there and cannot be replaced by the export.\nPlease choose another name to export your html "
    "files!");

// The folder of pictures beside an HTML page, named as the drawing core names it.
QString htmlPictureFolder(const QString &htmlName)
{
    const QFileInfo info(htmlName);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".files");
}

// Whether folder is what an HTML export leaves: plain files image0.png to image<n-1>.png and
// nothing else. Whatever else a folder of that name holds is the teacher's.
bool isEarlierPictureFolder(const QString &folder)
{
    static const QRegularExpression picture(QStringLiteral("^image(0|[1-9][0-9]{0,8})\\.png$"));
    const QDir dir(folder);
    if (!dir.isReadable())
        return false;
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The names differ and carry no leading zeros, so n numbers each below n are 0 to n-1.
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = picture.match(entry.fileName());
        if (!match.hasMatch() || entry.isSymLink() || !entry.isFile()
            || match.captured(1).toLongLong() >= entries.size())
            return false;
    }
    return true;
}

// Why an HTML export cannot go to htmlName, or an empty text when it can: the page's name holds
// a file, a link or nothing, the picture folder's name an earlier export's pictures or nothing.
QString htmlBlocker(const QString &htmlName)
{
    const QFileInfo page(htmlName);
    if (page.isDir() && !page.isSymLink())
        return QCoreApplication::translate("MainWindow", kNameInTheWay).arg(OutsideText::shown(page.fileName()));
    const QFileInfo folder(htmlPictureFolder(htmlName));
    if (!ReplacingSave::wouldReplace(folder.filePath()))
        return QString();
    if (folder.isSymLink() || !folder.isDir())
        return QCoreApplication::translate("MainWindow", kNameInTheWay).arg(OutsideText::shown(folder.fileName()));
    if (!isEarlierPictureFolder(folder.filePath()))
        return QCoreApplication::translate("MainWindow", kForeignPictureFolder)
            .arg(OutsideText::shown(folder.fileName()));
    return QString();
}

bool renamed(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The name an earlier picture folder waits under in the staging folder while the new one goes in.
const QString kAside = QStringLiteral("earlier");

void movedIntoPlace(int step)
{
    if (HtmlExportSteps::afterMove)
        HtmlExportSteps::afterMove(step);
}

// Puts the page staged in work and its picture folder at htmlName. An earlier picture folder
// waits aside in work until the new page is in place and goes back when anything fails, so the
// earlier export stays whole unless the new one is whole. The page itself is renamed over its
// name, which replaces a link there rather than writing through it. A kill between the moves
// leaves a state that the next export to this folder puts back whole (finishKilledExport).
bool putHtmlInPlace(QTemporaryDir &work, const QString &stagedPage, const QString &htmlName)
{
    const QString stagedFolder = htmlPictureFolder(stagedPage);
    const QString folder = htmlPictureFolder(htmlName);
    const QString aside = work.filePath(kAside);
    const bool earlier = ReplacingSave::wouldReplace(folder);
    movedIntoPlace(0);
    if (earlier && !renamed(folder, aside))
        return false;
    movedIntoPlace(1);
    // Looked at again once it is aside: the teacher may have put a file there since the question.
    if ((!earlier || isEarlierPictureFolder(aside)) && renamed(stagedFolder, folder)) {
        movedIntoPlace(2);
        if (renamed(stagedPage, htmlName)) {
            movedIntoPlace(3);
            return true;
        }
        renamed(folder, stagedFolder);
    }
    if (earlier && !renamed(aside, folder)) {
        // Never removed with the staging folder: the earlier pictures wait there.
        work.setAutoRemove(false);
        qWarning("The earlier pictures of %s wait in %s.", qPrintable(htmlName), qPrintable(work.path()));
    }
    return false;
}

// The page a staging folder holds, or an empty name: its one plain file beside the aside folder.
QString stagedPageIn(const QString &work)
{
    const QFileInfoList files = QDir(work).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    if (files.size() != 1 || files.constFirst().isSymLink()
        || !files.constFirst().fileName().endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        return QString();
    return files.constFirst().filePath();
}

// Puts back whole what an export killed between its moves left in work, a staging folder in
// parent that nobody holds: the earlier pictures go back beside the earlier page when the new
// pictures never went in, and the new page goes in when its pictures did. Returns whether work
// still holds the only copy of the teacher's earlier pictures.
bool finishKilledExport(const QString &parent, const QString &work)
{
    const QString aside = work + QLatin1Char('/') + kAside;
    const QFileInfo asideInfo(aside);
    const bool hasAside = asideInfo.exists() || asideInfo.isSymLink();
    const QStringList listed
        = QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QSet<QString> entries(listed.begin(), listed.end());
    const QString page = stagedPageIn(work);
    const QSet<QString> asideOnly = hasAside ? QSet<QString> {kAside} : QSet<QString>();
    if (page.isEmpty()) {
        // The new page went in last: the new export is whole and has replaced the earlier pictures.
        if (entries == asideOnly)
            return hasAside && !PathGuard::removeTreeInside(work, aside);
    } else {
        const QString target = parent + QLatin1Char('/') + QFileInfo(page).fileName();
        const QString folder = htmlPictureFolder(target);
        const QFileInfo staged(htmlPictureFolder(page));
        const QFileInfo placed(folder);
        const bool stagedThere = staged.exists() || staged.isSymLink();
        const bool placedThere = placed.exists() || placed.isSymLink();
        if (stagedThere && entries == asideOnly + QSet<QString> {staged.fileName(), QFileInfo(page).fileName()}) {
            // Killed before the new pictures went in: the earlier export stays or goes back as it was.
            if (!hasAside || (!placedThere && renamed(aside, folder)))
                return false;
        } else if (!stagedThere && placed.isDir() && !placed.isSymLink()
            && entries == asideOnly + QSet<QString> {QFileInfo(page).fileName()}) {
            // Killed once the new pictures were in: their page follows them.
            if (renamed(page, target))
                return hasAside && !PathGuard::removeTreeInside(work, aside);
        }
    }
    if (!hasAside)
        return false;
    qWarning("The earlier pictures of an HTML export in %s wait in %s.", qPrintable(parent), qPrintable(work));
    return true;
}

// Finishes the exports to parent that were killed on the way and removes their staging folders;
// one that holds the only copy of the teacher's earlier pictures stays.
void finishKilledExports(const QString &parent, const QString &prefix)
{
    const QStringList entries = QDir(parent).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!MarkedTemporary::isMarked(entry, prefix))
            continue;
        const QString work = parent + QLatin1Char('/') + entry;
        const QFileInfo info(work);
        if (info.isSymLink() || !info.isDir() || info.ownerId() != ::geteuid())
            continue;
        // A running export holds its folder from before it writes anything into it; a killed
        // one's lock went with it. An empty folder nobody holds may be one just made, until it is old.
        const MarkedTemporary::FolderHold held(work);
        if (!held.isHeld())
            continue;
        const bool written
            = !QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
        if (finishKilledExport(parent, work))
            continue;
        if (written || info.lastModified().secsTo(QDateTime::currentDateTime()) >= MarkedTemporary::StaleSeconds)
            PathGuard::removeTreeInside(parent, work);
    }
}

} // namespace

namespace HtmlExportSteps {
std::function<void(int)> afterMove;
} // namespace HtmlExportSteps

QString MainWindow::exportFileName(int kind, const QString &name, const QString &selectedFilter, bool *appended)
{
    QString extension;
    if (kind == 0) {
        if (!endsWithNoCase(name, ".png") && !endsWithNoCase(name, ".bmp") && !endsWithNoCase(name, ".jpg")
            && !endsWithNoCase(name, ".jpeg")) {
            if (selectedFilter.contains(QLatin1String(".bmp"), Qt::CaseInsensitive))
                extension = QStringLiteral(".bmp");
            else if (selectedFilter.contains(QLatin1String(".jpg"), Qt::CaseInsensitive))
                extension = QStringLiteral(".jpg");
            else if (selectedFilter.contains(QLatin1String(".jpeg"), Qt::CaseInsensitive))
                extension = QStringLiteral(".jpeg");
            else
                extension = QStringLiteral(".png");
        }
    } else if (kind == 1) {
        if (!endsWithNoCase(name, ".html"))
            extension = QStringLiteral(".html");
    } else if (!endsWithNoCase(name, ".resitem")) {
        extension = QStringLiteral(".resitem");
    }
    if (appended)
        *appended = !extension.isEmpty();
    return name + extension;
}

bool MainWindow::exportHtmlWhole(const QString &htmlName, const QList<int> &pages)
{
    // Staged in a marked folder beside the target, so that the moves into place stay on one
    // file system; what a killed export left there is put back whole at the next export to that
    // folder, and its folder goes once it holds nothing of the teacher's.
    const QFileInfo target(htmlName);
    const QString parent = target.absolutePath();
    const QString prefix = MarkedTemporary::folderPrefix(QStringLiteral("export"));
    finishKilledExports(parent, prefix);
    QTemporaryDir work(MarkedTemporary::pattern(parent, prefix));
    const MarkedTemporary::FolderHold inUse(work.path());
    if (!work.isValid() || !inUse.isHeld())
        return false;
    const QString stagedPage = work.filePath(target.fileName());
    if (!m_pDrawFacade->exportAsHtml(stagedPage, pages, 0))
        return false;
    return putHtmlInPlace(work, stagedPage, htmlName);
}

void MainWindow::exportPages(int kind)
{
    if (!m_pDrawFacade)
        return;
    const ExportKind &what = kExports[kind];
    HardToolBarLock lock(this);
    ToolsHidden tools(this);
    QList<int> pages;
    {
        QExportIHRWIdget range(dialogParent(), {});
        range.init(this);
        range.setWidgetTitle(kind);
        if (range.exec() != QDialog::Accepted)
            return;
        pages = range.m_listPages;
    }
    QFileDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("exportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(QDir::homePath());
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setMaximumSize(555, 385);
    dialog.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    dialog.setNameFilter(tr(what.filter));
    ShellBoxes::centre(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (chosen.isEmpty())
        return;
    bool appended = false;
    const QString fileName
        = exportFileName(kind, chosen, kind == 0 ? dialog.selectedNameFilter() : QString(), &appended);
    // An HTML export is two names: the page and its picture folder. Neither is replaced when it
    // holds what an export would not have written.
    if (kind == 1) {
        const QString blocker = htmlBlocker(fileName);
        if (!blocker.isEmpty()) {
            ShellBoxes::showOk(shownWindow(), QMessageBox::Warning, blocker, tr("OK"));
            return;
        }
    }
    // One question for all that would be replaced. The save dialog has asked already about a
    // name given with its extension that is there.
    const bool dialogAsked = !appended && QFileInfo::exists(fileName);
    QString replaced;
    if (appended && ReplacingSave::wouldReplace(fileName))
        replaced = fileName;
    else if (kind == 1 && !dialogAsked && ReplacingSave::wouldReplace(htmlPictureFolder(fileName)))
        replaced = htmlPictureFolder(fileName);
    if (!replaced.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("KARVELO"), ReplacingSave::replaceQuestion(replaced),
            QMessageBox::No | QMessageBox::Yes, shownWindow());
        box.setObjectName(QStringLiteral("replaceQuestion"));
        OutsideText::makePlain(&box);
        box.setDefaultButton(QMessageBox::Yes);
        ShellBoxes::placeMessageBox(&box);
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    if (fileName.count(QLatin1Char('/')) == 1) {
        ShellBoxes::showOk(shownWindow(), QMessageBox::Warning, tr(what.rootMessage), tr("OK"));
        return;
    }
    // The exports write beside the target and put the whole in place: nothing is deleted
    // beforehand, so a failed export leaves the old one whole. The window waits meanwhile, as
    // during a save, and shows how far the export has come.
    bool exported = false;
    {
        const FileWork work(this);
        const std::unique_ptr<QProgressDialog> progress = fileProgress(tr("Export files..."), progressParent(), false);
        if (kind == 0) {
            exported = exportPictures(fileName, pages, progress.get());
        } else {
            // One step the drawing core takes whole: the bar only says that it runs.
            progress->setRange(0, 0);
            progress->setValue(0);
            if (kind == 1)
                exported = exportHtmlWhole(fileName, pages);
            else
                exported = m_pDrawFacade->exportPagesAsResitem(fileName, pages);
        }
    }
    if (!exported)
        ShellBoxes::showOk(shownWindow(), QMessageBox::Warning, tr("The pages could not be exported!"), tr("OK"));
}

bool MainWindow::exportPictures(const QString &fileName, const QList<int> &pages, QProgressDialog *progress)
{
    progress->setRange(0, int(pages.size()));
    progress->setValue(0);
    if (pages.size() == 1)
        return m_pDrawFacade->exportAsImage(fileName, pages);
    // A picture a page, named as the drawing core names a set of them: each page takes the next
    // number no file holds yet.
    const QFileInfo info(fileName);
    const QString stem
        = fileName.left(fileName.size() - info.fileName().size()) + info.completeBaseName() + QLatin1Char('~');
    const QString extension = QLatin1Char('.') + info.suffix();
    int n = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QString name = stem + QString::number(n) + extension;
        while (ReplacingSave::wouldReplace(name))
            name = stem + QString::number(++n) + extension;
        if (!m_pDrawFacade->exportAsImage(name, {pages.at(i)}))
            return false;
        progress->setValue(int(i + 1));
    }
    return true;
}

void MainWindow::slotExportImage()
{
    exportPages(0);
}

void MainWindow::slotExportHtml()
{
    exportPages(1);
}

void MainWindow::slotExportResource()
{
    exportPages(2);
}

void MainWindow::setGalleryTarget(IGalleryTarget *target)
{
    m_pGalleryTarget = target;
}

void MainWindow::handToGallery(bool currentPage)
{
    if (!m_pDrawFacade)
        return;
    // A folder of its own for every hand-off, under this user's private root.
    const QString root = karveloTempRoot();
    QTemporaryDir folder(root + QStringLiteral("GalleryTemp-XXXXXX"));
    if (!folder.isValid())
        return;
    // Held while in use: another window's clean-up of the root leaves it.
    const MarkedTemporary::FolderHold inUse(folder.path());
    folder.setAutoRemove(false);
    int kind = 0;
    bool exported = false;
    QString file;
    if (currentPage) {
        file = folder.filePath(QStringLiteral("Pages.resitem"));
        exported = m_pDrawFacade->exportPagesAsResitem(file, {m_pDrawFacade->getCurPageIndex()});
        kind = 99;
    } else {
        file = folder.filePath(QStringLiteral("Graphics.resitem"));
        exported = m_pDrawFacade->exportGraphicsAsResitem(file, kind);
    }
    if (exported && m_pGalleryTarget)
        m_pGalleryTarget->addResource(file, kind);
    PathGuard::removeTreeInside(root, folder.path());
}

void MainWindow::slotAddToGallery()
{
    handToGallery(false);
}

void MainWindow::exportPagesToGallery()
{
    handToGallery(true);
}
