/*
 * Runs a popup panel from two tables: the rows give its buttons and labels, the traits say where
 * presses, moves and releases count and which panels close. A subclass needs to call
 * creatMenuButton() and then connectRows(), after which rows and buttons share one index that
 * hovering, painting and dragging rely on. A press records the row's key and arms a drag, a move
 * highlights a row and may start that drag, and a release clicks the row's button or is handed up
 * to the parent panel.
 */
#include "qsubpopu.h"

#include "qdragpayload.h"
#include "qdrapbutton.h"
#include "qfloattoolbar.h"
#include "qmenupopu.h"
#include "qmorebuttonwidget.h"
#include "qsyntheticclick.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>

QSubPopu::QSubPopu(QWidget *parentPanel, const PopupTraits &traits, const QVector<PopupRow> &rows)
    : QDialog(parentPanel), m_pParentPanel(parentPanel), m_traits(traits), m_vecRow(rows)
{
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_MouseTracking);
    if (traits.maximumSize.isValid())
        setMaximumSize(traits.maximumSize);
}

QSubPopu::~QSubPopu() = default;

// Appends exactly one button per row, in table order. Skipping a row here would shift every later
// index between m_vecRow and m_vecRowBtn. The key becomes the object name, by which rowButton()
// and the catalogue lookup find the button.
void QSubPopu::creatMenuButton()
{
    for (const PopupRow &row : std::as_const(m_vecRow)) {
        auto *button = new QDrapButton(this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFlat(true);
        button->setCheckable(row.checkable);
        button->setGeometry(row.button);
        button->setObjectName(QLatin1String(row.key));
        if (row.icon)
            button->setIcon(QIcon(QLatin1String(row.icon)));
        if (row.iconSize > 0)
            button->setIconSize(QSize(row.iconSize, row.iconSize));
        button->setMouseTracking(true);
        m_vecRowBtn.append(button);
    }
}

// Direct connections run in the order they are made, so the order of the connect calls in each
// case decides whether the command or the hiding comes first. Without a palette among the
// ancestors the rows still close the panel but run no command.
void QSubPopu::connectRows()
{
    QFloatToolBar *palette = floatToolBar();
    for (int i = 0; i < m_vecRowBtn.size(); ++i) {
        QDrapButton *button = m_vecRowBtn.at(i);
        switch (m_vecRow.at(i).click) {
        case RowClick::CommandThenHide:
            if (palette)
                connect(button, &QPushButton::clicked, palette, &QFloatToolBar::btnFloatBarClicked);
            connect(button, &QPushButton::clicked, this, &QSubPopu::hideWindow);
            break;
        case RowClick::HideThenCommand:
            connect(button, &QPushButton::clicked, this, &QSubPopu::hideWindow);
            if (palette)
                connect(button, &QPushButton::clicked, palette, &QFloatToolBar::btnFloatBarClicked);
            break;
        // Connected first but delivered last: the queued call waits for the event loop, by which
        // time hideWindow() has run.
        case RowClick::QueuedCommand:
            if (palette)
                connect(
                    button, &QPushButton::clicked, palette, &QFloatToolBar::btnFloatBarClicked, Qt::QueuedConnection);
            connect(button, &QPushButton::clicked, this, &QSubPopu::hideWindow);
            break;
        case RowClick::Own:
            break;
        case RowClick::SubPanel:
            connect(button, &QPushButton::clicked, this, [this, i]() { openSubPanel(i); });
            break;
        }
    }
}

void QSubPopu::openSubPanel(int row)
{
    Q_UNUSED(row)
}

// Raises one row and flattens the others; -1 matches no index and so flattens all of them.
void QSubPopu::setBtnFlat(int raisedRow)
{
    for (int i = 0; i < m_vecRowBtn.size(); ++i)
        m_vecRowBtn.at(i)->setFlat(i != raisedRow);
}

void QSubPopu::resetRows()
{
    m_rectHover = QRect(0, 0, 0, 0);
    for (QDrapButton *button : std::as_const(m_vecRowBtn))
        button->setDown(false);
    setBtnFlat(-1);
}

QDrapButton *QSubPopu::rowButton(const QString &key) const
{
    // The button class has no meta-object of its own: rows are looked up among the panel's own.
    for (QDrapButton *button : m_vecRowBtn)
        if (button->objectName() == key)
            return button;
    return nullptr;
}

QDrapButton *QSubPopu::rowButton(int row) const
{
    return row >= 0 && row < m_vecRowBtn.size() ? m_vecRowBtn.at(row) : nullptr;
}

// Fills in the panel's current size at each call, so a rectangle such as (0, 0, 0, 60) spans the
// full width even after a resize.
QRect QSubPopu::sized(QRect rect) const
{
    if (rect.width() == 0)
        rect.setWidth(width());
    if (rect.height() == 0)
        rect.setHeight(height());
    return rect;
}

QRect QSubPopu::rowBand(int row) const
{
    const int bandWidth = m_traits.bandWidth > 0 ? m_traits.bandWidth : width();
    return QRect(0, m_vecRow.at(row).bandTop, bandWidth, m_traits.rowHeight);
}

// The highlight may differ from the band used for matching: hoverTop can move its top and
// hoverWidth its width, but the height stays the traits' row height.
QRect QSubPopu::hoverBand(int row) const
{
    const PopupRow &r = m_vecRow.at(row);
    const QRect band = rowBand(row);
    return QRect(0, r.hoverTop >= 0 ? r.hoverTop : band.y(), r.hoverWidth > 0 ? r.hoverWidth : width(), band.height());
}

// The first matching band wins. With tops 0 and 30 and a row height of 30, y 29 gives row 0, y 30
// gives row 1 and y 60 gives -1.
int QSubPopu::rowAt(QPoint point) const
{
    for (int i = 0; i < m_vecRow.size(); ++i)
        if (rowBand(i).contains(point))
            return i;
    return -1;
}

// The search starts at this panel itself, so the menu finds itself; clearArmedUpward() depends on
// that to stop there.
QMenuPopu *QSubPopu::menuPopu() const
{
    for (QWidget *widget = const_cast<QSubPopu *>(this); widget; widget = widget->parentWidget())
        if (auto *menu = qobject_cast<QMenuPopu *>(widget))
            return menu;
    return nullptr;
}

QFloatToolBar *QSubPopu::floatToolBar() const
{
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget())
        if (auto *palette = qobject_cast<QFloatToolBar *>(widget))
            return palette;
    return nullptr;
}

