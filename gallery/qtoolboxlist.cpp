/*
 * Shows pictures as a grid of thumbnails with one framed row, and turns presses into framing, a
 * menu or a drag. The row number ties the data together: the list rows, m_listImages and
 * m_mapXmlIndex are filled in step and cleared in one go. A press moves the frame through refresh,
 * a move may start the drag, and a release may open the menu. The menu's slots and the drag name
 * the resource by getXmlIndex, which follows the framed row. The owning box does the real work, so
 * setNewParent has to come before insert, rename or delete can do anything.
 */
#include "qtoolboxlist.h"

#include "dialoglock.h"
#include "galleryresources.h"
#include "outsidetext.h"
#include "qeditordelegate.h"
#include "qlistwidgetitemcustom.h"
#include "qresourcepretoolbox.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

const QString kListDragFormat = QStringLiteral("application/karveloGallerytoView");
constexpr int kThumbWidth = 100;
constexpr int kThumbHeight = 75;

// The thumbnail as it is, also while its row is selected: the frame shows the choice, and a
// selection tint would hide the picture.
QIcon thumbnailIcon(const QPixmap &pixmap)
{
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

} // namespace

QToolBoxList::QToolBoxList(QWidget *parent) : QListWidget(parent)
{
    registerGalleryPictures();
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_MouseTracking);
    setAutoScroll(false);
    setViewMode(QListView::IconMode);
    setMovement(QListView::Snap);
    setResizeMode(QListView::Adjust);
    setGridSize(QSize(140, 100));
    setIconSize(QSize(kThumbWidth, kThumbHeight));
    setItemDelegate(new QEditorDelegate(this));
    // Editing starts through edit() in slotRename and DblEditUserName: the menu offers the first
    // only when isCanOperation allows it, and the second asks isCanOperation itself.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListWidget::doubleClicked, this, &QToolBoxList::DblEditUserName);
    createActions();
}

QToolBoxList::~QToolBoxList()
{
    delItemsFromWidget();
}

void QToolBoxList::createActions()
{
    m_pActRename = new QAction(tr("Edit Caption"), this);
    m_pActInsert = new QAction(tr("Insert to Page"), this);
    m_pActDelete = new QAction(tr("Delete this Resource"), this);
    connect(m_pActRename, &QAction::triggered, this, &QToolBoxList::slotRename);
    connect(m_pActInsert, &QAction::triggered, this, &QToolBoxList::slotInsertToPage);
    connect(m_pActDelete, &QAction::triggered, this, &QToolBoxList::slotDelResource);
}

QRect QToolBoxList::fitRect(QSize imageSize, QRect target)
{
    const int W = target.width();
    const int H = target.height();
    const int w = imageSize.width();
    const int h = imageSize.height();
    // An empty picture has no shape to fit, and would divide by zero.
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return QRect();
    // W / w is a whole-number division and gives 0 for a picture wider than the target; the floor
    // of 0.001 keeps i from becoming 0 / 0. The scale s cancels out in i, which is simply w / h,
    // so small pictures are enlarged too.
    const float s = qMin(qMax(float(W / w), 0.001f), qMax(float(H / h), 0.001f));
    const float t = float(W) / float(H);
    const float i = (float(w) * s) / (float(h) * s);
    // Shapes this close fill the target, at the price of a slight stretch.
    if (qAbs(t - i) <= 0.05f)
        return target;
    if (t > i) {
        const int newWidth = int(float(H) * i);
        const int left = target.left() + (W - newWidth) / 2;
        return QRect(QPoint(left, target.top()), QPoint(left + newWidth - 1, target.bottom()));
    }
    // The picture is wider in shape than the target: 200 x 100 in 100 x 75 has i = 2, so the
    // height is 50, top is (75 - 50) / 2 = 12, and rows 12 to 61 are used. QRect corners are
    // inclusive, hence the - 1.
    const int newHeight = int(float(W) / i);
    const int top = target.top() + (H - newHeight) / 2;
    return QRect(QPoint(target.left(), top), QPoint(target.right(), top + newHeight - 1));
}

QRect QToolBoxList::getDestPreViewRect(QSize imageSize, QRect target)
{
    return fitRect(imageSize, target);
}

QPixmap QToolBoxList::thumbnail(const QImage *image, bool framed)
{
    QPixmap pixmap(kThumbWidth, kThumbHeight);
    pixmap.fill(framed ? QPalette().color(QPalette::Window) : QColor(0, 0, 0, 0));
    QPainter painter(&pixmap);
    const QRect fit = image ? fitRect(image->size(), QRect(0, 0, kThumbWidth, kThumbHeight)) : QRect();
    // A picture that could not be read leaves the thumbnail blank.
    if (!fit.isNull())
        painter.drawImage(fit, *image);
    if (framed) {
        painter.save();
        painter.setPen(QPen(Qt::red, 2));
        // The outline runs from 1 to 99 across and 1 to 74 down. The pen of 2 lies half on each
        // side of it, so the frame just reaches the edges of the 100 x 75 pixmap without being
        // cut.
        painter.drawRect(QRect(QPoint(1, 1), QPoint(98, 73)));
        painter.restore();
        const QPixmap marker(QStringLiteral(":/GraphicMenu.png"));
        painter.drawPixmap(98 - marker.width(), 2, marker);
    }
    return pixmap;
}

