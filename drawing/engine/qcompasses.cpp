/*
 * Shows a pair of compasses over the page that the user can move, open, lengthen and turn, and
 * that draws an arc or a sector while it turns. The hinge, leg length and signed radius fix its
 * shape in an upright frame of its own; the needle is derived from them, and m_fAngle and
 * m_pointOffset then place that shape on the page. Painting goes from the own frame to the page,
 * hit testing goes back. A press picks a drag mode by the part under the pointer, moves change the
 * state for that mode, and the release hands a finished drawing command to the document.
 */
#include "qcompasses.h"

#include "icommandbase.h"
#include "idrawdoc.h"
#include "ipelanor.h"
#include "iverrick.h"
#include "qbasefunctions.h"
#include "qcmdparam.h"
#include "safenumbers.h"
#include "screenmetrics.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

#include <cmath>

namespace {

constexpr double DegreesPerRadian = QBaseFunctions::DegreesPerRadian;
// Event types sent to the parent view by sendToView(); the view has to know the same numbers.
constexpr int EventToolChanged = 2223;
constexpr int EventCompassesDone = 2222;
// Request numbers for the draw command's invoke(). Each goes with its own kind of pointer: the
// centre with a QPoint, the radius with m_fRadius.
constexpr unsigned int RequestArcCentre = 102;
constexpr unsigned int RequestArcRadius = 103;

// q turned about the pivot by phi radians: clockwise on screen for negative phi.
QPointF turn(QPointF q, QPointF pivot, double phi)
{
    // With the pivot at (0, 0) and phi = pi/2, the point (0, 100) below it goes to (100, 0) on its
    // right.
    const double dx = q.x() - pivot.x();
    const double dy = q.y() - pivot.y();
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    return QPointF(pivot.x() + dx * c + dy * s, pivot.y() - dx * s + dy * c);
}

QPolygonF turned(const QList<QPointF> &points, QPointF pivot, double phi)
{
    QPolygonF polygon;
    for (const QPointF &p : points)
        polygon.append(turn(p, pivot, phi));
    return polygon;
}

QCursor compassCursor(const char *resource, int x, int y)
{
    return QCursor(QPixmap(QString::fromLatin1(resource)), x, y);
}

QPointF truncated(QPointF p)
{
    return QPointF(SafeNumbers::toInt(p.x()), SafeNumbers::toInt(p.y()));
}

const QColor OutlineColor(172, 167, 169, 255);

} // namespace

QCompasses::QCompasses(IPelanor *pelanor, QWidget *parent) : QWidget(parent), m_pPelanor(pelanor)
{
    // Input reaches the instrument only through the engine; a click on the view's corner, where
    // this widget lies, must still reach the view.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The actions must exist before createMenus() puts them into the menus.
    createActions();
    createMenus();
    m_pointNeedle = deriveNeedle();
}

QCompasses::~QCompasses()
{
    // A command is still held here if the instrument ends between the press and the release of a
    // drawing drag.
    if (m_pDrawCommand) {
        m_pDrawCommand->release();
        m_pDrawCommand = nullptr;
    }
}

