// Listing a category for the gallery views: one record per item, with its preview image.
#include "galleryarchiver.h"
#include "galleryindexnodes.h"
#include "markedtemporary.h"
#include "pathguard.h"
#include "qgalleryresourcemgr.h"
#include "tagresourceitems.h"
#include "temproot.h"
#include "xmlstream/qxmlstream.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// Thumbnails are shown at 100 x 75; twice that keeps them sharp on dense screens.
constexpr int kThumbnailBoundWidth = 200;
constexpr int kThumbnailBoundHeight = 150;
// A small compressed picture may claim gigabytes once decoded: a picture is read scaled to the
// thumbnail while it is decoded, and one whose reader cannot do that must fit in this.
// (QImageReader's own allocation limit is process-wide, so the bound is kept here.)
constexpr qint64 kThumbnailDecodeBytes = 32 * 1024 * 1024;

// A picture read no larger than its thumbnail; a null image when it cannot be read or is too large.
QImage *readThumbnail(const QString &path)
{
    QImageReader reader(path);
    const QSize full = reader.size();
    if (full.width() > kThumbnailBoundWidth || full.height() > kThumbnailBoundHeight) {
        const qint64 bytes = qint64(full.width()) * qint64(full.height()) * 4;
        if (!reader.supportsOption(QImageIOHandler::ScaledSize) && bytes > kThumbnailDecodeBytes) {
            qWarning("The thumbnail %s is too large to be shown.", qPrintable(path));
            return new QImage;
        }
        const QSize scaled = full.scaled(kThumbnailBoundWidth, kThumbnailBoundHeight, Qt::KeepAspectRatio);
        reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
    }
    return new QImage(reader.read());
}

// The top-level "preview.png" of a resource-item package, taken out into a private folder so that
// an item of the category that is itself named "preview.png" is never touched.
QImage *previewOfPackage(IPackrell *archiver, const QString &package, const QString &scratch)
{
    if (!archiver->openArchiveForReading(package))
        return nullptr;
    const qint64 index = archiver->locateEntry(QStringLiteral("preview.png"), 1);
    if (index >= 0)
        archiver->extractEntry(scratch, index);
    archiver->closeArchiveForReading();
    const QString preview = scratch + "/preview.png";
    const QFileInfo fi(preview);
    if (fi.isSymLink() || !fi.isFile()) {
        PathGuard::removeTreeInside(scratch, preview);
        return nullptr;
    }
    QImage *image = readThumbnail(preview);
    QFile::remove(preview);
    return image;
}

} // namespace

void QGalleryResourceMgr::getFileInfoByClassifyName(QString path, QList<tagResourceItems *> &list)
{
    QXmlStream *xml = getXmlObjFromClassifyPath(&path);
    if (!xml)
        return;
    QString folder;
    bool folderOk = false;
    const QDomNode category = resolve(xml, path, &folder, &folderOk);
    // The root's own path resolves to "content", whose folder is the root folder itself.
    folderOk = folderOk || (!category.isNull() && category == xml->getRootNode());

    GalleryArchiver archive(m_strAppDir);
    if (!archive.archiver())
        return;
    QTemporaryDir scratch(karveloTempRoot() + "gallery-preview-XXXXXX");
    // Held while in use: another window's clean-up of the root leaves it.
    const MarkedTemporary::FolderHold inUse(scratch.path());

    QList<QDomElement> children;
    for (QDomElement e = category.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children.append(e);
    bool filled = false;
    for (QDomElement e : children) {
        if (GalleryIndex::isCatalog(e))
            continue;
        auto *record = new tagResourceItems;
        if (e.hasAttribute(QStringLiteral("type")))
            record->type = e.attribute(QStringLiteral("type")).toInt();
        const QString file = e.attribute(QStringLiteral("file"));
        if (!e.hasAttribute(QStringLiteral("name"))) {
            record->name = file;
            e.setAttribute(QStringLiteral("name"), record->name);
            filled = true;
        } else if (e.attribute(QStringLiteral("name")).isEmpty()) {
            const int dot = file.lastIndexOf('.');
            record->name = dot < 0 ? file : file.left(dot);
            e.setAttribute(QStringLiteral("name"), record->name);
            filled = true;
        } else {
            record->name = e.attribute(QStringLiteral("name"));
        }

        // Names that are no plain file names inside the category keep the record's place, empty.
        auto usable = [&](const QString &name) {
            return folderOk && PathGuard::isPlainName(name) && !name.startsWith('.')
                && insideRoot(xml, folder + "/" + name);
        };
        if (e.hasAttribute(QStringLiteral("thumbnail"))) {
            const QString thumbnail = e.attribute(QStringLiteral("thumbnail"));
            if (usable(thumbnail)) {
                record->thumbnail = folder + "/" + thumbnail;
                if (QFileInfo::exists(record->thumbnail))
                    record->image = readThumbnail(record->thumbnail);
            }
        }
        if (e.hasAttribute(QStringLiteral("file")) && usable(file)) {
            record->file = folder + "/" + file;
            const QFileInfo fi(record->file);
            if (fi.isFile() && fi.suffix() == QLatin1String("resitem") && scratch.isValid()) {
                if (QImage *preview = previewOfPackage(archive.archiver(), record->file, scratch.path())) {
                    delete record->image;
                    record->image = preview;
                }
            }
        }
        if (e.hasAttribute(QStringLiteral("sizeX")))
            record->size
                = QSize(e.attribute(QStringLiteral("sizeX")).toInt(), e.attribute(QStringLiteral("sizeY")).toInt());
        if (e.hasAttribute(QStringLiteral("bgp")))
            record->bgp = e.attribute(QStringLiteral("bgp")).toInt();
        list.append(record);
    }
    // Filled-in names are kept only where this user may write; the index is written once.
    if (filled)
        saveIndex(xml);
    if (scratch.isValid())
        PathGuard::removeTreeInside(karveloTempRoot(), scratch.path());
}
