// The store's roots: opening the two indexes, resolving display paths and filling the category tree.
#include "qgalleryresourcemgr.h"

#include "galleryindexnodes.h"
#include "idrawfacade.h"
#include "ioptionsmgr.h"
#include "iuseroptions.h"
#include "pathguard.h"
#include "qresourcepretreewidget.h"
#include "qtreewidgetitemcustom.h"
#include "xmlstream/qxmlstream.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Both the text of the tree's public root and the first part of its display paths, so the two uses
// change together; addDefaultResitem spells the same text out itself.
const QString kPublicName = QStringLiteral("Public Gallery");
const QString kIndexName = QStringLiteral("GalleryIndex.xml");
const QString kDefaultCategory = QStringLiteral("My Library");

} // namespace

QGalleryResourceMgr::QGalleryResourceMgr(const QString &appDir) : m_strAppDir(appDir) { }

QGalleryResourceMgr::~QGalleryResourceMgr() = default;

void QGalleryResourceMgr::release()
{
    // An index that did not load holds no document, and a public index that this user may not change
    // is left as it is on disk.
    for (QXmlStream *xml : {m_pPublicXml, m_pUserXml}) {
        // canWrite recognises an index by comparing it with the two members, so this has to run
        // before they are cleared.
        if (xml)
            xml->closeFile(canWrite(xml));
    }
    delete m_pPublicXml;
    delete m_pUserXml;
    m_pPublicXml = nullptr;
    m_pUserXml = nullptr;
    // Works only for a store created with new; no member may be touched after this line.
    delete this;
}

void QGalleryResourceMgr::init(IDrawFacade *facade)
{
    // Without a facade or an options manager the user is null: no name and no administrator right,
    // so only the public library is opened, and it is never written.
    IOptionsMgr *options = facade ? facade->getOptionsMgr() : nullptr;
    init(options ? options->getUserOptions() : nullptr);
}

void QGalleryResourceMgr::init(IUserOptions *user)
{
    m_pUserOptions = user;
    m_strUserName = user ? user->getUserName() : QString();
    // Kept for the session: the store outlives the options manager when the window closes, and
    // its last save must not ask a user object that is gone.
    m_bAdministrator = user && user->isAdministrator();

    const QString publicPath = m_strAppDir + "/Gallerys/" + kIndexName;
    m_pPublicXml = new QXmlStream;
    if (!m_pPublicXml->loadFromXmlFile(publicPath)) {
        qWarning("can't open file:%s\n", qPrintable(publicPath));
        // A null pointer stands for an index that did not load; hasPublicIndex reports it that
        // way, and the personal library is still opened below.
        delete m_pPublicXml;
        m_pPublicXml = nullptr;
    }

    // The user's name becomes a folder and the first part of display paths: a name that is no plain
    // folder name, or that reads as the public root's, gets no personal library.
    if (m_strUserName.isEmpty())
        return;
    if (!PathGuard::isPlainName(m_strUserName) || m_strUserName.compare(kPublicName, Qt::CaseInsensitive) == 0) {
        qWarning("no personal gallery for the user name:%s\n", qPrintable(m_strUserName));
        return;
    }

    const QString folder = m_strAppDir + "/Users/" + m_strUserName + "/Gallery";
    const QString path = folder + "/" + kIndexName;
    m_pUserXml = new QXmlStream;
    if (m_pUserXml->loadFromXmlFile(path))
        return;
    qWarning("can't open file:%s\n", qPrintable(path));

    const QFileInfo existing(path);
    // exists() follows links and is false for a dangling one; the link test keeps such a path from
    // being taken for a missing index and created anew.
    if (existing.exists() || existing.isSymLink()) {
        // Kept as a root without a document: nothing is found in it and it is never written, so the
        // file stays as it is for the user to mend.
        delete m_pUserXml;
        // The object's address still identifies the personal root in rootFolder, while
        // m_bUserBroken makes canWrite refuse it.
        m_pUserXml = new QXmlStream;
        m_bUserBroken = true;
        return;
    }

    const QFileInfo folderInfo(folder);
    // A linked folder is refused before anything is made below it, and the inside test comes last,
    // when the folder exists.
    const bool folderUsable = !folderInfo.isSymLink() && (folderInfo.isDir() || QDir().mkpath(folder))
        && PathGuard::isInside(m_strAppDir, folder);
    // The new file is read back at once, so the document in memory comes from the disk; a failure
    // in either step leaves the user without a personal root.
    if (!folderUsable || !m_pUserXml->createXmlFile(path, QStringLiteral("content"))
        || !m_pUserXml->loadFromXmlFile(path)) {
        qWarning("can't create file:%s\n", qPrintable(path));
        delete m_pUserXml;
        m_pUserXml = nullptr;
    }
}

