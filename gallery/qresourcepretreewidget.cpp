// The category tree: its roots, showing a category, presses, the menu icon and drops.
#include "qresourcepretreewidget.h"

#include "dialoglock.h"
#include "galleryresources.h"
#include "idrawfacade.h"
#include "igalleryhost.h"
#include "ioptionsmgr.h"
#include "iuseroptions.h"
#include "qeditordelegate.h"
#include "qgalleryresourcemgr.h"
#include "qresourcepretoolbox.h"
#include "qtreewidgetitemcustom.h"
#include "tagresourceitems.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// The format and the payload text are also spelled out in QResourcePreToolBox::dropEvent; the two
// places must stay equal for both panes to take the same drags.
const QString kTreeDropFormat = QStringLiteral("application/karveloGallery");
const QString kTreeDropPayload = QStringLiteral("exportObjectsToGallery");

} // namespace

// An empty appDir stands for the directory of the running program. The tree has no rows until one
// of the init() overloads runs.
QResourcePreTreeWidget::QResourcePreTreeWidget(QWidget *parent, const QString &appDir)
    : QTreeWidget(parent), m_strAppDir(appDir.isEmpty() ? QCoreApplication::applicationDirPath() : appDir)
{
    registerGalleryPictures();
    m_pGalleryMgr = new QGalleryResourceMgr(m_strAppDir);
    header()->hide();
    setColumnCount(1);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Nothing the user does opens an editor by itself; a double click goes to editItem instead.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::doubleClicked, this, &QResourcePreTreeWidget::editItem);
    // Folding or unfolding a branch can hide or reveal the current row, so both signals decide
    // again whether the menu icon is drawn.
    connect(this, &QTreeWidget::collapsed, this, &QResourcePreTreeWidget::collapsedIndex);
    connect(this, &QTreeWidget::expanded, this, &QResourcePreTreeWidget::expandedIndex);
    connect(this, &QTreeWidget::itemPressed, this, &QResourcePreTreeWidget::slotItemPressed);
    // Has to run before updateActions(), which uses the menu actions without checking them.
    creatMenu();
    setItemDelegate(new QEditorDelegate(this));
    setAcceptDrops(true);
}

// Tears down in order: the listed records, then the items, then the manager. m_pCurItem is dropped
// before clear() so that it never points at a deleted item.
QResourcePreTreeWidget::~QResourcePreTreeWidget()
{
    clearListed();
    m_pCurItem = nullptr;
    clear();
    m_pGalleryMgr->release();
}

// The menus are children of the tree and go with it. The entries are built once; updateActions()
// shows or hides them for the current row before each popup.
void QResourcePreTreeWidget::creatMenu()
{
    m_menuAddResource = new QMenu(tr("Add Resource"), this);
    m_actImage = m_menuAddResource->addAction(tr("Image"), this, &QResourcePreTreeWidget::addImage);
    m_actTemplate = m_menuAddResource->addAction(tr("Template"), this, &QResourcePreTreeWidget::addTemplate);
    m_actTeaching = m_menuAddResource->addAction(tr("Teaching Materials"), this, &QResourcePreTreeWidget::addTeaching);
    m_menuContext = new QMenu(this);
    // The action of the submenu is kept so that hiding it removes the whole "Add Resource" branch
    // at once.
    m_actAddResource = m_menuContext->addMenu(m_menuAddResource);
    m_menuContext->addSeparator();
    m_actAddCategory = m_menuContext->addAction(tr("Add Category"), this, &QResourcePreTreeWidget::insertRow);
    m_actRenameCategory = m_menuContext->addAction(tr("Rename Category"), this, &QResourcePreTreeWidget::modifyRow);
    m_actDeleteCategory = m_menuContext->addAction(tr("Delete Category"), this, &QResourcePreTreeWidget::removeRow);
    m_menuContext->addSeparator();
    m_actImport
        = m_menuContext->addAction(tr("Import to Resource Library"), this, &QResourcePreTreeWidget::importResources);
    m_actExport
        = m_menuContext->addAction(tr("Export from Resource Library"), this, &QResourcePreTreeWidget::exportResources);
}

