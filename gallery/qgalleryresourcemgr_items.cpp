// The store's single items: lookup by name or index, their description, renaming and removal.
#include "galleryindexnodes.h"
#include "pathguard.h"
#include "qgalleryresourcemgr.h"
#include "xmlstream/qxmlstream.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Finds single gallery items by name or by index and describes, renames or removes them. The
// methods taking a display path pick the index from it and search with findItem(), directly or
// through a thin wrapper, which yields the item's node and its category's folder. Lookups then
// fill the caller's values with describeItem() and return true only if staysInLibrary() accepts
// the file. Changes ask canWrite() before they search and end in removeNodeAndFile() or
// renameItem(), which keep the files and the index together.
void describeItem(const QDomNode &item, const QString &folder, int &type, QString &file, QSize &size)
{
    const QDomElement e = item.toElement();
    type = e.attribute(QStringLiteral("type")).toInt();
    file = folder + "/" + e.attribute(QStringLiteral("file"));
    if (e.hasAttribute(QStringLiteral("sizeX")))
        size = QSize(e.attribute(QStringLiteral("sizeX")).toInt(), e.attribute(QStringLiteral("sizeY")).toInt());
    else
        size = QSize(200, 200);
}

// Everything from the last "." on; empty when there is none.
QString lastSuffixWithDot(const QString &name)
{
    // The last dot counts: "cat.v2.png" gives ".png".
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace

bool QGalleryResourceMgr::findItem(QXmlStream *xml, QDomNode &item, const QString &path, const QString &name, int index,
    QString *folder, bool skipCategories)
{
    const QDomNode category = resolve(xml, path, folder, nullptr);
    if (GalleryIndex::childElementCount(category) == 0)
        return false;
    // A null name selects the search by index, while an empty one that is not null still searches
    // by name. With neither a name nor an index there is nothing to look for.
    if (index < 0 && name.isNull())
        return false;
    int count = 0;
    for (QDomElement e = category.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const bool catalog = GalleryIndex::isCatalog(e);
        if (!name.isNull()) {
            // Removal and renaming by name set this flag, so a category with the same name as an
            // item is passed over instead of being treated as a file.
            if (catalog && skipCategories)
                continue;
            // attribute() returns an empty string for a missing attribute, so an empty name also
            // matches an entry that has no "name".
            if (e.attribute(QStringLiteral("name")) == name) {
                item = e;
                return true;
            }
        } else if (!catalog) {
            // Only items are counted: among category A, item x, category B, item y, index 1 is y.
            if (count == index) {
                item = e;
                return true;
            }
            ++count;
        }
    }
    return false;
}

bool QGalleryResourceMgr::getNodeFromResName(
    QXmlStream *xml, QDomNode &item, QString path, QString name, QString *folder)
{
    // A null name would switch findItem() to its search by index, so it is turned into an empty
    // one first.
    return findItem(xml, item, path, name.isNull() ? QString("") : name, -1, folder, false);
}

bool QGalleryResourceMgr::getNodeFromIndex(QXmlStream *xml, QDomNode &item, QString path, int index, QString *folder)
{
    if (index < 0 || index >= GalleryIndex::childElementCount(resolve(xml, path, nullptr, nullptr)))
        return false;
    return findItem(xml, item, path, QString(), index, folder, false);
}

// An item's file is a plain name in its category's folder, inside the library: an index that names
// another place ("../", an absolute path) hands out nothing to insert.
bool QGalleryResourceMgr::staysInLibrary(const QXmlStream *xml, const QDomNode &item, const QString &file) const
{
    const QString name = GalleryIndex::attr(item, QStringLiteral("file"));
    if (PathGuard::isPlainName(name) && !name.startsWith('.') && insideRoot(xml, file))
        return true;
    qWarning("The gallery item file %s lies outside the library; it is not used.", qPrintable(name));
    return false;
}

bool QGalleryResourceMgr::getFileInfoByResName(QString path, QString name, int &type, QString &file, QSize &size)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    QDomNode item;
    QString folder;
    if (!xml || !getNodeFromResName(xml, item, path, name, &folder))
        return false;
    // The caller's type, file and size are written before the check below, so they may have
    // changed even when the result is false.
    describeItem(item, folder, type, file, size);
    return staysInLibrary(xml, item, file);
}

