#ifndef PROTRACTORGEOMETRY_H
#define PROTRACTORGEOMETRY_H

#include <QPoint>

// The protractor's hit tests and angle steps as plain functions of size, rotation and point,
// so that the window and its tests share one computation. Every division of integers truncates.
namespace ProtractorGeometry {

// The protractor works with this value of pi throughout; its readings depend on it.
constexpr double Pi = 3.14159265359;

enum Region {
    RegionMove = 1,
    RegionTurn = 2,
    RegionMeasure = 3,
    RegionMenu = 4,
    RegionSpinPlus = 5,
    RegionSpinMinus = 6,
    RegionNone = 7
};

// Distance of two points, truncated to an integer.
int truncatedDistance(const QPoint &a, const QPoint &b);

// atan2(dx, dy) in degrees: 90 to the right of the centre, 180 above, -90 left, 0 below.
double pointerAngle(const QPoint &pos, const QPoint &centre);

QPoint menuButtonCentre(int size, double rotation, const QPoint &centre);
QPoint spinPlusCentre(int size, double rotation, const QPoint &centre);
QPoint spinMinusCentre(int size, double rotation, const QPoint &centre);

bool onMenuButton(const QPoint &pos, int size, double rotation, const QPoint &centre);
bool onSpinPlus(const QPoint &pos, int size, double rotation, const QPoint &centre);
bool onSpinMinus(const QPoint &pos, int size, double rotation, const QPoint &centre);

// Region code of a point (see Region).
int regionAt(const QPoint &pos, int size, double rotation, const QPoint &centre);

// Rotation after the pointer turned from pressAngle to angle, kept within -360 .. 360.
double turned(double rotation, double angle, double pressAngle);

// Measured angle for a pointer angle, in [0, 360); the half circle pins the lower half.
double measured(double angle, double rotation, bool half);

// One 0.1-degree step of a spin button.
double spinStep(double angle, bool plus, bool half);

// A rotation within a degree of 0 or within two of 180 is drawn, and kept, straight.
double snappedRotation(double rotation);

} // namespace ProtractorGeometry

#endif // PROTRACTORGEOMETRY_H
