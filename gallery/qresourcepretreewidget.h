#ifndef QRESOURCEPRETREEWIDGET_H
#define QRESOURCEPRETREEWIDGET_H

#include "igallerytarget.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTreeWidget>

class IDrawFacade;
class IGalleryHost;
class IUserOptions;
class QAction;
class QGalleryResourceMgr;
class QMenu;
class QTreeWidgetItemCustom;
struct tagResourceItems;

// The gallery's category tree: the public library and the user's own, with their categories. A
// press on a category lists its resources in the preview box; the menu beside the current category
// carries the category commands and the commands that add resources. It owns the store.
class QResourcePreTreeWidget : public QTreeWidget, public IGalleryTarget
{
    Q_OBJECT
public:
    // appDir is the folder of the gallery indexes; empty for the program's own.
    explicit QResourcePreTreeWidget(QWidget *parent = nullptr, const QString &appDir = QString());
    ~QResourcePreTreeWidget() override;

    void init(IDrawFacade *facade, QWidget *mainWindow);
    // The same for a window without a drawing core: the user is asked directly.
    void init(IUserOptions *user, QWidget *mainWindow);

    QGalleryResourceMgr *getGalleryResourceMgrPtr() const { return m_pGalleryMgr; }
    QGalleryResourceMgr *store() const { return m_pGalleryMgr; }
    QString getTreeNodeStrPath() const { return m_strCurPath; }
    bool isAdministrator() const;
    QString getUserName() const;
    bool isCanAcceptDrop() const;
    int updateActions();
    QString getPathByModelIndex(const QModelIndex &index);
    // The display path of an item: its names from the root down, joined by "/".
    static QString displayPath(const QTreeWidgetItem *item);

    QTreeWidgetItemCustom *currentCustomItem() const;
    // The roots as the store built them: null when that library did not load.
    QTreeWidgetItemCustom *publicRoot() const;
    QTreeWidgetItemCustom *userRoot() const;
    // Whether item lies in the public library (the public root or below it).
    bool isInPublicLibrary(const QTreeWidgetItem *item) const;

    void refreshAfterRemove();
    // Null selects the user's own library, made with its first category when it has none.
    void setCurrentCustomItem(QTreeWidgetItemCustom *item);
    QTreeWidgetItemCustom *newTreeWidgetItem(QString name, int root);

    // Adding resources.
    bool addResource(const QString &file, int type) override;
    bool addResource(QString path, int type, QString file, QString name);
    // Makes a resource item of the picture inside folder (made for this run); its path, or empty.
    QString makeResitem(const QString &imagePath, const QString &folder) const;

    // Category commands' helpers.
    bool renameCaption(const QString &name);
    bool isNameExists(const QString &name) const;
    void showWarning(const QString &text);

    // The command of the menu, for those who drive it.
    QMenu *contextMenu() const { return m_menuContext; }
    QRect menuIconRect() const { return m_rectMenuIcon; }
    bool isMenuIconShown() const { return m_bShowMenuIcon; }
    IGalleryHost *host() const { return m_pHost; }

private slots:
    void getIndexInfo(const QModelIndex &index);
    void editItem(const QModelIndex &index);
    void collapsedIndex(const QModelIndex &index);
    void expandedIndex(const QModelIndex &index);
    void slotItemPressed(QTreeWidgetItem *item, int column);
    void addImage();
    void addTemplate();
    void addTeaching();
    void insertRow();
    void modifyRow();
    void removeRow();
    void exportResources();
    void importResources();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void creatMenu();
    void buildItems();
    void showGraphicbox(const QModelIndex &index);
    void resizeHorScrollWidth();
    void clearListed();
    void rememberRoots();
    void forgetItem(QTreeWidgetItem *item);
    void hideTools();
    void showTools();
    QTreeWidgetItemCustom *topLevelOf(const QTreeWidgetItem *item) const;
    // The add without a word to the teacher; why says what stopped it.
    bool fileResource(const QString &file, int type, QString *why);
    bool addUnderRoot(const QString &file, int type, bool toPublic, QString *why);
    void showRefusal(const QString &why);
    QString askResourceFile(const QString &filter);
    bool currentInPublicLibrary() const;
    IUserOptions *userOptions() const;
    static bool payloadQualifies(const class QMimeData *data);

    QWidget *m_pMainWindow = nullptr;
    IGalleryHost *m_pHost = nullptr;
    IDrawFacade *m_pDrawFacade = nullptr;
    IUserOptions *m_pUserOptions = nullptr;
    QGalleryResourceMgr *m_pGalleryMgr = nullptr;
    QString m_strAppDir;
    QList<tagResourceItems *> m_listResItems;
    QRect m_rectMenuIcon;
    QAction *m_actImage = nullptr;
    QAction *m_actTemplate = nullptr;
    QAction *m_actTeaching = nullptr;
    QAction *m_actAddResource = nullptr;
    QAction *m_actAddCategory = nullptr;
    QAction *m_actRenameCategory = nullptr;
    QAction *m_actDeleteCategory = nullptr;
    QAction *m_actExport = nullptr;
    QAction *m_actImport = nullptr;
    QMenu *m_menuAddResource = nullptr;
    QMenu *m_menuContext = nullptr;
    QString m_strCurPath;
    QString m_strLastAddFolder;
    QPersistentModelIndex m_lastIndex;
    bool m_bShowMenuIcon = false;
    bool m_bSamePressed = false;
    QTreeWidgetItem *m_pCurItem = nullptr;
    QTreeWidgetItemCustom *m_pPublicRoot = nullptr;
    QTreeWidgetItemCustom *m_pUserRoot = nullptr;
};

#endif // QRESOURCEPRETREEWIDGET_H
