#ifndef IDRAWDOC_H
#define IDRAWDOC_H

#include "sharedtypes.h"

#include <QSize>
#include <QString>

class ICommandBase;
class IDrawPage;

// The open document as the commands see it: its pages by position and id, their loading and
// unloading, the document-wide history and the resource registry. Positions count only pages
// not flagged deleted. The slot order is part of the contract between plug-ins: never reorder.
class IDrawDoc
{
public:
    virtual void setPageDefaultSize(QSize size) = 0;
    virtual QSize getPageDefaultSize() = 0;
    virtual IDrawPage *insertPage(int index, QSize size) = 0;
    // The document owns the page afterwards.
    virtual bool insertPage(int index, IDrawPage *page, bool newId) = 0;
    virtual bool deletePageByIndex(int index) = 0;
    virtual bool deletePageById(int id) = 0;
    // The caller owns the page returned.
    virtual IDrawPage *removePageByIndex(int index) = 0;
    virtual IDrawPage *removePageById(int id) = 0;
    virtual int getPagesCount() = 0;
    virtual bool adjustPageIndex(int from, int to) = 0;
    virtual IDrawPage *getPageByIndex(int index, bool attach) = 0;
    virtual IDrawPage *getPageById(int id, bool attach) = 0;
    virtual int getPageIndexById(int id) = 0;
    // Modes: 1 content, 2 record, 4 thumbnail file; detach 0 writes back and keeps the page
    // loaded, 2222 unloads as 7 without writing the thumbnail file.
    virtual bool attachPage(IDrawPage *page, unsigned int mode) = 0;
    virtual bool detachPage(IDrawPage *page, unsigned int mode) = 0;
    virtual bool pushCmd(ICommandBase *cmd, IDrawPage *page, bool clearRedo) = 0;
    virtual ResType queryResource(const QString &file, QString &storedPath, ResType type) = 0;

protected:
    ~IDrawDoc() = default;
};

#endif // IDRAWDOC_H
