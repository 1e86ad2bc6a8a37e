// Bringing files into the gallery: unique display and file names, the copy, and the thumbnail of
// page templates.
#include "galleryindexnodes.h"
#include "pathguard.h"
#include "qgalleryresourcemgr.h"
#include "sharedtypes.h"
#include "xmlstream/qxmlstream.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>

namespace {

// The name less its last "."-suffix: "photo.png" -> "photo", "a.b.png" -> "a.b", ".png" -> "".
QString withoutLastSuffix(const QString &name)
{
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? name : name.left(dot);
}

bool isResitemType(int type)
{
    return type == RES_IMAGE || type == RES_RESITEM;
}

// A page template's thumbnail: base to the first "." + "_small." + the last suffix.
QString thumbnailNameOf(const QString &fileName)
{
    const int first = fileName.indexOf('.');
    const QString base = first < 0 ? fileName : fileName.left(first);
    const int last = fileName.lastIndexOf('.');
    return base + "_small." + (last < 0 ? QString() : fileName.mid(last + 1));
}

bool nameTakenOnDisk(const QString &folder, const QString &name)
{
    const QFileInfo fi(folder + "/" + name);
    return fi.exists() || fi.isSymLink();
}

} // namespace

bool QGalleryResourceMgr::addItem(QXmlStream *xml, QDomNode category, const QString &folder, int type,
    const QString &filePath, const QString &displayName, const QString &fileName)
{
    const QString target = folder + "/" + fileName;
    if (!PathGuard::isPlainName(fileName) || fileName.startsWith('.') || !insideRoot(xml, target))
        return false;
    const QString thumbnail = type == RES_TEMPLATE ? thumbnailNameOf(fileName) : QString();
    if (!thumbnail.isEmpty() && nameTakenOnDisk(folder, thumbnail))
        return false;
    // Copied, never moved: the caller's file stays where it is, and a name already taken is never
    // written over.
    if (!QFile::copy(filePath, target))
        return false;
    if (!thumbnail.isEmpty()) {
        const QImage image(filePath);
        if (!image.isNull())
            image.scaled(100, 75, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(folder + "/" + thumbnail);
    }

    QDomElement element = category.ownerDocument().createElement(QStringLiteral("node"));
    element.setAttribute(QStringLiteral("name"), displayName);
    element.setAttribute(QStringLiteral("type"), QString::number(type));
    element.setAttribute(QStringLiteral("file"), fileName);
    if (!thumbnail.isEmpty())
        element.setAttribute(QStringLiteral("thumbnail"), thumbnail);
    category.appendChild(element);
    if (saveIndex(xml))
        return true;
    category.removeChild(element);
    QFile::remove(target);
    if (!thumbnail.isEmpty())
        QFile::remove(folder + "/" + thumbnail);
    return false;
}

bool QGalleryResourceMgr::addResource(QString path, int type, QString filePath, QString name)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    QString folder;
    bool folderOk = false;
    const QDomNode category = resolve(xml, path, &folder, &folderOk);
    if (category.isNull() || !folderOk || !canWrite(xml) || !GalleryIndex::isCatalog(category))
        return false;
    return addItem(xml, category, folder, type, filePath, withoutLastSuffix(name), QFileInfo(filePath).fileName());
}

bool QGalleryResourceMgr::addResitemInClassify(QString path, QString filePath, int type)
{
    if (!m_pPublicXml || !m_pUserXml || filePath.isEmpty())
        return false;
    return addUnderFreeName(path, filePath, type);
}

bool QGalleryResourceMgr::addDefaultResitem(QString path, QString filePath, int type)
{
    if (!m_pUserXml || !m_pUserOptions || filePath.isEmpty())
        return false;
    QString rest = path;
    QXmlStream *xml = getXmlObjFromClassifyPath(&rest);
    if (!xml)
        return false;
    // The owner follows the index the path chose, so the item never lands in a root other than the
    // one whose first category it names.
    const QString owner = xml == m_pUserXml ? m_strUserName : QStringLiteral("Public Gallery");
    const QDomElement first = xml->getRootNode().firstChildElement();
    const QString name = first.attribute(QStringLiteral("name"));
    if (first.isNull() || name.isEmpty())
        return false;
    return addUnderFreeName(owner + "/" + name, filePath, type);
}

bool QGalleryResourceMgr::addUnderFreeName(const QString &target, const QString &filePath, int type)
{
    const QFileInfo source(filePath);
    if (!source.isFile())
        return false;
    QString path = target;
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    QString folder;
    bool folderOk = false;
    const QDomNode category = resolve(xml, path, &folder, &folderOk);
    if (category.isNull() || !folderOk || !canWrite(xml) || !GalleryIndex::isCatalog(category))
        return false;

    const QString fileName = source.fileName();
    const int firstDot = fileName.indexOf('.');
    const QString base = firstDot < 0 ? fileName : fileName.left(firstDot);
    const int lastDot = fileName.lastIndexOf('.');
    const QString extension = lastDot < 0 ? QString() : fileName.mid(lastDot);
    const bool resitem = isResitemType(type);
    QString candidate = resitem ? base : fileName;
    if (candidate.isEmpty())
        return false;

    // The names in use are gathered once per add: display names of the items, and every file the
    // index names, so that no two elements share a file.
    QSet<QString> displayNames, files;
    for (QDomElement e = category.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.attribute(QStringLiteral("type")).toInt() != 0)
            displayNames.insert(e.attribute(QStringLiteral("name")));
        for (const QString &attribute : {QStringLiteral("file"), QStringLiteral("thumbnail")}) {
            if (!e.attribute(attribute).isEmpty())
                files.insert(e.attribute(attribute));
        }
    }
    auto storedName = [&](const QString &k, bool renamed) {
        return !renamed ? fileName : resitem ? k + ".resitem" : k;
    };
    auto taken = [&](const QString &k, bool renamed) {
        const QString stored = storedName(k, renamed);
        const QString display = resitem ? k : withoutLastSuffix(k);
        const QString thumbnail = type == RES_TEMPLATE ? thumbnailNameOf(stored) : QString();
        // The index is asked first: the disk is looked at only for a name the index leaves free.
        if (displayNames.contains(display) || files.contains(stored)
            || (!thumbnail.isEmpty() && files.contains(thumbnail))
            || stored.compare(QLatin1String("Index.xml"), Qt::CaseInsensitive) == 0)
            return true;
        return nameTakenOnDisk(folder, stored) || (!thumbnail.isEmpty() && nameTakenOnDisk(folder, thumbnail));
    };
    bool renamed = false;
    for (qint64 n = 0; taken(candidate, renamed); ++n) {
        candidate = base + "~" + QString::number(n) + (resitem ? QString() : extension);
        renamed = true;
    }
    const QString display = resitem ? candidate : withoutLastSuffix(candidate);
    return addItem(xml, category, folder, type, filePath, display, storedName(candidate, renamed));
}
