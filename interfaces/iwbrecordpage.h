#ifndef IWBRECORDPAGE_H
#define IWBRECORDPAGE_H

// The record file of one page: the page's executed commands in order. Changes stay in memory
// until saveFile(); release() drops what was not saved.

#include <QString>

class IWBCmd;

class IWBRecordPage
{
public:
    virtual void release() = 0;
    virtual bool saveFile() = 0;
    virtual void closeFile(bool bSave) = 0;
    virtual bool loadRecPageFile(const QString &strPath) = 0;
    virtual bool createRecPageFile(const QString &strPath) = 0;
    virtual bool setClass(QString strClass) = 0;
    virtual bool getClass(QString &strClass) = 0;
    virtual bool clearAllCmdRecords() = 0;
    virtual IWBCmd *getFirstWBCmd() = 0;
    virtual IWBCmd *getNextWBCmd() = 0;
    virtual IWBCmd *newWBCmd(const QString &strName) = 0;
    virtual bool getWBPageAttribute(const QString &strName, int &nValue) = 0;
    virtual bool getWBPageAttribute(const QString &strName, float &fValue) = 0;
    virtual bool getWBPageAttribute(const QString &strName, QString &strValue) = 0;
    virtual bool setWBPageAttribute(const QString &strName, int nValue) = 0;
    virtual bool setWBPageAttribute(const QString &strName, float fValue) = 0;
    virtual bool setWBPageAttribute(const QString &strName, const QString &strValue) = 0;
};

#endif // IWBRECORDPAGE_H