// For use with a drawing facade; the user options are then reached through its options manager.
// The manager must be initialised before buildItems() reads from it.
void QResourcePreTreeWidget::init(IDrawFacade *facade, QWidget *mainWindow)
{
    m_pDrawFacade = facade;
    m_pMainWindow = mainWindow;
    m_pHost = dynamic_cast<IGalleryHost *>(mainWindow);
    m_pGalleryMgr->init(facade);
    buildItems();
}

// For use without a facade: the user options are given directly, and userOptions() prefers them.
void QResourcePreTreeWidget::init(IUserOptions *user, QWidget *mainWindow)
{
    m_pUserOptions = user;
    m_pMainWindow = mainWindow;
    m_pHost = dynamic_cast<IGalleryHost *>(mainWindow);
    m_pGalleryMgr->init(user);
    buildItems();
}

void QResourcePreTreeWidget::buildItems()
{
    // Fills the tree, so the roots can be looked up only after it.
    m_pGalleryMgr->getString(this);
    rememberRoots();
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setExpanded(true);
    // Done after expanding, so that the rows under the roots count towards the width too.
    resizeColumnToContents(0);
    setColumnWidth(0, columnWidth(0) + 20);
    setAcceptDrops(true);
}

// The store adds the public root only when the public index loaded, and the user's root after it:
// the roots are told apart by what loaded, never by their labels.
void QResourcePreTreeWidget::rememberRoots()
{
    m_pPublicRoot = nullptr;
    m_pUserRoot = nullptr;
    // Advances only past a root that is there: with both indexes loaded the roots are rows 0 and
    // 1, with the user's alone it is row 0.
    int next = 0;
    if (m_pGalleryMgr->hasPublicIndex() && next < topLevelItemCount())
        m_pPublicRoot = static_cast<QTreeWidgetItemCustom *>(topLevelItem(next++));
    if (m_pGalleryMgr->hasUserIndex() && next < topLevelItemCount())
        m_pUserRoot = static_cast<QTreeWidgetItemCustom *>(topLevelItem(next));
}

// Null when neither source is available; callers then treat the user as no administrator, with an
// empty name.
IUserOptions *QResourcePreTreeWidget::userOptions() const
{
    if (m_pUserOptions)
        return m_pUserOptions;
    IOptionsMgr *options = m_pDrawFacade ? m_pDrawFacade->getOptionsMgr() : nullptr;
    return options ? options->getUserOptions() : nullptr;
}

bool QResourcePreTreeWidget::isAdministrator() const
{
    IUserOptions *user = userOptions();
    return user && user->isAdministrator();
}

QString QResourcePreTreeWidget::getUserName() const
{
    IUserOptions *user = userOptions();
    return user ? user->getUserName() : QString();
}

QTreeWidgetItemCustom *QResourcePreTreeWidget::currentCustomItem() const
{
    return static_cast<QTreeWidgetItemCustom *>(m_pCurItem);
}

QTreeWidgetItemCustom *QResourcePreTreeWidget::publicRoot() const
{
    return m_pPublicRoot;
}

QTreeWidgetItemCustom *QResourcePreTreeWidget::userRoot() const
{
    return m_pUserRoot;
}

// Climbs to the root above the item; a root gives itself and null gives null.
QTreeWidgetItemCustom *QResourcePreTreeWidget::topLevelOf(const QTreeWidgetItem *item) const
{
    while (item && item->parent())
        item = item->parent();
    return static_cast<QTreeWidgetItemCustom *>(const_cast<QTreeWidgetItem *>(item));
}

// Compares with the remembered root, not with a label. Without a public root no item counts as
// public.
bool QResourcePreTreeWidget::isInPublicLibrary(const QTreeWidgetItem *item) const
{
    return item && m_pPublicRoot && topLevelOf(item) == m_pPublicRoot;
}

bool QResourcePreTreeWidget::currentInPublicLibrary() const
{
    return isInPublicLibrary(currentItem());
}

// Joins the labels from the root down: item c under b under root a gives "a/b/c".
QString QResourcePreTreeWidget::displayPath(const QTreeWidgetItem *item)
{
    QStringList parts;
    for (; item; item = item->parent())
        parts.prepend(item->text(0));
    return parts.join('/');
}