void QCompasses::createActions()
{
    m_pArcAct = new QAction(tr("Arc"), this);
    m_pArcAct->setCheckable(true);
    connect(m_pArcAct, &QAction::triggered, this, &QCompasses::changeToArc);
    m_pSectorAct = new QAction(tr("Sector"), this);
    m_pSectorAct->setCheckable(true);
    connect(m_pSectorAct, &QAction::triggered, this, &QCompasses::changeToPie);
    m_pTypeGroup = new QActionGroup(this);
    m_pTypeGroup->addAction(m_pArcAct);
    m_pTypeGroup->addAction(m_pSectorAct);
    // setChecked() does not emit triggered(), so no slot runs here; the check marks set in this
    // function must agree with the members' initial values on their own.
    m_pArcAct->setChecked(true);

    m_pPixelAct = new QAction(tr("Pixel"), this);
    m_pPixelAct->setCheckable(true);
    connect(m_pPixelAct, &QAction::triggered, this, &QCompasses::slotsShowRadiusPixel);
    m_pCentimetreAct = new QAction(tr("Centimetre"), this);
    m_pCentimetreAct->setCheckable(true);
    connect(m_pCentimetreAct, &QAction::triggered, this, &QCompasses::slotsShowRadiusCm);
    m_pHideAct = new QAction(tr("Hide"), this);
    m_pHideAct->setCheckable(true);
    connect(m_pHideAct, &QAction::triggered, this, &QCompasses::slotsNoneShowRadius);
    m_pRadiusGroup = new QActionGroup(this);
    m_pRadiusGroup->addAction(m_pPixelAct);
    m_pRadiusGroup->addAction(m_pCentimetreAct);
    m_pRadiusGroup->addAction(m_pHideAct);
    m_pHideAct->setChecked(true);

    m_pTransparencyAct = new QAction(tr("Transparency"), this);
    m_pTransparencyAct->setCheckable(true);
    m_pTransparencyAct->setChecked(true);
    connect(m_pTransparencyAct, &QAction::triggered, this, &QCompasses::slotSetOpacity);
    m_pQuitAct = new QAction(tr("Quit"), this);
    connect(m_pQuitAct, &QAction::triggered, this, &QCompasses::compassesQuit);
}

void QCompasses::createMenus()
{
    m_pTypeMenu = new QMenu(tr("Type of graphic"), this);
    m_pTypeMenu->addAction(m_pArcAct);
    m_pTypeMenu->addAction(m_pSectorAct);
    m_pRadiusMenu = new QMenu(tr("Show Radius"), this);
    m_pRadiusMenu->addAction(m_pPixelAct);
    m_pRadiusMenu->addAction(m_pCentimetreAct);
    m_pRadiusMenu->addAction(m_pHideAct);
}

void QCompasses::setCompassInNormalMode(bool on)
{
    m_bNormalMode = on;
    // Ends a drag in progress, so later moves do nothing until a new press.
    m_nDragMode = 0;
}

float QCompasses::halfOpening() const
{
    // The legs and the radius form an isosceles triangle, so half the opening has the sine radius
    // / 2 / leg. Leg 200 and radius 200 give asin(0.5), 30 degrees to each side. The radius must
    // stay within twice the leg length or asin() has no result. A negative radius gives a negative
    // angle, which swaps the sides of the two legs.
    return std::asin(m_fRadius / m_fLegLength / 2.0f);
}

QPointF QCompasses::deriveNeedle() const
{
    // Lets a leg hang straight down and turns it clockwise by half the opening. For a hinge at (0,
    // 0), leg 200 and radius 200 the needle is at about (-100, 173.2).
    const QPointF tip(m_pointHinge.x(), m_pointHinge.y() + m_fLegLength);
    return turn(tip, m_pointHinge, -halfOpening());
}

void QCompasses::setCenterPoint(QPointF centre)
{
    // The vertical distance from the hinge down to the needle. The handle reaches 60 above the
    // hinge, so adding 30, half of that, puts the middle of the whole figure on the given centre:
    // with height 173.2 and centre y 300 the hinge is at 243.4, the top at 183.4 and the bottom at
    // 416.6.
    const float height = float(m_fLegLength * std::cos(halfOpening()));
    m_pointHinge = QPointF(centre.x(), centre.y() - height / 2 + 30);
    m_pointNeedle = deriveNeedle();
}

void QCompasses::SetProp(tagShap *prop)
{
    // Copies the properties, so the caller's struct may go afterwards; null keeps the present
    // ones.
    if (prop)
        m_shapProp = *prop;
}

QColor QCompasses::getPenColor() const
{
    return m_shapProp.pen.color;
}

Qt::PenStyle QCompasses::getPenStyle() const
{
    return Qt::PenStyle(m_shapProp.pen.nPenStyle);
}

float QCompasses::getPenWidth() const
{
    return m_shapProp.pen.fWidth;
}

float QCompasses::getOpacity() const
{
    return float(m_shapProp.pen.color.alphaF());
}