bool QGalleryResourceMgr::isAdministrator()
{
    return m_bAdministrator;
}

// The index is recognised by its address. Any other stream yields an empty string, which
// insideRoot turns into a refusal.
QString QGalleryResourceMgr::rootFolder(const QXmlStream *xml) const
{
    if (!xml)
        return QString();
    if (xml == m_pPublicXml)
        return m_strAppDir + "/Gallerys";
    if (xml == m_pUserXml)
        return m_strAppDir + "/Users/" + m_strUserName + "/Gallery";
    return QString();
}

bool QGalleryResourceMgr::isCategoryFolderName(const QString &name)
{
    // The anchors demand the whole name: "G12" passes, while "G", "g1" and "G1/x" fail.
    static const QRegularExpression pattern(QStringLiteral("^G[0-9]+$"));
    return pattern.match(name).hasMatch();
}

bool QGalleryResourceMgr::canWrite(const QXmlStream *xml)
{
    if (!xml)
        return false;
    if (xml == m_pUserXml)
        return !m_bUserBroken;
    return xml == m_pPublicXml && isAdministrator();
}

bool QGalleryResourceMgr::saveIndex(QXmlStream *xml)
{
    // False, without touching the disk, when the index may not be written; on false addItem takes
    // its new element and files back.
    return canWrite(xml) && xml->saveFile();
}

bool QGalleryResourceMgr::insideRoot(const QXmlStream *xml, const QString &path) const
{
    const QString root = rootFolder(xml);
    return !root.isEmpty() && PathGuard::isInside(root, path);
}

// Cuts the root off the caller's path and picks the index: "Public Gallery/Animals/Birds" becomes
// "Animals/Birds" with the public index, and a bare root name becomes empty, which resolve reads
// as the library's root element. The public index answers for every first part other than the
// user's name. The result is null when the chosen index did not load.
QXmlStream *QGalleryResourceMgr::getXmlObjFromClassifyPath(QString *path)
{
    if (!path)
        return nullptr;
    // Taken before the path is cut, since the choice of index below needs the original first part.
    const QString first = path->section('/', 0, 0);
    const bool knownRoot
        = path->startsWith(kPublicName) || (!m_strUserName.isEmpty() && path->startsWith(m_strUserName));
    if (path->contains('/') && knownRoot)
        path->remove(0, path->indexOf('/') + 1);
    else
        path->clear();
    if (!m_strUserName.isEmpty() && first == m_strUserName)
        return m_pUserXml;
    return m_pPublicXml;
}

QDomNode QGalleryResourceMgr::getNodeAndFilepath(QXmlStream *xml, QString path, QString *folder)
{
    return resolve(xml, path, folder, nullptr);
}

// Descends one child element per path part and appends to folder on the way, so callers pass an
// empty string. With "Animals" stored as G1 and "Birds" below it as G3, "Animals/Birds" in the
// public index gives "/Gallerys/G1/G3" below the application folder. The folder is filled in for
// unusable names too, so folderOk must be checked before the disk is touched.
QDomNode QGalleryResourceMgr::resolve(QXmlStream *xml, const QString &path, QString *folder, bool *folderOk)
{
    bool ok = xml != nullptr;
    if (folder)
        folder->append(rootFolder(xml));
    QDomNode element = xml ? xml->getRootNode() : QDomNode();
    if (!path.isEmpty() && path != "/") {
        // Empty parts are kept: "A//B" or a trailing slash looks for a child with an empty name
        // instead of being read as "A/B" or "A".
        const QStringList parts = path.split('/', Qt::KeepEmptyParts);
        for (const QString &part : parts) {
            element = element.isNull() ? QDomNode() : QDomNode(GalleryIndex::childByName(element, part));
            const QString file = GalleryIndex::attr(element, QStringLiteral("file"));
            // ok can only fall, so one bad name spoils the whole path even when the later parts
            // are fine.
            ok = ok && !element.isNull()
                && (GalleryIndex::isCatalog(element) ? isCategoryFolderName(file)
                                                     : PathGuard::isPlainName(file) && !file.startsWith('.'));
            if (folder)
                folder->append("/" + file);
        }
    }
    if (folderOk)
        *folderOk = ok && !element.isNull();
    return element;
}