// More than a getter: it frees the listed records and stores the path in m_strCurPath, which
// isCanAcceptDrop() reads. An invalid index gives an empty path.
QString QResourcePreTreeWidget::getPathByModelIndex(const QModelIndex &index)
{
    clearListed();
    QStringList parts;
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        parts.prepend(i.data(Qt::DisplayRole).toString());
    m_strCurPath = parts.join('/');
    return m_strCurPath;
}

void QResourcePreTreeWidget::clearListed()
{
    // The box took the images it shows; what is left belongs to no list.
    for (tagResourceItems *record : std::as_const(m_listResItems)) {
        // Null for a record whose image the box took, and deleting null does nothing.
        delete record->image;
        delete record;
    }
    m_listResItems.clear();
}

// Loads the category at the index and hands its resources to the box. The box is called even with
// no records, which is how it gets emptied.
void QResourcePreTreeWidget::getIndexInfo(const QModelIndex &index)
{
    const QString path = getPathByModelIndex(index);
    // An empty path would read as the public index's root; nothing is current then.
    if (!path.isEmpty())
        m_pGalleryMgr->getFileInfoByClassifyName(path, m_listResItems);
    QResourcePreToolBox *box = m_pHost ? m_pHost->resourceBox() : nullptr;
    if (box)
        box->showResources(m_listResItems);
    // The records live only for the length of this call; the box keeps the images but must not
    // keep the records.
    clearListed();
    m_lastIndex = index;
}

void QResourcePreTreeWidget::refreshAfterRemove()
{
    getIndexInfo(currentIndex());
}

// With an item, makes it current and shows it. With null, picks a default in the user's library:
// the first category, a newly made one when there are none, the root itself, or nothing.
void QResourcePreTreeWidget::setCurrentCustomItem(QTreeWidgetItemCustom *item)
{
    if (item) {
        // Set before setCurrentItem(), because paintEvent() puts the selection back on m_pCurItem
        // if the two differ.
        m_pCurItem = item;
        setCurrentItem(item);
        // A change made in code does not emit itemPressed, so the category has to be loaded here.
        getIndexInfo(currentIndex());
        return;
    }
    QString name = getUserName();
    // A missing user root counts as no categories, so every path past the block below has a root.
    const int count = m_pUserRoot ? m_pGalleryMgr->classifyChildCounts(name) : 0;
    if (count == 0) {
        QTreeWidgetItemCustom *made = nullptr;
        // The store gets the category first, and the row is added only if that worked.
        if (m_pUserRoot && m_pGalleryMgr->newDefaultNode(name))
            made = newTreeWidgetItem(name, 1);
        if (made) {
            // Recurses once at most, since a non-null item takes the first branch.
            setCurrentCustomItem(made);
            return;
        }
        m_pCurItem = nullptr;
        setCurrentItem(nullptr);
        // With nothing current the path is empty, and this clears the box.
        getIndexInfo(currentIndex());
        return;
    }
    QTreeWidgetItemCustom *root = m_pUserRoot;
    // When the root does not carry the user's name, the root itself is chosen and not its first
    // child.
    if (root->text(0) != getUserName()) {
        m_pCurItem = root;
        setCurrentItem(root);
        getIndexInfo(currentIndex());
        return;
    }
    setCurrentCustomItem(root->childCount() > 0 ? static_cast<QTreeWidgetItemCustom *>(root->child(0)) : root);
}

// Adds the first category row under a root: 0 is the public one, 1 the user's. Returns null for
// any other number, a missing root, an empty name, a root that already has children, or a user
// root labelled with another name.
QTreeWidgetItemCustom *QResourcePreTreeWidget::newTreeWidgetItem(QString name, int root)
{
    QTreeWidgetItemCustom *top = root == 0 ? m_pPublicRoot : root == 1 ? m_pUserRoot : nullptr;
    if (!top || name.isEmpty() || (root == 1 && top->text(0) != getUserName()) || top->childCount() > 0)
        return nullptr;
    // Constructed with the root as parent, which appends the row and takes ownership.
    auto *item = new QTreeWidgetItemCustom(top);
    item->setText(0, name);
    item->m_pTree = this;
    // Editable lets code open an editor on the row; drag and drop flags are left out.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    return item;
}