QColor QCompasses::getBrushColor() const
{
    return m_shapProp.brush.bFill ? m_shapProp.brush.fillColor : QColor(Qt::transparent);
}

QPolygonF QCompasses::partPolygon(int part) const
{
    const double hx = m_pointHinge.x();
    const double hy = m_pointHinge.y();
    const double L = m_fLegLength;
    // Mirrors the sideways offsets of the legs when the radius is not positive, to match the sign
    // of halfOpening().
    const double s = m_fRadius > 0 ? 1.0 : -1.0;
    const double a = halfOpening();
    // Each leg part is described as if its leg hung straight down from the hinge, then turned: by
    // -a for part 4, the needle's leg, and by a for the pencil's parts. The corner at (hx, hy + L)
    // thus lands on the needle in part 4, just as deriveNeedle() has it, and on the pencil tip in
    // parts 2 and 3. Parts 8 and 10 sit on the hinge and do not turn with the legs. A number
    // without a case gives an empty polygon.
    switch (part) {
    case 1:
        return turned(
            {{hx + 42 * s, hy + L - 120}, {hx + 62 * s, hy + L - 110}, {hx + 20 * s, hy + L - 16}, {hx, hy + L - 25}},
            m_pointHinge, a);
    case 2:
        return turned({{hx, hy + L - 25}, {hx + 20 * s, hy + L - 16}, {hx, hy + L}}, m_pointHinge, a);
    case 3:
        return turned({{hx, hy + L - 6}, {hx + 5 * s, hy + L - 4}, {hx, hy + L}}, m_pointHinge, a);
    case 4:
        return turned({{hx - 15 * s, hy}, {hx - 15 * s, hy + L - 40}, {hx, hy + L}, {hx, hy}}, m_pointHinge, -a);
    case 5:
        return turned({{hx, hy}, {hx, hy + L - 45}, {hx + 15 * s, hy + L - 45}, {hx + 15 * s, hy}}, m_pointHinge, a);
    case 6:
        return turned({{hx + 15 * s, hy + L - 85}, {hx + 48 * s, hy + L - 68}, {hx + 34 * s, hy + L - 38},
                          {hx + 15 * s, hy + L - 45}},
            m_pointHinge, a);
    case 8:
        return QPolygonF(QList<QPointF> {
            {hx - 17, hy - 20}, {hx + 18, hy - 20}, {hx + 18, hy + 10}, {hx, hy + 30}, {hx - 17, hy + 10}});
    case 10:
        return QPolygonF(QList<QPointF> {{hx - 2, hy - 5}, {hx + 5, hy}, {hx - 2, hy + 5}});
    default:
        return QPolygonF();
    }
}

QPointF QCompasses::pencilOnPage() const
{
    // First the tip in the own frame, then the instrument's turn about the needle, then the shift
    // to the page. The minus makes a positive m_fAngle clockwise on screen, as
    // QTransform::rotate() does: a tip 200 to the right of the needle is 200 below it at 90
    // degrees.
    const QPointF tip = turn(QPointF(m_pointHinge.x(), m_pointHinge.y() + m_fLegLength), m_pointHinge, halfOpening());
    return turn(tip, m_pointNeedle, -m_fAngle / DegreesPerRadian) + m_pointOffset;
}

QTransform QCompasses::graphicsTransform() const
{
    QTransform transform;
    transform.translate(m_pointOffset.x(), m_pointOffset.y());
    if (m_fAngle != 0.0f) {
        const QPointF c = truncated(m_pointNeedle);
        // The last call acts first on a point, so a point is turned about the needle and only then
        // shifted by the offset.
        transform.translate(c.x(), c.y());
        transform.rotate(m_fAngle);
        transform.translate(-c.x(), -c.y());
    }
    return transform;
}

void QCompasses::SetGraphicsTransform(QPainter *painter)
{
    if (m_fAngle == 0.0f && m_pointOffset.isNull())
        return;
    // true combines this with the zoom already on the painter; replacing it would lose the scale
    // set in Draw().
    painter->setTransform(graphicsTransform(), true);
}

