/*
 * Darkens the desktop with a black window and cuts a hole, the flare, through which the screen
 * below shows. run() takes shape, opacity and size from the host's cache, and shutDown() puts them
 * back. The flare rectangle is the shared state: drags and loadConfig() change it, updateMask()
 * cuts the hole and places the menu spot from it, and paintEvent() draws the rim and stores the
 * path that the mouse handlers test. A change to it therefore needs both updateMask() and a
 * repaint. initialize() comes before run(), since it supplies the host and builds the menu.
 */
#include "qsearchlight.h"

#include "flaregeometry.h"
#include "iscreentoolhost.h"
#include "iscreentooloptions.h"

#include <QActionGroup>
#include <QBitmap>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

// Shared by the pen and the stroker, so the band that reacts to the mouse is the one drawn. The
// rim is centred on the outline, so its inner 5 pixels fall into the hole.
constexpr qreal kRimWidth = 10.0;
constexpr int kIconSize = 48;
// The hot spot over the icon's menu arrow, relative to the flare's lower-right corner.
constexpr int kMenuSpotX = 36;
constexpr int kMenuSpotSize = 15;

// The text names the transparency and the number is its complement, the window opacity: "25%" goes
// with 0.75.
struct OpacityEntry
{
    const char *text;
    float opacity;
};
// "90%" is made but not offered in the menu.
const OpacityEntry kOpacityEntries[]
    = {{"0%", 1.0f}, {"10%", 0.9f}, {"25%", 0.75f}, {"50%", 0.5f}, {"75%", 0.25f}, {"90%", 0.1f}};

IScreenToolHost *spotlightHost(QWidget *mainWindow)
{
    return dynamic_cast<IScreenToolHost *>(mainWindow);
}

} // namespace

QSearchlight::QSearchlight(QWidget *parent) : QWidget(parent)
{
    const QRect desktop = screenRect();
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, moves would arrive only with a button held, and the cursor could not
    // change over the rim.
    setMouseTracking(true);
    setWindowFlags(Qt::ToolTip);
    // Its own name for the X server, not only the program's file name.
    setWindowTitle(tr("Searchlight"));
    setCursor(Qt::ArrowCursor);
    // The size has to be set before run(), because loadConfig() places the flare within it.
    setGeometry(desktop);
    m_stroker.setWidth(kRimWidth);
    m_rcFlare = QRect();
    m_icon = QPixmap(QStringLiteral(":/searchlight.png"))
                 .scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Defined here, where QMenu is a complete type, as the unique_ptr needs to delete the menu.
QSearchlight::~QSearchlight() = default;

QRect QSearchlight::screenRect() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

int QSearchlight::initialize(QWidget *, QWidget *mainWindow)
{
    m_pMainWindow = mainWindow;
    // An empty label that supplies the hand cursor. It does not handle presses, so they reach
    // mousePressEvent(), which tests the same square.
    m_pMenuSpot = new QLabel(this);
    m_pMenuSpot->setCursor(Qt::PointingHandCursor);
    m_pMenuSpot->resize(kMenuSpotSize, kMenuSpotSize);
    creatMenu();
    return 0;
}

void QSearchlight::creatMenu()
{
    // The menu has no parent widget, so the unique_ptr owns it; the groups and actions below it
    // are deleted with it.
    m_pMenu = std::make_unique<QMenu>();
    QMenu *shapes = m_pMenu->addMenu(QCoreApplication::translate("Form", "Flare Shape"));
    QMenu *opacities = m_pMenu->addMenu(QCoreApplication::translate("Form", "Transparency"));
    m_pShapeGroup = new QActionGroup(m_pMenu.get());
    m_pOpacityGroup = new QActionGroup(m_pMenu.get());
    struct ShapeEntry
    {
        const char *text;
        int shape;
        void (QSearchlight::*slot)();
    };
    const ShapeEntry shapeEntries[] = {{QT_TRANSLATE_NOOP("Form", "Ellipse"), 0, &QSearchlight::slotEllipse},
        {QT_TRANSLATE_NOOP("Form", "Triangle"), 1, &QSearchlight::slotTriangle},
        {QT_TRANSLATE_NOOP("Form", "Rectangle"), 2, &QSearchlight::slotRect},
        {QT_TRANSLATE_NOOP("Form", "Pentagon"), 3, &QSearchlight::slotPentagon}};
    for (const ShapeEntry &entry : shapeEntries) {
        QAction *action = shapes->addAction(QCoreApplication::translate("Form", entry.text));
        action->setCheckable(true);
        // loadConfig() compares this number with the cached shape to set the check mark.
        action->setData(entry.shape);
        m_pShapeGroup->addAction(action);
        connect(action, &QAction::triggered, this, entry.slot);
    }
    // Runs parallel to kOpacityEntries: a new entry there needs a slot at the same index here.
    void (QSearchlight::*opacitySlots[])()
        = {&QSearchlight::slotNone, &QSearchlight::slotTen, &QSearchlight::slotTwentyfive, &QSearchlight::slotFifty,
            &QSearchlight::slotSeventyfive, &QSearchlight::slotNinty};
    int index = 0;
    for (const OpacityEntry &entry : kOpacityEntries) {
        auto *action = new QAction(QLatin1String(entry.text), m_pMenu.get());
        action->setCheckable(true);
        action->setData(entry.opacity);
        m_pOpacityGroup->addAction(action);
        // The exact comparison works because both sides are the same float literal. The action
        // left out of the menu stays in the group, so a cached 0.1 still marks it and clears the
        // others.
        if (entry.opacity != 0.1f)
            opacities->addAction(action);
        connect(action, &QAction::triggered, this, opacitySlots[index++]);
    }
    QAction *quit = m_pMenu->addAction(QCoreApplication::translate("Form", "Quit"));
    quit->setObjectName(QStringLiteral("quit"));
    connect(quit, &QAction::triggered, this, &QSearchlight::slotExit);
}

// Without a host the default cache values apply. The position is not cached, so each run starts
// with the flare centred.
void QSearchlight::loadConfig()
{
    IScreenToolHost *host = spotlightHost(m_pMainWindow);
    const IScreenToolHost::FlareCache cache = host ? host->flareCache() : IScreenToolHost::FlareCache();
    m_nFlareShape = cache.shape;
    m_fOpacity = cache.opacity;
    m_nFlareWidth = cache.width;
    m_nFlareHeight = cache.height;
    m_rcFlare = FlareGeometry::centred(QSize(m_nFlareWidth, m_nFlareHeight), size());
    // The groups do not exist before initialize().
    if (!m_pShapeGroup)
        return;
    for (QAction *action : m_pShapeGroup->actions())
        action->setChecked(action->data().toInt() == m_nFlareShape);
    // The cache holds floats: compared as floats, an opacity read back from the settings marks
    // its entry; any other value marks none.
    m_pOpacityGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction *action : m_pOpacityGroup->actions())
        action->setChecked(action->data().toFloat() == m_fOpacity);
    // An exclusive group refuses to clear its checked action, so the loop ran under the optional
    // policy: a cached 0.6 leaves no mark. Clicks need the strict policy back.
    m_pOpacityGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
}

