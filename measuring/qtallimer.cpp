/*
 * Shows a ruler as a bar painted in a desktop-sized window that a mask cuts to the turned bar. The
 * constructor builds the actions, then the menu, then reads the settings that check some of those
 * actions; the slots change the unit or the opacity and ask for a repaint. Pivot, angle, length
 * and width are the shared state: paintRuler draws from them and bodyOutline derives the mask and
 * the repaint area from them, so both must use the same transform. rulerQuit saves the settings
 * and hides the window.
 */
#include "qtallimer.h"

#include "hostlink.h"
#include "programsettings.h"
#include "rulergeometry.h"
#include "safenumbers.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTransform>

#include <cmath>

namespace {

QRect desktopGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

QString formText(const char *text)
{
    return QCoreApplication::translate("Form", text);
}

// The item belongs to the group's parent, here the ruler window. A QActionGroup is exclusive by
// default, so checking one item unchecks the others in it.
QAction *addItem(QActionGroup *group, const QString &text)
{
    QAction *item = new QAction(text, group->parent());
    item->setCheckable(true);
    group->addAction(item);
    return item;
}

} // namespace

// The base class gets nullptr, so the ruler is a window of its own; parent is only remembered in
// m_pParent and does not own it through Qt. The flags argument is not used.
QTallimer::QTallimer(QWidget *parent, Qt::WindowFlags) : QWidget(nullptr), m_pParent(parent)
{
    setWindowFlags(Qt::X11BypassWindowManagerHint);
    // Its own name for the X server, not only the program's file name.
    setWindowTitle(tr("Ruler"));
    setAttribute(Qt::WA_NoSystemBackground);
    // Moves must arrive without a pressed button too: mouseMoveEvent picks the cursor and builds
    // the edge path that the next press tests.
    setAttribute(Qt::WA_MouseTracking);
    setFixedSize(desktopGeometry().size());

    // Both metrics describe this widget, so its size is fixed beforehand. A height of 1080 pixels
    // and 286 mm gives about 3.78 pixels per mm; without a height in mm the 0 makes scaleTicks use
    // its fallback.
    const int heightMM = metric(QPaintDevice::PdmHeightMM);
    m_fPixelsPerMM = heightMM > 0 ? float(metric(QPaintDevice::PdmHeight)) / float(heightMM) : 0.0f;
    m_gradient = QLinearGradient(0, 0, 505, 100);

    createActions();
    contextMenu();
    readSettings();
}

void QTallimer::createActions()
{
    m_pUnitGroup = new QActionGroup(this);
    m_pPixelAct = addItem(m_pUnitGroup, formText("Pixel"));
    m_pCmAct = addItem(m_pUnitGroup, formText("Centimetre"));
    m_pMmAct = addItem(m_pUnitGroup, formText("Millimeter"));
    m_pPointAct = addItem(m_pUnitGroup, formText("Pound"));
    m_pInchAct = addItem(m_pUnitGroup, formText("Inch"));
    connect(m_pPixelAct, &QAction::triggered, this, &QTallimer::pixel);
    connect(m_pCmAct, &QAction::triggered, this, &QTallimer::cm);
    connect(m_pMmAct, &QAction::triggered, this, &QTallimer::mm);
    connect(m_pPointAct, &QAction::triggered, this, &QTallimer::point);
    connect(m_pInchAct, &QAction::triggered, this, &QTallimer::inch);

    m_pTransparencyGroup = new QActionGroup(this);
    m_pNoneAct = addItem(m_pTransparencyGroup, formText("0%"));
    m_pTenAct = addItem(m_pTransparencyGroup, QStringLiteral("10%"));
    m_pTwentyfiveAct = addItem(m_pTransparencyGroup, QStringLiteral("25%"));
    m_pFiftyAct = addItem(m_pTransparencyGroup, QStringLiteral("50%"));
    m_pSeventyfiveAct = addItem(m_pTransparencyGroup, QStringLiteral("75%"));
    m_pNintyAct = addItem(m_pTransparencyGroup, QStringLiteral("90%"));
    connect(m_pNoneAct, &QAction::triggered, this, &QTallimer::none);
    connect(m_pTenAct, &QAction::triggered, this, &QTallimer::ten);
    connect(m_pTwentyfiveAct, &QAction::triggered, this, &QTallimer::twentyfive);
    connect(m_pFiftyAct, &QAction::triggered, this, &QTallimer::fifty);
    connect(m_pSeventyfiveAct, &QAction::triggered, this, &QTallimer::seventyfive);
    connect(m_pNintyAct, &QAction::triggered, this, &QTallimer::ninty);

    m_pQuitAct = new QAction(formText("Quit"), this);
    connect(m_pQuitAct, &QAction::triggered, this, &QTallimer::rulerQuit);
    HostLink::connectPaletteRefresh(m_pQuitAct, m_pParent);
}