QRectF QCompasses::coveredArea() const
{
    const double hx = m_pointHinge.x();
    const double hy = m_pointHinge.y();
    // The same handle and hinge circle that Draw() paints. A change of shape there has to be made
    // here as well, or the reported area no longer covers the instrument.
    QRectF own = QRectF(SafeNumbers::toInt(hx - 5), SafeNumbers::toInt(hy - 60), 13, 40)
                     .united(QRectF(SafeNumbers::toInt(hx - 10), SafeNumbers::toInt(hy - 10), 20, 20));
    for (int part : {1, 2, 3, 4, 5, 6, 8, 10})
        own = own.united(partPolygon(part).boundingRect());
    if (m_nShowRadius != 0) {
        // The line, its arrow heads and the label that starts on the needle's row.
        const QPointF a = m_pointNeedle;
        const QPointF b = turn(QPointF(m_pointHinge.x(), m_pointHinge.y() + m_fLegLength), m_pointHinge, halfOpening());
        // The arrow heads reach 5 beyond the ends of the line; 6 leaves room for the pen.
        own = own.united(QRectF(a, b).normalized().adjusted(-6, -6, 6, 6));
        const QString text = radiusText();
        if (!text.isEmpty()) {
            // Must stay the same formula as in drawRadius(), so that the area follows the label.
            const double x = m_fRadius > 0 ? a.x() + (b.x() - a.x()) / 2 - text.size() : b.x() + 10;
            const QRectF label = QFontMetricsF(QFont(QStringLiteral("Arial"), 12)).boundingRect(text);
            own = own.united(label.translated(x, a.y()).adjusted(-4, -4, 4, 4));
        }
    }
    // The result is an upright rectangle around the turned one, in page units without the zoom.
    return graphicsTransform().mapRect(own);
}

QRectF QCompasses::drawingArea() const
{
    return m_pDrawCommand ? m_pDrawCommand->getUpdateRect() : QRectF();
}

void QCompasses::Draw(QPainter *painter, float zoom)
{
    if (!painter)
        return;
    m_fZoom = zoom;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The zoom comes before the instrument's own transform, so everything below is given in
    // unzoomed units of the own frame.
    painter->scale(zoom, zoom);
    SetGraphicsTransform(painter);
    painter->setPen(QPen(OutlineColor, 1));

    // Only the leg parts turn see-through; the pencil tip keeps the pen's own colour, and the
    // handle, head and hinge stay opaque.
    const int alpha = m_bTransparent ? 150 : 255;
    const auto fill = [painter](const QPolygonF &polygon, const QColor &colour) {
        painter->setBrush(colour);
        painter->drawPolygon(polygon, Qt::OddEvenFill);
    };
    fill(partPolygon(1), QColor(247, 21, 127, alpha));
    fill(partPolygon(2), QColor(207, 253, 240, alpha));
    fill(partPolygon(3), m_shapProp.pen.color);
    fill(partPolygon(4), QColor(232, 232, 232, alpha));
    fill(partPolygon(5), QColor(232, 232, 232, alpha));
    fill(partPolygon(6), QColor(232, 232, 232, alpha));
    const double hx = m_pointHinge.x();
    const double hy = m_pointHinge.y();
    painter->setBrush(QColor(172, 167, 169, 255));
    painter->drawRect(QRect(SafeNumbers::toInt(hx - 5), SafeNumbers::toInt(hy - 60), 13, 40));
    // Painted after the legs to cover their upper ends; the hinge circle and the small mark follow
    // on top.
    fill(partPolygon(8), QColor(172, 167, 169, 255));
    painter->setBrush(QColor(232, 232, 232, 255));
    painter->drawEllipse(QRect(SafeNumbers::toInt(hx - 10), SafeNumbers::toInt(hy - 10), 20, 20));
    fill(partPolygon(10), QColor(156, 156, 156, 255));

    if (m_nShowRadius != 0)
        drawRadius(painter);
    painter->restore();
}