int QSearchlight::run()
{
    // Comes first, because the opacity and the mask below use the values it loads.
    loadConfig();
    show();
    setWindowOpacity(m_fOpacity);
    updateMask();
    return 0;
}

void QSearchlight::shutDown()
{
    if (IScreenToolHost *host = spotlightHost(m_pMainWindow))
        host->setFlareCache({m_rcFlare.width(), m_rcFlare.height(), m_fOpacity, m_nFlareShape});
    close();
}

// Pixels of color1 stay part of the window and those of color0 are cut out, so the hole shows what
// lies below and lets clicks through to it.
void QSearchlight::updateMask()
{
    QBitmap mask(size());
    mask.fill(Qt::color1);
    {
        // The inner block ends the painter before the bitmap is handed to setMask().
        QPainter painter(&mask);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::color0);
        painter.drawPath(FlareGeometry::outline(m_rcFlare, m_nFlareShape));
    }
    setMask(mask);
    if (m_pMenuSpot)
        m_pMenuSpot->move(m_rcFlare.right() + kMenuSpotX, m_rcFlare.bottom() + 1);
}

bool QSearchlight::event(QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Resize)
        update();
    return QWidget::event(event);
}

// Has to match the label placed in updateMask(). For a flare with right 500 and bottom 400, the
// inclusive square runs from 536 to 550 and from 401 to 415, 15 pixels each way.
bool QSearchlight::onMenuSpot(QPoint point) const
{
    QRect spot;
    spot.setCoords(m_rcFlare.right() + kMenuSpotX, m_rcFlare.bottom() + 1,
        m_rcFlare.right() + kMenuSpotX + kMenuSpotSize - 1, m_rcFlare.bottom() + kMenuSpotSize);
    return spot.contains(point);
}

