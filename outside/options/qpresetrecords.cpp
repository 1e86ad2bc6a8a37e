/*
 * Maps each kind of preset to the attributes of one XML element and back, and supplies the lists a
 * new user starts with. A writeRecord and its readRecord are linked by the attribute names alone,
 * so these must agree. Reading takes the record's present values as defaults, so the caller fills
 * the record first; QPresetList does so with the default at the same position. Reordering a
 * default list therefore changes what incomplete items fall back to.
 */
#include "qpresetrecords.h"

#include "qoptionsxml.h"
#include "quserfolder.h"

using namespace OptionsXml;

namespace {
// Beyond these a preset cannot be right.
const int kMaxPictureSize = 10000;
const int kMaxEraserSize = 1000;
const int kMaxPointSize = 1000;
} // namespace

void writeRecord(QDomElement &e, const tagPenNode &r)
{
    // setPen() writes width, color, startCap, endCap and style to the same element, so a further
    // attribute must have none of these names.
    setText(e, QStringLiteral("kind"), r.strPenType);
    setPen(e, r.pen);
}

void readRecord(const QDomElement &e, tagPenNode &r)
{
    r.strPenType = readText(e, QStringLiteral("kind"), r.strPenType);
    r.pen = readPen(e, r.pen);
}

void writeRecord(QDomElement &e, const tagTexturePen &r)
{
    setBool(e, QStringLiteral("border"), r.bBorder);
    setPen(e, r.pen);
    setText(e, QStringLiteral("texture"), r.strTexture);
}

void readRecord(const QDomElement &e, tagTexturePen &r)
{
    r.bBorder = readBool(e, QStringLiteral("border"), r.bBorder);
    r.pen = readPen(e, r.pen);
    r.strTexture = readText(e, QStringLiteral("texture"), r.strTexture);
}

void writeRecord(QDomElement &e, const tagSigil &r)
{
    setInt(e, QStringLiteral("width"), r.size.width());
    setInt(e, QStringLiteral("height"), r.size.height());
    setText(e, QStringLiteral("path"), r.strPath);
}

void readRecord(const QDomElement &e, tagSigil &r)
{
    // Width and height are judged apart: over a default of 40 x 40, a stored width of 20000 and
    // height of 50 give 40 x 50.
    r.size = QSize(readInt(e, QStringLiteral("width"), r.size.width(), 1, kMaxPictureSize),
        readInt(e, QStringLiteral("height"), r.size.height(), 1, kMaxPictureSize));
    r.strPath = readText(e, QStringLiteral("path"), r.strPath);
}

void writeRecord(QDomElement &e, const tagEraserNode &r)
{
    setText(e, QStringLiteral("subType"), r.strSubType);
    setInt(e, QStringLiteral("size"), r.nSize);
}

void readRecord(const QDomElement &e, tagEraserNode &r)
{
    r.strSubType = readText(e, QStringLiteral("subType"), r.strSubType);
    // A size of 0 is out of range and keeps the value r came with; it is not raised to the limit
    // of 1.
    r.nSize = readInt(e, QStringLiteral("size"), r.nSize, 1, kMaxEraserSize);
}

void writeRecord(QDomElement &e, const tagPen &r)
{
    setPen(e, r);
}

void readRecord(const QDomElement &e, tagPen &r)
{
    r = readPen(e, r);
}

void writeRecord(QDomElement &e, const tagText &r)
{
    setText(e, QStringLiteral("family"), r.strFamily);
    setInt(e, QStringLiteral("size"), r.nPointSize);
    setColor(e, QStringLiteral("color"), r.color);
    setInt(e, QStringLiteral("style"), r.nStyle);
}

void readRecord(const QDomElement &e, tagText &r)
{
    r.strFamily = readText(e, QStringLiteral("family"), r.strFamily);
    r.nPointSize = readInt(e, QStringLiteral("size"), r.nPointSize, 1, kMaxPointSize);
    r.color = readColor(e, QStringLiteral("color"), r.color);
    r.nStyle = readInt(e, QStringLiteral("style"), r.nStyle, 0, 255); // flags: bold, italic, underline
}

