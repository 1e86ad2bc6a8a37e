#ifndef IEXTENDTOOL_H
#define IEXTENDTOOL_H

#include <QString>

class QWidget;

// A screen tool as the storage drives it. Tools are widgets too and are deleted as widgets, never
// through this interface.
class IExtendTool
{
public:
    virtual int run() = 0;
    virtual int initialize(QWidget *parent, QWidget *mainWindow) = 0;
    virtual int invoke(unsigned int, unsigned int, long) = 0;
    virtual void release() = 0;
    virtual void getExtendToolDescribe(QString, int, QString, int) = 0;
    virtual QString getClassCLSID() = 0;
    virtual bool canUnLoadExtendTool() = 0;
    virtual void shutDown() = 0;
    virtual void optionDlg() = 0;

protected:
    ~IExtendTool() = default;
};

#endif // IEXTENDTOOL_H