QString QCompasses::radiusLabel(float radius, int unit, int heightMM, int heightPixels)
{
    // The radius is negative when the instrument is mirrored, but the label shows its length:
    // -150.5 in unit 1 reads "r=150.50 pixel". Units other than 1 and 4 give an empty text.
    const double r = std::fabs(radius);
    if (unit == 1)
        return QStringLiteral("r=%1 pixel").arg(QString::number(r, 'f', 2));
    if (unit == 4)
        return QStringLiteral("r=%1 cm").arg(
            QString::number(r * ScreenMetrics::cmPerPixel(heightMM, heightPixels), 'f', 2));
    return QString();
}

void QCompasses::drawRadius(QPainter *painter)
{
    // Both ends are in the own frame, because the painter already carries the offset and the turn.
    const QPointF a = m_pointNeedle;
    const QPointF b = turn(QPointF(m_pointHinge.x(), m_pointHinge.y() + m_fLegLength), m_pointHinge, halfOpening());
    const double s = m_fRadius > 0 ? 1.0 : -1.0;
    painter->setPen(QPen(Qt::red, 1, Qt::DashLine));
    // With radius 0 the two ends coincide and there is no direction for arrow heads, so only the
    // label is drawn.
    if (a != b) {
        painter->drawLine(a, b);
        painter->drawLine(a, truncated(QPointF(a.x() + 5 * s, a.y() + 5 * s)));
        painter->drawLine(a, truncated(QPointF(a.x() + 5 * s, a.y() - 5 * s)));
        painter->drawLine(b, truncated(QPointF(b.x() - 5 * s, b.y() + 5 * s)));
        painter->drawLine(b, truncated(QPointF(b.x() - 5 * s, b.y() - 5 * s)));
    }
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setFont(QFont(QStringLiteral("Arial"), 12));
    const QString text = radiusText();
    // For a positive radius the text starts at the middle of the line, moved left by one unit for
    // each character: ends at x 100 and 300 and a text of 14 characters give 186. A mirrored
    // instrument has its pencil on the left, and the text starts 10 to the right of it.
    const double x = m_fRadius > 0 ? a.x() + (b.x() - a.x()) / 2 - text.size() : b.x() + 10;
    painter->drawText(QPointF(x, a.y()), text);
}

QString QCompasses::radiusText() const
{
    // Without a screen both heights go on as 0.
    int heightMM = 0;
    int heightPixels = 0;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        heightMM = SafeNumbers::toInt(screen->physicalSize().height());
        heightPixels = screen->geometry().height();
    }
    return radiusLabel(m_fRadius, m_nShowRadius, heightMM, heightPixels);
}

QPoint QCompasses::LP2GP(QPoint point)
{
    // The way back from the page to the own frame. The pivot is the needle on the page, so the
    // turn comes before the offset is taken off. At 90 degrees with the needle at (0, 0) and no
    // offset, the page point (0, 200) becomes (200, 0).
    const QPoint needle = needleOnPage().toPoint();
    QPoint q = point;
    if (m_fAngle != 0.0f) {
        const QPointF t = turn(QPointF(point), QPointF(needle), m_fAngle / DegreesPerRadian);
        q = QPoint(SafeNumbers::toInt(t.x()), SafeNumbers::toInt(t.y()));
    }
    return q - m_pointOffset.toPoint();
}

int QCompasses::PointPosToLine(QPointF point, QPointF a, QPointF b)
{
    // Tells which side of the line through a and b the point is on: 1 for below, or right of a
    // vertical line, and -1 for the other side. On the line it is 0 between the ends and 2 beyond
    // them. For the line from (0, 0) to (10, 10), (5, 8) gives 1, (5, 5) gives 0 and (20, 20)
    // gives 2.
    const bool inBox = point.x() >= qMin(a.x(), b.x()) && point.x() <= qMax(a.x(), b.x())
        && point.y() >= qMin(a.y(), b.y()) && point.y() <= qMax(a.y(), b.y());
    if (a.x() == b.x()) {
        if (point.x() > a.x())
            return 1;
        if (point.x() < a.x())
            return -1;
        return inBox ? 0 : 2;
    }
    const float slope = float(b.y() - a.y()) / float(b.x() - a.x());
    const float intercept = float(a.y()) - slope * float(a.x());
    const float lineY = slope * float(point.x()) + intercept;
    if (float(point.y()) > lineY)
        return 1;
    if (float(point.y()) < lineY)
        return -1;
    return inBox ? 0 : 2;
}

