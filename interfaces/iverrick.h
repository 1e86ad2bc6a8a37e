#ifndef IVERRICK_H
#define IVERRICK_H

#include <QString>

class ICommandBase;
class IDrawCommand;
class IPageCommand;

// The command factory of Verrick.so: new, uninitialised commands by type name, owned by the
// caller. The slot order is part of the contract between plug-ins: never reorder.
class IVerrick
{
public:
    virtual void release() = 0;
    // Tries the drawing, then the edit, then the page commands; null when no command has the name.
    virtual ICommandBase *newCommand(const QString &name) = 0;
    virtual IPageCommand *newPageCommand(const QString &name) = 0;
    virtual IDrawCommand *newDrawCommand(const QString &name) = 0;
    virtual ICommandBase *newEditCommand(const QString &name) = 0;

protected:
    ~IVerrick() = default;
};

#endif // IVERRICK_H
