/*
 * Runs the main popup, whose rows open the command panels. The constructor makes the panels, the
 * areas with the row buttons and the connections, then lays the popup out for control mode;
 * changeControlMode and changeDrawMode switch later through layOut. A left release on a row is
 * replayed as a click on its button, which calls a show method. That method refreshes its panel
 * and leaves the position to placePanel, which relies on the pointer height kept in m_nMouseY.
 * paintEvent draws labels and markers at fixed distances from the bottom edge.
 */
#include "qmenupopu.h"

#include "qdrapbutton.h"
#include "qdrawpopu.h"
#include "qeditpopu.h"
#include "qfilepopu.h"
#include "qfloattoolbar.h"
#include "qformatpopu.h"
#include "qhotkeypopu.h"
#include "qinsertpopu.h"
#include "qmorebuttonwidget.h"
#include "qsyntheticclick.h"
#include "qtoolpopu.h"
#include "qviewpopu.h"

#include "ifloatbaroptions.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// The family's own pictures are built into the static core: registered before the first panel.
static void initPopupResources()
{
    // Q_INIT_RESOURCE must not be used inside a namespace, so this function stands outside the
    // anonymous one below. Without the call, the linker can drop the pictures of a static library.
    Q_INIT_RESOURCE(popupfamily);
}

namespace {

const QColor kMenuBandColour(197, 128, 39);

// Each panel's size as its opener gives it; the panel's height from its first opening on.
const QSize kMenuFileSize(180, 330);
const QSize kMenuEditSize(180, 300);
const QSize kMenuViewSize(230, 270);
const QSize kMenuFormatSize(180, 90);
const QSize kMenuInsertSize(180, 150);
const QSize kMenuDrawSize(190, 450);
const QSize kMenuToolSize(180, 360);
const QSize kMenuHotKeySize(180, 120);

QWidget *menuPopupArea(QWidget *parent, const char *name, QSize size)
{
    auto *area = new QWidget(parent, Qt::FramelessWindowHint);
    area->setFixedSize(size);
    area->setMouseTracking(true);
    area->setObjectName(QLatin1String(name));
    return area;
}

} // namespace

QMenuPopu::QMenuPopu(QFloatToolBar *palette, IOptionsMgr *options)
    : QSubPopu(palette, popupTraits(), rows()), m_pFloatToolBar(palette), m_pOptionsMgr(options)
{
    initPopupResources();
    setObjectName(QStringLiteral("QMenuPopu"));
    // The panels must exist before a row can be clicked, as the show methods use these pointers
    // unchecked. The areas likewise come before createRowButtons, which puts the buttons into
    // them.
    m_pHotKeyPopu = new QHotKeyPopu(this);
    m_pFilePopu = new QFilePopu(this);
    m_pEditPopu = new QEditPopu(this);
    m_pViewPopu = new QViewPopu(this);
    m_pInsertPopu = new QInsertPopu(this);
    m_pFormatPopu = new QFormatPopu(this);
    m_pDrawPopu = new QDrawPopu(this, options);
    m_pToolPopu = new QToolPopu(this);

    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setSpacing(0);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_usedWidget = new QUsedWidget(this);
    m_usedWidget->setWindowFlags(Qt::FramelessWindowHint);
    m_usedWidget->setFixedWidth(200);
    m_usedWidget->setObjectName(QStringLiteral("m_usedWidget"));
    m_fileWidget = menuPopupArea(this, "m_fileWidget", QSize(200, 30));
    m_primaryWidget = menuPopupArea(this, "m_primaryWidget", QSize(200, 120));
    m_menuWidget = menuPopupArea(this, "m_menuWidget", QSize(200, 150));
    createRowButtons();

    connect(rowButton(FileRow), &QPushButton::clicked, this, &QMenuPopu::showFilePopu);
    connect(rowButton(EditRow), &QPushButton::clicked, this, &QMenuPopu::showEditPopu);
    connect(rowButton(ViewRow), &QPushButton::clicked, this, &QMenuPopu::showViewPopu);
    connect(rowButton(FormatRow), &QPushButton::clicked, this, &QMenuPopu::showFormatPopu);
    connect(rowButton(InsertRow), &QPushButton::clicked, this, &QMenuPopu::showInsertPopu);
    connect(rowButton(DrawRow), &QPushButton::clicked, this, &QMenuPopu::showDrawPopu);
    connect(rowButton(HotKeyRow), &QPushButton::clicked, this, &QMenuPopu::showHotKeyPopu);
    connect(rowButton(ToolRow), &QPushButton::clicked, this, &QMenuPopu::showToolPopu);
    // Without a palette the exit row is left unconnected here. With one, the queued connection
    // lets the release handler finish before the command runs.
    if (palette)
        connect(rowButton(ExitRow), &QPushButton::clicked, palette, &QFloatToolBar::btnFloatBarClicked,
            Qt::QueuedConnection);

    // The palette starts in control mode without announcing it: the popup starts there too, so
    // that its first opening has the layout its row bands assume.
    layOut(0);
}

