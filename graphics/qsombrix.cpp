/*
 * Turns type names into graphic objects and graphic objects into selection frames. A name is
 * looked up in a constant table that pairs it with a creator function, and the match is built on
 * the heap. Frames are chosen by asking the live object for its type instead. The factory holds no
 * state of its own and keeps no pointer to what it hands out.
 */
#include "qsombrix.h"

#include "qbasefocuscap.h"
#include "qgraphicbrushpen.h"
#include "qgraphicfilling.h"
#include "qgraphicflatpen.h"
#include "qgraphicimage.h"
#include "qgraphicnormalpen.h"
#include "qgraphicscrape.h"
#include "qgraphicsgroup.h"
#include "qgraphicshapearc.h"
#include "qgraphicshapebeeline.h"
#include "qgraphicshapecircle.h"
#include "qgraphicshapediamond.h"
#include "qgraphicshapeellipse.h"
#include "qgraphicshapehexagon.h"
#include "qgraphicshapeparallelogram.h"
#include "qgraphicshapepolygon.h"
#include "qgraphicshaperectangle.h"
#include "qgraphicshapesetsquare.h"
#include "qgraphicshapetrapezia.h"
#include "qgraphicshapetriangle.h"
#include "qgraphicsigil.h"
#include "qgraphictext.h"
#include "qgraphictexturepen.h"
#include "qgraphictranspen.h"
#include "qshapefocuscap.h"

namespace {

// Gives every class the same plain function signature, so one table can point to them all; T needs
// a default constructor and must convert to IGraphicBase.
template<typename T> IGraphicBase *make()
{
    return new T;
}

// In the order in which names are compared. Names are exact, capitals included: they are what
// the page files store. Every kind a page file can hold is listed; any other name gives null.
struct Kind
{
    const char *name;
    IGraphicBase *(*create)();
};
// Name and class need not match: "pie" makes a QGraphicShapeSetsquare.
const Kind Kinds[] = {
    {"normalpen", make<QGraphicNormalPen>},
    {"transpen", make<QGraphicTransPen>},
    {"flatpen", make<QGraphicFlatPen>},
    {"brushpen", make<QGraphicBrushPen>},
    {"Texturepen", make<QGraphicTexturePen>},
    {"beeline", make<QGraphicShapeBeeline>},
    {"rectangle", make<QGraphicShapeRectangle>},
    {"ellipse", make<QGraphicShapeEllipse>},
    {"circle", make<QGraphicShapeCircle>},
    {"triangle", make<QGraphicShapeTriangle>},
    {"trapezia", make<QGraphicShapeTrapezia>},
    {"diamond", make<QGraphicShapeDiamond>},
    {"parallelogram", make<QGraphicShapeParallelogram>},
    {"hexagon", make<QGraphicShapeHexagon>},
    {"arc", make<QGraphicShapeArc>},
    {"pie", make<QGraphicShapeSetsquare>},
    {"image", make<QGraphicImage>},
    {"Flood", make<QGraphicFilling>},
    {"text", make<QGraphicText>},
    {"group", make<QGraphicsGroup>},
    {"polygon", make<QGraphicShapePolygon>},
    {"scrape-area", make<QGraphicScrape>},
    {"sigil", make<QGraphicSigil>},
};

} // namespace

QSombrix::~QSombrix() = default;

void QSombrix::release()
{
    // Needs an object made with new, as get_interface() does; the caller's pointer is dangling
    // afterwards.
    delete this;
}

IGraphicBase *QSombrix::newGraphic(const QString &name)
{
    // The first match wins, so a repeated name further down would never be reached; "texturepen"
    // runs through the whole table and gives null.
    for (const Kind &kind : Kinds)
        if (name == QLatin1String(kind.name))
            return kind.create();
    return nullptr;
}

IGraphicFocusCap *QSombrix::newGraphicFocusCap(IGraphicBase *graphic)
{
    if (!graphic)
        return nullptr;
    // Asked before the fallback, since the base frame below takes whatever is not a "shape".
    if (graphic->isGraphicType(QStringLiteral("shape")))
        return new QShapeFocusCap(graphic);
    return new QBaseFocusCap(graphic);
}
