/*
 * Shows one category's resources as six header-and-list pairs stacked in a scroll area, and
 * carries out what the lists ask for. showResources empties the lists, hands each usable image to
 * the list of its section and ends in showToolBoxs, which sets visibility and heights. A header
 * click reaches fold, which changes the section's m_bUnfold flag and lays out again. Operations
 * combine an item index or name with the tree's current path and pass both to the tree's resource
 * manager. init must therefore come first, with a main window that implements IGalleryHost;
 * without one, the operations that return a result return false.
 */
#include "qresourcepretoolbox.h"

#include "copyfailure.h"
#include "idrawfacade.h"
#include "igalleryhost.h"
#include "qcustlabel.h"
#include "qgalleryresourcemgr.h"
#include "qresourcepretreewidget.h"
#include "qtoolboxlist.h"
#include "sharedtypes.h"
#include "tagresourceitem.h"
#include "tagresourceitems.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Indexed by Section, so the order must follow the enum. These become the lists' object names, by
// which getListObject and clearListObjectSelFocusFrame tell them apart.
const char *const kSectionNames[] = {"listPicture", "listTemplate", "listSound", "listMedia", "listFlash", "listTeach"};
// Also in Section order. The macro only marks the text for translation; the lookup happens in the
// constructor and must use this same context.
const char *const kSectionTexts[] = {QT_TRANSLATE_NOOP("QResourcePreTreeWidget", "Image"),
    QT_TRANSLATE_NOOP("QResourcePreTreeWidget", "Template"), QT_TRANSLATE_NOOP("QResourcePreTreeWidget", "Sound"),
    QT_TRANSLATE_NOOP("QResourcePreTreeWidget", "Media"), QT_TRANSLATE_NOOP("QResourcePreTreeWidget", "Flash"),
    QT_TRANSLATE_NOOP("QResourcePreTreeWidget", "Teaching Materials")};
constexpr int kHeaderHeight = 25;

// The bottom (inclusive) of the last row, as the list lays its rows out at its present width.
int lastRowBottom(const QToolBoxList *list)
{
    // Callers check count() first: in an empty list item(-1) is null and there is no row to
    // measure.
    return list->visualItemRect(list->item(list->count() - 1)).bottom();
}

} // namespace

QResourcePreToolBox::QResourcePreToolBox(QWidget *parent) : QWidget(parent)
{
    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->setSpacing(0);
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setWidgetResizable(true);
    scrollArea->setPalette(QPalette(QColor(255, 255, 255, 255)));
    // Made without a parent; scrollArea->setWidget() below takes ownership.
    m_pContainer = new QWidget;
    m_pContainerLayout = new QVBoxLayout(m_pContainer);
    m_pContainerLayout->setContentsMargins(0, 0, 0, 0);
    m_pContainerLayout->setSpacing(0);
    m_pListLayout = new QVBoxLayout;
    m_pListLayout->setContentsMargins(0, 0, 0, 0);
    m_pListLayout->setSpacing(0);
    m_pContainerLayout->addLayout(m_pListLayout);
    // The stretch takes up spare height, so the sections stay packed at the top.
    m_pContainerLayout->addStretch();

    for (int section = 0; section < SectionCount; ++section) {
        auto *label = new QCustLabel(m_pContainer);
        label->setText(QCoreApplication::translate("QResourcePreTreeWidget", kSectionTexts[section]));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumHeight(kHeaderHeight);
        label->setMaximumHeight(kHeaderHeight);
        if (section == Picture)
            label->setPalette(QPalette(QColor(200, 110, 40, 255)));
        auto *list = new QToolBoxList(m_pContainer);
        list->setObjectName(QString::fromLatin1(kSectionNames[section]));
        list->setFrameShape(QFrame::NoFrame);
        // The lists get no scroll bars of their own: showToolBoxs makes each open list tall enough
        // for its rows, and the outer scroll area moves them all together.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pListLayout->addWidget(label);
        m_pListLayout->addWidget(list);
        // Both stay hidden until showToolBoxs finds rows in the section.
        label->hide();
        list->hide();
        m_labels[section] = label;
        m_lists[section] = list;
    }
    connect(m_labels[Picture], &QLabel::linkActivated, this, &QResourcePreToolBox::changeListPicture);
    connect(m_labels[Template], &QLabel::linkActivated, this, &QResourcePreToolBox::changeListTemplate);
    connect(m_labels[Sound], &QLabel::linkActivated, this, &QResourcePreToolBox::changeListSound);
    connect(m_labels[Media], &QLabel::linkActivated, this, &QResourcePreToolBox::changeListMedia);
    connect(m_labels[Flash], &QLabel::linkActivated, this, &QResourcePreToolBox::changeListFlash);
    connect(m_labels[Teach], &QLabel::linkActivated, this, &QResourcePreToolBox::changeListTeach);

    scrollArea->setWidget(m_pContainer);
    m_pMainLayout->addWidget(scrollArea);
    // The rows wrap by the container's width: a new width lays the sections out again.
    m_pContainer->installEventFilter(this);
    setAcceptDrops(true);
}

