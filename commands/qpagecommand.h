#ifndef QPAGECOMMAND_H
#define QPAGECOMMAND_H

#include "icommandbase.h"

#include <QRectF>

// Base of the commands that change the document's list of pages. They live in the document's
// history, are never written into a page record and never copied.
class QPageCommand : public IPageCommand
{
public:
    QPageCommand() = default;
    virtual ~QPageCommand() = default;

    bool init(QCmdParam &) override { return true; }
    void release() override { }
    int getCommandLever() override { return 0; }
    bool isCommandType(const QString &type) override { return getCommandType() == type; }
    ICommandBase *clone() override { return nullptr; }
    int invoke(unsigned int, void *, unsigned int) override { return 0; }
    QRectF getUpdateRect() override { return QRectF(0, 0, 0, 0); }
    void replay(QReplayParam *, QList<int> *) override { }
    bool save(tagIoParam *) override { return false; }
    bool read(tagIoParam *) override { return false; }
    int getPageId() override { return m_nPageId; }

protected:
    int m_nPageId = -1;
};

#endif // QPAGECOMMAND_H