bool QGalleryResourceMgr::getFileInfoByIndex(
    QString path, int index, int &type, QString &name, QString &file, QSize &size)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    QDomNode item;
    QString folder;
    if (!xml || !getNodeFromIndex(xml, item, path, index, &folder))
        return false;
    describeItem(item, folder, type, file, size);
    if (!staysInLibrary(xml, item, file))
        return false;
    name = GalleryIndex::attr(item, QStringLiteral("name"));
    // An item without a name is shown under its file name, suffix included.
    if (name.isEmpty())
        name = GalleryIndex::attr(item, QStringLiteral("file"));
    return true;
}

bool QGalleryResourceMgr::removeResource(QString path, QString name)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    QDomNode item;
    QString folder;
    if (!canWrite(xml) || !findItem(xml, item, path, name.isNull() ? QString("") : name, -1, &folder, true))
        return false;
    return removeNodeAndFile(xml, item, folder);
}

bool QGalleryResourceMgr::removeResource(QString path, int index)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    QDomNode item;
    QString folder;
    if (!canWrite(xml) || !getNodeFromIndex(xml, item, path, index, &folder))
        return false;
    return removeNodeAndFile(xml, item, folder);
}

bool QGalleryResourceMgr::modifyResourceName(QString path, QString oldName, QString newName)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    QDomNode item;
    QString folder;
    if (!canWrite(xml) || !findItem(xml, item, path, oldName.isNull() ? QString("") : oldName, -1, &folder, true))
        return false;
    return renameItem(xml, item, folder, newName);
}

bool QGalleryResourceMgr::modifyResourceName(QString path, int index, QString newName)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    QDomNode item;
    QString folder;
    if (!canWrite(xml) || !getNodeFromIndex(xml, item, path, index, &folder))
        return false;
    return renameItem(xml, item, folder, newName);
}

bool QGalleryResourceMgr::renameItem(QXmlStream *xml, QDomNode item, const QString &folder, const QString &newName)
{
    // The new name becomes a file name: plain and not hidden.
    if (!PathGuard::isPlainName(newName) || newName.startsWith('.'))
        return false;
    QDomElement e = item.toElement();
    struct Move
    {
        QString attribute, from, to;
    };
    QList<Move> moves;
    if (e.hasAttribute(QStringLiteral("file"))) {
        const QString old = e.attribute(QStringLiteral("file"));
        // Each file keeps its own suffix: renaming to "dog" turns "cat.png" into "dog.png" and the
        // thumbnail "cat_small.jpg" into "dog_small.jpg".
        moves.append({QStringLiteral("file"), old, newName + lastSuffixWithDot(old)});
    }
    if (e.hasAttribute(QStringLiteral("thumbnail"))) {
        const QString old = e.attribute(QStringLiteral("thumbnail"));
        moves.append({QStringLiteral("thumbnail"), old, newName + "_small" + lastSuffixWithDot(old)});
    }

    // Files first, index after: a name already taken on disk, or a name that cannot be used, refuses
    // the whole rename and changes nothing.
    for (const Move &m : moves) {
        // An unchanged name must be skipped, or the item's own file would count as a target
        // already taken.
        if (m.from == m.to)
            continue;
        if (!PathGuard::isPlainName(m.from) || m.from.startsWith('.') || !insideRoot(xml, folder + "/" + m.from)
            || !insideRoot(xml, folder + "/" + m.to))
            return false;
        const QFileInfo target(folder + "/" + m.to);
        if (target.exists() || target.isSymLink())
            return false;
    }
    // Remembers the moves really carried out, for undoing them. The pointers stay valid because
    // moves is not altered any more.
    QList<const Move *> done;
    for (const Move &m : moves) {
        // A file missing on disk does not stop the rename; its attribute still gets the new name
        // further down.
        if (m.from == m.to || !QFileInfo::exists(folder + "/" + m.from))
            continue;
        // QFile::rename() does not overwrite an existing file, so a target that appeared since the
        // check makes it fail, and the earlier moves are taken back.
        if (!QFile::rename(folder + "/" + m.from, folder + "/" + m.to)) {
            for (const Move *back : done)
                QFile::rename(folder + "/" + back->to, folder + "/" + back->from);
            return false;
        }
        done.append(&m);
    }

    const QString oldName = e.attribute(QStringLiteral("name"));
    e.setAttribute(QStringLiteral("name"), newName);
    for (const Move &m : moves)
        e.setAttribute(m.attribute, m.to);
    if (saveIndex(xml))
        return true;
    // The save failed, so the attributes get their old values and the moved files their old names,
    // to keep index and disk in agreement.
    e.setAttribute(QStringLiteral("name"), oldName);
    for (const Move &m : moves)
        e.setAttribute(m.attribute, m.from);
    for (const Move *back : done)
        QFile::rename(folder + "/" + back->to, folder + "/" + back->from);
    return false;
}