// The "90%" level is only reached through the settings: it is in the group, not in the menu.
void QTallimer::contextMenu()
{
    m_pMenu = new QMenu(this);
    QMenu *units = m_pMenu->addMenu(formText("Unit"));
    units->addActions(m_pUnitGroup->actions());
    QMenu *transparency = m_pMenu->addMenu(formText("Transparency"));
    transparency->addActions({m_pNoneAct, m_pTenAct, m_pTwentyfiveAct, m_pFiftyAct, m_pSeventyfiveAct});
    m_pMenu->addAction(m_pQuitAct);
}

void QTallimer::setUnit(int unit)
{
    m_nUnit = unit;
    update();
}

void QTallimer::setOpacityLevel(float opacity)
{
    m_fOpacity = opacity;
    setWindowOpacity(m_fOpacity);
    update();
}

void QTallimer::pixel()
{
    setUnit(RulerGeometry::UnitPixel);
}

void QTallimer::inch()
{
    setUnit(RulerGeometry::UnitInch);
}

void QTallimer::cm()
{
    setUnit(RulerGeometry::UnitCentimetre);
}

void QTallimer::mm()
{
    setUnit(RulerGeometry::UnitMillimetre);
}

void QTallimer::point()
{
    setUnit(RulerGeometry::UnitPoint);
}

// The menu names transparency while the window takes opacity, so each of these slots passes what
// is left of 1: 25% sets 0.75.
void QTallimer::none()
{
    setOpacityLevel(1.0f);
}

void QTallimer::ten()
{
    setOpacityLevel(0.9f);
}

void QTallimer::twentyfive()
{
    setOpacityLevel(0.75f);
}

void QTallimer::fifty()
{
    setOpacityLevel(0.5f);
}

void QTallimer::seventyfive()
{
    setOpacityLevel(0.25f);
}

void QTallimer::ninty()
{
    setOpacityLevel(0.1f);
}

// Saving comes first, and writeSettings also puts the size back to 505 by 100 for the next
// showing. The window is hidden here, not deleted.
void QTallimer::rulerQuit()
{
    writeSettings();
    HostLink::toolClosed(m_pParent, QStringLiteral("Ruler"));
    setVisible(false);
}

void QTallimer::readSettings()
{
    QSettings settings(ProgramSettings::organization(), ProgramSettings::application());
    settings.beginGroup(QStringLiteral("Ruler"));

    m_nUnit = settings.value(QStringLiteral("scale"), 3).toInt();
    // The order follows the unit numbers, not the menu: unit n is item n - 1, so the default 3
    // checks m_pCmAct. A number outside the range stays in m_nUnit, checks nothing and leaves the
    // bar without a scale.
    const QList<QAction *> unitItems {m_pPixelAct, m_pInchAct, m_pCmAct, m_pMmAct, m_pPointAct};
    if (m_nUnit >= RulerGeometry::UnitPixel && m_nUnit <= RulerGeometry::UnitPoint)
        unitItems.at(m_nUnit - 1)->setChecked(true);

    // A damaged value must not make the ruler invisible: it reads as fully opaque.
    bool isNumber = false;
    double v = settings.value(QStringLiteral("transparency"), 1.0).toDouble(&isNumber);
    if (!isNumber || !std::isfinite(v))
        v = 1.0;
    m_fOpacity = float(v);
    // 0.9 and 0.1 have no exact binary form, and a stored 0.9f reads back as about 0.89999998, so
    // these two are matched by a range. The levels 1, 0.75, 0.5 and 0.25 are exact and can be
    // compared directly. setChecked does not emit triggered, so no slot runs here.
    if (v - 0.01 > 0.88 && v + 0.001 < 0.92) {
        m_fOpacity = 0.9f;
        m_pTenAct->setChecked(true);
    } else if (v - 0.001 > 0.09 && v + 0.001 < 0.11) {
        m_fOpacity = 0.1f;
        m_pNintyAct->setChecked(true);
    } else if (m_fOpacity == 1.0f) {
        m_pNoneAct->setChecked(true);
    } else if (m_fOpacity == 0.75f) {
        m_pTwentyfiveAct->setChecked(true);
    } else if (m_fOpacity == 0.5f) {
        m_pFiftyAct->setChecked(true);
    } else if (m_fOpacity == 0.25f) {
        m_pSeventyfiveAct->setChecked(true);
    }
    setWindowOpacity(m_fOpacity);
    settings.endGroup();
}

void QTallimer::writeSettings()
{
    QSettings settings(ProgramSettings::organization(), ProgramSettings::application());
    settings.beginGroup(QStringLiteral("Ruler"));
    settings.setValue(QStringLiteral("scale"), m_nUnit);
    settings.setValue(QStringLiteral("transparency"), double(m_fOpacity));
    settings.endGroup();
    m_fLength = 505;
    m_fWidth = 100;
}

