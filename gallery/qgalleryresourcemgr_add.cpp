// Bringing files into the gallery: unique display and file names, the copy, and the thumbnail of
// page templates.
#include "galleryindexnodes.h"
#include "pathguard.h"
#include "qgalleryresourcemgr.h"
#include "replacingsave.h"
#include "sharedtypes.h"
#include "xmlstream/qxmlstream.h"

#include <QCoreApplication>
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

// A copy, or the thumbnail that goes with it, could not be written.
const char *const kGalleryCopyFailed = QT_TRANSLATE_NOOP("QGalleryResourceMgr",
    "The file could not be copied into the gallery (it is missing, or its name is taken, or the disk is full).");

} // namespace

bool QGalleryResourceMgr::refuseAdd(const char *why)
{
    m_strAddRefusal = QCoreApplication::translate("QGalleryResourceMgr", why);
    return false;
}

bool QGalleryResourceMgr::refuseTarget(const QXmlStream *xml, const QDomNode &category, bool folderOk)
{
    if (!xml)
        return refuseAdd(QT_TRANSLATE_NOOP("QGalleryResourceMgr", "The gallery's index could not be opened."));
    if (xml == m_pUserXml && m_bUserBroken)
        return refuseAdd(QT_TRANSLATE_NOOP(
            "QGalleryResourceMgr", "Your gallery's index is damaged; nothing is added until it is mended."));
    if (!canWrite(xml))
        return refuseAdd(
            QT_TRANSLATE_NOOP("QGalleryResourceMgr", "Only the Administrator can add to the Public Gallery."));
    if (category.isNull() || !GalleryIndex::isCatalog(category))
        return refuseAdd(QT_TRANSLATE_NOOP("QGalleryResourceMgr", "The category was not found in the gallery."));
    if (!folderOk)
        return refuseAdd(QT_TRANSLATE_NOOP("QGalleryResourceMgr", "The category's folder name is not usable."));
    return refuseAdd(QT_TRANSLATE_NOOP("QGalleryResourceMgr", "The gallery refused the file."));
}

QString QGalleryResourceMgr::libraryRefusal(const QString &target)
{
    QString path = target;
    const QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    if (xml && canWrite(xml))
        return QString();
    refuseTarget(xml, QDomNode(), false);
    return m_strAddRefusal;
}

bool QGalleryResourceMgr::addItem(QXmlStream *xml, QDomNode category, const QString &folder, int type,
    const QString &filePath, const QString &displayName, const QString &fileName)
{
    const QString target = folder + "/" + fileName;
    if (!PathGuard::isPlainName(fileName) || fileName.startsWith('.') || !insideRoot(xml, target))
        return refuseAdd(QT_TRANSLATE_NOOP("QGalleryResourceMgr", "The file's name cannot be used in the gallery."));
    const QString thumbnail = type == RES_TEMPLATE ? thumbnailNameOf(fileName) : QString();
    if (!thumbnail.isEmpty() && nameTakenOnDisk(folder, thumbnail))
        return refuseAdd(
            QT_TRANSLATE_NOOP("QGalleryResourceMgr", "A file of the same name is already in the category."));
    // Copied, never moved: the caller's file stays where it is, and a name already taken is never
    // written over.
    if (!ReplacingSave::copyNew(filePath, target))
        return refuseAdd(kGalleryCopyFailed);
    if (!thumbnail.isEmpty()) {
        const QImage image(filePath);
        if (!image.isNull()) {
            const QImage small = image.scaled(100, 75, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            // The format its name tells, as a save to that name would take. Its name was free above:
            // a file that appeared there since is left alone.
            const QByteArray format = QFileInfo(thumbnail).suffix().toLower().toLatin1();
            if (!ReplacingSave::writeThrough(
                    folder + "/" + thumbnail,
                    [&small, &format](QIODevice &device) { return small.save(&device, format.constData()); },
                    ReplacingSave::File::Permissions::New, DiskSync::Wait, ReplacingSave::File::Placement::New)) {
                QFile::remove(target);
                return refuseAdd(kGalleryCopyFailed);
            }
        }
    }

    QDomElement element = category.ownerDocument().createElement(QStringLiteral("node"));
    element.setAttribute(QStringLiteral("name"), displayName);
    element.setAttribute(QStringLiteral("type"), QString::number(type));
    element.setAttribute(QStringLiteral("file"), fileName);
    if (!thumbnail.isEmpty())
        element.setAttribute(QStringLiteral("thumbnail"), thumbnail);
    category.appendChild(element);
    if (saveIndex(xml)) {
        m_strAddRefusal.clear();
        return true;
    }
    category.removeChild(element);
    QFile::remove(target);
    if (!thumbnail.isEmpty())
        QFile::remove(folder + "/" + thumbnail);
    return refuseAdd(QT_TRANSLATE_NOOP("QGalleryResourceMgr", "The gallery's index could not be saved."));
}

bool QGalleryResourceMgr::addResource(QString path, int type, QString filePath, QString name)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    QString folder;
    bool folderOk = false;
    const QDomNode category = resolve(xml, path, &folder, &folderOk);
    if (category.isNull() || !folderOk || !canWrite(xml) || !GalleryIndex::isCatalog(category))
        return refuseTarget(xml, category, folderOk);
    return addItem(xml, category, folder, type, filePath, withoutLastSuffix(name), QFileInfo(filePath).fileName());
}

