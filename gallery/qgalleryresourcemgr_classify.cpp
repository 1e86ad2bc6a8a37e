// The store's categories: adding, renaming, counting and removing them with their folders.
#include "galleryindexnodes.h"
#include "pathguard.h"
#include "qgalleryresourcemgr.h"
#include "xmlstream/qxmlstream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Keeps the gallery's category tree in step between an XML index and the folders on disk. The
// methods that take a display path let getXmlObjFromClassifyPath() pick the index, mostly find the
// node with resolve(), and change something only when canWrite() agrees. A category's shown name
// and its folder name are separate attributes, so a rename touches the index alone and the folder
// stays where it is. Removals save the index first and delete from disk only after that has
// worked, so a failed save costs no files. removeNodeAndFile() does this for a single item on
// behalf of the item methods.
bool QGalleryResourceMgr::isNodeNameExists(QString path, QString name)
{
    if (!m_pPublicXml || !m_pUserXml)
        return false;
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    if (!xml)
        return false;
    const QDomNode category = resolve(xml, path, nullptr, nullptr);
    for (QDomElement e = category.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.attribute(QStringLiteral("type")).toInt() != 0 && e.attribute(QStringLiteral("name")) == name)
            return true;
    }
    return false;
}

bool QGalleryResourceMgr::addClassify(QString parentPath, QString name)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&parentPath);
    QString folder;
    bool folderOk = false;
    QDomNode parent = resolve(xml, parentPath, &folder, &folderOk);
    // The name becomes a part of display paths, so it may hold no "/".
    if (parent.isNull() || !canWrite(xml) || !folderOk || !PathGuard::isPlainName(name))
        return false;
    if (!GalleryIndex::childByName(parent, name).isNull()) {
        qWarning("the node had existed!\n");
        return false;
    }

    // Numbered on from the last category in document order, not from the highest number in use.
    int last = 0;
    for (QDomElement e = parent.lastChildElement(); !e.isNull(); e = e.previousSiblingElement()) {
        if (GalleryIndex::isCatalog(e)) {
            bool ok = false;
            // The first character is dropped: "G7" gives 7, and the search below starts at G8. A
            // value without a number behind it, such as "Gx", counts as 0 and starts at G1. With
            // G1, G5, G3 in document order the search starts at G4.
            last = e.attribute(QStringLiteral("file")).mid(1).toInt(&ok);
            if (!ok || last < 0)
                last = 0;
            break;
        }
    }
    QString candidate;
    // A number taken on disk is skipped even if the index does not know it. exists() follows links
    // and is false for a dangling one, hence the separate isSymLink() test.
    for (int n = last + 1;; ++n) {
        candidate = "G" + QString::number(n);
        const QFileInfo fi(folder + "/" + candidate);
        if (!fi.exists() && !fi.isSymLink())
            break;
    }
    QDir(folder).mkdir(candidate);

    QDomElement element = parent.ownerDocument().createElement(GalleryIndex::catalogTag());
    element.setAttribute(QStringLiteral("name"), name);
    element.setAttribute(QStringLiteral("type"), QStringLiteral("0"));
    element.setAttribute(QStringLiteral("file"), candidate);
    parent.appendChild(element);
    return saveIndex(xml);
}

bool QGalleryResourceMgr::removeClassify(QString path)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    QString folder;
    bool folderOk = false;
    QDomNode element = resolve(xml, path, &folder, &folderOk);
    // A root's path resolves to the whole root: never removed this way.
    if (element.isNull() || !canWrite(xml) || xml->getRootNode() == element || !GalleryIndex::isCatalog(element))
        return false;
    element.parentNode().removeChild(element);
    if (!saveIndex(xml))
        return false;
    // Without a usable folder only the index entry goes, and nothing on disk is deleted.
    if (folderOk)
        removeFilesAndFolders(folder);
    return true;
}

bool QGalleryResourceMgr::modifyClassifyName(QString path, QString newName)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    QDomNode element = resolve(xml, path, nullptr, nullptr);
    if (element.isNull() || !canWrite(xml) || xml->getRootNode() == element || !PathGuard::isPlainName(newName))
        return false;
    element.toElement().setAttribute(QStringLiteral("name"), newName);
    return saveIndex(xml);
}