void QToolBoxList::addItemsToWidget(QImage *image, const QString &caption, int xmlIndex)
{
    if (!image)
        return;
    // Only the thumbnail is ever drawn again: a larger picture is not kept.
    if (image->width() > 2 * kThumbWidth || image->height() > 2 * kThumbHeight) {
        // The picture is replaced inside the object the list has taken over: 800 x 600 becomes 200
        // x 150, and 1000 x 300 becomes 200 x 60.
        const QImage small
            = image->scaled(2 * kThumbWidth, 2 * kThumbHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        *image = small;
    }
    m_nCurIndex = 0;
    m_nLastIndex = 0;
    auto *item = new QListWidgetItemCustom(caption, this);
    QFont font;
    font.setPointSize(10);
    item->setFont(font);
    item->setIcon(thumbnailIcon(thumbnail(image, false)));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    addItem(item);
    m_listImages.append(image);
    m_mapXmlIndex.insert(m_nItemCount, xmlIndex);
    ++m_nItemCount;
}

void QToolBoxList::delItemsFromWidget()
{
    // m_nCurIndex keeps its old value here, so until rows are added it may name a row that is
    // gone. hasImageAt catches that, and getXmlIndex then gives 0.
    clear();
    qDeleteAll(m_listImages);
    m_listImages.clear();
    m_mapXmlIndex.clear();
    m_nItemCount = 0;
}

bool QToolBoxList::hasImageAt(int row) const
{
    return row >= 0 && row < count() && row < m_listImages.size() && m_listImages.at(row);
}

void QToolBoxList::clearSelectedFocusFrame()
{
    if (!hasImageAt(m_nCurIndex))
        return;
    item(m_nCurIndex)->setIcon(thumbnailIcon(thumbnail(m_listImages.at(m_nCurIndex), false)));
    m_bHadSelected = false;
    item(m_nCurIndex)->setSelected(false);
}

void QToolBoxList::refresh(int row)
{
    if (m_nCurIndex == -1)
        return;
    // The old frame goes first, because clearSelectedFocusFrame works on m_nCurIndex, which still
    // names the old row here. It also deselects that row; on a press the base handler makes the
    // selection afterwards.
    clearSelectedFocusFrame();
    if (!hasImageAt(row))
        return;
    item(row)->setIcon(thumbnailIcon(thumbnail(m_listImages.at(row), true)));
    m_nCurIndex = row;
}

int QToolBoxList::getXmlIndex() const
{
    return m_mapXmlIndex.value(m_nCurIndex, 0);
}

QRect QToolBoxList::markerZone(int row) const
{
    const QListWidgetItem *rowItem = item(row);
    if (!rowItem)
        return QRect();
    const QRect r = visualItemRect(rowItem);
    // Finds the 16 x 16 corner at the top right of a centred thumbnail. For a row from 0 to 139
    // the thumbnail spans 20 to 119, and x is (139 + 101) / 2 - 16 = 104, so the zone runs from
    // 104 to 119.
    const int x = r.left() + (r.right() + kThumbWidth + 1 - r.left()) / 2 - 16;
    return QRect(QPoint(x, r.top() + 5), QPoint(x + 15, r.top() + 20));
}

QByteArray QToolBoxList::dragPayload(int xmlIndex)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The fixed version keeps the bytes the same whichever Qt runs: 7 becomes a length of 2 and
    // one UTF-16 digit, 00 00 00 02 00 37.
    stream.setVersion(QDataStream::Qt_4_4);
    stream << QString::number(xmlIndex);
    return bytes;
}

void QToolBoxList::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int row = indexAt(pos).row();
    // Kept before refresh moves the frame: mouseReleaseEvent compares it with the released row to
    // tell a press on an already framed item from the press that framed it.
    m_nLastIndex = m_nCurIndex;
    if (row != -1) {
        refresh(row);
        m_nCurIndex = row;
        m_bHadSelected = true;
    }
    m_bPressed = true;
    m_ptPress = pos;
    m_ptMove = pos;
    if (m_pToolBox) {
        m_pToolBox->setChildIsDragging(true);
        m_pToolBox->setCurrentChild(objectName());
        m_pToolBox->clearListObjectSelFocusFrame();
    }
    QListWidget::mousePressEvent(event);
}

