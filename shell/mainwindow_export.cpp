// Pages out of the program: as images, as an HTML page, as a resource item, and to the gallery.
#include "mainwindow.h"

#include "hardtoolbarlock.h"
#include "idrawfacade.h"
#include "igallerytarget.h"
#include "pathguard.h"
#include "qexportihrwidget.h"
#include "replacingsave.h"
#include "shellboxes.h"
#include "temproot.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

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

} // namespace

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

void MainWindow::removeOldHtmlPictures(const QString &htmlName)
{
    // Only the pictures an earlier export wrote, then the folder when nothing else is in it: a
    // folder of that name may hold the user's own files.
    const QFileInfo info(htmlName);
    QDir folder(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".files"));
    const QFileInfo folderInfo(folder.absolutePath());
    if (!folderInfo.isDir() || folderInfo.isSymLink())
        return;
    static const QRegularExpression picture(QStringLiteral("^image\\d+\\.png$"));
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries)
        if (!entry.isSymLink() && picture.match(entry.fileName()).hasMatch())
            QFile::remove(entry.absoluteFilePath());
    folder.rmdir(folder.absolutePath());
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
    if (appended && ReplacingSave::wouldReplace(fileName)) {
        QMessageBox box(QMessageBox::Warning, tr("KARVELO"), ReplacingSave::replaceQuestion(fileName),
            QMessageBox::No | QMessageBox::Yes, shownWindow());
        box.setObjectName(QStringLiteral("replaceQuestion"));
        box.setDefaultButton(QMessageBox::Yes);
        ShellBoxes::placeMessageBox(&box);
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    if (fileName.count(QLatin1Char('/')) == 1) {
        ShellBoxes::showOk(shownWindow(), QMessageBox::Warning, tr(what.rootMessage), tr("OK"));
        return;
    }
    // The engine writes through a temporary file renamed over the target: nothing is deleted
    // beforehand, so a failed export leaves the old file whole.
    if (kind == 1)
        removeOldHtmlPictures(fileName);
    bool exported = false;
    if (kind == 0)
        exported = m_pDrawFacade->exportAsImage(fileName, pages);
    else if (kind == 1)
        exported = m_pDrawFacade->exportAsHtml(fileName, pages, 0);
    else
        exported = m_pDrawFacade->exportPagesAsResitem(fileName, pages);
    if (!exported)
        ShellBoxes::showOk(shownWindow(), QMessageBox::Warning, tr("The pages could not be exported!"), tr("OK"));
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
