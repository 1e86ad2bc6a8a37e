#ifndef SAFENUMBERS_H
#define SAFENUMBERS_H

#include <climits>
#include <cmath>

// Numbers read from files or handed over by other plug-ins are checked before they are drawn or
// converted: a NaN, an infinity or a value far beyond any page must never reach a painter or an int.
namespace SafeNumbers {

// No page reaches coordinates, sizes or widths beyond this; anything larger is damage.
constexpr double MaxCoordinate = 1e7;

// True for a finite value within the drawable range.
inline bool isSane(double v)
{
    return std::isfinite(v) && std::fabs(v) <= MaxCoordinate;
}

// Truncates towards zero like int(v), but clamps to the int range and reads NaN as 0.
inline int toInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

// Rounds half up (floor(v + 0.5)) with the same clamping as toInt.
inline int roundToInt(double v)
{
    if (std::isnan(v))
        return 0;
    return toInt(std::floor(v + 0.5));
}

} // namespace SafeNumbers

#endif // SAFENUMBERS_H
