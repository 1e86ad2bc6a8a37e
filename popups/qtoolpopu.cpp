/*
 * Shows a fixed table of tool rows, then one row per shown external program, then a manager row
 * that moves down to stay last. The base class makes the table buttons, while addOutTool makes the
 * external ones and sets the count and names that go with them. Hit tests, hover, release and
 * painting all work out the external positions from that count, so button k, name k and band k
 * must stay in step. The panel's height has to follow each rebuild, because the frame and the last
 * label are placed from it.
 */
#include "qtoolpopu.h"

#include "iexttooloptions.h"
#include "qdrapbutton.h"
#include "qfloattoolbar.h"
#include "qmenupopu.h"
#include "qsyntheticclick.h"
#include "taglaunchtoolinfo.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace {

// Longer names are cut to this many characters and "...".
constexpr int kShownNameLength = 13;

QString shownToolName(const QString &name)
{
    // A name of 13 characters is shown whole; one of 14 becomes its first 13 and "...".
    return name.size() > kShownNameLength ? name.left(kShownNameLength) + "..." : name;
}

} // namespace

QToolPopu::QToolPopu(QWidget *parent) : QSubPopu(parent, popupTraits(), rows())
{
    creatMenuButton();
    QFloatToolBar *palette = floatToolBar();
    // The panels close before the palette runs a tool.
    for (const char *key : {"screenShade", "movePage", "compass", "spotLight", "keyboard", "magnifier", "camera",
             "ruler", "protractor", "digitalClock", "calculator", "exterTool"}) {
        // The lookup result is used unchecked, so each key in this list must also be a key in
        // rows(). The rows are marked RowClick::Own and connectRows is not called here, so a new
        // tool needs an entry in this list to react to clicks.
        QDrapButton *button = rowButton(QLatin1String(key));
        // Qt runs slots in the order they were connected, so this connection must stay ahead of
        // the palette's.
        connect(button, &QPushButton::clicked, this, &QToolPopu::hideWindow);
        if (palette)
            connect(button, &QPushButton::clicked, palette, &QFloatToolBar::btnFloatBarClicked);
    }
}

QVector<PopupRow> QToolPopu::rows()
{
    struct Fixed
    {
        const char *key;
        const char *text;
        const char *icon;
        bool checkable;
    };
    const Fixed fixed[] = {
        {"screenShade", QT_TRANSLATE_NOOP("QToolPopu", "Screen Shade"), ":/screenShade.png", false},
        {"movePage", QT_TRANSLATE_NOOP("QToolPopu", "Move Page"), ":/movePage.png", true},
        {"magnifier", QT_TRANSLATE_NOOP("QToolPopu", "Magnifier"), ":/magnifier.png", true},
        {"spotLight", QT_TRANSLATE_NOOP("QToolPopu", "Searchlight"), ":/spotLight.png", true},
        {"camera", QT_TRANSLATE_NOOP("QToolPopu", "Camera"), ":/camera.png", true},
        {"keyboard", QT_TRANSLATE_NOOP("QToolPopu", "Soft Keyboard"), ":/keyboard.png", true},
        {"calculator", QT_TRANSLATE_NOOP("QToolPopu", "Calculator"), ":/calculator.png", false},
        {"digitalClock", QT_TRANSLATE_NOOP("QToolPopu", "Digital Clock"), ":/digitalClock.png", true},
        {"protractor", QT_TRANSLATE_NOOP("QToolPopu", "Protractor"), ":/protractor.png", true},
        {"ruler", QT_TRANSLATE_NOOP("QToolPopu", "Ruler"), ":/ruler.png", true},
        {"compass", QT_TRANSLATE_NOOP("QToolPopu", "Compass"), ":/compass.png", true},
    };
    QVector<PopupRow> list;
    // The bound 11 is the length of the table above and also kExterToolRow, the index of the entry
    // appended after the loop. A tool added to the table changes both, and with them the 330 and
    // 303 offsets of the external rows.
    for (int i = 0; i < 11; ++i) {
        const int iconSize = (i <= 2 || i == 4) ? 21 : 0;
        // Each band is 30 pixels high, with the icon 3 and the label 5 pixels into it: row 2 has
        // its band at 60, icon at 63 and label at 65. Row 0 sits a little lower, at 5 and 10.
        list.append({fixed[i].key, fixed[i].text, fixed[i].icon, QRect(5, i == 0 ? 5 : 30 * i + 3, 24, 24), iconSize,
            fixed[i].checkable, QRect(45, i == 0 ? 10 : 30 * i + 5, 115, 24), 30 * i, 180, RowClick::Own, false, 0, 0});
    }
    // Placed by addOutTool below the external rows; its label follows the panel's height.
    list.append({"exterTool", nullptr, ":/externTool.png", QRect(5, 333, 24, 24), 0, false, QRect(), 330, 180,
        RowClick::Own, false, 0, 0});
    return list;
}

