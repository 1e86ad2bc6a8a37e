#ifndef QPAGECMDMODIFY_H
#define QPAGECMDMODIFY_H

#include "icommandbase.h"

// The document history's marker for a command kept in a page's record: it names the page.
// It does nothing itself and is never written.
class QPageCmdModify : public IPageCommand
{
public:
    explicit QPageCmdModify(int pageId) : m_nPageId(pageId) { }
    virtual ~QPageCmdModify() = default;

    bool init(QCmdParam &) override { return true; }
    void release() override { delete this; }
    int getCommandLever() override { return 0; }
    QString getCommandType() const override { return QStringLiteral("modify-page"); }
    bool isCommandType(const QString &type) override { return type == QLatin1String("modify-page"); }
    ICommandBase *clone() override { return new QPageCmdModify(m_nPageId); }
    bool execute(IPelanor *, void *, unsigned int) override { return false; }
    bool unexecute(IPelanor *, void *, unsigned int) override { return false; }
    int invoke(unsigned int, void *, unsigned int) override { return 0; }
    QRectF getUpdateRect() override { return QRectF(0, 0, 0, 0); }
    void replay(QReplayParam *, QList<int> *) override { }
    bool save(tagIoParam *) override { return false; }
    bool read(tagIoParam *) override { return false; }
    int getPageId() override { return m_nPageId; }

private:
    int m_nPageId;
};

#endif // QPAGECMDMODIFY_H
