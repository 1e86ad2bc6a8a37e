// Gallery packages: one category with everything below it as a "*.kvc" zip, out and back in.
#include "galleryarchiver.h"
#include "galleryindexnodes.h"
#include "markedtemporary.h"
#include "pathguard.h"
#include "printabletext.h"
#include "qgalleryresourcemgr.h"
#include "qresourcepretreewidget.h"
#include "qtreewidgetitemcustom.h"
#include "replacingsave.h"
#include "temproot.h"
#include "xmlstream/qxmlstream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <limits>

#include <unistd.h>

namespace {

// Packs a category with its subfolders into a zip and unpacks such a zip as a new category. Export
// builds a staging copy below the temporary root, writes a package index into it and zips the
// whole, so the gallery's own index is left alone. Import unpacks into a fresh folder, checks the
// package index there, and only then merges its entries into the gallery's index and saves. Both
// directions pass through copyXmlStream() and copyChildren(), which carry over known attributes
// and drop entries whose names cannot be used. An import that fails stores its reason through
// refuseImport().
const QString kPackageIndex = QStringLiteral("Index.xml");
// A package index larger than this is damaged: real ones hold a few hundred bytes per item.
constexpr qint64 kMaxPackageIndexBytes = 16 * 1024 * 1024;

bool isPackageIndexName(const QString &name)
{
    // Case is ignored, so "index.xml" and "INDEX.XML" are reserved as well.
    return name.compare(kPackageIndex, Qt::CaseInsensitive) == 0;
}

// A file name an item may have in a package: plain, not hidden, not the package index.
bool isPackageFileName(const QString &name)
{
    return PathGuard::isPlainName(name) && !name.startsWith('.') && !isPackageIndexName(name);
}

// The attributes a package carries; "sizeY" only with "sizeX", empty when the source lacks it.
void copyPackageAttributes(const QDomElement &from, QDomElement &to)
{
    // Only the attributes listed here are carried over; others stay behind both on export and on
    // import.
    for (const char *name : {"type", "name", "file", "thumbnail", "bgp"}) {
        const QString key = QLatin1String(name);
        if (from.hasAttribute(key))
            to.setAttribute(key, from.attribute(key));
    }
    if (from.hasAttribute(QStringLiteral("sizeX"))) {
        to.setAttribute(QStringLiteral("sizeX"), from.attribute(QStringLiteral("sizeX")));
        to.setAttribute(QStringLiteral("sizeY"), from.attribute(QStringLiteral("sizeY")));
    }
}

// Name~n raised by one ("Animals~1" -> "Animals~2", "Trees~x" -> "Trees~1"), or "~1" appended;
// also to a counter at its largest value, which cannot be raised.
QString nextPackageName(const QString &name)
{
    // Only the last "~" starts the counter: "a~b~3" becomes "a~b~4".
    const int tilde = name.lastIndexOf('~');
    if (tilde < 0)
        return name + "~1";
    // toLongLong() gives 0 for text that is no number and for one too large for 64 bits, so both
    // continue with "~1".
    const qint64 counter = name.mid(tilde + 1).toLongLong();
    if (counter == std::numeric_limits<qint64>::max())
        return name + "~1";
    return name.left(tilde + 1) + QString::number(counter + 1);
}

// The name of a category shown below the index's "content" holding "/", which would split its
// display path; empty when there is none.
QString slashedCategoryName(const QDomElement &parent, int depth = 0)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (!GalleryIndex::isCatalog(e))
            continue;
        // Parents are tested before their children, so the first match in document order is the
        // one reported.
        if (e.attribute(QStringLiteral("name")).contains('/'))
            return e.attribute(QStringLiteral("name"));
        // The depth limit bounds the recursion; categories nested deeper are not looked into.
        if (depth < QXmlStream::maxDepth()) {
            const QString below = slashedCategoryName(e, depth + 1);
            if (!below.isEmpty())
                return below;
        }
    }
    return QString();
}

QString uniqueAmong(const QDomNode &parent, QString name, const QDomNode &except = QDomNode())
{
    QSet<QString> names;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // An entry that already hangs below parent is passed as except, or it would clash with its
        // own name and be renamed without need.
        if (e != except)
            names.insert(e.attribute(QStringLiteral("name")));
    }
    // With "Cats" and "Cats~1" present, "Cats" is first raised to "Cats~1", which is taken too,
    // and ends as "Cats~2".
    while (names.contains(name))
        name = nextPackageName(name);
    return name;
}