PopupTraits QToolPopu::popupTraits()
{
    PopupTraits traits;
    traits.pressRect = QRect(0, 0, 180, 0);
    traits.moveRect = QRect(0, 0, 180, 0);
    traits.releaseRect = QRect(0, 0, 180, 0);
    traits.bandWidth = 180;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    traits.hides = {PopupTraits::Self, PopupTraits::Menu, PopupTraits::More};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::NaturalImage;
    // The lines fall on band tops, after rows 2, 6 and 10; the one at 330 divides the fixed rows
    // from whatever follows them.
    traits.separators = {90, 210, 330};
    traits.separatorWidth = 180;
    return traits;
}

void QToolPopu::addOutTool()
{
    m_nOutToolCount = 0;
    QFloatToolBar *palette = floatToolBar();
    IExtToolOptions *tools = palette ? palette->extToolOptions() : nullptr;
    QList<tagLaunchToolInfo *> list;
    m_nToolCount = 0;
    if (tools) {
        // The entries read here belong to this method, which frees them at its end.
        tools->readTools(list);
        m_nToolCount = tools->getToolCount();
    }
    // The previous build's buttons may be the sender of the click that is still running.
    for (QDrapButton *button : std::as_const(m_vecOutToolBtn)) {
        // Hidden at once, because deleteLater keeps the button alive until control is back in the
        // event loop.
        button->setVisible(false);
        button->deleteLater();
    }
    m_vecOutToolBtn.clear();
    m_listOutToolNames.clear();
    // The reported count and the list come from separate calls, so the smaller one bounds the
    // index.
    const int count = qMin(m_nToolCount, int(list.size()));
    for (int i = 0; i < count; ++i) {
        const tagLaunchToolInfo *tool = list.at(i);
        if (!tool->bShown)
            continue;
        // Counted before the geometry is set, so the first shown program gets 30 * 1 + 303 = 333,
        // three pixels into its band at 330. Programs not shown leave no gap.
        ++m_nOutToolCount;
        auto *button = new QDrapButton(this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFlat(true);
        button->setGeometry(5, 30 * m_nOutToolCount + 303, 24, 24);
        button->setObjectName(tool->strName);
        button->setIcon(QIcon(QStringLiteral(":/externTool.png")));
        button->setMouseTracking(true);
        // The program starts before the panels close.
        if (palette)
            connect(button, &QPushButton::clicked, palette, &QFloatToolBar::slotBtnExtendToolClick);
        connect(button, &QPushButton::clicked, this, &QToolPopu::hideWindow);
        // A child added to a panel that is already visible stays hidden until it is shown
        // explicitly.
        button->show();
        m_vecOutToolBtn.append(button);
        m_listOutToolNames.append(tool->strName);
    }
    qDeleteAll(list);
    // The manager row's button goes one row below the last program: with two shown it is at y 393,
    // in the band that starts at 390.
    rowButton(kExterToolRow)->setGeometry(5, 30 * (m_nOutToolCount + 1) + 303, 24, 24);
}

void QToolPopu::deleteOutTool()
{
    // The vector and the count are left alone, so the bands keep their places until addOutTool
    // runs again.
    for (QDrapButton *button : std::as_const(m_vecOutToolBtn))
        button->setVisible(false);
}

void QToolPopu::updateToolBtn()
{
    m_rectHover = QRect(0, 0, 0, 0);
    for (QDrapButton *button : std::as_const(m_vecRowBtn))
        button->setDown(false);
    for (QDrapButton *button : std::as_const(m_vecOutToolBtn))
        button->setDown(false);
    setBtnFlat(-1);
}

int QToolPopu::outToolAt(QPoint point) const
{
    // The count equals the size of m_vecOutToolBtn after a rebuild, so the result can index that
    // vector directly.
    for (int k = 0; k < m_nOutToolCount; ++k)
        if (outToolBand(k).contains(point))
            return k;
    return -1;
}

QRect QToolPopu::rowBand(int row) const
{
    // The table still holds this row's position without programs, 330, so its band is computed
    // from the count instead.
    if (row == kExterToolRow)
        return QRect(0, 330 + 30 * m_nOutToolCount, 180, 30);
    return QSubPopu::rowBand(row);
}

int QToolPopu::rowAt(QPoint point) const
{
    // Asks rowBand for each table row, so the moved manager row is found where it is now. A point
    // on an external row gives -1 here; with one program, y 340 is external row 0 and y 370 is
    // table row 11.
    for (int i = 0; i < rowCount(); ++i)
        if (rowBand(i).contains(point))
            return i;
    return -1;
}

void QToolPopu::mousePressEvent(QMouseEvent *event)
{
    QSubPopu::mousePressEvent(event);
    // An external row records its picture but no drag key: a tool never becomes a strip button
    // under its own name, which could be a built-in command's key.
    if (event->button() == Qt::LeftButton && outToolAt(event->position().toPoint()) >= 0)
        m_strDragIcon = QStringLiteral(":/externTool.png");
}

void QToolPopu::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const int k = outToolAt(point);
    // With k at -1 the test holds for each button, so leaving the external rows flattens them all.
    for (int i = 0; i < m_vecOutToolBtn.size(); ++i)
        m_vecOutToolBtn.at(i)->setFlat(i != k);
    if (k >= 0) {
        m_rectHover = outToolBand(k);
        setBtnFlat(-1);
        repaint();
    }
    QSubPopu::mouseMoveEvent(event);
}

