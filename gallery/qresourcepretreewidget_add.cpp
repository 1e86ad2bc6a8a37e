// Adding resources through the tree: the target category, and the "Add Resource" commands.
#include "dialoglock.h"
#include "markedtemporary.h"
#include "outsidetext.h"
#include "pathguard.h"
#include "qgalleryresourcemgr.h"
#include "qresourcepretreewidget.h"
#include "qtreewidgetitemcustom.h"
#include "resitemmaker.h"
#include "sharedtypes.h"
#include "temproot.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

bool QResourcePreTreeWidget::addResource(QString path, int type, QString file, QString name)
{
    return m_pGalleryMgr && m_pGalleryMgr->addResource(path, type, file, name);
}

bool QResourcePreTreeWidget::addResource(const QString &file, int type)
{
    QString why;
    if (fileResource(file, type, &why))
        return true;
    // Every refusal is told: an add that seems to do nothing leaves the teacher guessing.
    showRefusal(why);
    return false;
}

void QResourcePreTreeWidget::showRefusal(const QString &why)
{
    const DialogLock lock(this);
    OutsideText::warning(this, tr("KARVELO"), tr("The resource was not added to the gallery.") + "\n" + why,
        QMessageBox::Ok, QMessageBox::Ok);
}

bool QResourcePreTreeWidget::fileResource(const QString &file, int type, QString *why)
{
    if (!m_pGalleryMgr || file.isEmpty()) {
        *why = tr("No file was given.");
        return false;
    }
    const QString path = getPathByModelIndex(currentIndex());
    const QStringList parts = path.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    if (m_strCurPath.isEmpty())
        m_strCurPath = getUserName();
    if (!isAdministrator() && updateActions() == 0) {
        *why = tr("Only the Administrator can add to the Public Gallery.");
        return false;
    }
    // updateActions computed the path again; the target stays what it was.
    if (path.isEmpty())
        m_strCurPath = getUserName();
    if (parts.size() > 1) {
        const bool added = m_pGalleryMgr->addResitemInClassify(m_strCurPath, file, type);
        if (added && m_lastIndex.isValid())
            setCurrentCustomItem(static_cast<QTreeWidgetItemCustom *>(itemFromIndex(m_lastIndex)));
        if (!added)
            *why = m_pGalleryMgr->addRefusal();
        return added;
    }
    return addUnderRoot(file, type, currentInPublicLibrary(), why);
}

// A root is current, or nothing: the library's first category takes the resource, made as
// "My Library" when the library has none.
bool QResourcePreTreeWidget::addUnderRoot(const QString &file, int type, bool toPublic, QString *why)
{
    QTreeWidgetItemCustom *root = toPublic ? m_pPublicRoot : m_pUserRoot;
    if (!root || (!toPublic && root->text(0) != getUserName())) {
        *why = toPublic ? tr("The Public Gallery could not be opened.") : tr("Your own gallery could not be opened.");
        return false;
    }
    const QString rootPath = root->text(0);
    QString target = rootPath;
    if (m_pGalleryMgr->classifyChildCounts(target) == 0) {
        if (!m_pGalleryMgr->newDefaultNode(target) || target.isEmpty()) {
            *why = m_pGalleryMgr->libraryRefusal(rootPath);
            if (why->isEmpty())
                *why = tr("The gallery's first category could not be made.");
            return false;
        }
        QTreeWidgetItemCustom *item = newTreeWidgetItem(target, toPublic ? 0 : 1);
        m_strCurPath = rootPath;
        const bool added = m_pGalleryMgr->addResitemInClassify(rootPath + QLatin1Char('/') + target, file, type);
        if (added && item)
            setCurrentCustomItem(item);
        if (!added)
            *why = m_pGalleryMgr->addRefusal();
        return added;
    }
    if (!m_pGalleryMgr->addDefaultResitem(rootPath, file, type)) {
        *why = m_pGalleryMgr->addRefusal();
        return false;
    }
    if (root->childCount() == 0)
        return true;
    setCurrentCustomItem(static_cast<QTreeWidgetItemCustom *>(root->child(0)));
    return true;
}

QString QResourcePreTreeWidget::makeResitem(const QString &imagePath, const QString &folder) const
{
    return ResitemMaker::make(m_strAppDir, imagePath, folder);
}

QString QResourcePreTreeWidget::askResourceFile(const QString &filter)
{
    // The teacher's pictures are in their home, never in the program's folder; the next add starts
    // where the last one found its file.
    const QString start = m_strLastAddFolder.isEmpty() ? QDir::homePath() : m_strLastAddFolder;
    const DialogLock lock(this);
    const QString file = QFileDialog::getOpenFileName(
        this, tr("Add Resources"), start, filter, nullptr, QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return QString();
    m_strLastAddFolder = QFileInfo(file).absolutePath();
    if (!QFileInfo::exists(file)) {
        OutsideText::warning(
            this, tr("Add Resources"), tr("The file doesn't existed!"), QMessageBox::Yes, QMessageBox::Yes);
        return QString();
    }
    return file;
}

void QResourcePreTreeWidget::addImage()
{
    hideTools();
    const QString file = askResourceFile(tr("Image Files (*.jpg *.png *.bmp *.jpeg *.tiff)"));
    if (!file.isEmpty()) {
        // A folder of its own for each run, inside this user's private root, so that nothing
        // another run or another user left behind is ever packed or deleted.
        const QString tempRoot = karveloTempRoot();
        QTemporaryDir work(tempRoot + QStringLiteral("mkResitem-XXXXXX"));
        // Held while in use: another window's clean-up of the root leaves it.
        const MarkedTemporary::FolderHold inUse(work.path());
        if (work.isValid()) {
            work.setAutoRemove(false);
            const QString package = makeResitem(file, work.path());
            if (!package.isEmpty())
                addResource(package, RES_IMAGE);
            else
                showRefusal(tr("The picture could not be packed as a resource item."));
            PathGuard::removeTreeInside(tempRoot, work.path());
        } else {
            showRefusal(tr("No working folder could be made."));
        }
    }
    showTools();
}

void QResourcePreTreeWidget::addTemplate()
{
    hideTools();
    const QString file = askResourceFile(tr("Template Files (*.jpg *.png *.bmp *.jpeg *.tiff)"));
    if (!file.isEmpty())
        addResource(file, RES_TEMPLATE);
    showTools();
}

void QResourcePreTreeWidget::addTeaching()
{
    hideTools();
    const QString file = askResourceFile(tr("Teaching Files (*.resitem)"));
    if (!file.isEmpty())
        addResource(file, 100);
    showTools();
}