// Fits the context menu to the current row and the user's rights. Returns 0 when the category is
// read-only, which leaves export as the one entry, and 1 otherwise.
// QResourcePreToolBox::isCanOperation() relies on this result.
int QResourcePreTreeWidget::updateActions()
{
    const QString path = getPathByModelIndex(currentIndex());
    Q_UNUSED(path)
    if (!isAdministrator() && currentInPublicLibrary()) {
        for (QAction *action :
            {m_actAddResource, m_actAddCategory, m_actRenameCategory, m_actDeleteCategory, m_actImport})
            action->setVisible(false);
        m_actExport->setVisible(true);
        return 0;
    }
    // Nothing current counts as a root row.
    const bool rootRow = !currentItem() || !currentItem()->parent();
    // Roots hold categories, not resources, and cannot be renamed or deleted from the menu.
    m_actAddResource->setVisible(!rootRow);
    m_actAddCategory->setVisible(true);
    m_actRenameCategory->setVisible(!rootRow);
    m_actDeleteCategory->setVisible(!rootRow);
    m_actImport->setVisible(true);
    m_actExport->setVisible(true);
    return 1;
}

// Needs a category path worked out earlier, and in the public library also an administrator.
bool QResourcePreTreeWidget::isCanAcceptDrop() const
{
    if (m_strCurPath.isEmpty())
        return false;
    return isAdministrator() || !currentInPublicLibrary();
}

// Call it before an item is deleted. It also covers an item further up: deleting a while a/b is
// remembered deletes b too, and paintEvent() would otherwise use a dangling pointer.
void QResourcePreTreeWidget::forgetItem(QTreeWidgetItem *item)
{
    for (QTreeWidgetItem *i = m_pCurItem; i; i = i->parent()) {
        if (i == item) {
            m_pCurItem = nullptr;
            break;
        }
    }
}

// Pressing.

void QResourcePreTreeWidget::mousePressEvent(QMouseEvent *event)
{
    m_bShowMenuIcon = true;
    m_bSamePressed = false;
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem *item = itemAt(pos);
    // Must be compared before m_pCurItem is overwritten. slotItemPressed reads the flag during the
    // base handler below: pressing A loads it, pressing A again does not reload it.
    if (item && item == m_pCurItem)
        m_bSamePressed = true;
    // Null after a press on empty space, which stops paintEvent() from restoring a row.
    m_pCurItem = item;
    resizeHorScrollWidth();
    // The rectangle dates from the last paint, so it belongs to the row that was current before
    // this press.
    if (m_rectMenuIcon.contains(pos)) {
        updateActions();
        // Held while the menu's own event loop runs, and released at the end of this block.
        const DialogLock lock(this);
        m_menuContext->exec(event->globalPosition().toPoint());
    }
    viewport()->repaint();
    QTreeWidget::mousePressEvent(event);
}

void QResourcePreTreeWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Swallowed: no drag starts from the tree, no rubber band, no hover.
    Q_UNUSED(event)
}

void QResourcePreTreeWidget::slotItemPressed(QTreeWidgetItem *item, int column)
{
    if (column != 0 || !item || m_bSamePressed)
        return;
    setCursor(Qt::BusyCursor);
    getIndexInfo(currentIndex());
    setCursor(Qt::ArrowCursor);
}

// Painting.

void QResourcePreTreeWidget::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so that the icon ends up on top of the row.
    QTreeWidget::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (m_bShowMenuIcon && current.isValid()) {
        // Recomputed at each paint that draws the icon, which keeps the area tested in
        // mousePressEvent() in step with scrolling and resizing.
        showGraphicbox(current);
        QPainter painter(viewport());
        painter.drawPixmap(m_rectMenuIcon, QPixmap(QStringLiteral(":/GraphicMenu.png")));
    }
    // The remembered item stays current and selected; set only when it is not, so that a paint
    // never schedules another.
    if (m_pCurItem) {
        if (currentItem() != m_pCurItem)
            setCurrentItem(m_pCurItem);
        // An item that has been taken out of the tree has no treeWidget() and cannot be selected.
        if (m_pCurItem->treeWidget() && !m_pCurItem->isSelected())
            m_pCurItem->setSelected(true);
    }
}