void QTallimer::paintRuler(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // From here the pivot is the origin and the x axis runs along the ruler. The body starts at x
    // = -10, so the tick at 0 stands on the pivot, ten pixels inside the left end.
    painter.translate(m_nPivotX, m_nPivotY);
    painter.rotate(m_dAngle);

    const int length = SafeNumbers::toInt(m_fLength);
    const int width = SafeNumbers::toInt(m_fWidth);
    const QPen pen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.fillRect(QRect(-10, 0, length, width), QBrush(QColor(127, 127, 204), Qt::SolidPattern));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(-10, 0, length, width));

    const QVector<RulerGeometry::Tick> ticks = RulerGeometry::scaleTicks(m_nUnit, m_fPixelsPerMM, m_fLength);
    for (const RulerGeometry::Tick &tick : ticks) {
        painter.drawLine(QPointF(tick.position, 1), QPointF(tick.position, tick.length));
        if (!tick.label.isEmpty())
            painter.drawText(QRect(SafeNumbers::toInt(tick.position - 20), 22, 40, 20), Qt::AlignCenter, tick.label);
    }
    const QString name = RulerGeometry::unitName(m_nUnit);
    if (!name.isEmpty()) {
        painter.save();
        QFont font;
        font.setPixelSize(18);
        painter.setFont(font);
        painter.drawText(RulerGeometry::unitNameRect(m_nUnit), Qt::AlignLeft | Qt::AlignVCenter, name);
        painter.restore();
    }

    const float L = m_fLength;
    const float B = m_fWidth;
    QPainterPath handles;
    // The mouse handlers test these two shapes with the same numbers, so both places must change
    // together. At 505 by 100 the turn handle covers x 435 to 465 and the menu button x 465 to
    // 483.
    handles.addEllipse(QRectF(L - 70, B - 40, 30, 30));
    handles.addEllipse(QRectF(L - 40, B - 25, 18, 18));
    painter.fillPath(handles, Qt::white);
    painter.drawPath(handles);

    // Setting the stop at 0 again replaces it, so repeated paints add no stops.
    m_gradient.setColorAt(0, Qt::black);
    painter.save();
    painter.setBrush(m_gradient);
    const QPointF arrow[3] = {QPointF(L - 36, B - 20), QPointF(L - 26, B - 20), QPointF(L - 31, B - 10)};
    painter.drawPolygon(arrow, 3);
    painter.restore();

    // The program, not this plug-in, carries the picture; without it the handle stays plain.
    const QPixmap turn(QStringLiteral(":/SemiRotateCur.png"));
    if (!turn.isNull())
        painter.drawPixmap(QRectF(L - 60, B - 50, 32, 32), turn, QRectF(turn.rect()));
}

void QTallimer::paintEvent(QPaintEvent *)
{
    setWindowOpacity(m_fOpacity);
    QPainter painter(this);
    paintRuler(painter);
}

// Only the ruler belongs to the window, so the rest of the desktop stays usable. Everything it
// paints lies within its turned body, so the body's region is the painted shape; building it from
// a desktop-sized picture at every pointer movement would cost more than a frame.
QPolygonF QTallimer::bodyOutline() const
{
    QTransform frame;
    frame.translate(m_nPivotX, m_nPivotY);
    frame.rotate(m_dAngle);
    // A QPolygonF made from a rectangle is closed: five points, the last equal to the first.
    // bodyRegion walks the four edges between them.
    return frame.map(QPolygonF(QRectF(-10, 0, SafeNumbers::toInt(m_fLength), SafeNumbers::toInt(m_fWidth))));
}

// The pixels whose centres lie in the turned body, one span per row (the body is convex).
QRegion QTallimer::bodyRegion() const
{
    const QPolygonF outline = bodyOutline();
    const QRect bounds = outline.boundingRect().toAlignedRect().intersected(rect());
    QVector<QRect> spans;
    spans.reserve(bounds.height());
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        const double cy = y + 0.5;
        // The starting values lie crosswise, so a row without a crossing ends with first greater
        // than last and adds no span.
        double left = bounds.right() + 1;
        double right = bounds.left() - 1;
        for (int i = 0; i < 4; ++i) {
            const QPointF a = outline.at(i);
            const QPointF b = outline.at((i + 1) % 4);
            // Edges that do not cross the row's centre line are skipped. Horizontal edges are
            // among them, so the division below has no zero divisor.
            if ((a.y() <= cy) == (b.y() <= cy))
                continue;
            const double x = a.x() + (cy - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
            left = qMin(left, x);
            right = qMax(right, x);
        }
        // Column x has its centre at x + 0.5: a left border of 10.3 gives first 10, one of 10.6
        // gives 11, and a right border of 20.3 gives last 19.
        const int first = qMax(bounds.left(), int(std::ceil(left - 0.5)));
        const int last = qMin(bounds.right(), int(std::floor(right - 0.5)));
        if (first <= last)
            spans.append(QRect(first, y, last - first + 1, 1));
    }
    QRegion region;
    // setRects needs the rectangles sorted from top to bottom and free of overlap, which one span
    // per ascending row gives.
    region.setRects(spans.constData(), int(spans.size()));
    return region;
}

// Repaints where the body was and where it is now, not the whole desktop.
void QTallimer::updateBody()
{
    const QRect now = bodyOutline().boundingRect().toAlignedRect();
    // The margin of 2 covers the outline pen and the smoothed borders, which can reach past the
    // body.
    update(m_rectPainted.united(now).adjusted(-2, -2, 2, 2));
    m_rectPainted = now;
}

void QTallimer::resizeEvent(QResizeEvent *)
{
    setMask(bodyRegion());
    updateBody();
}
