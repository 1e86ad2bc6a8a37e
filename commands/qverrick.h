#ifndef QVERRICK_H
#define QVERRICK_H

#include "iverrick.h"

// The command factory: a new, uninitialised command for each name of its tables, compared
// exactly (capitals count). Names whose commands this plug-in does not carry give null.
class QVerrick : public IVerrick
{
public:
    QVerrick() = default;
    virtual ~QVerrick() = default;

    void release() override;
    ICommandBase *newCommand(const QString &name) override;
    IPageCommand *newPageCommand(const QString &name) override;
    IDrawCommand *newDrawCommand(const QString &name) override;
    ICommandBase *newEditCommand(const QString &name) override;
};

#endif // QVERRICK_H