void QResourcePreTreeWidget::showGraphicbox(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QRect br = QFontMetrics(QFont()).boundingRect(index.data(Qt::DisplayRole).toString());
    const QRect vr = visualRect(index);
    // Places the icon just after the name: for a row starting at 20 and text whose right and left
    // edges differ by 59, its left edge is 20 + 59 + 6 = 85.
    m_rectMenuIcon = QRect(vr.left() + (br.right() - br.left()) + 6, vr.top(), 16, 16);
}

// Ignores which branch changed and checks the ancestors of the current row: one collapsed ancestor
// hides the row and so its icon. Collapsing the current row itself keeps the icon.
void QResourcePreTreeWidget::collapsedIndex(const QModelIndex &index)
{
    Q_UNUSED(index)
    m_bShowMenuIcon = true;
    for (QModelIndex i = currentIndex().parent(); i.isValid(); i = i.parent()) {
        if (!isExpanded(i))
            m_bShowMenuIcon = false;
    }
}

void QResourcePreTreeWidget::expandedIndex(const QModelIndex &index)
{
    collapsedIndex(index);
}

void QResourcePreTreeWidget::resizeEvent(QResizeEvent *event)
{
    resizeHorScrollWidth();
    QTreeWidget::resizeEvent(event);
}

void QResourcePreTreeWidget::resizeHorScrollWidth()
{
    // Widened to hold the current name and its icon, never narrowed: a press must not make the
    // column jump.
    const int before = columnWidth(0);
    // This may shrink the column, which is why the old width was saved first.
    resizeColumnToContents(0);
    int width = qMax(before, columnWidth(0));
    if (m_pCurItem) {
        const QRect br = QFontMetrics(QFont()).boundingRect(m_pCurItem->text(0));
        const QRect ir = visualItemRect(m_pCurItem);
        // Adding the scroll offset undoes scrolling: a row indented by 20 and scrolled by 30 has
        // left -10, and -10 + 30 is 20 again. With a text span of 59 and an icon span of 15 the
        // need is 59 + 15 + 20 + 14 = 108.
        const int needed = (br.right() - br.left()) + (m_rectMenuIcon.right() - m_rectMenuIcon.left()) + ir.left() + 14
            + qAbs(columnViewportPosition(0));
        width = qMax(width, needed);
    }
    if (width != columnWidth(0))
        setColumnWidth(0, width);
}

// Drops of drawn objects.

bool QResourcePreTreeWidget::payloadQualifies(const QMimeData *data)
{
    if (!data || !data->hasFormat(kTreeDropFormat))
        return false;
    QByteArray bytes = data->data(kTreeDropFormat);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    QString text;
    stream >> text;
    // The status check rejects data that is cut short or empty.
    return stream.status() == QDataStream::Ok && text == kTreeDropPayload;
}

void QResourcePreTreeWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (payloadQualifies(event->mimeData()) && isCanAcceptDrop())
        event->accept();
    else
        event->ignore();
}

void QResourcePreTreeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (payloadQualifies(event->mimeData()) && isCanAcceptDrop())
        event->accept();
    else
        event->ignore();
}

// Checks again, since the current category may have changed since the drag entered. The drop
// position is not used: rights are judged by the current row, not by the one under the cursor.
void QResourcePreTreeWidget::dropEvent(QDropEvent *event)
{
    if (!payloadQualifies(event->mimeData()) || !isCanAcceptDrop()) {
        event->ignore();
        return;
    }
    if (m_pHost)
        m_pHost->slotAddToGallery();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void QResourcePreTreeWidget::hideTools()
{
    if (m_pHost)
        m_pHost->hideTheExtool();
}

void QResourcePreTreeWidget::showTools()
{
    if (m_pHost)
        m_pHost->showTheExtool();
}