// Disarms this panel and its ancestors up to and including the menu. With no menu in the chain the
// walk goes on to the topmost widget.
void QSubPopu::clearArmedUpward()
{
    m_bDragArmed = false;
    QMenuPopu *menu = menuPopu();
    if (menu == this)
        return;
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *panel = qobject_cast<QSubPopu *>(widget))
            panel->m_bDragArmed = false;
        if (widget == menu)
            break;
    }
}

// Closes panels in the order the traits list them. Panels that are absent from the chain are
// skipped.
void QSubPopu::hideWindow()
{
    QFloatToolBar *palette = floatToolBar();
    for (PopupTraits::Hide target : std::as_const(m_traits.hides)) {
        switch (target) {
        case PopupTraits::Self:
            setVisible(false);
            break;
        case PopupTraits::Parent:
            if (m_pParentPanel)
                m_pParentPanel->setVisible(false);
            break;
        case PopupTraits::Menu:
            if (QMenuPopu *menu = menuPopu())
                menu->setVisible(false);
            break;
        case PopupTraits::More:
            if (palette && palette->m_pMoreButtonWidget)
                palette->m_pMoreButtonWidget->setVisible(false);
            break;
        }
    }
    if (!m_traits.keepHoverOnHide)
        m_rectHover = QRect(0, 0, 0, 0);
    if (m_traits.flattenOnHide)
        setBtnFlat(-1);
}

// The point goes through global coordinates because each panel has its own origin. A parent that
// does not contain it either passes it up again, so panels close one by one until one holds the
// point. If the parent is no QSubPopu, this panel just closes.
void QSubPopu::passUp(QMouseEvent *event, QPoint point)
{
    if (auto *parent = qobject_cast<QSubPopu *>(m_pParentPanel))
        parent->custMouseEvent(event, parent->mapFromGlobal(mapToGlobal(point)));
    setVisible(false);
}

