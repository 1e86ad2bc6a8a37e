/*
 * Lets the user rearrange the palette's buttons by dragging command keys onto the strip or its own
 * buttons off it. Each change follows one path: readBtnList() loads the mode's saved list into
 * m_listWork, the list is edited, and reloadBtn() saves it, has the palette rebuild and empties it
 * again. A drop defers that path until the drag has ended. Removal instead spans several events:
 * the drag events store the key and the leaving, the dragged button names itself, and its release
 * then completes the removal.
 */
#include "qeditwidget.h"

#include "qdragpayload.h"
#include "qfloattoolbar.h"
#include "qmorebuttonwidget.h"

#include "ifloatbaroptions.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

QEditWidget::QEditWidget(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // This replaces the flags given to the constructor. No window type remains, so a strip with a
    // parent is embedded in it instead of being a window of its own.
    setWindowFlags(Qt::FramelessWindowHint);
    QApplication::setStartDragDistance(10);
    QApplication::setStartDragTime(1000);
    setAcceptDrops(true);
}

QEditWidget::~QEditWidget()
{
    clearWork();
}

void QEditWidget::setWindow(QDialog *window)
{
    m_pWindow = window;
}

// Hides QWidget::palette(). The result is null until setWindow() has been given a QFloatToolBar,
// so callers check it.
QFloatToolBar *QEditWidget::palette() const
{
    return qobject_cast<QFloatToolBar *>(m_pWindow);
}

// The working list owns its records; clearing the list without deleting them would leak them.
void QEditWidget::clearWork()
{
    qDeleteAll(m_listWork);
    m_listWork.clear();
}

int QEditWidget::dropPosition(QPoint point)
{
    // Two cells to a row of 30, split at x = 41: the point (50, 65) gives 2 * 2 + 1 = 5. The
    // result can lie past the end of the list.
    return (point.y() / 30) * 2 + (point.x() >= 41 ? 1 : 0);
}

QPoint QEditWidget::linePosition(QPoint point)
{
    const int x = point.x() < 41 ? 0 : 30;
    int y = (point.y() / 30) * 30;
    // Rounds to the nearer row edge: y = 65 leaves 5 and gives 60, y = 80 leaves 20 and gives 90.
    if (point.y() % 30 > 15)
        y += 30;
    return QPoint(x, y);
}

void QEditWidget::readBtnList()
{
    QFloatToolBar *bar = palette();
    if (!bar || !bar->m_pFloatBarOptions)
        return;
    // Cleared before the mode is checked, so a mode without a list ends with an empty one, not
    // with the records of an earlier read.
    clearWork();
    int read = 0;
    if (bar->m_nMode == 0)
        read = bar->m_pFloatBarOptions->readControlList(m_listWork);
    else if (bar->m_nMode == 2 || bar->m_nMode == 3)
        read = bar->m_pFloatBarOptions->readDrawList(m_listWork);
    else
        return;
    if (read == 0) {
        clearWork();
        bar->appendDefaultButtons(m_listWork);
    }
}

void QEditWidget::reloadBtn()
{
    QFloatToolBar *bar = palette();
    if (!bar)
        return;
    if (bar->m_pFloatBarOptions && bar->m_nMode == 0) {
        // Saved before the buttons are loaded, so that the rebuild sees the edited list.
        bar->m_pFloatBarOptions->writeControlList(m_listWork, true);
        bar->loadControlModeBtns();
    } else if (bar->m_pFloatBarOptions && (bar->m_nMode == 2 || bar->m_nMode == 3)) {
        bar->m_pFloatBarOptions->writeDrawList(m_listWork, true);
        bar->loadDrawModeBtns();
    }
    clearWork();
    bar->updateFloatBarBtn();
}