// A copy of folder's regular files and folders for packing, so that the gallery itself is never
// written by an export. Files are hard-linked where the file system allows; links are skipped.
bool stageFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QFileInfoList entries
        = QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = to + "/" + entry.fileName();
        // Links are sorted out first, because isDir() and isFile() follow them and would report on
        // the target.
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (!stageFolder(entry.absoluteFilePath(), target))
                return false;
        } else if (entry.isFile()) {
            const QByteArray source = QFile::encodeName(entry.absoluteFilePath());
            // link() fails across file systems, for instance, and then the file is copied. A hard
            // link shares its content with the gallery's file, so staged files must not be written
            // in place.
            if (::link(source.constData(), QFile::encodeName(target).constData()) != 0
                && !ReplacingSave::copyNew(entry.absoluteFilePath(), target))
                return false;
        }
    }
    return true;
}

// Whether the element nesting of an XML file stays within limit.
bool nestingWithin(const QByteArray &bytes, int limit)
{
    QXmlStreamReader reader(bytes);
    int depth = 0;
    // The reader also reaches its end on malformed XML, so true says nothing about whether the
    // file is well formed; loading it decides that. No tree is built here, so deep nesting costs
    // no recursion.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // With a limit of 2, a third element opened inside two others is refused.
        if (token == QXmlStreamReader::StartElement && ++depth > limit)
            return false;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return true;
}

} // namespace

bool QGalleryResourceMgr::exportResourcesFromGallery(QString path, QString fileName)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    if (!xml || fileName.isEmpty())
        return false;
    QString folder;
    bool folderOk = false;
    const QDomNode category = resolve(xml, path, &folder, &folderOk);
    // The root counts as usable even when resolve() does not report its folder as such, so the
    // whole gallery can be exported.
    folderOk = folderOk || (!category.isNull() && category == xml->getRootNode());
    if (category.isNull() || !folderOk)
        return false;
    if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink()) {
        qWarning("the directory \"%s\" is not exist!\n", qPrintable(folder));
        return false;
    }
    // An item stored as "Index.xml" would be lost to the package's own index.
    for (QDomElement e = category.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (isPackageIndexName(e.attribute(QStringLiteral("file")))
            || isPackageIndexName(e.attribute(QStringLiteral("thumbnail")))) {
            qWarning("an item of the category is named %s: not exported\n", qPrintable(kPackageIndex));
            return false;
        }
    }

    GalleryArchiver archive(m_strAppDir);
    if (!archive.archiver())
        return false;
    QTemporaryDir staging(karveloTempRoot() + "gallery-export-XXXXXX");
    // Held while in use: another window's clean-up of the root leaves it.
    const MarkedTemporary::FolderHold inUse(staging.path());
    const QString content = staging.path() + "/content";
    // From here on a failure only clears ok and the code runs on, so that the staging folder is
    // removed at the end in either case.
    bool ok = staging.isValid() && stageFolder(folder, content);
    // The staged "Index.xml" may be a hard link to the gallery's file. It is removed rather than
    // written over, since writing into it would change the gallery's file too.
    if (ok) {
        // A stray "Index.xml" of the folder is replaced by the package's own.
        QFile::remove(content + "/" + kPackageIndex);
        QXmlStream package;
        ok = package.createXmlFile(content + "/" + kPackageIndex, QStringLiteral("content"))
            && package.loadFromXmlFile(content + "/" + kPackageIndex);
        if (ok) {
            QDomNode root = package.getRootNode();
            // Only the children are copied, so the package does not record the category's own
            // name; an import takes the name from the package's file name.
            copyXmlStream(path, xml, &package, root, true);
            // The index must be on disk before the folder is added to the archive below.
            ok = package.saveFile();
            package.closeFile(false);
        }
    }
    // The test is case-sensitive: "cats" becomes "cats.kvc", and "cats.KVC" becomes
    // "cats.KVC.kvc".
    const QString archivePath = fileName.endsWith(QLatin1String(".kvc")) ? fileName : fileName + ".kvc";
    if (ok) {
        ok = archive.archiver()->openArchive(archivePath, 0)
            && archive.archiver()->addFolderToArchive(content, archivePath);
        archive.archiver()->closeArchive();
    }
    if (staging.isValid())
        PathGuard::removeTreeInside(karveloTempRoot(), staging.path());
    return ok;
}