void QSearchlight::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    m_ptPress = point;
    m_rcPressFlare = m_rcFlare;
    // The rim is tested first, then the menu spot; a press elsewhere on the dark part moves the
    // flare. The path comes from the last paint.
    if (m_pathRim.contains(point)) {
        m_bResizing = true;
        m_bDragging = true;
        m_bMoving = false;
        m_nCorner = FlareGeometry::cornerAt(m_rcFlare, point);
    } else if (onMenuSpot(point)) {
        if (m_pMenu)
            m_pMenu->popup(event->globalPosition().toPoint());
    } else {
        m_bMoving = true;
        m_bDragging = true;
        m_bResizing = false;
    }
}

void QSearchlight::mouseReleaseEvent(QMouseEvent *)
{
    // The rim is left out during a drag, so the update below brings it back.
    m_bMoving = m_bResizing = m_bDragging = false;
    update();
}

void QSearchlight::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (!m_bDragging) {
        setCursor(m_pathRim.contains(point) ? Qt::PointingHandCursor : Qt::OpenHandCursor);
        return;
    }
    // Counted from the press and applied to the flare as it was then, so limits met on the way do
    // not build up an offset. The corner also stays the one picked at the press.
    const QPoint delta = point - m_ptPress;
    if (m_bMoving)
        m_rcFlare = FlareGeometry::moved(m_rcPressFlare, delta, size());
    else if (m_bResizing)
        m_rcFlare = FlareGeometry::resized(m_rcPressFlare, delta, FlareGeometry::Corner(m_nCorner), size());
    update();
    updateMask();
}

void QSearchlight::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::black);
    const QPainterPath outline = FlareGeometry::outline(m_rcFlare, m_nFlareShape);
    // The ellipse gets a round pen, the shapes with corners a mitered one that keeps them sharp.
    const bool round = m_nFlareShape == FlareGeometry::Ellipse;
    const QPen pen(Qt::blue, kRimWidth, Qt::SolidLine, round ? Qt::RoundCap : Qt::SquareCap,
        round ? Qt::BevelJoin : Qt::MiterJoin);
    if (!m_bDragging) {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
    }
    // Renewed during drags too, although the rim is not drawn then, so the next press tests the
    // current outline.
    m_pathRim = m_stroker.createStroke(outline);
    painter.drawPixmap(m_rcFlare.right() + 1, m_rcFlare.bottom() + 1, m_icon);
}

void QSearchlight::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The mask has the window's size; after growing, an old one would leave the new part cut off.
    updateMask();
}

// Opens the same menu as the spot by the icon; mousePressEvent() ignores the right button.
void QSearchlight::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_pMenu)
        m_pMenu->popup(event->globalPos());
}

// Changes the window first and then stores the choice, so it works without a host too. The
// rectangle stays, and the new shape is drawn inside it.
void QSearchlight::setShape(int shape)
{
    m_nFlareShape = shape;
    updateMask();
    update();
    if (IScreenToolHost *host = spotlightHost(m_pMainWindow))
        if (IScreenToolOptions *options = host->screenToolOptions())
            options->setFlareShape(shape, true);
}

// Takes the opacity, not the menu's percentage, and passes that same value to
// setFlareTransparency() despite the name.
void QSearchlight::setOpacity(float opacity)
{
    m_fOpacity = opacity;
    setWindowOpacity(opacity);
    updateMask();
    if (IScreenToolHost *host = spotlightHost(m_pMainWindow))
        if (IScreenToolOptions *options = host->screenToolOptions())
            options->setFlareTransparency(opacity, true);
}

void QSearchlight::slotTen()
{
    setOpacity(0.9f);
}

void QSearchlight::slotNone()
{
    setOpacity(1.0f);
}

void QSearchlight::slotTwentyfive()
{
    setOpacity(0.75f);
}

void QSearchlight::slotFifty()
{
    setOpacity(0.5f);
}

void QSearchlight::slotSeventyfive()
{
    setOpacity(0.25f);
}

void QSearchlight::slotNinty()
{
    setOpacity(0.1f);
}

void QSearchlight::slotRect()
{
    setShape(FlareGeometry::Rectangle);
}

void QSearchlight::slotEllipse()
{
    setShape(FlareGeometry::Ellipse);
}

void QSearchlight::slotTriangle()
{
    setShape(FlareGeometry::Triangle);
}

void QSearchlight::slotPentagon()
{
    setShape(FlareGeometry::Pentagon);
}

// Asks the host to toggle the tool and closes nothing itself, so without a host the entry has no
// effect.
void QSearchlight::slotExit()
{
    if (IScreenToolHost *host = spotlightHost(m_pMainWindow))
        host->slotSearchlight();
}