void QToolPopu::mouseReleaseEvent(QMouseEvent *event)
{
    QSubPopu::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const int k = outToolAt(event->position().toPoint());
    // The base handler has already run and may have hidden the panel, in which case no program is
    // started.
    if (k >= 0 && isVisible())
        syntheticLeftClick(m_vecOutToolBtn.at(k), QPoint(10, 10));
}

void QToolPopu::paintEvent(QPaintEvent *event)
{
    QSubPopu::paintEvent(event);
    QPainter painter(this);
    // The frame follows the height, which grows by a row per shown program.
    painter.setPen(
        QPen(QPalette().brush(QPalette::Current, QPalette::Dark), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Drawn here from the current height, which the fixed frame rectangle of the traits could not
    // follow.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(179, height() - 1)));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    for (int k = 0; k < m_listOutToolNames.size(); ++k)
        painter.drawText(
            QRect(45, 30 * (k + 1) + 305, 135, 24), Qt::AlignLeft, shownToolName(m_listOutToolNames.at(k)));
    // This matches the manager row only while the panel is 360 + 30 * count high: with one program
    // the height is 390 and the label lands at 365, in the band from 360.
    painter.drawText(QRect(45, height() - 25, 135, 24), Qt::AlignLeft, tr("External Tool..."));
}