void QGalleryResourceMgr::copyXmlStream(
    QString path, QXmlStream *source, QXmlStream *target, QDomNode &targetParent, bool childrenOnly)
{
    // New elements are created by the owner document of targetParent, so the target stream itself
    // is not needed.
    Q_UNUSED(target);
    if (path.startsWith('/'))
        path.remove(0, 1);
    const QDomElement from = resolve(source, path, nullptr, nullptr).toElement();
    if (from.isNull() || targetParent.isNull())
        return;
    QDomElement to = targetParent.toElement();
    // With childrenOnly the entries land directly in targetParent; otherwise a copy of the source
    // element is put in between.
    if (!childrenOnly) {
        to = targetParent.ownerDocument().createElement(from.tagName());
        copyPackageAttributes(from, to);
        targetParent.appendChild(to);
    }
    const int dropped = copyChildren(from, to, 0);
    if (dropped > 0)
        qWarning("%d entries of the package index were left out: their names cannot be used\n", dropped);
}

// Copies the entries below one element, descending into categories, and returns how many were left
// out. A dropped category counts as one, whatever it holds, because its children are never
// visited.
int QGalleryResourceMgr::copyChildren(const QDomElement &from, QDomElement to, int depth)
{
    int dropped = 0;
    for (QDomElement child = from.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const bool catalog = GalleryIndex::isCatalog(child);
        const QString file = child.attribute(QStringLiteral("file"));
        // A category needs a valid folder name and a name to show. An item needs a usable file
        // name, and its thumbnail is checked only when it has one.
        const bool usable = catalog ? isCategoryFolderName(file) && !child.attribute(QStringLiteral("name")).isEmpty()
                                    : isPackageFileName(file)
                && (!child.hasAttribute(QStringLiteral("thumbnail"))
                    || isPackageFileName(child.attribute(QStringLiteral("thumbnail"))));
        if (!usable || depth >= QXmlStream::maxDepth()) {
            ++dropped;
            continue;
        }
        QDomElement copy = to.ownerDocument().createElement(child.tagName());
        copyPackageAttributes(child, copy);
        to.appendChild(copy);
        // Sibling names stay unique, or display paths would reach only the first of them.
        if (catalog)
            copy.setAttribute(QStringLiteral("name"), uniqueAmong(to, copy.attribute(QStringLiteral("name")), copy));
        if (catalog)
            dropped += copyChildren(child, copy, depth + 1);
        QCoreApplication::processEvents();
    }
    return dropped;
}

bool QGalleryResourceMgr::refuseImport(const QString &why)
{
    // Keeps the reason in a member and returns false, so callers can refuse and leave in a single
    // statement.
    m_strImportRefusal = why;
    return false;
}