PopupTraits QMenuPopu::popupTraits()
{
    PopupTraits traits;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    traits.hides = {PopupTraits::Self, PopupTraits::More};
    traits.flattenOnHide = true;
    traits.dragPicture = PopupTraits::NaturalImage;
    return traits;
}

void QMenuPopu::createRowButtons()
{
    // Indexed by row number: a new row needs its area at the same place here, and a row numbered
    // after ExitRow would get no button.
    QWidget *const areas[] = {m_fileWidget, m_primaryWidget, m_primaryWidget, m_primaryWidget, m_primaryWidget,
        m_menuWidget, m_menuWidget, m_menuWidget, m_menuWidget};
    for (int i = 0; i <= ExitRow; ++i) {
        const PopupRow &table = row(i);
        auto *button = new QDrapButton(areas[i]);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFlat(true);
        // A null rectangle leaves the position open; layOut places the hot-key and exit buttons
        // from the height of their area.
        if (!table.button.isNull())
            button->setGeometry(table.button);
        button->setObjectName(QLatin1String(table.key));
        button->setIcon(QIcon(QLatin1String(table.icon)));
        button->setMouseTracking(true);
        m_vecRowBtn.append(button);
    }
}

// Arranges the popup for control mode (0) or, with any other value, for draw mode, which is stored
// as 2. Control mode leaves out the primary area and makes the menu area 30 pixels higher, which
// gives room for the hot-key row.
void QMenuPopu::layOut(int mode)
{
    const bool control = mode == 0;
    if (control) {
        m_primaryWidget->setFixedHeight(0);
        m_fileWidget->setFixedHeight(27);
        m_menuWidget->setFixedHeight(150);
    } else {
        m_primaryWidget->setFixedSize(180, 114);
        m_fileWidget->setFixedHeight(30);
        m_menuWidget->setFixedHeight(120);
    }
    const int h = m_menuWidget->height();
    // In control mode h is 150, so the hot-key button is at y 63 and the exit button at 93.
    // Otherwise h is 120: exit moves to 63, and the hot-key button goes to -87, above its area and
    // so out of sight.
    rowButton(HotKeyRow)->setGeometry(5, control ? h - 87 : -87, 24, 24);
    rowButton(ExitRow)->setGeometry(5, h - 57, 24, 24);
    // Taken out and added again, so that the primary area lands between the file and menu areas
    // when it returns.
    for (QWidget *widget : {static_cast<QWidget *>(m_usedWidget), m_fileWidget, m_primaryWidget, m_menuWidget})
        m_pLayout->removeWidget(widget);
    m_pLayout->addWidget(m_usedWidget);
    m_pLayout->addWidget(m_fileWidget);
    if (control)
        m_primaryWidget->hide();
    else
        m_pLayout->addWidget(m_primaryWidget);
    m_pLayout->addWidget(m_menuWidget);
    if (!control)
        m_primaryWidget->show();
    m_usedWidget->show();
    m_nMode = control ? 0 : 2;
    repaint();
}

