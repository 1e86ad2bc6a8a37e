#ifndef QGALLERYRESOURCEMGR_H
#define QGALLERYRESOURCEMGR_H

#include <QCoreApplication>
#include <QDomNode>
#include <QList>
#include <QSize>
#include <QString>

class IDrawFacade;
class IUserOptions;
class QResourcePreTreeWidget;
class QTreeWidgetItemCustom;
class QXmlStream;
struct tagResourceItems;

// The store behind the resource gallery: the public library shared by all users and the logged-in
// user's own library, each a folder tree described by one "GalleryIndex.xml". Categories are
// addressed by display path ("Public Gallery/Animals", "<user>/My Library"); every change is written
// to its index at once.
//
// Names read from an index are checked before they reach the disk: a category folder is "G" and
// digits, an item file a plain name, and every joined path stays inside its root. An index that
// could not be parsed is shown empty and never written, and the public library changes only for an
// administrator.
class QGalleryResourceMgr
{
public:
    explicit QGalleryResourceMgr(const QString &appDir = QCoreApplication::applicationDirPath());
    ~QGalleryResourceMgr();

    QGalleryResourceMgr(const QGalleryResourceMgr &) = delete;
    QGalleryResourceMgr &operator=(const QGalleryResourceMgr &) = delete;

    // Saves and closes both indexes, then deletes the store.
    void release();

    void init(IDrawFacade *facade);
    void init(IUserOptions *user);
    bool isAdministrator();
    // Which indexes loaded: the tree has a root for each.
    bool hasPublicIndex() const { return m_pPublicXml != nullptr; }
    bool hasUserIndex() const { return m_pUserXml != nullptr; }

    // Display paths
    QXmlStream *getXmlObjFromClassifyPath(QString *path);
    QDomNode getNodeAndFilepath(QXmlStream *xml, QString path, QString *folder);

    // The category tree
    QString getString(QResourcePreTreeWidget *tree);
    void getClassifies(
        QResourcePreTreeWidget *tree, QTreeWidgetItemCustom *parent, QXmlStream *xml, QDomNode element, int depth);
    void mkEmptyDir(QXmlStream *xml, QDomNode element, int depth, QString folder);

    // Categories
    bool isNodeNameExists(QString path, QString name);
    bool addClassify(QString parentPath, QString name);
    bool removeClassify(QString path);
    bool modifyClassifyName(QString path, QString newName);
    bool newDefaultNode(QString &path);
    int classifyChildCounts(QString path);
    bool removeNodeAndFile(QXmlStream *xml, QDomNode item, QString folder);
    void removeFilesAndFolders(QString folder);

    // Items
    bool getNodeFromResName(QXmlStream *xml, QDomNode &item, QString path, QString name, QString *folder);
    bool getNodeFromIndex(QXmlStream *xml, QDomNode &item, QString path, int index, QString *folder);
    bool getFileInfoByResName(QString path, QString name, int &type, QString &file, QSize &size);
    bool getFileInfoByIndex(QString path, int index, int &type, QString &name, QString &file, QSize &size);
    bool removeResource(QString path, QString name);
    bool removeResource(QString path, int index);
    bool modifyResourceName(QString path, QString oldName, QString newName);
    bool modifyResourceName(QString path, int index, QString newName);

    // Adding and listing
    void getFileInfoByClassifyName(QString path, QList<tagResourceItems *> &list);
    bool addResource(QString path, int type, QString filePath, QString name);
    bool addResitemInClassify(QString path, QString filePath, int type);
    bool addDefaultResitem(QString path, QString filePath, int type);
    // Why the last add was refused, in words for the teacher; empty after an add that worked.
    QString addRefusal() const { return m_strAddRefusal; }
    // Why nothing can be added below the display path's library (no index, a damaged one, no
    // right); empty when adding there is allowed.
    QString libraryRefusal(const QString &target);

    // Packages: one category as a "*.kvc" file. Both answer whether the package was written or
    // added; a failed import leaves nothing behind.
    bool exportResourcesFromGallery(QString path, QString fileName);
    bool importResourcesToGallery(
        QResourcePreTreeWidget *tree, QTreeWidgetItemCustom *parentItem, QString path, QString fileName);
    // Why the last import was refused, in words for the teacher; empty after an import that worked.
    QString importRefusal() const { return m_strImportRefusal; }
    // Copies the elements below path in source to targetParent, by the package rule: the known
    // attributes only, each child element walked directly. Elements whose names could not be used
    // as files or folders are left out.
    void copyXmlStream(QString path, QXmlStream *source, QXmlStream *target, QDomNode &targetParent, bool childrenOnly);

    // The folder of an index ("<app>/Gallerys" or "<app>/Users/<name>/Gallery"); empty for any other.
    QString rootFolder(const QXmlStream *xml) const;
    // Whether a category's folder attribute is one the store makes: "G" followed by digits.
    static bool isCategoryFolderName(const QString &name);
    // A display path resolved to its element, with the folder when every name on the way was
    // usable; folderOk tells whether the folder may be touched on disk.
    QDomNode resolve(QXmlStream *xml, const QString &path, QString *folder, bool *folderOk);

private:
    // Whether xml may be written now: loaded, and the public index only for an administrator.
    bool canWrite(const QXmlStream *xml);
    bool saveIndex(QXmlStream *xml);
    // A path below the root folder of xml, and not the root itself.
    bool insideRoot(const QXmlStream *xml, const QString &path) const;
    // Whether the item's file, as file names it, lies in the library.
    bool staysInLibrary(const QXmlStream *xml, const QDomNode &item, const QString &file) const;
    bool findItem(QXmlStream *xml, QDomNode &item, const QString &path, const QString &name, int index, QString *folder,
        bool skipCategories);
    // Copies filePath into the category as fileName with the element that names it; false, and
    // nothing added, when the copy, the thumbnail name or the save fails.
    bool addItem(QXmlStream *xml, QDomNode category, const QString &folder, int type, const QString &filePath,
        const QString &displayName, const QString &fileName);
    // Returns how many elements were left out.
    int copyChildren(const QDomElement &from, QDomElement to, int depth);
    bool addUnderFreeName(const QString &target, const QString &filePath, int type);
    bool renameItem(QXmlStream *xml, QDomNode item, const QString &folder, const QString &newName);
    // Records why an add was refused; always false.
    bool refuseAdd(const char *why);
    // The refusal for a target the path could not give: no index, no right or no category.
    bool refuseTarget(const QXmlStream *xml, const QDomNode &category, bool folderOk);
    bool refuseImport(const QString &why);

    QXmlStream *m_pPublicXml = nullptr;
    QXmlStream *m_pUserXml = nullptr;
    QString m_strClassifyText;
    QString m_strAppDir;
    IUserOptions *m_pUserOptions = nullptr;
    // The personal index exists but could not be parsed: shown without categories, never written.
    bool m_bUserBroken = false;
    QString m_strUserName;
    bool m_bAdministrator = false;
    QString m_strAddRefusal;
    QString m_strImportRefusal;
};

#endif // QGALLERYRESOURCEMGR_H