// Handles a release handed up by a child panel. Inside the release area it only moves the
// highlight to the row under the point; no row is clicked.
void QSubPopu::custMouseEvent(QMouseEvent *event, QPoint point)
{
    QFloatToolBar *palette = floatToolBar();
    if (palette && palette->m_bPopuShown) {
        event->ignore();
        return;
    }
    if (!sized(m_traits.releaseRect).contains(point)) {
        if (auto *parent = qobject_cast<QSubPopu *>(m_pParentPanel))
            parent->m_bDragArmed = false;
        passUp(event, point);
        return;
    }
    hoverRow(rowAt(point));
}

// A point between rows keeps the old highlight, while a disabled row removes it.
void QSubPopu::hoverRow(int row)
{
    if (row < 0)
        return;
    if (m_vecRowBtn.at(row)->isEnabled()) {
        m_rectHover = hoverBand(row);
        setBtnFlat(row);
    } else {
        m_rectHover = QRect(0, 0, 0, 0);
        setBtnFlat(-1);
    }
    repaint();
}

void QSubPopu::mousePressEvent(QMouseEvent *event)
{
    // A press is never handed to QDialog: for a popup that would close it.
    if (m_traits.anyPressClearsKey) {
        m_strDragKey.clear();
        m_strDragIcon.clear();
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_strDragKey.clear();
    m_strDragIcon.clear();
    const QPoint point = event->position().toPoint();
    // Arming and the drag key are set separately, and dragIfDue() needs both. A press on a
    // disabled row can arm the drag but leaves the key empty, so nothing is dragged.
    if (sized(m_traits.pressRect).contains(point)) {
        m_ptPress = point;
        m_timePress.start();
        m_bDragArmed = true;
    }
    const int row = rowAt(point);
    if (row >= 0 && m_vecRowBtn.at(row)->isEnabled()) {
        m_strDragKey = QLatin1String(m_vecRow.at(row).key);
        m_strDragIcon = m_vecRow.at(row).icon ? QLatin1String(m_vecRow.at(row).icon) : QString();
    }
}

void QSubPopu::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    hoverRow(rowAt(point));
    // Checked after the row highlight so that it overrides it: a band may reach beyond the move
    // area.
    if (!sized(m_traits.moveRect).contains(point)) {
        m_rectHover = m_traits.noRow;
        setBtnFlat(-1);
        repaint();
    }
    m_ptMove = point;
    dragIfDue();
}

// Returns true once a drag has been run. Distance is the sum of both axes: with a start distance
// of 10, a move by (6, 4) is enough and one by (5, 4) is not. Without a started press time
// elapsed() gives 0, which holds the drag back as long as the start time is above 0.
bool QSubPopu::dragIfDue()
{
    if ((m_ptMove - m_ptPress).manhattanLength() < QApplication::startDragDistance()
        || m_timePress.elapsed() < QApplication::startDragTime() || m_strDragKey.isEmpty() || !m_bDragArmed)
        return false;
    QPixmap picture;
    switch (m_traits.dragPicture) {
    case PopupTraits::NaturalImage:
        picture = QPixmap(m_strDragIcon);
        break;
    case PopupTraits::IconScaled24:
        // Taken from the button rather than the row's file, since a row without its own icon gets
        // one from the catalogue in showEvent().
        if (QDrapButton *button = rowButton(m_strDragKey))
            picture = button->icon().pixmap(size()).scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        break;
    case PopupTraits::ImageScaled24Fast:
    case PopupTraits::ImageScaled21Fast: {
        const int side = m_traits.dragPicture == PopupTraits::ImageScaled24Fast ? 24 : 21;
        const QPixmap image(m_strDragIcon);
        if (!image.isNull())
            picture = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        break;
    }
    }
    // The panel may be destroyed during the drag. The pointer then turns null, and no member may
    // be touched any more.
    QPointer<QSubPopu> self(this);
    DragPayload::exec(this, m_strDragKey, picture, QPoint());
    if (!self)
        return true;
    clearArmedUpward();
    hideWindow();
    return true;
}