bool QGalleryResourceMgr::importResourcesToGallery(
    QResourcePreTreeWidget *tree, QTreeWidgetItemCustom *parentItem, QString path, QString fileName)
{
    // Cleared first, so that a reason from an earlier import does not outlive a successful one.
    m_strImportRefusal.clear();
    if (!QFileInfo(fileName).isFile())
        return refuseImport(QCoreApplication::translate("QGalleryResourceMgr", "The package file was not found."));
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    QString folder;
    bool folderOk = false;
    QDomNode targetNode = resolve(xml, path, &folder, &folderOk);
    const bool isRoot = !targetNode.isNull() && targetNode == xml->getRootNode();
    if (targetNode.isNull() || !canWrite(xml) || (!folderOk && !isRoot)
        || !(isRoot || GalleryIndex::isCatalog(targetNode))) {
        // The same words as a refused add: the place is what is wrong, not the package.
        refuseTarget(xml, targetNode, folderOk);
        return refuseImport(m_strAddRefusal);
    }
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || folderInfo.isSymLink())
        return refuseImport(
            QCoreApplication::translate("QGalleryResourceMgr", "The category's folder is missing from the gallery."));
    QDomElement target = targetNode.toElement();

    // Everything from the first dot on is cut: "cats.v2.kvc" gives the category name "cats".
    QString name = QFileInfo(fileName).fileName().section('.', 0, 0);
    if (!PathGuard::isPlainName(name))
        return refuseImport(QCoreApplication::translate(
            "QGalleryResourceMgr", "The package's file name cannot be used as a category name."));

    GalleryArchiver archive(m_strAppDir);
    if (!archive.archiver())
        return refuseImport(QCoreApplication::translate("QGalleryResourceMgr", "The zip plug-in could not be loaded."));
    QString newFolderName;
    // The lowest free number is taken, starting at 1: with G1 and G3 present the new folder is G2.
    // Dangling links count as taken.
    for (int n = 1;; ++n) {
        newFolderName = "G" + QString::number(n);
        const QFileInfo fi(folder + "/" + newFolderName);
        if (!fi.exists() && !fi.isSymLink())
            break;
    }
    const QString newFolder = folder + "/" + newFolderName;
    if (!QDir(folder).mkdir(newFolderName))
        return refuseImport(QCoreApplication::translate(
            "QGalleryResourceMgr", "No folder could be made for the resources in the gallery."));
    // Once the folder exists, refusals must go through giveUp(), or the half-filled folder would
    // stay in the gallery.
    auto giveUp = [&](const QString &why) {
        PathGuard::removeTreeInside(folder, newFolder);
        return refuseImport(why);
    };
    if (!archive.archiver()->extractArchive(fileName, newFolder))
        return giveUp(QCoreApplication::translate(
            "QGalleryResourceMgr", "The file is not a resource package, or it is damaged."));

    // The package index is bounded before it is read: too large or too deep means damaged.
    const QString indexPath = newFolder + "/" + kPackageIndex;
    const QFileInfo indexInfo(indexPath);
    QXmlStream package;
    // A package without an index file is not refused; the checks are skipped and the import goes
    // on.
    if (indexInfo.isFile() && !indexInfo.isSymLink()) {
        QFile file(indexPath);
        if (indexInfo.size() > kMaxPackageIndexBytes || !file.open(QIODevice::ReadOnly)) {
            qWarning("the package index of %s is too large\n", qPrintable(fileName));
            return giveUp(QCoreApplication::translate("QGalleryResourceMgr", "The package's index is too large."));
        }
        // The file is read once, and the same bytes are checked and then parsed, so a change on
        // disk in between makes no difference.
        const QByteArray bytes = file.readAll();
        // Has to come before loading, so that the tree is built only from an index of bounded
        // depth.
        if (!nestingWithin(bytes, QXmlStream::maxDepth())) {
            qWarning("the package index of %s is nested too deeply\n", qPrintable(fileName));
            return giveUp(
                QCoreApplication::translate("QGalleryResourceMgr", "The package's index is nested too deeply."));
        }
        if (!package.loadFromXmlBytes(indexPath, bytes)) {
            qWarning(
                "the package index of %s is damaged or cut off: the package is not imported\n", qPrintable(fileName));
            return giveUp(
                QCoreApplication::translate("QGalleryResourceMgr", "The package's index is damaged or cut off."));
        }
        package.closeFile(false);
        // Checked while the gallery's index is still untouched, so a refusal only has to remove
        // the new folder.
        const QString slashed = slashedCategoryName(package.getRootNode().toElement());
        if (!slashed.isEmpty()) {
            qWarning("the package %s names a category \"%s\"; a category name holds no \"/\": the package is not "
                     "imported\n",
                printableText(fileName).constData(), printableText(slashed).constData());
            return giveUp(QCoreApplication::translate(
                "QGalleryResourceMgr", "The package names a category \"%1\"; a category name holds no \"/\".")
                              .arg(OutsideText::shown(slashed)));
        }
    }

    QDomElement added = target.ownerDocument().createElement(GalleryIndex::catalogTag());
    // The new element is not attached yet, so no exception is needed. Importing "cats.kvc" next to
    // an existing "cats" gives "cats~1".
    added.setAttribute(QStringLiteral("name"), uniqueAmong(target, name));
    added.setAttribute(QStringLiteral("file"), newFolderName);
    target.appendChild(added);
    // copyXmlStream() takes a QDomNode by reference. The copy refers to the same element, so the
    // entries end up below added.
    QDomNode addedNode = added;
    copyXmlStream(QString(), &package, xml, addedNode, true);
    mkEmptyDir(xml, added, 1, newFolder);
    // The entries now live in the gallery's index, and the package's own index must not stay
    // behind among the category's files.
    QFile::remove(indexPath);
    if (!saveIndex(xml)) {
        // The entry leaves the index in memory together with its folder on disk, so no category is
        // left pointing at a removed folder.
        target.removeChild(added);
        return giveUp(QCoreApplication::translate("QGalleryResourceMgr", "The gallery's index could not be written."));
    }

    // The tree is optional: without it the import is already complete, and only the display is not
    // updated.
    if (tree && parentItem) {
        auto *item = new QTreeWidgetItemCustom(parentItem);
        // The name is read back from the element, because uniqueAmong() may have changed it.
        item->setData(0, Qt::DisplayRole, added.attribute(QStringLiteral("name")));
        item->m_pTree = tree;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        getClassifies(tree, item, xml, added, 1);
        tree->setCurrentCustomItem(item);
    }
    return true;
}
