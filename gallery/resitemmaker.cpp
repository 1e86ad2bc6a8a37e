/*
 * Turns one picture into a zipped resource item. make builds a folder named after the picture,
 * holding a copy of it, a preview, a manifest and a page that shows it, then hands the folder to
 * the archiver and returns the package's path. The steps run in that order and the first failure
 * ends the run with an empty path; make itself removes nothing that was written by then. Both XML
 * writers start through openNew and refer to the picture by the same relative path under images/.
 */
#include "resitemmaker.h"

#include "galleryarchiver.h"
#include "pathguard.h"
#include "replacingsave.h"
#include "xmlstream/qxmlstream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

const QString kXlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");

// Created and loaded, or a terminal warning and false.
bool openNew(QXmlStream &xml, const QString &path, const QString &root)
{
    xml.createXmlFile(path, root);
    if (xml.loadFromXmlFile(path))
        return true;
    qWarning("%s", qPrintable(QStringLiteral("load file:") + path + QStringLiteral(" failed!")));
    return false;
}

bool writeManifest(const QString &path, const QString &fileName)
{
    QXmlStream xml;
    if (!openNew(xml, path, QStringLiteral("manifest")))
        return false;
    QDomNode root = xml.getRootNode();
    xml.setNodeAttribute(root, QStringLiteral("identifier"), QStringLiteral("kvd"));
    xml.setNodeAttribute(root, QStringLiteral("version"), QStringLiteral("6.0.0"));
    const QStringList lists = {QStringLiteral("pages"), QStringLiteral("records"), QStringLiteral("images"),
        QStringLiteral("sounds"), QStringLiteral("flashes"), QStringLiteral("avmedia"), QStringLiteral("fillblocks"),
        QStringLiteral("attachments")};
    // Each of the eight lists gets its resource node even when it has nothing to name. Only pages
    // and images get a file child: for "a.jpg" these are page0.svg and images/a.jpg.
    for (const QString &list : lists) {
        QDomNode resource = xml.newChildNode(root, QStringLiteral("resource"), QString());
        xml.setNodeAttribute(resource, QStringLiteral("identifier"), list);
        QString href;
        if (list == QLatin1String("pages"))
            href = QStringLiteral("page0.svg");
        else if (list == QLatin1String("images"))
            href = QStringLiteral("images/") + fileName;
        if (!href.isEmpty()) {
            QDomNode file = xml.newChildNode(resource, QStringLiteral("file"), QString());
            xml.setNodeAttribute(file, QStringLiteral("href"), href);
        }
    }
    return xml.saveFile() && xml.closeFile(false);
}

bool writePage(const QString &path, const QString &fileName, QSize size)
{
    QXmlStream xml;
    if (!openNew(xml, path, QStringLiteral("svg")))
        return false;
    QDomNode root = xml.getRootNode();
    // A 640 x 480 picture gives a page of 690 x 530; one that could not be read has the size 0 x 0
    // and gives 50 x 50.
    xml.setNodeAttribute(root, QStringLiteral("width"), size.width() + 50);
    xml.setNodeAttribute(root, QStringLiteral("height"), size.height() + 50);
    QDomNode image = xml.newChildNode(root, QStringLiteral("image"), QString());
    xml.setNodeAttribute(image, QStringLiteral("width"), size.width());
    xml.setNodeAttribute(image, QStringLiteral("height"), size.height());
    xml.setNodeAttribute(image, QStringLiteral("x"), 200);
    xml.setNodeAttribute(image, QStringLiteral("y"), 200);
    xml.setNodeAttribute(image, QStringLiteral("class"), QStringLiteral("image"));
    xml.setNodeAttribute(image, QStringLiteral("zoom-rule"), QStringLiteral("1"));
    // Declares the prefix on the node that uses it; without this the prefix of xlink:href would be
    // unbound.
    xml.setNodeAttribute(image, QStringLiteral("xmlns:xlink"), kXlinkNamespace);
    xml.setNodeAttribute(image, QStringLiteral("xlink:href"), QStringLiteral("images/") + fileName);
    xml.setNodeAttribute(
        image, QStringLiteral("bound"), QStringLiteral("200,200,%1,%2").arg(size.width()).arg(size.height()));
    xml.setNodeAttribute(image, QStringLiteral("gid"), QStringLiteral("0"));
    // The steps cancel out: no shift, a scale of 1 and a turn of 0 degrees leave the picture where
    // x and y put it.
    xml.setNodeAttribute(image, QStringLiteral("transform"),
        QStringLiteral("translate(0.00,0.00)translate(538.50,434.50)scale(1.00,1.00)"
                       "translate(-538.50,-434.50)rotate(0.00,538.50,434.50)"));
    return xml.saveFile() && xml.closeFile(false);
}

} // namespace

QString ResitemMaker::baseName(const QString &imagePath)
{
    const QString fileName = imagePath.section(QLatin1Char('/'), -1);
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return fileName;
    QString base = fileName;
    // Removes each occurrence of the suffix, not just the last one, so "a.b." with the suffix "."
    // becomes "ab", and ".jpg" becomes empty, which make refuses.
    base.remove(fileName.mid(dot), Qt::CaseSensitive);
    return base;
}

QString ResitemMaker::make(const QString &appDir, const QString &imagePath, const QString &folder)
{
    const QString fileName = imagePath.section(QLatin1Char('/'), -1);
    const QString base = baseName(imagePath);
    // The base names both a folder and the package. A path ending in "/" has an empty base and
    // ".a.jpg" has the base ".a"; both are refused before anything is written.
    if (base.isEmpty() || !PathGuard::isPlainName(base) || base.startsWith(QLatin1Char('.')))
        return QString();
    const QString packageFolder = folder + QLatin1Char('/') + base;
    if (!QDir().mkpath(packageFolder + QStringLiteral("/images"))
        || !ReplacingSave::copyNew(imagePath, packageFolder + QStringLiteral("/images/") + fileName))
        return QString();

    // A picture that cannot be read still gives a package: an empty page and no preview.
    const QImage image(imagePath);
    if (!image.isNull()) {
        const QImage preview = image.scaled(100, 75, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // A preview that cannot be written (a full disk) fails the package, as a page would.
        if (!ReplacingSave::writeThrough(packageFolder + QStringLiteral("/preview.png"),
                [&preview](QIODevice &device) { return preview.save(&device, "PNG"); }))
            return QString();
    }
    if (!writeManifest(packageFolder + QStringLiteral("/manifest.xml"), fileName)
        || !writePage(packageFolder + QStringLiteral("/page0.svg"), fileName, image.size()))
        return QString();

    GalleryArchiver zip(appDir);
    IPackrell *archiver = zip.archiver();
    if (!archiver)
        return QString();
    // The package lies beside the folder it is made from, not in it, so it does not end up packing
    // itself.
    const QString package = folder + QLatin1Char('/') + base + QStringLiteral(".resitem");
    if (!archiver->openArchive(package, 0))
        return QString();
    const bool added = archiver->addFolderToArchive(packageFolder, package);
    // Closed whether or not the folder went in; the file is looked for only afterwards.
    archiver->closeArchive();
    return added && QFileInfo(package).isFile() ? package : QString();
}