bool QCompasses::SolidShapeHitTest(const QPointF *points, int count, QPointF point)
{
    if (count < 3)
        return false;
    // A point on an edge or a corner counts as a hit. This has to be settled first, as the side
    // test below would refuse it.
    for (int i = 0; i < count; ++i) {
        if (PointPosToLine(point, points[(i + 1) % count], points[(i + 2) % count]) == 0)
            return true;
    }
    for (int i = 0; i < count; ++i) {
        const QPointF a = points[(i + 1) % count];
        const QPointF b = points[(i + 2) % count];
        // The corner just before an edge shows which side is the inside, and the point must be on
        // that side of every edge. This holds for convex polygons only, so a part that can be hit
        // has to stay convex.
        if (PointPosToLine(point, a, b) != PointPosToLine(points[i], a, b))
            return false;
    }
    return true;
}

int QCompasses::HitTest(QPoint point, bool)
{
    // The result is also the drag mode: 1 changes the leg length, 2 opens the menu, 3 moves, 4
    // changes the radius, 5 turns and 6 turns while drawing.
    const QPoint q = LP2GP(point);
    const QPointF qf(q);
    const double hx = m_pointHinge.x();
    const double hy = m_pointHinge.y();
    if (QRect(QPoint(SafeNumbers::toInt(hx - 5), SafeNumbers::toInt(hy - 60)),
            QPoint(SafeNumbers::toInt(hx + 5), SafeNumbers::toInt(hy - 20)))
            .contains(q))
        return 1;
    // Tested before the head in part 8, which lies around this circle and would otherwise take the
    // hit.
    if (QRect(SafeNumbers::toInt(hx - 10), SafeNumbers::toInt(hy - 10), 20, 20).contains(q))
        return 2;
    // Pairs of part and code, where the first hit wins. Part 6 shares an edge with part 5 and
    // comes first, so a point on that edge opens the compasses instead of turning them.
    static const int order[][2] = {{8, 3}, {6, 4}, {4, 3}, {5, 5}, {1, 6}};
    for (const auto &entry : order) {
        const QPolygonF polygon = partPolygon(entry[0]);
        if (SolidShapeHitTest(polygon.constData(), int(polygon.size()), qf))
            return entry[1];
    }
    return 0;
}

void QCompasses::MoveTest(QWidget *view, QPoint point)
{
    if (!view)
        return;
    const int code = HitTest(point, false);
    // During a drag the cursor stays as it is even when the pointer slips off the part, except
    // over the hinge circle.
    if (m_nDragMode != 0 && code != 2)
        return;
    switch (code) {
    case 1:
        view->setCursor(Qt::SizeVerCursor);
        break;
    case 2:
        view->setCursor(Qt::PointingHandCursor);
        break;
    case 3:
        view->setCursor(compassCursor(":/MoveCur.png", 11, 11));
        break;
    case 4:
        view->setCursor(Qt::SizeHorCursor);
        break;
    case 5:
        view->setCursor(compassCursor(":/RotateCur.png", 12, 11));
        break;
    case 6:
        view->setCursor(compassCursor(":/DrawCurveCur.png", 11, 22));
        break;
    default:
        view->setCursor(Qt::ArrowCursor);
        break;
    }
}

QPointF QCompasses::turnBack(QPointF point) const
{
    if (m_fAngle == 0.0f)
        return point;
    // Unlike LP2GP() this keeps fractions and leaves the offset in. That is enough for its
    // callers, which use only the difference between two such points.
    return turn(point, needleOnPage(), m_fAngle / DegreesPerRadian);
}