void QResourcePreToolBox::init(IDrawFacade *facade, QWidget *mainWindow)
{
    m_pDrawFacade = facade;
    m_pMainWindow = mainWindow;
    // Gives null when the window does not implement IGalleryHost; tree() then returns null and the
    // operations decline.
    m_pHost = dynamic_cast<IGalleryHost *>(mainWindow);
    for (QToolBoxList *list : m_lists)
        list->setNewParent(this);
}

QResourcePreTreeWidget *QResourcePreToolBox::tree() const
{
    return m_pHost ? m_pHost->resourceTree() : nullptr;
}

// Several kinds can share a section: 4 and 5 both give Media, 99 and 100 both give Teach. The
// result is used as an array index, so a caller must rule out -1 first.
int QResourcePreToolBox::sectionOf(int kind)
{
    switch (kind) {
    case 1:
        return Picture;
    case 2:
        return Template;
    case 3:
        return Sound;
    case 4:
    case 5:
        return Media;
    case 6:
        return Flash;
    case 99:
    case 100:
        return Teach;
    default:
        return -1;
    }
}

void QResourcePreToolBox::showResources(QList<tagResourceItems *> &records)
{
    removeToolBoxItem();
    for (int i = 0; i < records.size(); ++i) {
        tagResourceItems *record = records.at(i);
        const int section = sectionOf(record->type);
        // A skipped record keeps its image pointer, so the image remains the caller's to free.
        if (section < 0 || !record->image)
            continue;
        // The index passed on is the position in the whole record list, not the row in the
        // section: for kinds 1, 3, 1 the two pictures get 0 and 2.
        m_lists[section]->addItemsToWidget(record->image, record->name, i);
        record->image = nullptr;
    }
    showToolBoxs();
    update();
}

void QResourcePreToolBox::removeToolBoxItem()
{
    for (int section = 0; section < SectionCount; ++section) {
        m_lists[section]->delItemsFromWidget();
        // A newly shown category starts with every section open, whatever was folded before.
        m_bUnfold[section] = true;
        // At rest the header's flag equals m_bUnfold, so true belongs to an open section here.
        // fold() writes the opposite value because the header still flips it afterwards.
        m_labels[section]->setFolded(true);
    }
    showToolBoxs();
}

void QResourcePreToolBox::showToolBoxs()
{
    // Shown lists get their width before their rows are measured.
    for (int section = 0; section < SectionCount; ++section) {
        const bool filled = m_lists[section]->count() > 0;
        m_labels[section]->setVisible(filled);
        m_lists[section]->setVisible(filled && m_bUnfold[section]);
    }
    // Applies the pending layout now; otherwise the rows would be measured at the lists' old width
    // and wrap differently from what is shown.
    m_pContainerLayout->activate();

    // Counts the filled sections other than Picture, folded ones included. The picture list's
    // height depends on it, which is why Picture is handled last.
    int others = 0;
    for (int section : {Template, Sound, Media, Flash, Teach}) {
        QToolBoxList *list = m_lists[section];
        if (list->count() == 0) {
            m_nSectionHeight[section] = 0;
            continue;
        }
        ++others;
        if (!m_bUnfold[section]) {
            m_nSectionHeight[section] = kHeaderHeight;
            continue;
        }
        const int bottom = lastRowBottom(list);
        // The bottom is inclusive, so 6 more leaves 5 pixels below the last row. With a bottom of
        // 79 the list is 85 high and the section, with its header, 110.
        list->setFixedHeight(bottom + 6);
        m_nSectionHeight[section] = bottom + 6 + kHeaderHeight;
    }
    QToolBoxList *pictures = m_lists[Picture];
    if (pictures->count() == 0) {
        m_nSectionHeight[Picture] = 0;
    } else if (!m_bUnfold[Picture]) {
        m_nSectionHeight[Picture] = kHeaderHeight;
    } else {
        const int bottom = lastRowBottom(pictures);
        // The gap under the pictures grows by 5 pixels for each other filled section. With a
        // bottom of 79, one other section gives 85, the same as none, and two give 90.
        pictures->setFixedHeight(others > 0 ? bottom + 5 * others + 1 : bottom + 6);
        m_nSectionHeight[Picture] = pictures->height() + kHeaderHeight;
    }
    int total = 0;
    for (int height : m_nSectionHeight)
        total += height;
    // The height is the sum of the sections: an open picture section of 115 and one folded section
    // of 25 make 140, while empty sections add 0.
    m_pContainer->setFixedHeight(total);
}

