/*
 * Declares a handle on one XML element, with typed access to its attributes and calls that wrap
 * its children. The wrappers it returns are heap objects that the caller ends with release().
 * Failure is reported by false or a null pointer, so results have to be tested before use.
 */
#ifndef QWBCMD_H
#define QWBCMD_H

#include "iwbcmd.h"

#include <QDomNode>

class QXmlStream;

// One command element inside a record file that the record page owns. Nested commands and
// object elements share one child position.
class QWBCmd : public IWBCmd
{
public:
    QWBCmd(QXmlStream *pXmlStream, QDomNode node);

    void release() override;
    bool setClass(const QString &strClass) override;
    bool getClass(QString &strClass) override;
    bool setListGraphicsId(const QList<int> &ids) override;
    // Appends to ids; clear the list first to get only this element's.
    bool getListGraphicsId(QList<int> &ids) override;
    bool setSizeFList(const QString &strName, const QList<QSizeF> &sizes) override;
    bool getSizeFList(const QString &strName, QList<QSizeF> &sizes) override;
    bool setPointFList(const QString &strName, const QList<QPointF> &points) override;
    bool getPointFList(const QString &strName, QList<QPointF> &points) override;
    bool getIntList(const QString &strName, QList<int> &values) override;
    bool setIntList(const QString &strName, QList<int> &values) override;
    bool setTransform(
        QPointF ptTranslate, QSizeF szScale, float fAngle, bool bHFlip, bool bVFlip, QPointF ptCenter) override;
    bool getTransform(QPointF &ptTranslate, QSizeF &szScale, float &fAngle, bool &bHFlip, bool &bVFlip) override;
    bool setWBCmdAttribute(const QString &strName, int nValue) override;
    bool setWBCmdAttribute(const QString &strName, float fValue) override;
    bool setWBCmdAttribute(const QString &strName, const QString &strValue) override;
    bool getWBCmdAttribute(const QString &strName, int &nValue) override;
    bool getWBCmdAttribute(const QString &strName, float &fValue) override;
    bool getWBCmdAttribute(const QString &strName, QString &strValue) override;
    IWBCmd *newWBCmd(const QString &strName) override;
    IWBCmd *getFirstWBCmd() override;
    IWBCmd *getNextWBCmd() override;
    bool clearAllWBCmd() override;
    IWBCmd *getWBCmd(const QString &strName) override;
    IWBObject *newWBObject(const QString &strName) override;
    IWBObject *getFirstWBObject() override;
    IWBObject *getNextWBObject() override;
    bool clearAllWBObjects() override;
    virtual ~QWBCmd();

private:
    bool hasElement() const;
    // The attribute's text when it exists; false leaves strText alone.
    bool readText(const QString &strName, QString &strText) const;
    QDomNode firstChild();
    QDomNode nextChild();
    QDomNode newChild(const QString &strName);

    // Borrowed: the destructor leaves it alone, so it has to outlive this object and the child
    // wrappers made from it.
    QXmlStream *m_pXmlStream;
    // A QDomNode shares its data with the document, so writes through this copy change the
    // document itself.
    QDomNode m_node;
    // The child the walk reached last; null before the first step, past the end and after
    // clearAllWBCmd().
    QDomNode m_curNode;
};

#endif // QWBCMD_H
