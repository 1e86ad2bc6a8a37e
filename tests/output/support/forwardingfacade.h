#ifndef FORWARDINGFACADE_H
#define FORWARDINGFACADE_H

#include "stubfacadebase.h"

#include <QMap>
#include <climits>

// Hands the printing code the real drawing core, with a chosen current page index or page
// sizes in place of the core's own where a case needs a state the core does not offer, and
// counts the printing brackets.
class ForwardingFacade final : public StubDrawFacadeBase
{
public:
    explicit ForwardingFacade(IDrawFacade *real) : m_pReal(real) { }

    static constexpr int AskTheCore = INT_MIN;
    int curPageIndex = AskTheCore;
    int pagesCount = AskTheCore;
    QMap<int, QSize> pageSizes;
    int begun = 0;
    int ended = 0;
    // The core cannot have every page (held back for want of room): the bracket is refused.
    bool refusePrint = false;

    IOptionsMgr *getOptionsMgr() override { return m_pReal->getOptionsMgr(); }
    QString getFilePathName() const override { return m_pReal->getFilePathName(); }
    int getPagesCount() override { return pagesCount == AskTheCore ? m_pReal->getPagesCount() : pagesCount; }
    QSize getPageSize(int index) override
    {
        return pageSizes.contains(index) ? pageSizes.value(index) : m_pReal->getPageSize(index);
    }
    int getCurPageIndex() override { return curPageIndex == AskTheCore ? m_pReal->getCurPageIndex() : curPageIndex; }
    const QList<IDrawPage *> &getPagesList() const override { return m_pReal->getPagesList(); }
    bool beginPrint() override
    {
        ++begun;
        return !refusePrint && m_pReal->beginPrint();
    }
    bool endPrint() override
    {
        ++ended;
        return m_pReal->endPrint();
    }

private:
    IDrawFacade *m_pReal;
};

#endif // FORWARDINGFACADE_H