namespace {

// Sets the five values that setPen() stores, so the default pens do not depend on how tagPen
// initialises them.
tagPen pen(float width, const QColor &color, int startCap = CAP_NONE, int endCap = CAP_NONE, int style = Qt::SolidLine)
{
    tagPen p;
    p.fWidth = width;
    p.color = color;
    p.nStartCap = startCap;
    p.nEndCap = endCap;
    p.nPenStyle = style;
    return p;
}

} // namespace

namespace DefaultPresets {

// Alpha 125 of 255 lets about half of what lies under a transpen show through; the other kinds
// here are opaque.
QList<tagPenNode> pens()
{
    const QString normal = QStringLiteral("normalpen");
    const QString trans = QStringLiteral("transpen");
    return {
        {normal, pen(2.0f, QColor(0, 0, 0, 255))},
        {normal, pen(2.0f, QColor(255, 0, 0, 255))},
        {normal, pen(2.0f, QColor(0, 255, 0, 255))},
        {normal, pen(2.0f, QColor(0, 0, 255, 255))},
        {trans, pen(20.0f, QColor(255, 255, 0, 125))},
        {trans, pen(20.0f, QColor(0, 255, 0, 125))},
        {QStringLiteral("brushpen"), pen(4.0f, QColor(0, 0, 0, 255))},
        {QStringLiteral("flatpen"), pen(4.0f, QColor(0, 0, 0, 255))},
    };
}

// The paths come from the same function that QUserFolder::prepare() uses when it writes the
// pictures, so the indexes must stay within 0 to 2, the ones it draws.
QList<tagTexturePen> texturePens()
{
    return {
        {true, pen(20.0f, QColor(255, 0, 0, 255)), QUserFolder::defaultTexture(0)},
        {true, pen(20.0f, QColor(0, 0, 255, 255)), QUserFolder::defaultTexture(1)},
        {false, pen(20.0f, QColor(255, 255, 255, 255)), QUserFolder::defaultTexture(2)},
    };
}

// The size is half the 80-pixel side of the pictures that QUserFolder draws.
QList<tagSigil> stamps()
{
    QList<tagSigil> list;
    for (int i = 0; i < 3; ++i)
        list.append({QSize(40, 40), QUserFolder::defaultStamp(i)});
    return list;
}

// Small, normal and big point erasers (one size in each of 1-50, 51-100, 101-200), then the
// area eraser.
QList<tagEraserNode> erasers()
{
    const QString point = QStringLiteral("erase-point");
    return {{point, 20}, {point, 60}, {point, 120}, {QStringLiteral("erase-rect"), 60}};
}

QList<tagPen> beelines()
{
    const QColor black(0, 0, 0, 255);
    return {
        pen(2.0f, black, CAP_NONE, CAP_NONE, Qt::SolidLine),
        pen(2.0f, black, CAP_NONE, CAP_ARROW, Qt::SolidLine),
        pen(2.0f, black, CAP_ARROW, CAP_ARROW, Qt::SolidLine),
        pen(2.0f, black, CAP_NONE, CAP_NONE, Qt::DashLine),
        pen(2.0f, black, CAP_NONE, CAP_ARROW, Qt::DashDotLine),
        pen(2.0f, black, CAP_ARROW, CAP_ARROW, Qt::DashDotLine),
        pen(2.0f, black, CAP_NONE, CAP_NONE, Qt::DashDotLine),
        pen(2.0f, black, CAP_NONE, CAP_NONE, Qt::DashDotDotLine),
    };
}

// The point sizes lie within the 1 to 1000 that readRecord accepts; style 0 sets no flag.
QList<tagText> texts()
{
    QList<tagText> list;
    for (int size : {12, 16, 18, 24, 36, 72})
        list.append({QStringLiteral("Sans Serif"), size, QColor(0, 0, 0, 255), 0});
    return list;
}

} // namespace DefaultPresets