void QMenuPopu::changeControlMode()
{
    if (m_nMode != 0)
        layOut(0);
}

void QMenuPopu::changeDrawMode()
{
    if (m_nMode == 0)
        layOut(2);
}

bool QMenuPopu::rowActive(int row) const
{
    return !rowBand(row).isNull();
}

int QMenuPopu::rowAt(QPoint point) const
{
    for (int i = 0; i <= ExitRow; ++i)
        if (rowActive(i) && rowBand(i).contains(point))
            return i;
    return -1;
}

void QMenuPopu::updateMenuPopu()
{
    for (QDrapButton *button : std::as_const(m_vecRowBtn))
        button->setChecked(false);
    for (QDrapButton *button : std::as_const(m_vecRowBtn))
        button->setDown(false);
    setBtnFlat(-1);
}

void QMenuPopu::placePanel(QWidget *panel, int panelWidth, int panelHeight)
{
    panel->setVisible(true);
    // bChangeFlag picks the side: right of the popup when set, otherwise left, where the panel's
    // own width counts. With the popup at x 400, a panel 230 wide then starts at 170.
    const int left = bChangeFlag ? x() + width() : x() - panelWidth;
    // The panel's bottom edge goes to the pointer's height: with the pointer at y 500 the file
    // panel, 330 high, starts at 170. At y 300 the result would be -30, and 50 is used instead.
    int top = m_nMouseY - panelHeight;
    if (top < 1)
        top = 50;
    panel->setGeometry(left, top, panelWidth, panelHeight);
}

void QMenuPopu::showFilePopu()
{
    m_pFilePopu->updateFileBtn();
    if (m_pFloatToolBar)
        m_pFloatToolBar->updateFileMenu();
    placePanel(m_pFilePopu, kMenuFileSize.width(), kMenuFileSize.height());
}

void QMenuPopu::showEditPopu()
{
    if (m_pFloatToolBar)
        m_pFloatToolBar->updateEditMenu();
    m_pEditPopu->updateEditBtn();
    placePanel(m_pEditPopu, kMenuEditSize.width(), kMenuEditSize.height());
}

void QMenuPopu::showViewPopu()
{
    m_pViewPopu->updateViewBtn();
    if (m_pFloatToolBar)
        m_pFloatToolBar->updateViewMenu();
    placePanel(m_pViewPopu, kMenuViewSize.width(), kMenuViewSize.height());
}

void QMenuPopu::showFormatPopu()
{
    m_pFormatPopu->updateFormatBtn();
    if (m_pFloatToolBar)
        m_pFloatToolBar->updateFormatMenu();
    placePanel(m_pFormatPopu, kMenuFormatSize.width(), kMenuFormatSize.height());
}

void QMenuPopu::showInsertPopu()
{
    m_pInsertPopu->updateBtn();
    placePanel(m_pInsertPopu, kMenuInsertSize.width(), kMenuInsertSize.height());
}

void QMenuPopu::showDrawPopu()
{
    if (m_pFloatToolBar)
        m_pFloatToolBar->updateDrawMenu();
    m_pDrawPopu->updateDrawBtn();
    placePanel(m_pDrawPopu, kMenuDrawSize.width(), kMenuDrawSize.height());
}

void QMenuPopu::showToolPopu()
{
    // The outside tools are added first, because the height below counts them: two tools make the
    // panel 360 + 60 = 420 high.
    m_pToolPopu->addOutTool();
    m_pToolPopu->updateToolBtn();
    if (m_pFloatToolBar) {
        m_pFloatToolBar->updateToolMenu();
        m_pFloatToolBar->setOutToolButtonMap();
    }
    placePanel(m_pToolPopu, kMenuToolSize.width(), kMenuToolSize.height() + 30 * m_pToolPopu->outToolCount());
}

