/*
 * Builds the protractor window, paints it, cuts its mask and keeps the user's choices in
 * QSettings. The constructor creates the shapes, scales and units up front, then the actions, then
 * the menus that list them, and reads the settings last, since these check actions and pick the
 * current drawing objects. A change to the picture goes through repaintWidget(), which paints into
 * an image for the mask and then asks for a paint event that runs the same paintProtractor() on
 * the window. Quitting stores the choices and hides the window without destroying it.
 */
#include "protractor.h"

#include "alphamask.h"
#include "hostlink.h"
#include "movesmallcircular.h"
#include "programsettings.h"
#include "protractorgeometry.h"
#include "safenumbers.h"
#include "scale.h"
#include "shape.h"
#include "unit.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSettings>

// The cursor images live in this static library: register them before the window looks them up.
static void initProtractorResources()
{
    // The static initialiser runs on the first call, so further windows skip the registration.
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function has to stay out of the
    // one below.
    static const bool done = [] {
        Q_INIT_RESOURCE(protractor);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

QRect desktopGeometry()
{
    // The virtual geometry spans the screens of the whole desktop; without a primary screen a 1024
    // x 768 area stands in.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

// The QWidget gets no Qt parent, so the host neither owns nor deletes this window. The pointer is
// kept only to report back through HostLink.
Protractor::Protractor(QWidget *parent) : QWidget(nullptr), m_pParent(parent)
{
    initProtractorResources();
    setWindowFlags(Qt::ToolTip);
    // Its own name for the X server, not only the program's file name.
    setWindowTitle(tr("Protractor"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_MouseTracking);
    resize(500, 500);

    m_pSemiCircular = new SemiCircular(nullptr);
    m_pCircular = new Circular(nullptr);
    m_pShape = m_pCircular;
    m_pOneScale = new OneScale(nullptr);
    m_pTwoScale = new TwoScale(nullptr);
    m_pFiveScale = new FiveScale(nullptr);
    m_pScale = m_pTwoScale;
    m_pAngleUnit = new AngleUnit(nullptr);
    m_pRadianUnit = new RadianUnit(nullptr);
    m_pUnit = m_pAngleUnit;
    m_pMoveSmallCircular = new MoveSmallCircular;
    // Provisional, from the default size; readSettings() computes it again for the stored one.
    m_ptCentre = QPoint(m_nSize / 2 + 50, m_nSize / 2 + 50);

    // The order matters: the menus copy the groups' action lists, and readSettings() checks the
    // actions, so these must exist by then.
    createActions();
    createMenus();
    readSettings();
    centreOnDesktop();
    m_nRegion = ProtractorGeometry::RegionNone;
    m_bPressed = false;
    // Gives the window its first mask, which needs the shape, scale, unit and size chosen above.
    repaintWidget();
}

Protractor::~Protractor()
{
    // m_pShape, m_pScale and m_pUnit only point at objects deleted here, so they must not be
    // deleted as well. Actions and menus are children of the window and go with it.
    delete m_pSemiCircular;
    delete m_pCircular;
    delete m_pOneScale;
    delete m_pTwoScale;
    delete m_pFiveScale;
    delete m_pAngleUnit;
    delete m_pRadianUnit;
    delete m_pMoveSmallCircular;
}

void Protractor::release()
{
    // The object has to come from new, and the caller must not touch its pointer afterwards.
    delete this;
}

void Protractor::setShowAngle(double angle)
{
    // Only stored, with no range check here; the mask follows at the next repaintWidget().
    m_dShowAngle = angle;
}

void Protractor::setRotation(double rotation)
{
    // The next paint snaps this value and writes the result back.
    m_dRotation = rotation;
}

QString Protractor::shapeName() const
{
    return m_pShape->m_strName;
}

QString Protractor::scaleName() const
{
    return m_pScale->m_strName;
}

QString Protractor::unitName() const
{
    return m_pUnit->m_strName;
}

QString Protractor::readOut() const
{
    return m_pUnit->text(m_dShowAngle);
}

bool Protractor::isHalfCircle() const
{
    return m_pShape == m_pSemiCircular;
}

void Protractor::centreOnDesktop()
{
    const QRect desktop = desktopGeometry();
    // On a 1920 x 1080 desktop a 500 x 500 window goes to (710, 290).
    setGeometry((desktop.width() - width()) / 2, (desktop.height() - height()) / 2, width(), height());
}

void Protractor::setStatus()
{
    centreOnDesktop();
    m_dShowAngle = 90;
    m_dRotation = 0;
    repaintWidget();
}

void Protractor::protractorQuit()
{
    // The choices are saved before the host is told, and the host's method runs directly, before
    // this one returns.
    writeSettings();
    setVisible(false);
    HostLink::toolClosed(m_pParent, QStringLiteral("Protractor"));
}

void Protractor::paintProtractor(QPainter &painter)
{
    QBrush brush(QColor(161, 191, 255), Qt::SolidPattern);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QBrush(QColor(127, 127, 204), Qt::SolidPattern));
    painter.setPen(QPen(Qt::black));

    const int s = m_nSize;
    // Size 400 puts the centre at 250. The marker's dot reaches 212 + 10 = 222 pixels from there,
    // to 472, which still fits the 480-pixel window that changeShape() sets.
    const int c = s / 2 + 50;
    m_ptCentre = QPoint(c, c);
    painter.translate(c, c);
    painter.drawPoint(0, 0);

    // Painting changes state here: the snapped value is kept, so the mouse code tests its regions
    // against the rotation that was drawn.
    m_dRotation = ProtractorGeometry::snappedRotation(m_dRotation);
    // From here on, everything is drawn in the protractor's own coordinates, with the centre at
    // (0, 0) and the rotation applied.
    painter.rotate(m_dRotation);

    m_pShape->drawProtractor(&painter, &brush, s);
    m_pScale->drawScale(&painter, isHalfCircle() ? QStringLiteral("semiCircular") : QStringLiteral("circular"), s);
    painter.drawLine(-s / 8, 0, 0, 0);
    painter.drawLine(0, 0, 0, -s / 32);
    m_pMoveSmallCircular->paintMoveSmallCircular(&painter, &brush, s, m_dShowAngle);
    m_pUnit->ShowScaleTexts(&painter, m_dShowAngle, m_dRotation, s);
}

void Protractor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintProtractor(painter);
}

void Protractor::showEvent(QShowEvent *) { }

// Only what the protractor paints belongs to the window: it alone takes the mouse and hides
// what lies below. Qt repaints nothing of its own when the mask changes, so we ask for it.
void Protractor::repaintWidget()
{
    QImage picture = AlphaMask::canvas(size());
    {
        // The inner scope ends the painter before the image is read for the mask.
        QPainter painter(&picture);
        paintProtractor(painter);
    }
    setMask(AlphaMask::fromAlpha(picture));
    update();
}

void Protractor::readSettings()
{
    QSettings settings(ProgramSettings::organization(), ProgramSettings::application());
    settings.beginGroup(QStringLiteral("Protractor"));

    // setChecked() does not emit triggered(), so the menu's slots stay quiet and the current
    // object has to be set here as well.
    if (settings.value(QStringLiteral("shape"), QStringLiteral("circular")).toString() == "semiCircular") {
        m_pShape = m_pSemiCircular;
        m_pSemicircleAct->setChecked(true);
    } else {
        m_pShape = m_pCircular;
        m_pCircleAct->setChecked(true);
    }

    if (settings.value(QStringLiteral("unit"), QStringLiteral("angleUnit")).toString() == "radianUnit") {
        m_pUnit = m_pRadianUnit;
        m_pRadianAct->setChecked(true);
    } else {
        m_pUnit = m_pAngleUnit;
        m_pAngleAct->setChecked(true);
    }

    // A size or scale name we never write falls back to the default we read.
    const QString size = settings.value(QStringLiteral("size"), QStringLiteral("large")).toString();
    if (size == "medium") {
        m_nSize = 350;
        m_strSize = size;
        m_pMediumAct->setChecked(true);
    } else if (size == "small") {
        m_nSize = 300;
        m_strSize = size;
        m_pSmallAct->setChecked(true);
    } else {
        m_nSize = 400;
        m_strSize = QStringLiteral("large");
        m_pLargeAct->setChecked(true);
    }
    // The size may have changed just now, and the centre follows from it: 400 gives 250.
    m_ptCentre = QPoint(m_nSize / 2 + 50, m_nSize / 2 + 50);

    const QString scale = settings.value(QStringLiteral("scale"), QStringLiteral("twoScale")).toString();
    if (scale == "oneScale") {
        m_pScale = m_pOneScale;
        m_pOneScaleAct->setChecked(true);
    } else if (scale == "fiveScale") {
        m_pScale = m_pFiveScale;
        m_pFiveScaleAct->setChecked(true);
    } else {
        m_pScale = m_pTwoScale;
        m_pTwoScaleAct->setChecked(true);
    }

    const QString transparency = settings.value(QStringLiteral("transparency"), QStringLiteral("0%")).toString();
    // A stored level is found by its item's text, and the item's data holds the matching opacity:
    // "25%" leads to 0.75.
    const QList<QAction *> levels = m_pTransparencyGroup->actions();
    for (QAction *level : levels) {
        if (level->text() == transparency) {
            level->setChecked(true);
            applyTransparency(level->data().toDouble(), level);
            break;
        }
    }

    const double angle = settings.value(QStringLiteral("showangle"), 0).toDouble();
    // A number that isSane() rejects is replaced by 0 before any painting uses it.
    m_dShowAngle = SafeNumbers::isSane(angle) ? angle : 0;
    settings.endGroup();
}

void Protractor::writeSettings()
{
    QSettings settings(ProgramSettings::organization(), ProgramSettings::application());
    settings.beginGroup(QStringLiteral("Protractor"));
    // readSettings() compares these names with its own literals. A name changed on one side only
    // would bring back the default at the next start.
    settings.setValue(QStringLiteral("shape"), m_pShape->m_strName);
    settings.setValue(QStringLiteral("unit"), m_pUnit->m_strName);
    settings.setValue(QStringLiteral("size"), m_strSize);
    settings.setValue(QStringLiteral("scale"), m_pScale->m_strName);
    settings.setValue(QStringLiteral("transparency"), m_strTransparency);
    settings.setValue(QStringLiteral("showangle"), 90);
    settings.endGroup();
}
