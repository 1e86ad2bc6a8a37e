#ifndef QWBOBJECT_H
#define QWBOBJECT_H

#include "iwbobject.h"
#include "xmlstream/qxmlcompacttree.h"

#include <QDomNode>

class QPageSource;
class QXmlStream;

// One object element inside a page or record file that someone else owns. The wrapper only
// points into that document: releasing it leaves the element and the document as they are.
class QWBObject : public IWBObject
{
public:
    QWBObject(QXmlStream *pXmlStream, QDomNode node);
    // An element of a page that is still read through its compact tree.
    QWBObject(QPageSource *pSource, QXmlCompactTree::Node node);

    void release() override;
    bool setClass(const QString &strClass) override;
    bool getClass(QString &strClass) override;
    bool setgid(int nId) override;
    bool getgid(int &nId) override;
    bool setStroke(const QColor &color) override;
    bool getStroke(QColor &color) override;
    bool setStrokeWidth(float fWidth) override;
    bool getStrokeWidth(float &fWidth) override;
    bool setStrokeLineJoin(Qt::PenJoinStyle join) override;
    bool getStrokeLineJoin(Qt::PenJoinStyle &join) override;
    bool setStrokeLineCap(Qt::PenCapStyle cap) override;
    bool getStrokeLineCap(Qt::PenCapStyle &cap) override;
    bool setStrokeDashArray(Qt::PenStyle style, float fWidth) override;
    bool getStrokeDashArray(Qt::PenStyle &style) override;
    bool setMarkerStart(LineCapStyle marker) override;
    bool getMarkerStart(LineCapStyle &marker) override;
    bool setMarkerEnd(LineCapStyle marker) override;
    bool getMarkerEnd(LineCapStyle &marker) override;
    bool setFill(bool bFill, QColor color) override;
    bool getFill(bool &bFill, QColor &color) override;
    bool setOpacity(float fOpacity) override;
    bool getOpacity(float &fOpacity) override;
    bool setShortcut(const QString &strTarget, int nArea) override;
    bool getShortcut(QString &strTarget, int &nArea) override;
    bool setSoundToken(const QString &strSound, int nLaunch) override;
    bool getSoundToken(QString &strSound, int &nLaunch) override;
    bool setTransform(
        QPointF ptTranslate, QSizeF szScale, float fAngle, bool bHFlip, bool bVFlip, QPointF ptCenter) override;
    bool getTransform(QPointF &ptTranslate, QSizeF &szScale, float &fAngle, bool &bHFlip, bool &bVFlip) override;
    bool setScaleRule(int nRule) override;
    bool getScaleRule(int &nRule) override;
    bool setLocked(bool bLocked) override;
    bool getLocked(bool &bLocked) override;
    bool setPoints(QList<QPointF> &points, bool bPolyline) override;
    bool getPoints(QList<QPointF> &points) override;
    int getPolygonCount() override;
    bool getPolygonPoints(int nIndex, QList<QPointF> &points) override;
    bool setPoints(QList<QPointF> &points, QList<float> &widths, bool bPolyline) override;
    bool getPolygonPoints(int nIndex, QList<QPointF> &points, QList<float> &widths) override;
    bool setTextFrame(
        QColor borderColor, float fBorderWidth, Qt::PenStyle &penStyle, bool bFill, QColor fillColor) override;
    bool setBound(QRectF rect) override;
    bool getBound(QRectF &rect) override;
    bool setSvgText(const QString &strSvg) override;
    bool getSvgText(QString &strSvg) override;
    IWBObject *newWBObject(const QString &strTag) override;
    IWBObject *getWBObject(const QString &strTag) override;
    IWBObject *getFirstWBObject() override;
    IWBObject *getNextWBObject() override;
    bool setWBObjectAttribute(const QString &strName, int nValue) override;
    bool setWBObjectAttribute(const QString &strName, float fValue) override;
    bool setWBObjectAttribute(const QString &strName, const QString &strValue) override;
    bool getWBObjectAttribute(const QString &strName, int &nValue) override;
    bool getWBObjectAttribute(const QString &strName, float &fValue) override;
    bool getWBObjectAttribute(const QString &strName, QString &strValue) override;
    virtual ~QWBObject();

    // The two end points of a straight line stored as "x1", "y1", "x2", "y2".
    bool getBeelinePoints(QList<QPointF> &points);

private:
    // Whether reads go to the compact tree; once the page has become a DOM, moves the wrapper onto it.
    bool compact();
    // Moves the wrapper onto the page's DOM, making it when the page is still compact.
    void useDom();
    bool hasElement();
    // The attribute's text when it exists; false leaves strText alone.
    bool readText(const QDomNode &node, const QString &strName, QString &strText) const;
    bool readText(QXmlCompactTree::Node node, const QString &strName, QString &strText) const;
    bool readOwn(const QString &strName, QString &strText);
    bool writeText(QDomNode node, const QString &strName, const QString &strText);
    bool writeOwn(const QString &strName, const QString &strText);
    bool writeMarker(const QString &strName, LineCapStyle marker);
    bool readMarker(const QString &strName, LineCapStyle &marker);
    // A text with a number that belongs to it: a link and its area, a sound and its launch setting.
    bool writeTextAndNumber(
        const QString &strTextName, const QString &strText, const QString &strNumberName, int nNumber);
    bool readTextAndNumber(const QString &strTextName, QString &strText, const QString &strNumberName, int &nNumber);
    QDomNode polylineAt(int nIndex) const;
    QXmlCompactTree::Node compactPolylineAt(int nIndex) const;
    bool writePoints(QList<QPointF> &points, QList<float> *pWidths, bool bPolyline);

    QXmlStream *m_pXmlStream;
    QDomNode m_node;
    QDomNode m_curNode;
    // The page's compact source while this wrapper reads through it, and the compact m_node and m_curNode.
    QPageSource *m_pSource = nullptr;
    QXmlCompactTree::Node m_cNode = QXmlCompactTree::kNull;
    QXmlCompactTree::Node m_cCur = QXmlCompactTree::kNull;
};

#endif // QWBOBJECT_H
