#ifndef QPAGECOMMANDS_H
#define QPAGECOMMANDS_H

#include "qpagecommand.h"

#include <QString>

class IDrawDoc;
class IDrawPage;

// The five commands that change the document's page list. Each tells the page observer what
// happened and makes the affected page current. A page that is out of the document (an undone
// new or cloned page, a deleted page) belongs to its command until it goes back.

class QPageCmdNew : public QPageCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override;
    QString getCommandType() const override { return QStringLiteral("new-page"); }
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;

private:
    int m_nIndex = -1;
    IDrawPage *m_pPage = nullptr;
};

class QPageCmdDelete : public QPageCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override;
    QString getCommandType() const override { return QStringLiteral("delete-page"); }
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;

private:
    int m_nIndex = -1;
    IDrawPage *m_pPage = nullptr;
};

class QPageCmdTitle : public QPageCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override;
    QString getCommandType() const override { return QStringLiteral("rename-page"); }
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;

private:
    QString m_strOldTitle;
    QString m_strNewTitle;
};

class QPageCmdClone : public QPageCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override;
    QString getCommandType() const override { return QStringLiteral("clone-page"); }
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;

private:
    int m_nIndex = -1;
    IDrawPage *m_pPage = nullptr;
};

class QPageCmdAdjust : public QPageCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override;
    QString getCommandType() const override { return QStringLiteral("adjust-page"); }
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;

private:
    int m_nFrom = -1;
    int m_nTo = -1;
};

#endif // QPAGECOMMANDS_H
