#ifndef QDRAWCMDPAGEDRAG_H
#define QDRAWCMDPAGEDRAG_H

#include "qdrawcommand.h"

#include <QList>

class IDrawPage;
class IGraphicBase;

// Base of the drags that change objects of the page they began on (the eraser and the scrape
// brush): the page of the press, the ids of the changed objects and those objects as they were
// before the drag.
class QDrawCmdPageDrag : public QDrawCommand
{
public:
    void release() override { delete this; }
    int invoke(unsigned int, void *, unsigned int) override { return 0; }

    const QList<int> &graphicsIds() const { return m_listGraphicsId; }
    const QList<IGraphicBase *> &oldGraphics() const { return m_listOldGraphics; }

protected:
    // Releases the objects (null entries are skipped) and empties the list.
    static void releaseAll(QList<IGraphicBase *> &graphics);
    // Keeps the page of the press and drops the objects kept from an earlier drag.
    void pressOn(IDrawPage *page);
    // The page the drag began on, or null when the current page is another one by now.
    IDrawPage *dragPage() const;

    QList<int> m_listGraphicsId;
    QList<IGraphicBase *> m_listOldGraphics;

private:
    // The page and its id at the press: compared with, never dereferenced after it changed.
    IDrawPage *m_pPressPage = nullptr;
    int m_nPressPageId = -1;
};

#endif // QDRAWCMDPAGEDRAG_H