QPixmap QEditWidget::linePixmap()
{
    const QPalette palette;
    QPixmap pixmap(34, 4);
    pixmap.fill(palette.color(QPalette::Current, QPalette::Window));
    QPainter painter(&pixmap);
    painter.setPen(
        QPen(palette.color(QPalette::Current, QPalette::Highlight), 3, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.drawLine(4, 3, 31, 3);
    painter.drawLine(0, 0, 4, 3);
    painter.drawLine(34, 0, 31, 3);
    return pixmap;
}

void QEditWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag that comes back onto the strip no longer counts as having left it.
    m_bDragLeft = false;
    // Only drags made by this program: a command key from elsewhere means nothing here.
    if (event->source()) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void QEditWidget::dragMoveEvent(QDragMoveEvent *event)
{
    // Kept beyond the drag: the release that follows compares it with the key of the strip's own
    // dragged button.
    m_strDragKey = DragPayload::read(event->mimeData());
    if (event->mimeData() && event->mimeData()->hasFormat(DragPayload::format()))
        event->accept();
    else
        event->ignore();
    const QPoint line = linePosition(event->position().toPoint());
    m_nLineX = line.x();
    m_nLineY = line.y();
    update();
}

void QEditWidget::dragLeaveEvent(QDragLeaveEvent *)
{
    // Moves the line out of sight: painted at -40 + 6 = -34, the 34 wide pixmap ends just left of
    // the strip.
    m_nLineX = -40;
    m_nLineY = -40;
    repaint();
    m_bDragLeft = true;
}

void QEditWidget::dropEvent(QDropEvent *event)
{
    m_nLineX = -40;
    m_nLineY = -40;
    repaint();
    m_strDragKey = DragPayload::read(event->mimeData());
    const int position = dropPosition(event->position().toPoint());
    QFloatToolBar *bar = palette();
    const QList<unsigned int> ids
        = bar && !m_strDragKey.isEmpty() ? bar->findButtonIds(m_strDragKey) : QList<unsigned int>();
    if (ids.isEmpty())
        return;
    const unsigned int id = ids.first();
    // The palette's rebuild would delete the dragged button inside its own drag: it waits until
    // the drag has returned.
    QPointer<QEditWidget> self(this);
    // The id and position are captured by value, as the drop event is gone by the time this runs.
    DragPayload::afterDrag([self, id, position]() {
        if (!self)
            return;
        self->readBtnList();
        // Taking the id out first turns a drop of a button already listed into a move. With ten
        // buttons, dragging index 2 to cell 5 leaves nine, and the insertion puts it at index 5.
        // The bound is therefore checked against the shortened list.
        self->removeId(id);
        auto *record = new tagFLOATBTNINFO;
        record->id = id;
        if (position >= self->m_listWork.size())
            self->m_listWork.append(record);
        else
            self->m_listWork.insert(position, record);
        self->reloadBtn();
        self->update();
    });
}

void QEditWidget::removeId(unsigned int id)
{
    // Runs backwards so that taking an entry out does not shift those still to be checked;
    // duplicates of the id all go.
    for (int i = int(m_listWork.size()) - 1; i >= 0; --i) {
        if (m_listWork.at(i)->id != id)
            continue;
        delete m_listWork.takeAt(i);
    }
}

void QEditWidget::openMorePanel(QPoint global)
{
    QFloatToolBar *bar = palette();
    QMoreButtonWidget *more = bar ? bar->m_pMoreButtonWidget : nullptr;
    if (!more)
        return;
    bar->updateFloatBarBtn();
    // The same lower bound on both sides: a panel taller than the space above opens at 50.
    int top = global.y() - more->height();
    // A pointer at y 300 and a panel 400 high would give -100, so the panel opens at 50.
    if (top < 1)
        top = 50;
    if (!bChangeFlag) {
        more->move(bar->geometry().x() - 180, top);
        more->show();
    } else {
        more->show();
        more->move(bar->geometry().x() + 72, top);
    }
    // While this is set, the draw panel ignores releases passed up to it.
    bar->m_bPopuShown = true;
}

void QEditWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QFloatToolBar *bar = palette();
    if (bar && bar->m_pMoreButtonWidget)
        bar->m_pMoreButtonWidget->m_rectHover = QRect(0, 0, 0, 0);
    const QPoint point = event->position().toPoint();
    const int h = height();
    // Must match the place where paintEvent() draws the arrow.
    const QRect arrow(bChangeFlag ? 50 : 10, h - 10, 12, 10);
    if (m_nSavedCount > 10 && arrow.contains(point))
        openMorePanel(event->globalPosition().toPoint());

    // Only the release one of the strip's own buttons sends right after its own drag removes
    // that button; any other left release forgets a drag that merely crossed the strip.
    const QString ownKey = std::exchange(m_strOwnDragKey, QString());
    const QString key = m_strDragKey;
    // All three must hold: the drag left the strip, it carried a key, and the button reporting its
    // end has the same key. A drag from elsewhere that crossed the strip fails the last test, as
    // no own key was reported.
    const bool remove = m_bDragLeft && !key.isEmpty() && ownKey == key;
    m_bDragLeft = false;
    m_strDragKey.clear();
    if (!remove || !bar)
        return;
    // The list is read again for each id because reloadBtn() empties it.
    for (unsigned int id : bar->findButtonIds(key)) {
        readBtnList();
        removeId(id);
        reloadBtn();
    }
}

void QEditWidget::mouseMoveEvent(QMouseEvent *event)
{
    update();
    QWidget::mouseMoveEvent(event);
}

void QEditWidget::paintEvent(QPaintEvent *)
{
    QFloatToolBar *bar = palette();
    if (bar && bar->m_pFloatBarOptions) {
        // Painting also refreshes the count that the release handler tests, so the arrow reacts
        // according to the last paint. Other modes keep the earlier count.
        if (bar->m_nMode == 0)
            m_nSavedCount = bar->m_pFloatBarOptions->getControlCount();
        else if (bar->m_nMode == 2 || bar->m_nMode == 3)
            m_nSavedCount = bar->m_pFloatBarOptions->getDrawCount();
    }
    QPainter painter(this);
    painter.drawPixmap(m_nLineX + 6, m_nLineY, linePixmap());
    if (m_nSavedCount > 10) {
        if (!bChangeFlag)
            painter.drawPixmap(10, height() - 10, QPixmap(QStringLiteral(":/morer")));
        else
            painter.drawPixmap(50, height() - 10, QPixmap(QStringLiteral(":/morel")));
    }
}
