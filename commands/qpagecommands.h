#ifndef QPAGECOMMANDS_H
#define QPAGECOMMANDS_H

#include "qpagecommand.h"

#include <QString>

class IDrawDoc;
class IDrawPage;
class IPelanor;

// The five commands that change the document's page list. Each tells the page observer what
// happened and makes the affected page current. A page that is out of the document (an undone
// new or cloned page, a deleted page) belongs to its command until it goes back.

// A page command that holds a page while it is out of the document, at the index it goes back
// to; the index comes with the parameter.
class QPageCmdHolding : public QPageCommand
{
public:
    ~QPageCmdHolding() override;
    bool init(QCmdParam &param) override;
    void release() override { delete this; }

protected:
    // Holds the page taken out of the document and tells the observer; false without a page.
    bool holdRemoved(IPelanor *engine, IDrawPage *page);
    // Puts the held page back at its index; false (the page still held) when there is none or
    // the document refuses it.
    bool insertHeld(IDrawDoc *doc);
    // Tells the observer of the page inserted at the index and makes it current.
    void showInserted(IPelanor *engine, bool refresh);

    int m_nIndex = -1;
    IDrawPage *m_pPage = nullptr;
};

class QPageCmdNew : public QPageCmdHolding
{
public:
    QString getCommandType() const override { return QStringLiteral("new-page"); }
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
};

class QPageCmdDelete : public QPageCmdHolding
{
public:
    QString getCommandType() const override { return QStringLiteral("delete-page"); }
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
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

class QPageCmdClone : public QPageCmdHolding
{
public:
    QString getCommandType() const override { return QStringLiteral("clone-page"); }
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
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
