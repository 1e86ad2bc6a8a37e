#include "qpropertytransfer.h"

#include "xmlstream/xmlnumbers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The text from nFrom up to the next cDelim (or the end), and where that delimiter stands.
QString fieldUpTo(const QString &strText, int nFrom, QChar cDelim, int &nDelim)
{
    nFrom = std::min(nFrom, int(strText.size()));
    nDelim = strText.indexOf(cDelim, nFrom);
    if (nDelim < 0)
        nDelim = strText.size();
    return strText.mid(nFrom, nDelim - nFrom);
}

// Reads "a,b)" starting at nFrom into two floats; nSecond is where b starts.
void readPair(const QString &strText, int nFrom, float &fFirst, float &fSecond, int &nSecond)
{
    int nComma = 0;
    fFirst = fieldUpTo(strText, nFrom, QLatin1Char(','), nComma).toFloat();
    nSecond = nComma + 1;
    int nClose = 0;
    fSecond = fieldUpTo(strText, nSecond, QLatin1Char(')'), nClose).toFloat();
}

} // namespace

bool QPropertyTransfer::penJoinQt2Svg(Qt::PenJoinStyle join, QString &strText)
{
    switch (join) {
    case Qt::MiterJoin:
        strText = QStringLiteral("miter");
        break;
    case Qt::BevelJoin:
        strText = QStringLiteral("bevel");
        break;
    default:
        strText = QStringLiteral("round");
        break;
    }
    return true;
}

bool QPropertyTransfer::penJoinSvg2Qt(const QString &strText, Qt::PenJoinStyle &join)
{
    if (strText == QLatin1String("miter"))
        join = Qt::MiterJoin;
    else if (strText == QLatin1String("bevel"))
        join = Qt::BevelJoin;
    else
        join = Qt::RoundJoin;
    return true;
}

bool QPropertyTransfer::penCapQt2Svg(Qt::PenCapStyle cap, QString &strText)
{
    switch (cap) {
    case Qt::FlatCap:
        strText = QStringLiteral("flat");
        break;
    case Qt::SquareCap:
        strText = QStringLiteral("square");
        break;
    default:
        // Stored files have always spelt the round cap this way; readers accept it.
        strText = QStringLiteral("found");
        break;
    }
    return true;
}

bool QPropertyTransfer::penCapSvg2Qt(const QString &strText, Qt::PenCapStyle &cap)
{
    if (strText == QLatin1String("flat"))
        cap = Qt::FlatCap;
    else if (strText == QLatin1String("square"))
        cap = Qt::SquareCap;
    else
        cap = Qt::RoundCap;
    return true;
}

bool QPropertyTransfer::lineCapQt2Svg(LineCapStyle marker, QString &strText)
{
    switch (marker) {
    case CAP_ARROW:
        strText = QStringLiteral("ArrowAnchor");
        break;
    case CAP_SQUARE:
        strText = QStringLiteral("SquareAnchor");
        break;
    case CAP_ROUND:
        strText = QStringLiteral("RoundAnchor");
        break;
    case CAP_DIAMOND:
        strText = QStringLiteral("DiamondAnchor");
        break;
    default:
        // "No marker" is stored under this name; it reads back as no marker, not as the round anchor.
        strText = QStringLiteral("Round");
        break;
    }
    return true;
}

bool QPropertyTransfer::lineCapSvg2Qt(const QString &strText, LineCapStyle &marker)
{
    if (strText == QLatin1String("ArrowAnchor"))
        marker = CAP_ARROW;
    else if (strText == QLatin1String("SquareAnchor"))
        marker = CAP_SQUARE;
    else if (strText == QLatin1String("RoundAnchor"))
        marker = CAP_ROUND;
    else if (strText == QLatin1String("DiamondAnchor"))
        marker = CAP_DIAMOND;
    else
        marker = CAP_NONE;
    return true;
}

bool QPropertyTransfer::formatID2PageFormat(PageFormat format, QString &strText)
{
    switch (format) {
    case PAGEFORMAT_DOC:
        strText = QStringLiteral("doc");
        break;
    case PAGEFORMAT_PPT:
        strText = QStringLiteral("ppt");
        break;
    case PAGEFORMAT_EXCEL:
        strText = QStringLiteral("excel");
        break;
    case PAGEFORMAT_PDF:
        strText = QStringLiteral("pdf");
        break;
    default:
        // A page without a known origin is one of our own.
        strText = QStringLiteral("kvd");
        break;
    }
    return true;
}

