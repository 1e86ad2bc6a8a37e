#ifndef ATTRIBUTELISTS_H
#define ATTRIBUTELISTS_H

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

// Lists stored in one attribute of a page or record file. Coordinates and widths carry two
// decimals and a point whatever the locale; parts that are not numbers read as 0.
namespace AttributeLists {

// "x,y x,y ..." with two decimals.
QString fromPoints(const QList<QPointF> &points);
QString fromSizes(const QList<QSizeF> &sizes);
// "n,n,n".
QString fromInts(const QList<int> &values);
// "w,w,w" with two decimals.
QString fromWidths(const QList<float> &widths);

// The readers append to the list; every blank- or comma-separated part counts, empty ones too.
void appendPoints(const QString &strText, QList<QPointF> &points);
void appendSizes(const QString &strText, QList<QSizeF> &sizes);
void appendInts(const QString &strText, QList<int> &values);
void appendWidths(const QString &strText, QList<float> &widths);

} // namespace AttributeLists

#endif // ATTRIBUTELISTS_H