void QToolBoxList::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int under = indexAt(pos).row();
    const bool onMarker = under != -1 && item(under)->isSelected() && markerZone(under).contains(pos);
    setCursor(onMarker ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!m_bPressed || m_pDrag)
        return;
    m_ptMove = pos;
    // The reference follows the pointer: only one quick step of the start distance drags, so a
    // slow creep never does.
    if ((m_ptMove - m_ptPress).manhattanLength() < QApplication::startDragDistance()) {
        // With a start distance of 10, steps of 4 and 5 only move m_ptPress along; a single step
        // of 6 across and 5 down counts as 11 and drags.
        m_ptPress = m_ptMove;
        if (m_pToolBox)
            m_pToolBox->setChildIsDragging(false);
        return;
    }
    // After a refill the framed row may be gone: a drag must name a row that is there.
    if (!hasImageAt(m_nCurIndex))
        return;
    if (m_pToolBox)
        m_pToolBox->setChildIsDragging(true);
    auto *data = new QMimeData;
    data->setData(kListDragFormat, dragPayload(getXmlIndex()));
    QPixmap picture(kThumbWidth, kThumbHeight);
    picture.fill(QColor(0, 0, 0, 0));
    {
        QPainter painter(&picture);
        painter.drawImage(QRect(0, 0, kThumbWidth, kThumbHeight), *m_listImages.at(m_nCurIndex));
    }
    // Set before exec, which runs an event loop: moves arriving meanwhile return early instead of
    // starting a second drag.
    m_pDrag = new QDrag(this);
    m_pDrag->setMimeData(data);
    m_pDrag->setPixmap(picture);
    {
        const DialogLock lock(this);
        m_pDrag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    }
    // The drag takes the real release for itself, so one is made up to reset the press flag, the
    // box's dragging state and the cursor. With NoButton neither menu branch can run.
    QMouseEvent ended(QEvent::MouseButtonRelease, event->position(), event->globalPosition(), Qt::NoButton,
        Qt::NoButton, event->modifiers());
    mouseReleaseEvent(&ended);
    // Qt deletes the drag once it is over.
    m_pDrag = nullptr;
    m_bPressed = false;
}

void QToolBoxList::mouseReleaseEvent(QMouseEvent *event)
{
    m_bPressed = false;
    if (m_pToolBox)
        m_pToolBox->setChildIsDragging(false);
    const QPoint pos = event->position().toPoint();
    const int row = indexAt(pos).row();
    if (event->button() == Qt::LeftButton) {
        // The left button needs the marker of a row that was framed before this press, so moving
        // the frame to another row does not open the menu. The right button works anywhere on the
        // framed row, which its own press may just have framed.
        if (row != -1 && markerZone(row).contains(pos) && item(row)->isSelected() && row == m_nLastIndex)
            contextMenu(event->globalPosition().toPoint());
    } else if (event->button() == Qt::RightButton) {
        if (row != -1 && row == m_nCurIndex)
            contextMenu(event->globalPosition().toPoint());
    }
    setCursor(Qt::ArrowCursor);
    QListWidget::mouseReleaseEvent(event);
}

void QToolBoxList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // These keys would move the current item away from the framed row. slotRename edits the
    // current item while getXmlIndex names the framed one, so the two have to stay together.
    case Qt::Key_Tab:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    // The arrows do not move the framed row: the frame follows the pointer only.
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        event->accept();
        return;
    default:
        QAbstractItemView::keyPressEvent(event);
    }
}

void QToolBoxList::contextMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    menu.addAction(m_pActInsert);
    if (isCanOperation()) {
        menu.addAction(m_pActRename);
        menu.addSeparator();
        menu.addAction(m_pActDelete);
    }
    const DialogLock lock(this);
    menu.exec(globalPos);
}

bool QToolBoxList::isCanOperation() const
{
    return m_pToolBox && m_pToolBox->isCanOperation();
}

bool QToolBoxList::isNameExists(const QString &name) const
{
    return m_pToolBox && m_pToolBox->findResName(name);
}

bool QToolBoxList::renameCaption(const QString &name)
{
    return m_pToolBox && m_pToolBox->renameResName(getXmlIndex(), name);
}

void QToolBoxList::showWarning(const QString &message)
{
    const DialogLock lock(this);
    OutsideText::warning(this, tr("KARVELO"), tr(qPrintable(message)), QMessageBox::Yes, QMessageBox::Yes);
}

void QToolBoxList::slotInsertToPage()
{
    if (m_pToolBox)
        m_pToolBox->insertResource(getXmlIndex());
}

void QToolBoxList::slotRename()
{
    m_bPressed = false;
    if (currentIndex().isValid())
        edit(currentIndex());
}

void QToolBoxList::DblEditUserName(const QModelIndex &index)
{
    if (isCanOperation() && index.isValid())
        edit(index);
}

void QToolBoxList::slotDelResource()
{
    // The framed row comes first because getXmlIndex names that one for the removal, so the
    // question shows the caption of the resource that would go.
    const QListWidgetItem *shown = hasImageAt(m_nCurIndex) ? item(m_nCurIndex) : currentItem();
    const QString caption = shown ? shown->text() : QString();
    const QString text
        = tr("Are you sure you want to delete this resource:") + OutsideText::shown(caption) + QStringLiteral(" ?");
    const DialogLock lock(this);
    const int answer = OutsideText::warning(
        this, tr("Delete resource item"), text, QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer != QMessageBox::Yes || !m_pToolBox)
        return;
    // No row is taken out here: the picture list and the index map are keyed by row, and dropping
    // one row alone would shift them against each other. The box is asked to refresh instead.
    if (m_pToolBox->removeResource(getXmlIndex()))
        m_pToolBox->refreshAfterRemove();
    else
        showWarning(QStringLiteral("Error to remove resource!"));
}
