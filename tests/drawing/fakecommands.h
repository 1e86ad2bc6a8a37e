#ifndef FAKECOMMANDS_H
#define FAKECOMMANDS_H

// A stand-in for the command plug-in: commands that only carry their type name, write it as
// their record element's class and read it back. Enough for the history and the page record.

#include "icommandbase.h"
#include "iverrick.h"
#include "iwbcmd.h"
#include "tagioparam.h"

#include <QStringList>

class FakeCommand : public IPageCommand
{
public:
    explicit FakeCommand(const QString &type, int level = 1) : m_strType(type), m_nLevel(level) { ++s_nAlive; }
    virtual ~FakeCommand() { --s_nAlive; }

    // Commands alive right now: the history and the records must release every one.
    static int s_nAlive;

    bool init(QCmdParam &) override { return true; }
    void release() override { delete this; }
    int getCommandLever() override { return m_nLevel; }
    QString getCommandType() const override { return m_strType; }
    bool isCommandType(const QString &type) override { return type == m_strType; }
    ICommandBase *clone() override { return new FakeCommand(m_strType, m_nLevel); }
    bool execute(IPelanor *, void *, unsigned int) override { return true; }
    bool unexecute(IPelanor *, void *, unsigned int) override { return true; }
    int invoke(unsigned int, void *, unsigned int) override { return 0; }
    QRectF getUpdateRect() override { return QRectF(); }
    void replay(QReplayParam *, QList<int> *) override { }
    bool save(tagIoParam *io) override
    {
        auto *element = static_cast<IWBCmd *>(io->pNode);
        return element && element->setClass(m_strType);
    }
    bool read(tagIoParam *io) override { return io->pNode != nullptr; }
    int getPageId() override { return -1; }

private:
    QString m_strType;
    int m_nLevel;
};

inline int FakeCommand::s_nAlive = 0;

class FakeVerrick : public IVerrick
{
public:
    void release() override { }
    ICommandBase *newCommand(const QString &name) override
    {
        if (isPageCommand(name))
            return newPageCommand(name);
        return QStringList {"pen", "new", "clear", "translate"}.contains(name) ? new FakeCommand(name) : nullptr;
    }
    IPageCommand *newPageCommand(const QString &name) override
    {
        return isPageCommand(name) ? new FakeCommand(name, 0) : nullptr;
    }
    IDrawCommand *newDrawCommand(const QString &) override { return nullptr; }
    ICommandBase *newEditCommand(const QString &name) override { return newCommand(name); }

private:
    static bool isPageCommand(const QString &name) { return name.endsWith(QLatin1String("-page")); }
};

#endif // FAKECOMMANDS_H