bool QGalleryResourceMgr::newDefaultNode(QString &path)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    // Here path is the caller's own string, not a copy. What the call above leaves in it must be
    // empty, which stands for the root itself.
    if (!path.isEmpty())
        return false;
    if (!xml)
        return true;
    QDomNode root = xml->getRootNode();
    if (root.isNull() || GalleryIndex::childElementCount(root) != 0 || !canWrite(xml))
        return false;
    QDomElement seed = root.ownerDocument().createElement(GalleryIndex::catalogTag());
    seed.setAttribute(QStringLiteral("name"), QStringLiteral("My Library"));
    seed.setAttribute(QStringLiteral("file"), QStringLiteral("G1"));
    root.appendChild(seed);
    if (!saveIndex(xml)) {
        // The seed is taken out again, so that memory matches the file and a later call still
        // finds an empty root.
        root.removeChild(seed);
        return false;
    }
    QDir(rootFolder(xml)).mkdir(QStringLiteral("G1"));
    path.append(QStringLiteral("My Library"));
    return true;
}

int QGalleryResourceMgr::classifyChildCounts(QString path)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    return GalleryIndex::childElementCount(resolve(xml, path, nullptr, nullptr));
}

bool QGalleryResourceMgr::removeNodeAndFile(QXmlStream *xml, QDomNode item, QString folder)
{
    if (item.isNull() || !canWrite(xml))
        return false;
    const QString file = GalleryIndex::attr(item, QStringLiteral("file"));
    QString thumbnail;
    if (item.toElement().hasAttribute(QStringLiteral("thumbnail"))) {
        thumbnail = GalleryIndex::attr(item, QStringLiteral("thumbnail"));
    } else {
        // The derived name splits at the first dot: "cat.v2.png" gives "cat_small.v2.png", and
        // "cat_small.png" when no such file exists.
        const int dot = file.indexOf('.');
        const QString base = dot < 0 ? file : file.left(dot);
        const QString suffix = dot < 0 ? QString() : file.mid(dot + 1);
        thumbnail = base + "_small." + suffix;
        if (!QFileInfo::exists(folder + "/" + thumbnail))
            thumbnail = base + "_small.png";
    }

    // The parent is fetched before the removal, because a removed node no longer has one and the
    // sharing test below needs the remaining siblings.
    QDomNode parent = item.parentNode();
    parent.removeChild(item);
    if (!saveIndex(xml))
        return false;

    // Only plain names inside the root are deleted, and never a file another item still names.
    for (const QString &name : {file, thumbnail}) {
        if (!PathGuard::isPlainName(name) || name.startsWith('.') || !insideRoot(xml, folder + "/" + name))
            continue;
        bool shared = false;
        // The item itself has left the index by now, so a match can only come from another entry
        // of the category.
        for (QDomElement e = parent.firstChildElement(); !e.isNull() && !shared; e = e.nextSiblingElement())
            shared = e.attribute(QStringLiteral("file")) == name || e.attribute(QStringLiteral("thumbnail")) == name;
        const QFileInfo fi(folder + "/" + name);
        if (!shared && (fi.isFile() || fi.isSymLink()))
            QFile::remove(fi.absoluteFilePath());
    }
    return true;
}

void QGalleryResourceMgr::removeFilesAndFolders(QString folder)
{
    // Hidden files stay, and with them their folder. Links are removed themselves, never entered,
    // and nothing outside a gallery root is touched.
    const bool inPublic = m_pPublicXml && insideRoot(m_pPublicXml, folder);
    const bool inUser = m_pUserXml && insideRoot(m_pUserXml, folder);
    const QFileInfo self(folder);
    if ((!inPublic && !inUser) || self.isSymLink() || !self.isDir())
        return;
    QDir dir(folder);
    // Leaving out QDir::Hidden is what spares hidden files; QDir::System adds entries such as
    // dangling links.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::System);
    for (const QFileInfo &fi : files)
        QFile::remove(fi.absoluteFilePath());
    const QFileInfoList dirs = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : dirs) {
        // Tested before the recursion, because QDir::Dirs also lists links that point to folders.
        if (fi.isSymLink()) {
            QFile::remove(fi.absoluteFilePath());
            continue;
        }
        removeFilesAndFolders(fi.absoluteFilePath());
        // Pending events run between subfolders, so a long removal does not freeze the window, but
        // event handlers can run in the middle of it.
        QCoreApplication::processEvents();
    }
    dir.rmdir(folder);
}