// Fills the tree and a tab-indented outline in one pass. The answer is non-empty only when the
// personal library had no elements and got its first category here; an ordinary listing answers an
// empty string. tree may be null: the items are then built only to be deleted.
QString QGalleryResourceMgr::getString(QResourcePreTreeWidget *tree)
{
    m_strClassifyText.clear();
    if (m_pPublicXml) {
        m_strClassifyText = kPublicName + "\n";
        auto *item = new QTreeWidgetItemCustom;
        item->setText(0, kPublicName);
        item->m_pTree = tree;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        if (tree)
            tree->addTopLevelItem(item);
        getClassifies(tree, item, m_pPublicXml, m_pPublicXml->getRootNode(), 1);
        // Without a tree nothing owns the root item; deleting it takes its children along.
        if (!tree)
            delete item;
    }
    if (!m_pUserXml)
        return QString();

    m_strClassifyText += m_strUserName + "\n";
    auto *userItem = new QTreeWidgetItemCustom;
    userItem->setText(0, m_strUserName);
    userItem->m_pTree = tree;
    userItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    if (tree)
        tree->addTopLevelItem(userItem);
    const QDomNode root = m_pUserXml->getRootNode();
    getClassifies(tree, userItem, m_pUserXml, root, 1);

    QString result;
    // Only a writable, parsed index without child elements is seeded; the next call finds the seed
    // and skips this.
    if (canWrite(m_pUserXml) && !root.isNull() && GalleryIndex::childElementCount(root) == 0) {
        QDomElement seed = root.ownerDocument().createElement(GalleryIndex::catalogTag());
        seed.setAttribute(QStringLiteral("name"), kDefaultCategory);
        seed.setAttribute(QStringLiteral("file"), QStringLiteral("G1"));
        // root is const, but a QDomNode is a handle: the copy appends to the same document that
        // saveIndex then writes.
        QDomNode(root).appendChild(seed);
        saveIndex(m_pUserXml);
        QDir().mkdir(rootFolder(m_pUserXml) + "/G1");
        if (userItem->childCount() == 0) {
            auto *child = new QTreeWidgetItemCustom(userItem);
            child->setText(0, kDefaultCategory);
            child->m_pTree = tree;
            child->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        }
        result = m_strClassifyText;
    }
    if (!tree)
        delete userItem;
    return result;
}

// Goes depth first, each category before its children: with depth 1 for the first level, "Birds"
// inside "Animals" adds a line of two tabs and the name. Only catalog elements are visited, so
// items stay out of the tree. The text is appended, which is why getString clears it first.
void QGalleryResourceMgr::getClassifies(
    QResourcePreTreeWidget *tree, QTreeWidgetItemCustom *parent, QXmlStream *xml, QDomNode element, int depth)
{
    Q_UNUSED(xml);
    for (QDomElement child = element.firstChildElement(GalleryIndex::catalogTag()); !child.isNull();
         child = child.nextSiblingElement(GalleryIndex::catalogTag())) {
        const QString name = child.attribute(QStringLiteral("name"));
        m_strClassifyText += QString(depth, '\t') + name + "\n";
        auto *item = new QTreeWidgetItemCustom(parent);
        item->setText(0, name);
        item->m_pTree = tree;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        getClassifies(tree, item, xml, child, depth + 1);
    }
}

// Makes folders only for categories without child elements; one with children is just descended
// into. mkdir makes a single level, so the folder above must already exist for it to succeed.
void QGalleryResourceMgr::mkEmptyDir(QXmlStream *xml, QDomNode element, int depth, QString folder)
{
    for (QDomElement child = element.firstChildElement(GalleryIndex::catalogTag()); !child.isNull();
         child = child.nextSiblingElement(GalleryIndex::catalogTag())) {
        const QString file = child.attribute(QStringLiteral("file"));
        // An unusable folder name drops the whole branch, so nothing below it reaches the disk
        // either.
        if (!isCategoryFolderName(file))
            continue;
        if (GalleryIndex::childElementCount(child) == 0)
            QDir(folder).mkdir(file);
        else
            mkEmptyDir(xml, child, depth + 1, folder + "/" + file);
    }
}