bool QGalleryResourceMgr::addResitemInClassify(QString path, QString filePath, int type)
{
    // Only the index the path names is needed: a missing public gallery does not close the
    // teacher's own.
    if (filePath.isEmpty())
        return refuseAdd(QT_TRANSLATE_NOOP("QGalleryResourceMgr", "No file was given."));
    return addUnderFreeName(path, filePath, type);
}

bool QGalleryResourceMgr::addDefaultResitem(QString path, QString filePath, int type)
{
    if (!m_pUserXml || !m_pUserOptions)
        return refuseAdd(QT_TRANSLATE_NOOP("QGalleryResourceMgr", "You have no gallery of your own."));
    if (filePath.isEmpty())
        return refuseAdd(QT_TRANSLATE_NOOP("QGalleryResourceMgr", "No file was given."));
    QString rest = path;
    QXmlStream *xml = getXmlObjFromClassifyPath(&rest);
    if (!xml)
        return refuseTarget(xml, QDomNode(), false);
    // The owner follows the index the path chose, so the item never lands in a root other than the
    // one whose first category it names.
    const QString owner = xml == m_pUserXml ? m_strUserName : QStringLiteral("Public Gallery");
    const QDomElement first = xml->getRootNode().firstChildElement();
    const QString name = first.attribute(QStringLiteral("name"));
    if (first.isNull() || name.isEmpty())
        return refuseAdd(QT_TRANSLATE_NOOP("QGalleryResourceMgr", "The gallery has no category to take the file."));
    return addUnderFreeName(owner + "/" + name, filePath, type);
}

bool QGalleryResourceMgr::addUnderFreeName(const QString &target, const QString &filePath, int type)
{
    const QFileInfo source(filePath);
    if (!source.isFile())
        return refuseAdd(QT_TRANSLATE_NOOP("QGalleryResourceMgr", "The file does not exist or cannot be read."));
    QString path = target;
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    QString folder;
    bool folderOk = false;
    const QDomNode category = resolve(xml, path, &folder, &folderOk);
    if (category.isNull() || !folderOk || !canWrite(xml) || !GalleryIndex::isCatalog(category))
        return refuseTarget(xml, category, folderOk);

    const QString fileName = source.fileName();
    const int firstDot = fileName.indexOf('.');
    const QString base = firstDot < 0 ? fileName : fileName.left(firstDot);
    const int lastDot = fileName.lastIndexOf('.');
    const QString extension = lastDot < 0 ? QString() : fileName.mid(lastDot);
    const bool resitem = isResitemType(type);
    QString candidate = resitem ? base : fileName;
    if (candidate.isEmpty())
        return refuseAdd(QT_TRANSLATE_NOOP("QGalleryResourceMgr", "The file's name cannot be used in the gallery."));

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
