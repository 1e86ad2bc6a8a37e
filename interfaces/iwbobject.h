/*
 * Reads and writes one stored graphic element: identity, stroke, fill, transform, geometry, text
 * and free attributes. Parts nested in it are again IWBObject wrappers, so the same calls serve at
 * each depth. Getters fill reference arguments and return a bool; test it first, since the
 * declarations promise nothing about the arguments after false.
 */
#ifndef IWBOBJECT_H
#define IWBOBJECT_H

// One stored graphic object, or one nested part of it, as an element of a page or record file.
// Handed out by the page, the command element and by itself; each wrapper ends by its release().

#include "sharedtypes.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class IWBObject
{
public:
    virtual void release() = 0;
    virtual bool setClass(const QString &strClass) = 0;
    virtual bool getClass(QString &strClass) = 0;
    // The names setgid and getgid match POSIX functions. Inside a derived class the bare names
    // find these members, so the system calls need a leading "::".
    virtual bool setgid(int nId) = 0;
    virtual bool getgid(int &nId) = 0;
    virtual bool setStroke(const QColor &color) = 0;
    virtual bool getStroke(QColor &color) = 0;
    virtual bool setStrokeWidth(float fWidth) = 0;
    virtual bool getStrokeWidth(float &fWidth) = 0;
    virtual bool setStrokeLineJoin(Qt::PenJoinStyle join) = 0;
    virtual bool getStrokeLineJoin(Qt::PenJoinStyle &join) = 0;
    virtual bool setStrokeLineCap(Qt::PenCapStyle cap) = 0;
    virtual bool getStrokeLineCap(Qt::PenCapStyle &cap) = 0;
    // Qt measures dashes in pen widths and SVG in plain lengths, so a style alone does not fix the
    // lengths: a dash of 4 widths is 12 long at width 3. The getter returns only the style.
    virtual bool setStrokeDashArray(Qt::PenStyle style, float fWidth) = 0;
    virtual bool getStrokeDashArray(Qt::PenStyle &style) = 0;
    // Markers are set separately for the two ends, in the program's own LineCapStyle;
    // setStrokeLineCap takes one Qt cap for the whole stroke.
    virtual bool setMarkerStart(LineCapStyle marker) = 0;
    virtual bool getMarkerStart(LineCapStyle &marker) = 0;
    virtual bool setMarkerEnd(LineCapStyle marker) = 0;
    virtual bool getMarkerEnd(LineCapStyle &marker) = 0;
    virtual bool setFill(bool bFill, QColor color) = 0;
    virtual bool getFill(bool &bFill, QColor &color) = 0;
    virtual bool setOpacity(float fOpacity) = 0;
    virtual bool getOpacity(float &fOpacity) = 0;
    virtual bool setShortcut(const QString &strTarget, int nArea) = 0;
    virtual bool getShortcut(QString &strTarget, int &nArea) = 0;
    virtual bool setSoundToken(const QString &strSound, int nLaunch) = 0;
    virtual bool getSoundToken(QString &strSound, int &nLaunch) = 0;
    virtual bool setTransform(
        QPointF ptTranslate, QSizeF szScale, float fAngle, bool bHFlip, bool bVFlip, QPointF ptCenter)
        = 0;
    virtual bool getTransform(QPointF &ptTranslate, QSizeF &szScale, float &fAngle, bool &bHFlip, bool &bVFlip) = 0;
    virtual bool setScaleRule(int nRule) = 0;
    virtual bool getScaleRule(int &nRule) = 0;
    virtual bool setLocked(bool bLocked) = 0;
    virtual bool getLocked(bool &bLocked) = 0;
    virtual bool setPoints(QList<QPointF> &points, bool bPolyline) = 0;
    virtual bool getPoints(QList<QPointF> &points) = 0;
    // An object can hold several polygons: get the count here, then fetch each by index with
    // getPolygonPoints.
    virtual int getPolygonCount() = 0;
    virtual bool getPolygonPoints(int nIndex, QList<QPointF> &points) = 0;
    // Points and widths are separate lists, and nothing in their types ties their lengths
    // together. Both are non-const references, so pass copies if the originals must surely stay
    // unchanged.
    virtual bool setPoints(QList<QPointF> &points, QList<float> &widths, bool bPolyline) = 0;
    virtual bool getPolygonPoints(int nIndex, QList<QPointF> &points, QList<float> &widths) = 0;
    // The pen style is a non-const reference, so a constant such as Qt::SolidLine must first be
    // put in a variable.
    virtual bool setTextFrame(
        QColor borderColor, float fBorderWidth, Qt::PenStyle &penStyle, bool bFill, QColor fillColor)
        = 0;
    virtual bool setBound(QRectF rect) = 0;
    virtual bool getBound(QRectF &rect) = 0;
    virtual bool setSvgText(const QString &strSvg) = 0;
    virtual bool getSvgText(QString &strSvg) = 0;
    virtual IWBObject *newWBObject(const QString &strTag) = 0;
    // Returns a single part for a tag; to visit several parts, walk them with getFirstWBObject and
    // getNextWBObject.
    virtual IWBObject *getWBObject(const QString &strTag) = 0;
    virtual IWBObject *getFirstWBObject() = 0;
    virtual IWBObject *getNextWBObject() = 0;
    virtual bool setWBObjectAttribute(const QString &strName, int nValue) = 0;
    virtual bool setWBObjectAttribute(const QString &strName, float fValue) = 0;
    virtual bool setWBObjectAttribute(const QString &strName, const QString &strValue) = 0;
    // The variable must be exactly int, float or QString: a bool or double cannot bind to these
    // references, although the setter accepts a bool as an int.
    virtual bool getWBObjectAttribute(const QString &strName, int &nValue) = 0;
    virtual bool getWBObjectAttribute(const QString &strName, float &fValue) = 0;
    virtual bool getWBObjectAttribute(const QString &strName, QString &strValue) = 0;
};

#endif // IWBOBJECT_H