void QMenuPopu::showHotKeyPopu()
{
    m_pHotKeyPopu->updateBtn();
    placePanel(m_pHotKeyPopu, kMenuHotKeySize.width(), kMenuHotKeySize.height());
}

void QMenuPopu::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared before the row is looked up, so that a press beside the rows does not keep the key
    // of an earlier one.
    m_strDragKey.clear();
    m_strDragIcon.clear();
    const QPoint point = event->position().toPoint();
    if (rect().contains(point)) {
        m_ptPress = point;
        m_timePress.start();
        m_bDragArmed = true;
    }
    m_bPressed = userRowBand().contains(point);
    repaint();
    const int index = rowAt(point);
    if (index >= 0) {
        m_strDragKey = QLatin1String(row(index).key);
        m_strDragIcon = QLatin1String(row(index).icon);
    }
}

void QMenuPopu::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    m_nMouseY = event->globalPosition().toPoint().y();
    m_usedWidget->m_rectHover = QRect(0, 0, 0, 0);
    m_usedWidget->repaint();
    if (m_pFloatToolBar)
        for (QPushButton *button : std::as_const(m_pFloatToolBar->m_vecLastBtn))
            button->setFlat(true);
    m_bHover = false;
    const int index = rowAt(point);
    if (index >= 0) {
        m_rectHover = rowBand(index);
        setBtnFlat(index);
        repaint();
    } else if (userRowBand().contains(point)) {
        m_rectHover = QRect(-1, -1, 1, 1);
        setBtnFlat(-1);
        m_bHover = true;
        repaint();
    }
    // Both areas end 30 pixels above the bottom: at height 400 they run from y 220 or 100 to 369.
    // Outside them the highlight is removed, while a point inside that is on no band keeps the
    // last one.
    const QRect rowsArea
        = m_nMode == 0 ? QRect(0, height() - 180, width(), 150) : QRect(0, height() - 300, width(), 270);
    if (!rowsArea.contains(point)) {
        m_rectHover = QRect(-1, -1, 1, 1);
        setBtnFlat(-1);
        repaint();
    }
    m_ptMove = point;
    dragIfDue();
}

void QMenuPopu::mouseReleaseEvent(QMouseEvent *event)
{
    // Done before the button is tested, so the release of any button disarms the drag.
    m_bDragArmed = false;
    m_bPressed = false;
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const int index = rowAt(point);
    if (index >= 0)
        syntheticLeftClick(rowButton(index), QPoint(10, 10));
    const QRect userSwitch(7, height() - 30, m_nMode == 0 ? 170 : 180, 30);
    if (userSwitch.contains(point) && m_pFloatToolBar) {
        // The palette's buttons are removed before the level changes and read again only after it.
        // A level other than 0 becomes 0, and 0 becomes 1; without an options object the buttons
        // are reloaded at the same level.
        m_pFloatToolBar->deleteButton();
        if (m_pFloatToolBar->m_pFloatBarOptions)
            m_pFloatToolBar->m_pFloatBarOptions->setUserLevel(m_nUserLevel != 0 ? 0 : 1, true);
        m_pFloatToolBar->readDefaultButton();
        setVisible(false);
    }
    if (!rect().contains(point))
        setVisible(false);
}

// Takes a release that another panel passed up, with point already in this popup's coordinates. A
// row opens its panel again; a point outside closes the popup and the palette's more-buttons
// widget with it.
void QMenuPopu::custMouseEvent(QMouseEvent *event, QPoint point)
{
    if (m_pFloatToolBar && m_pFloatToolBar->m_bPopuShown) {
        event->ignore();
        return;
    }
    m_nMouseY = event->globalPosition().toPoint().y();
    if (event->button() != Qt::LeftButton)
        return;
    const int index = rowAt(point);
    // Exit is left out, so a release that was handed over from a panel does not trigger the exit
    // command.
    if (index >= 0 && index != ExitRow) {
        m_strDragKey = QLatin1String(row(index).key);
        m_strDragIcon = QLatin1String(row(index).icon);
        syntheticLeftClick(rowButton(index), QPoint(10, 10));
        m_rectHover = rowBand(index);
        setBtnFlat(index);
        repaint();
    }
    if (userRowBand().contains(point)) {
        m_rectHover = QRect(0, 0, 0, 0);
        setBtnFlat(-1);
        repaint();
    }
    if (!rect().contains(point)) {
        setVisible(false);
        if (m_pFloatToolBar && m_pFloatToolBar->m_pMoreButtonWidget)
            m_pFloatToolBar->m_pMoreButtonWidget->setVisible(false);
    }
}

