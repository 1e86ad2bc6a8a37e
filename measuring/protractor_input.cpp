// The protractor's mouse handling: press regions, dragging, turning, measuring and the spin buttons.
#include "protractor.h"

#include "protractorgeometry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QThread>

namespace {

// Image cursors take their hot spot at the centre; a missing image leaves the arrow.
QCursor imageCursor(const QString &path)
{
    const QPixmap picture(path);
    if (picture.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(picture);
}

QCursor regionCursor(int region)
{
    switch (region) {
    case ProtractorGeometry::RegionMove:
        return imageCursor(QStringLiteral(":/MoveCur.png"));
    case ProtractorGeometry::RegionTurn:
        return imageCursor(QStringLiteral(":/SemiRotateCur.png"));
    case ProtractorGeometry::RegionMeasure:
        return imageCursor(QStringLiteral(":/RotateCur.png"));
    case ProtractorGeometry::RegionMenu:
    case ProtractorGeometry::RegionSpinPlus:
    case ProtractorGeometry::RegionSpinMinus:
        return QCursor(Qt::PointingHandCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

// Waits while still handling events, so that the release that ends a spin is seen.
void waitProcessingEvents(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(qMax<qint64>(1, ms - timer.elapsed())));
        QThread::msleep(10);
    }
}

} // namespace

bool Protractor::isLeftButtonOnMenuCircle(QPoint pos)
{
    return ProtractorGeometry::onMenuButton(pos, m_nSize, m_dRotation, m_ptCentre);
}

bool Protractor::isLeftButtonOnSpinPlus(QPoint pos)
{
    return ProtractorGeometry::onSpinPlus(pos, m_nSize, m_dRotation, m_ptCentre);
}

bool Protractor::isLeftButtonOnSpinSub(QPoint pos)
{
    return ProtractorGeometry::onSpinMinus(pos, m_nSize, m_dRotation, m_ptCentre);
}

int Protractor::judgeLeftButtonOnRegion(QPoint pos)
{
    m_nRegion = ProtractorGeometry::regionAt(pos, m_nSize, m_dRotation, m_ptCentre);
    return m_nRegion;
}

double Protractor::getAngle(QMouseEvent *event)
{
    return ProtractorGeometry::pointerAngle(event->position().toPoint(), m_ptCentre);
}

void Protractor::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        contextMenu(pos);
        m_cursor = QCursor(Qt::ArrowCursor);
        setCursor(m_cursor);
        m_bPressed = m_bSpinHeld = false;
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }

    m_ptPressOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    m_dPressAngle = getAngle(event);
    m_bPressed = m_bSpinHeld = true;

    switch (judgeLeftButtonOnRegion(pos)) {
    case ProtractorGeometry::RegionMove:
    case ProtractorGeometry::RegionTurn:
    case ProtractorGeometry::RegionMeasure:
        m_cursor = regionCursor(m_nRegion);
        m_bSpinHeld = false;
        break;
    case ProtractorGeometry::RegionMenu:
        contextMenu(pos);
        m_nRegion = ProtractorGeometry::RegionNone;
        m_cursor = QCursor(Qt::PointingHandCursor);
        setCursor(m_cursor);
        m_bPressed = m_bSpinHeld = false;
        break;
    case ProtractorGeometry::RegionSpinPlus:
        spin(true);
        break;
    case ProtractorGeometry::RegionSpinMinus:
        spin(false);
        break;
    default:
        break;
    }
    event->accept();
}

// Steps the angle by 0.1 degree every 100 ms until the button is let go. The release may never
// reach us: the main window hides the tools around its dialogs, and a hidden window gets no
// release; so the loop also ends once the window is hidden or the button is no longer held.
void Protractor::spin(bool plus)
{
    while (m_bSpinHeld) {
        waitProcessingEvents(100);
        m_dShowAngle = ProtractorGeometry::spinStep(m_dShowAngle, plus, isHalfCircle());
        m_cursor = QCursor(Qt::PointingHandCursor);
        setCursor(m_cursor);
        m_bPressed = false;
        repaintWidget();
        m_nRegion = ProtractorGeometry::RegionNone;
        if (!isVisible() || !(QGuiApplication::mouseButtons() & Qt::LeftButton))
            m_bSpinHeld = false;
    }
}

void Protractor::mouseReleaseEvent(QMouseEvent *)
{
    m_bPressed = m_bSpinHeld = false;
}

void Protractor::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (!m_bPressed) {
        // Hovering shows what a press would do, without changing what the last press does.
        const int pressRegion = m_nRegion;
        setCursor(regionCursor(judgeLeftButtonOnRegion(pos)));
        m_nRegion = pressRegion;
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;

    switch (m_nRegion) {
    case ProtractorGeometry::RegionMove:
        move(event->globalPosition().toPoint() - m_ptPressOffset);
        break;
    case ProtractorGeometry::RegionTurn: {
        const double angle = getAngle(event);
        m_dRotation = ProtractorGeometry::turned(m_dRotation, angle, m_dPressAngle);
        m_dPressAngle = angle;
        repaintWidget();
        break;
    }
    case ProtractorGeometry::RegionMeasure:
        m_dShowAngle = ProtractorGeometry::measured(getAngle(event), m_dRotation, isHalfCircle());
        repaintWidget();
        break;
    default:
        break;
    }
    setCursor(m_cursor);
    event->accept();
}
