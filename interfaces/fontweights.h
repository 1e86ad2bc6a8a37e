#ifndef FONTWEIGHTS_H
#define FONTWEIGHTS_H

#include <QFont>
#include <QtGlobal>

#include <array>
#include <cstdlib>

// Stored texts keep font weights on the old 0-99 scale (normal 50, bold 75; times 8 in a text
// fragment's "font-weight"), while Qt weights run from 100 to 900. These two functions pair the
// named weights of both scales, so that a weight survives any number of round trips.
namespace FontWeights {

struct Pair
{
    int old;
    int qt;
};

inline constexpr std::array<Pair, 9> Named {
    {{0, QFont::Thin}, {12, QFont::ExtraLight}, {25, QFont::Light}, {50, QFont::Normal}, {57, QFont::Medium},
        {63, QFont::DemiBold}, {75, QFont::Bold}, {81, QFont::ExtraBold}, {87, QFont::Black}}};

// The Qt weight of an old weight: the nearest named one. An old 0 is what the old scale used for
// "normal", so it gives QFont::Normal; values outside 0-99 are clamped.
inline int toQt(int old)
{
    old = qBound(0, old, 99);
    if (old == 0)
        return QFont::Normal;
    Pair best = Named[0];
    for (const Pair &p : Named) {
        if (std::abs(p.old - old) < std::abs(best.old - old))
            best = p;
    }
    return best.qt;
}

// The old weight of a Qt weight: the nearest named one; values outside 1-1000 are clamped.
inline int toOld(int qt)
{
    qt = qBound(1, qt, 1000);
    Pair best = Named[0];
    for (const Pair &p : Named) {
        if (std::abs(p.qt - qt) < std::abs(best.qt - qt))
            best = p;
    }
    return best.old;
}

} // namespace FontWeights

#endif // FONTWEIGHTS_H
