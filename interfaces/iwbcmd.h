/*
 * Gives typed access to a stored command: its class, object ids, named lists, transform and free
 * attributes, plus the commands and objects nested in it. Values go in through setters and come
 * back through reference arguments, with a bool as the result.
 */
#ifndef IWBCMD_H
#define IWBCMD_H

// One recorded command as an element of a page record file. Commands may nest other commands
// and object elements. Each wrapper handed out ends by its release(); the element stays.

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

class IWBObject;

class IWBCmd
{
public:
    // The class has no virtual destructor, so deleting through an IWBCmd pointer would be
    // undefined behaviour; end the wrapper here instead.
    virtual void release() = 0;
    virtual bool setClass(const QString &strClass) = 0;
    virtual bool getClass(QString &strClass) = 0;
    virtual bool setListGraphicsId(const QList<int> &ids) = 0;
    virtual bool getListGraphicsId(QList<int> &ids) = 0;
    virtual bool setSizeFList(const QString &strName, const QList<QSizeF> &sizes) = 0;
    virtual bool getSizeFList(const QString &strName, QList<QSizeF> &sizes) = 0;
    virtual bool setPointFList(const QString &strName, const QList<QPointF> &points) = 0;
    virtual bool getPointFList(const QString &strName, QList<QPointF> &points) = 0;
    virtual bool getIntList(const QString &strName, QList<int> &values) = 0;
    // The list is a non-const reference, unlike in the other list setters, so a temporary list
    // does not compile.
    virtual bool setIntList(const QString &strName, QList<int> &values) = 0;
    virtual bool setTransform(
        QPointF ptTranslate, QSizeF szScale, float fAngle, bool bHFlip, bool bVFlip, QPointF ptCenter)
        = 0;
    // Gives back five of the six values setTransform takes: the centre is not among them.
    virtual bool getTransform(QPointF &ptTranslate, QSizeF &szScale, float &fAngle, bool &bHFlip, bool &bVFlip) = 0;
    // The value's type picks the overload: 2 goes to int and 1.5f to float, while a plain 1.5 is a
    // double and ambiguous.
    virtual bool setWBCmdAttribute(const QString &strName, int nValue) = 0;
    virtual bool setWBCmdAttribute(const QString &strName, float fValue) = 0;
    virtual bool setWBCmdAttribute(const QString &strName, const QString &strValue) = 0;
    virtual bool getWBCmdAttribute(const QString &strName, int &nValue) = 0;
    virtual bool getWBCmdAttribute(const QString &strName, float &fValue) = 0;
    virtual bool getWBCmdAttribute(const QString &strName, QString &strValue) = 0;
    virtual IWBCmd *newWBCmd(const QString &strName) = 0;
    virtual IWBCmd *getFirstWBCmd() = 0;
    // Takes no position, so the place in the walk is kept behind the interface; begin with
    // getFirstWBCmd.
    virtual IWBCmd *getNextWBCmd() = 0;
    virtual bool clearAllWBCmd() = 0;
    virtual IWBCmd *getWBCmd(const QString &strName) = 0;
    virtual IWBObject *newWBObject(const QString &strName) = 0;
    virtual IWBObject *getFirstWBObject() = 0;
    virtual IWBObject *getNextWBObject() = 0;
    virtual bool clearAllWBObjects() = 0;
};

#endif // IWBCMD_H