void QSubPopu::mouseReleaseEvent(QMouseEvent *event)
{
    // Comes before the button test, so releasing any button cancels a pending drag.
    clearArmedUpward();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    if (!sized(m_traits.releaseRect).contains(point)) {
        passUp(event, point);
        return;
    }
    // The whole band acts as the button: a release on the label is turned into a click at (10, 10)
    // inside the button.
    const int row = rowAt(point);
    if (row >= 0)
        syntheticLeftClick(m_vecRowBtn.at(row), QPoint(10, 10));
}

// In a group, one enabled row keeps every label black: with two rows in group 1, disabling the
// first changes nothing until the second is disabled too.
bool QSubPopu::labelGrey(int row) const
{
    const int group = m_vecRow.at(row).greyGroup;
    if (group == 0)
        return !m_vecRowBtn.at(row)->isEnabled();
    for (int i = 0; i < m_vecRow.size(); ++i)
        if (m_vecRow.at(i).greyGroup == group && m_vecRowBtn.at(i)->isEnabled())
            return false;
    return true;
}

void QSubPopu::paintFrameAndHover(QPainter &painter)
{
    const QPalette palette;
    if (!m_traits.frame.isNull()) {
        painter.setPen(
            QPen(palette.brush(QPalette::Current, QPalette::Dark), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawRect(m_traits.frame);
    }
    // An empty rectangle draws nothing. A noRow of (-1, -1, 1, 1) passes this test but, with no
    // offset, lands just outside the panel.
    if (m_rectHover.width() > 0 && m_rectHover.height() > 0) {
        QPixmap hover(m_rectHover.size());
        hover.fill(palette.color(QPalette::Current, QPalette::Highlight));
        painter.drawPixmap(m_rectHover.topLeft() + m_traits.hoverOffset, hover);
    }
}

void QSubPopu::paintLabels(QPainter &painter)
{
    // The class name is the translation context, so each subclass needs Q_OBJECT and the same name
    // in its QT_TRANSLATE_NOOP entries; otherwise its labels stay untranslated.
    const char *context = metaObject()->className();
    for (int i = 0; i < m_vecRow.size(); ++i) {
        const PopupRow &row = m_vecRow.at(i);
        if (!row.text)
            continue;
        const bool grey = labelGrey(i);
        painter.setPen(
            QPen(grey ? QColor(150, 150, 150) : QColor(Qt::black), 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        QRect rect = row.textRect;
        if (grey && row.disabledLabelWidth > 0)
            rect.setWidth(row.disabledLabelWidth);
        painter.drawText(rect, Qt::AlignLeft, QCoreApplication::translate(context, row.text));
    }
}

void QSubPopu::paintEvent(QPaintEvent *)
{
    const QPalette palette;
    QPainter painter(this);
    // Painted first so that separators, labels and arrows stay visible on the highlight, and
    // before antialiasing is switched on.
    paintFrameAndHover(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(palette.brush(QPalette::Current, QPalette::Dark), 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    for (int y : std::as_const(m_traits.separators))
        painter.drawLine(0, y, m_traits.separatorWidth, y);
    paintLabels(painter);
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    for (const QPolygon &arrow : std::as_const(m_traits.arrows))
        painter.drawPolygon(arrow);
}

void QSubPopu::showEvent(QShowEvent *event)
{
    // Rows without a picture of their own take the catalogue's, which is filled after the
    // panels are made.
    QFloatToolBar *palette = floatToolBar();
    for (int i = 0; palette && i < m_vecRow.size(); ++i) {
        QDrapButton *button = m_vecRowBtn.at(i);
        // A tool tip marks a row as already filled. Rows the catalogue does not know yet are
        // looked up again at the next show.
        if (m_vecRow.at(i).icon || !button->toolTip().isEmpty())
            continue;
        const QList<unsigned int> ids = palette->findButtonIds(button->objectName());
        if (ids.isEmpty())
            continue;
        const QButtonInfo info = palette->m_mapButtonInfo.value(ids.first());
        button->setIcon(QIcon(info.icon));
        button->setToolTip(info.toolTip);
    }
    QDialog::showEvent(event);
}
