#ifndef QPROPERTYTRANSFER_H
#define QPROPERTYTRANSFER_H

#include "sharedtypes.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

// The texts that stand for pen joins, caps, dash styles, line-end markers, page formats and object
// transforms in page and record files. Every such text is written and read through here, so these
// tables are the stored vocabulary, letter for letter.
class QPropertyTransfer
{
public:
    QPropertyTransfer() = default;
    virtual ~QPropertyTransfer() = default;

    static bool penJoinQt2Svg(Qt::PenJoinStyle join, QString &strText);
    static bool penJoinSvg2Qt(const QString &strText, Qt::PenJoinStyle &join);
    static bool penCapQt2Svg(Qt::PenCapStyle cap, QString &strText);
    static bool penCapSvg2Qt(const QString &strText, Qt::PenCapStyle &cap);
    static bool lineCapQt2Svg(LineCapStyle marker, QString &strText);
    static bool lineCapSvg2Qt(const QString &strText, LineCapStyle &marker);
    static bool formatID2PageFormat(PageFormat format, QString &strText);
    static bool pageFormat2FormatID(const QString &strText, PageFormat &format);
    static bool dashQt2Svg(Qt::PenStyle style, int nUnit, QString &strText);
    static bool dashSvg2Qt(const QString &strText, Qt::PenStyle &style);
    static bool transformQt2Svg(QPointF ptTranslate, QSizeF szScale, float fAngle, bool bHFlip, bool bVFlip,
        QPointF ptCenter, QString &strText);
    static bool transformSvg2Qt(
        const QString &strText, QPointF &ptTranslate, QSizeF &szScale, float &fAngle, bool &bHFlip, bool &bVFlip);
};

#endif // QPROPERTYTRANSFER_H
