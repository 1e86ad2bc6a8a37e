#ifndef ICOMMANDBASE_H
#define ICOMMANDBASE_H

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class IPelanor;
class QCmdParam;
class QReplayParam;
struct tagIoParam;

// Every undoable change is a command. Commands are made by the command factory, driven by the
// engine, kept by the document history and the page records, and end only through release().
// Level 1: the command changes the inside of one page and lives in that page's record; level 0:
// it changes the document's page list and lives in the document's history. The slot order is
// part of the contract between plug-ins: never reorder.
class ICommandBase
{
public:
    virtual bool init(QCmdParam &param) = 0;
    virtual void release() = 0;
    virtual int getCommandLever() = 0;
    virtual QString getCommandType() const = 0;
    virtual bool isCommandType(const QString &type) = 0;
    // Null for commands that cannot be copied.
    virtual ICommandBase *clone() = 0;
    // Flag 2: the command runs again from redo.
    virtual bool execute(IPelanor *engine, void *data, unsigned int flags) = 0;
    virtual bool unexecute(IPelanor *engine, void *data, unsigned int flags) = 0;
    virtual int invoke(unsigned int id, void *data, unsigned int param) = 0;
    virtual QRectF getUpdateRect() = 0;
    // A null id list replays every object.
    virtual void replay(QReplayParam *param, QList<int> *ids) = 0;
    virtual bool save(tagIoParam *io) = 0;
    virtual bool read(tagIoParam *io) = 0;

protected:
    ~ICommandBase() = default;
};

// A command that follows a drag with the pointer.
class IDrawCommand : public ICommandBase
{
public:
    virtual void mousePress(QPointF point) = 0;
    virtual void mouseMove(QPointF point) = 0;
    virtual void mouseRelease(QPointF point) = 0;
    // Seconds of the day at which the command was made; 0 when it keeps none.
    virtual unsigned int getExeTime() = 0;

protected:
    ~IDrawCommand() = default;
};

// A command that concerns one page as a whole.
class IPageCommand : public ICommandBase
{
public:
    // -1 before the first execute.
    virtual int getPageId() = 0;

protected:
    ~IPageCommand() = default;
};

#endif // ICOMMANDBASE_H