bool QResourcePreToolBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pContainer && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        // showToolBoxs itself changes the container's height, which sends another resize event
        // here. Reacting to width alone keeps that from going round in circles.
        if (resize->size().width() != resize->oldSize().width())
            showToolBoxs();
    }
    return QWidget::eventFilter(watched, event);
}

// Toggles a section by what is on screen: a hidden list opens, a shown one closes. isHidden()
// reports the list's own state, so the answer is right even while the whole pane is not visible.
void QResourcePreToolBox::fold(int section)
{
    const bool unfold = m_lists[section]->isHidden();
    m_bUnfold[section] = unfold;
    // The header flips its own flag after this returns, and ends equal to the section's state.
    m_labels[section]->setFolded(!unfold);
    showToolBoxs();
    update();
}

// This and the five slots after it exist to tell fold() which header was clicked; the link text is
// ignored.
void QResourcePreToolBox::changeListPicture(const QString &)
{
    fold(Picture);
}

void QResourcePreToolBox::changeListTemplate(const QString &)
{
    fold(Template);
}

void QResourcePreToolBox::changeListSound(const QString &)
{
    fold(Sound);
}

void QResourcePreToolBox::changeListMedia(const QString &)
{
    fold(Media);
}

void QResourcePreToolBox::changeListFlash(const QString &)
{
    fold(Flash);
}

void QResourcePreToolBox::changeListTeach(const QString &)
{
    fold(Teach);
}

// Leaves the frame in the list named by m_strCurrentChild, so the name has to be set before this
// call.
void QResourcePreToolBox::clearListObjectSelFocusFrame()
{
    for (QToolBoxList *list : m_lists) {
        if (list->isHadSelected() && list->objectName() != m_strCurrentChild)
            list->clearSelectedFocusFrame();
    }
}

QToolBoxList *QResourcePreToolBox::getListObject(const QString &name) const
{
    for (QToolBoxList *list : m_lists) {
        if (list->objectName() == name)
            return list;
    }
    return nullptr;
}

bool QResourcePreToolBox::insertResource(int itemIndex)
{
    return insertResourceAt(itemIndex, QPoint(-1, -1));
}

// Returns false when there is no tree, no file or no facade. True means the request reached the
// facade, not that something was inserted: a failed copy is told in a queued message.
bool QResourcePreToolBox::insertResourceAt(int itemIndex, QPoint pos)
{
    QResourcePreTreeWidget *categories = tree();
    if (!categories)
        return false;
    int kind = 0;
    QString name;
    QString file;
    QSize size;
    categories->getGalleryResourceMgrPtr()->getFileInfoByIndex(
        categories->getTreeNodeStrPath(), itemIndex, kind, name, file, size);
    // An index that yields no file leaves the path empty and ends here too.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        qWarning("file %s is not exists!", qPrintable(file));
        return false;
    }
    if (!m_pDrawFacade)
        return false;
    bool inserted = false;
    // The suffix goes before the kind: a resitem file takes this branch even when its kind is 2.
    // The comparison is case-sensitive and looks at the part after the last dot.
    if (QFileInfo(file).suffix() == QLatin1String("resitem")) {
        tagResourceItem item;
        item.nType = 0;
        item.pos = pos;
        item.size = QSize(0, 0);
        item.strSourcePath = file;
        inserted = m_pDrawFacade->insertResourceFile(&item, false);
    } else if (kind != 2) {
        tagResourceItem item;
        item.nType = 1;
        item.pos = pos;
        item.size = QSize(-1, -1);
        item.strSourcePath = file;
        // The item goes in by address and its nType, strResolvedPath and copyFault are read
        // afterwards, so the check below has to follow this call.
        inserted = m_pDrawFacade->insertResourceFile(&item, false);
        // A picture is inserted from its copy in the working folder: with none, nothing was.
        // Told once the drop that brought it is over.
        if (item.nType == RES_IMAGE && !QFileInfo(item.strResolvedPath).isFile())
            QMetaObject::invokeMethod(
                this,
                [this, file, folder = m_pDrawFacade->getDocPath(), fault = item.copyFault] {
                    // Runs later from the event loop, so file, folder and fault are captured by
                    // value. With the box as context, the call is dropped if the box is destroyed
                    // first.
                    CopyFailure::tell(this, tr("The picture could not be inserted: "), file, folder, fault);
                },
                Qt::QueuedConnection);
    } else {
        tagCopyFault fault;
        // Templates take no position: pos is not used on this branch. Failure is known from the
        // result, and fault carries the reason to the message.
        inserted = m_pDrawFacade->insertTemplate(file, &fault);
        if (!inserted)
            QMetaObject::invokeMethod(
                this,
                [this, file, folder = m_pDrawFacade->getDocPath(), fault] {
                    CopyFailure::tell(this, tr("The template could not be put on the page: "), file, folder, fault);
                },
                Qt::QueuedConnection);
    }
    Q_UNUSED(inserted)
    if (m_pHost) {
        m_pHost->changeToCanDrawMode();
        m_pHost->updateToolBar();
    }
    return true;
}