void QCompasses::keepNeedle()
{
    const QPointF needle = deriveNeedle();
    // Keeps the needle fixed on the page when the leg length or radius changes, by moving the
    // offset against the needle's shift. With hinge (0, 0) and leg 200, going from radius 200 to
    // 240 moves the needle from (-100, 173.2) to (-120, 160), so the offset grows by (20, 13.2).
    // Call it after each such change.
    m_pointOffset += m_pointNeedle - needle;
    m_pointNeedle = needle;
}

void QCompasses::mousePressEvent(QMouseEvent *event)
{
    if (!m_bNormalMode) {
        m_nDragMode = 0;
        return;
    }
    QPointF p = event->position();
    m_nDragMode = HitTest(p.toPoint(), false);
    if (m_nDragMode == 0)
        return;
    if (m_nDragMode == 2) {
        // The menu runs its own event loop, in which this widget may be deleted; no member may be
        // used after that.
        QPointer<QCompasses> self(this);
        const QPoint viewPoint = m_pPelanor ? m_pPelanor->pointFromDrawPageToView(p).toPoint() : p.toPoint();
        contextMenu(mapToGlobal(viewPoint));
        if (!self)
            return;
        // The menu is a finished action, not a drag, so the moves that follow must not see mode 2.
        m_nDragMode = 0;
        if (QWidget *view = parentWidget()) {
            view->setCursor(Qt::ArrowCursor);
            view->setMouseTracking(true);
        }
    }
    if (m_nDragMode == 5 || m_nDragMode == 6)
        m_fGrabAngle = QBaseFunctions::getRotateAngle(needleOnPage(), p) - m_fAngle;
    // These two modes measure along the instrument's own axes, so the pointer is turned back
    // first; the move handler does the same.
    if (m_nDragMode == 1 || m_nDragMode == 4)
        p = turnBack(p);
    // Radius 0 has no arc to draw, so such a drag only turns.
    if (m_nDragMode == 6 && m_fRadius != 0.0f) {
        // A command kept from an earlier press that saw no release is used again.
        if (!m_pDrawCommand) {
            IVerrick *verrick = m_pPelanor ? m_pPelanor->getVerrick() : nullptr;
            IDrawCommand *command = verrick ? verrick->newDrawCommand(QStringLiteral("new")) : nullptr;
            if (!command)
                return;
            QCmdParam param(m_pPelanor);
            param.m_strType = QStringLiteral("compasses");
            param.m_strSubType = m_nDrawType == 1 ? QStringLiteral("pie") : QStringLiteral("arc");
            if (!command->init(param)) {
                // A command that could not start is never driven; the drag only turns.
                command->release();
                return;
            }
            m_pDrawCommand = command;
        }
        QPoint centre = needleOnPage().toPoint();
        // The centre and the radius, with its sign, go to the command before the press that starts
        // the stroke at the pencil tip.
        m_pDrawCommand->invoke(RequestArcCentre, &centre, 0);
        m_pDrawCommand->invoke(RequestArcRadius, &m_fRadius, 0);
        m_pDrawCommand->mousePress(pencilOnPage());
    }
    m_pointLast = p;
}