bool QPropertyTransfer::pageFormat2FormatID(const QString &strText, PageFormat &format)
{
    static const struct
    {
        const char *name;
        PageFormat format;
    } formats[] = {{"kvd", PAGEFORMAT_KVD}, {"doc", PAGEFORMAT_DOC}, {"ppt", PAGEFORMAT_PPT},
        {"excel", PAGEFORMAT_EXCEL}, {"pdf", PAGEFORMAT_PDF}};
    for (const auto &entry : formats) {
        if (strText == QLatin1String(entry.name)) {
            format = entry.format;
            return true;
        }
    }
    format = PAGEFORMAT_NONE;
    return false;
}

bool QPropertyTransfer::dashQt2Svg(Qt::PenStyle style, int nUnit, QString &strText)
{
    // Pens thinner than one pixel would give "0,0", which reads back as dotted whatever the style was.
    const int w = std::max(nUnit, 1);
    QList<int> dashes;
    switch (style) {
    case Qt::DashLine:
        dashes = {3 * w, w};
        break;
    case Qt::DotLine:
        dashes = {w, w};
        break;
    case Qt::DashDotLine:
        dashes = {3 * w, w, w, w};
        break;
    case Qt::DashDotDotLine:
        dashes = {3 * w, w, w, w, w, w};
        break;
    default:
        break;
    }
    QStringList parts;
    for (int n : dashes)
        parts << QString::number(n);
    strText = parts.join(QLatin1Char(','));
    return true;
}

bool QPropertyTransfer::dashSvg2Qt(const QString &strText, Qt::PenStyle &style)
{
    const QStringList parts = strText.split(QLatin1Char(','), Qt::KeepEmptyParts);
    // Only the first and the last dash are compared, as every reader of these files has done.
    const int nFirst = parts.first().toInt();
    const int nLast = parts.last().toInt();
    style = Qt::SolidLine;
    switch (parts.size()) {
    case 2:
        if (nFirst == nLast)
            style = Qt::DotLine;
        else if (nLast * 3 == nFirst)
            style = Qt::DashLine;
        break;
    case 4:
        if (nLast * 3 == nFirst)
            style = Qt::DashDotLine;
        break;
    case 6:
        if (nLast * 3 == nFirst)
            style = Qt::DashDotDotLine;
        break;
    default:
        break;
    }
    return true;
}

bool QPropertyTransfer::transformQt2Svg(
    QPointF ptTranslate, QSizeF szScale, float fAngle, bool bHFlip, bool bVFlip, QPointF ptCenter, QString &strText)
{
    const auto n = [](double v) { return xmlFixed(v, 2); };
    // Two decimals would write a scale below 0.005 as zero, which readers take for "no scale" and
    // read as 1: a tiny object would come back full size. It is kept at the smallest written value.
    const auto written = [](double v) { return v != 0.0 && std::abs(v) < 0.01 ? std::copysign(0.01, v) : v; };
    const double fScaleX = written(bHFlip ? -szScale.width() : szScale.width());
    const double fScaleY = written(bVFlip ? -szScale.height() : szScale.height());
    strText = QStringLiteral("translate(%1,%2)translate(%3,%4)scale(%5,%6)translate(%7,%8)rotate(%9,%10,%11)")
                  .arg(n(ptTranslate.x()), n(ptTranslate.y()), n(ptCenter.x()), n(ptCenter.y()), n(fScaleX), n(fScaleY),
                      n(-ptCenter.x()), n(-ptCenter.y()), n(fAngle), n(ptCenter.x()), n(ptCenter.y()));
    return true;
}

bool QPropertyTransfer::transformSvg2Qt(
    const QString &strText, QPointF &ptTranslate, QSizeF &szScale, float &fAngle, bool &bHFlip, bool &bVFlip)
{
    static const QString translate = QStringLiteral("translate");
    static const QString scale = QStringLiteral("scale");
    static const QString rotate = QStringLiteral("rotate");

    const int nTranslate = strText.indexOf(translate);
    if (nTranslate < 0)
        return true;
    float fX = 0, fY = 0;
    int nSecond = 0;
    readPair(strText, nTranslate + translate.size() + 1, fX, fY, nSecond);
    ptTranslate = QPointF(fX, fY);

    // Searching from the y value passes over the translation to the centre.
    const int nScale = strText.indexOf(scale, nSecond);
    if (nScale < 0)
        return true;
    float fWidth = 0, fHeight = 0;
    readPair(strText, nScale + scale.size() + 1, fWidth, fHeight, nSecond);
    if (fWidth < 0) {
        bHFlip = true;
        fWidth = -fWidth;
    }
    if (fHeight < 0) {
        bVFlip = true;
        fHeight = -fHeight;
    }
    szScale = QSizeF(fWidth, fHeight);

    const int nRotate = strText.indexOf(rotate, nSecond);
    if (nRotate >= 0) {
        int nComma = 0;
        fAngle = fieldUpTo(strText, nRotate + rotate.size() + 1, QLatin1Char(','), nComma).toFloat();
    }
    return true;
}
