#ifndef IWBFRONTPAGE_H
#define IWBFRONTPAGE_H

// The SVG file of one page: size, margins, origin format, title, background, grid and the
// object elements. Changes stay in memory until saveFile(); release() drops what was not saved.

#include "sharedtypes.h"

#include <QColor>
#include <QSize>
#include <QString>

class IWBObject;
class QXmlStream;

// The grid drawn over a page; the page file stores every field but the visible flag, which
// decides whether the grid is stored at all. Field order is part of the contract between plug-ins.
struct tagPageGrid
{
    int nHorizontal = 50;
    int nVertical = 50;
    QColor color = QColor(0, 0, 0, 100);
    float fWidth = 1.0f;
    int nPenStyle = Qt::DashLine;
    bool bVisible = false;
};

class IWBFrontPage
{
public:
    virtual bool saveFile() = 0;
    virtual void release() = 0;
    virtual void closeFile(bool bSave) = 0;
    virtual QXmlStream *getXmlStream() = 0;
    virtual bool getPageFormat(PageFormat &format) = 0;
    virtual bool setPageFormat(PageFormat format) = 0;
    virtual bool getPageSize(QSize &size) = 0;
    virtual bool setPageSize(QSize size) = 0;
    virtual bool getPageTitle(QString &strTitle) = 0;
    virtual bool setPageTitle(const QString &strTitle) = 0;
    virtual bool getPageBgColor(QColor &color) = 0;
    virtual bool setPageBgColor(QColor color) = 0;
    virtual bool getPageBgTempl(QString &strPath, QSize &size) = 0;
    virtual bool setPageBgTempl(const QString &strPath, QSize &size) = 0;
    virtual bool getPageGrid(tagPageGrid *pGrid) = 0;
    virtual bool setPageGrid(tagPageGrid *pGrid) = 0;
    virtual bool getPageMargin(int &nLeft, int &nTop, int &nRight, int &nBottom) = 0;
    virtual bool setPageMargin(int nLeft, int nTop, int nRight, int nBottom) = 0;
    virtual bool getMaxGraphicId(int &nId) = 0;
    virtual bool setMaxGraphicId(int nId) = 0;
    virtual bool setForeground(bool bForeground) = 0;
    virtual bool isFrontPage() = 0;
    virtual bool newPageBg() = 0;
    virtual IWBObject *getFirstWBObject() = 0;
    virtual IWBObject *getNextWBObject() = 0;
    virtual IWBObject *getWBObjectByName(const QString &strTag) = 0;
    virtual bool clearAllWBObjects() = 0;
    virtual IWBObject *newWBObject(const QString &strTag) = 0;
    virtual bool getWBPageAttribute(const QString &strName, int &nValue) = 0;
    virtual bool getWBPageAttribute(const QString &strName, float &fValue) = 0;
    virtual bool getWBPageAttribute(const QString &strName, QString &strValue) = 0;
    virtual bool setWBPageAttribute(const QString &strName, int nValue) = 0;
    virtual bool setWBPageAttribute(const QString &strName, float fValue) = 0;
    virtual bool setWBPageAttribute(const QString &strName, const QString &strValue) = 0;
};

#endif // IWBFRONTPAGE_H