void QMenuPopu::paintEvent(QPaintEvent *)
{
    const QPalette palette;
    const int w = width();
    const int h = height();
    const bool control = m_nMode == 0;
    QPainter painter(this);
    // The idle value QRect(-1, -1, 1, 1) passes this test, but its one pixel lies outside the
    // widget.
    if (m_rectHover.width() > 0 && m_rectHover.height() > 0) {
        QPixmap hover(m_rectHover.size());
        hover.fill(palette.color(QPalette::Current, QPalette::Highlight));
        painter.drawPixmap(m_rectHover.topLeft(), hover);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(palette.brush(QPalette::Current, QPalette::Dark), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Positions count from the bottom, because the used widget at the top is given no fixed height
    // here. At h 400 the line is at y 220 in control mode, otherwise at 130.
    const int top = h - (control ? 180 : 270);
    painter.drawLine(0, top, w, top);

    // The text is translated at each painting, so a change of language shows at the next repaint.
    const auto label = [&painter](QRect rect, const char *text) {
        painter.drawText(rect, Qt::AlignLeft, QCoreApplication::translate("QMenuPopu", text));
    };
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    if (control) {
        label(QRect(45, h - 172, 115, 24), row(FileRow).text);
        label(QRect(45, h - 142, 115, 24), row(DrawRow).text);
        label(QRect(45, h - 112, 115, 24), row(ToolRow).text);
        label(QRect(45, h - 52, 115, 24), row(ExitRow).text);
    } else {
        const int rowsInOrder[] = {FileRow, EditRow, ViewRow, FormatRow, InsertRow, DrawRow, ToolRow};
        for (int k = 0; k < 7; ++k)
            label(QRect(45, h - 263 + 30 * k, 115, 24), row(rowsInOrder[k]).text);
        label(QRect(45, h - 53, 80, 24), row(ExitRow).text);
    }
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // One marker for each row that opens a panel; exit has none. In control mode these are file,
    // draw, tool and hot key, 30 pixels apart from h - 168 to h - 78.
    const int markers = control ? 4 : 7;
    const int first = h - (control ? 168 : 256);
    for (int k = 0; k < markers; ++k) {
        const int b = first + 30 * k;
        painter.drawPolygon(QPolygon({QPoint(180, b), QPoint(182, b + 1), QPoint(180, b + 2)}));
    }
    if (control) {
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        label(QRect(45, h - 82, 115, 24), row(HotKeyRow).text);
    }
    // Painted after the highlight and the labels, so the bars cover whatever reaches into the top
    // and bottom 30 pixels.
    painter.fillRect(QRect(0, 0, w, 30), kMenuBandColour);
    painter.fillRect(QRect(0, h - 30, w, 30), kMenuBandColour);
    // The pictures share one spot, so the last one drawn wins: pressed over hover over normal.
    painter.drawPixmap(7, h - 25, QPixmap(QStringLiteral(":/changeUserNor.png")));
    if (m_bHover)
        painter.drawPixmap(7, h - 25, QPixmap(QStringLiteral(":/changeUserOn.png")));
    if (m_bPressed)
        painter.drawPixmap(7, h - 25, QPixmap(QStringLiteral(":/changeUserPre.png")));
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.drawText(QRect(35, h - 23, 145, 24), Qt::AlignLeft,
        m_nUserLevel != 0 ? tr("Shift to Primary User") : tr("Shift to Advanced User"));
}