void QCompasses::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bNormalMode) {
        m_nDragMode = 0;
        return;
    }
    if (m_nDragMode == 0)
        return;
    QPointF p = event->position();
    switch (m_nDragMode) {
    case 3:
        translate(p - m_pointLast);
        break;
    case 4: {
        p = turnBack(p);
        // The radius moves in whole units and may pass through zero, which mirrors the instrument.
        // The limit of twice the leg length keeps halfOpening() defined: leg 200 allows -400 to
        // 400.
        float radius = std::trunc(m_fRadius + float(p.x() - m_pointLast.x()));
        const float limit = 2 * m_fLegLength;
        if (radius > limit)
            radius = limit;
        else if (radius <= -limit)
            radius = -limit;
        m_fRadius = radius;
        keepNeedle();
        break;
    }
    case 1: {
        p = turnBack(p);
        // y grows downwards, so pulling the handle up lengthens the legs.
        float length = m_fLegLength + float(m_pointLast.y() - p.y());
        if (length > 500)
            length = 500;
        if (length < 120)
            length = 120;
        // Comes after the fixed limits because it must win over them: radius -500 needs legs of at
        // least 250, not 120. As the radius is limited to twice the leg length, this does not
        // exceed 500.
        if (std::fabs(m_fRadius) / 2 > length)
            length = std::fabs(m_fRadius) / 2;
        m_fLegLength = length;
        keepNeedle();
        break;
    }
    case 5:
    case 6:
        // The angle comes from the pointer's present direction, not from added steps, so no error
        // builds up during a long turn.
        m_fAngle = QBaseFunctions::getRotateAngle(needleOnPage(), p) - m_fGrabAngle;
        if (m_nDragMode == 6 && m_pDrawCommand)
            m_pDrawCommand->mouseMove(pencilOnPage());
        break;
    default:
        break;
    }
    // Modes 1 and 4 store the turned-back point, which is what their next step is measured from.
    m_pointLast = p;
}

void QCompasses::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_bNormalMode) {
        m_nDragMode = 0;
        return;
    }
    if (m_nDragMode == 6 && m_pDrawCommand) {
        IDrawCommand *command = m_pDrawCommand;
        // The member is emptied first, so the next press starts a new command whatever becomes of
        // this one.
        m_pDrawCommand = nullptr;
        command->mouseRelease(event->position() + m_pointOffset);
        IDrawDoc *doc = m_pPelanor ? m_pPelanor->getDrawDoc() : nullptr;
        // Only a command that executes goes to the document; without a document, or when execute()
        // fails, it is released here.
        if (doc && command->execute(m_pPelanor, nullptr, 0))
            doc->pushCmd(command, m_pPelanor->getCurPage(), true);
        else
            command->release();
    }
    m_nDragMode = 0;
}

void QCompasses::SetShowRadius(bool show, int unit)
{
    // 0 means hidden and is what Draw() and coveredArea() test, so the unit given by
    // slotsNoneShowRadius() has no effect.
    m_nShowRadius = show ? unit : 0;
    update();
}

void QCompasses::contextMenu(QPoint globalPos)
{
    // On the heap: the menu's parent may end while the menu runs.
    QPointer<QMenu> menu = new QMenu(this);
    menu->addMenu(m_pTypeMenu);
    menu->addMenu(m_pRadiusMenu);
    menu->addAction(m_pTransparencyAct);
    menu->addAction(m_pQuitAct);
    menu->exec(globalPos);
    // If this widget was deleted while the menu ran, its child menu went with it and the pointer
    // is null, which delete accepts. The two submenus belong to this widget and survive for the
    // next call.
    delete menu.data();
}

void QCompasses::sendToView(int type)
{
    if (QWidget *view = parentWidget()) {
        QEvent event {QEvent::Type(type)};
        // sendEvent() returns only after the view has handled the event, so the event can live on
        // the stack.
        QCoreApplication::sendEvent(view, &event);
    }
}

void QCompasses::compassesQuit()
{
    // The widget must survive the first event, because the second call asks it for its parent
    // again.
    sendToView(EventToolChanged);
    sendToView(EventCompassesDone);
}

void QCompasses::slotsShowRadiusPixel()
{
    SetShowRadius(true, 1);
}

void QCompasses::slotsShowRadiusCm()
{
    SetShowRadius(true, 4);
}

void QCompasses::slotsNoneShowRadius()
{
    SetShowRadius(false, 1);
}

void QCompasses::slotSetOpacity()
{
    m_bTransparent = !m_bTransparent;
    // The flag decides and the check mark follows it. setChecked() does not emit triggered(), so
    // this does not call the slot again.
    m_pTransparencyAct->setChecked(m_bTransparent);
}

void QCompasses::changeToArc()
{
    // Read when a press creates a command; a command that already exists keeps its type.
    m_nDrawType = 0;
    sendToView(EventToolChanged);
}

void QCompasses::changeToPie()
{
    m_nDrawType = 1;
    sendToView(EventToolChanged);
}