// Changes the store but not the lists; refreshAfterRemove() reloads them.
bool QResourcePreToolBox::removeResource(int itemIndex)
{
    QResourcePreTreeWidget *categories = tree();
    return categories
        && categories->getGalleryResourceMgrPtr()->removeResource(categories->getTreeNodeStrPath(), itemIndex);
}

bool QResourcePreToolBox::renameResName(int itemIndex, const QString &name)
{
    QResourcePreTreeWidget *categories = tree();
    return categories
        && categories->getGalleryResourceMgrPtr()->modifyResourceName(
            categories->getTreeNodeStrPath(), itemIndex, name);
}

// Asks whether the name exists in the current category; the kind, file and size found are
// discarded.
bool QResourcePreToolBox::findResName(const QString &name)
{
    QResourcePreTreeWidget *categories = tree();
    int kind = 0;
    QString file;
    QSize size;
    return categories
        && categories->getGalleryResourceMgrPtr()->getFileInfoByResName(
            categories->getTreeNodeStrPath(), name, kind, file, size);
}

// Has side effects: updateActions() also sets the visibility of the tree's menu entries and works
// out its current path again.
bool QResourcePreToolBox::isCanOperation()
{
    QResourcePreTreeWidget *categories = tree();
    return categories && categories->updateActions() != 0;
}

void QResourcePreToolBox::refreshAfterRemove()
{
    if (QResourcePreTreeWidget *categories = tree())
        categories->refreshAfterRemove();
    showToolBoxs();
}

void QResourcePreToolBox::mousePressEvent(QMouseEvent *event)
{
    // Presses beside the lists do nothing.
    Q_UNUSED(event)
}

// The payload is not examined yet, so a foreign drag may be accepted here and still be turned down
// in dropEvent.
void QResourcePreToolBox::dragEnterEvent(QDragEnterEvent *event)
{
    QResourcePreTreeWidget *categories = tree();
    if (categories && categories->isCanAcceptDrop() && !m_bChildIsDragging)
        event->accept();
    else
        event->ignore();
}

void QResourcePreToolBox::dragMoveEvent(QDragMoveEvent *event)
{
    QResourcePreTreeWidget *categories = tree();
    if (categories && categories->isCanAcceptDrop() && !m_bChildIsDragging)
        event->accept();
    else
        event->ignore();
}

void QResourcePreToolBox::dropEvent(QDropEvent *event)
{
    // Without this format the array is empty, the read below fails, and the status check sends the
    // drop to ignore().
    QByteArray bytes = event->mimeData()->data(QStringLiteral("application/karveloGallery"));
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    stream.setVersion(QDataStream::Qt_4_4);
    QString text;
    stream >> text;
    QResourcePreTreeWidget *categories = tree();
    if (stream.status() == QDataStream::Ok && text == QLatin1String("exportObjectsToGallery") && categories
        && categories->isCanAcceptDrop() && !m_bChildIsDragging) {
        if (m_pHost)
            m_pHost->slotAddToGallery();
        // Set before accept(), so that the drag's source is told the objects were moved.
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->ignore();
}
