#ifndef COMMANDFIXTURE_H
#define COMMANDFIXTURE_H

// What the command tests share: the real object factory loaded from the private application
// folder, a real page, the real command factory as the pages' command maker, and helpers that
// make objects by pointer.

#include "igraphicbase.h"
#include "isombrix.h"
#include "qdrawpage.h"
#include "qgparam.h"
#include "qmodulelibrary.h"
#include "qverrick.h"
#include "testengine.h"

#include <QList>
#include <QPointF>

class CommandFixture
{
public:
    ~CommandFixture() { unload(); }

    bool load(QString *error)
    {
        if (!m_library.load()) {
            *error = m_library.errorString();
            return false;
        }
        const auto entry = m_library.entryPoint<ISombrix *(*)()>();
        m_pSombrix = entry ? entry() : nullptr;
        if (!m_pSombrix) {
            *error = QStringLiteral("Sombrix has no factory");
            return false;
        }
        QDrawPage::m_pSombrix = m_pSombrix;
        QDrawPage::m_pVerrick = &m_verrick;
        return true;
    }
    void unload()
    {
        QDrawPage::m_pSombrix = nullptr;
        QDrawPage::m_pVerrick = nullptr;
        if (m_pSombrix)
            m_pSombrix->release();
        m_pSombrix = nullptr;
    }
    ISombrix *sombrix() const { return m_pSombrix; }
    IVerrick *verrick() { return &m_verrick; }

    // A test engine with the object factory, over the page and the selection (either may be null).
    TestEngine *newEngine(IDrawPage *page, IFocusGraphicsMgr *focus) const
    {
        auto *engine = new TestEngine;
        engine->m_pPage = page;
        engine->m_pSombrix = m_pSombrix;
        engine->m_pFocus = focus;
        return engine;
    }

    IGraphicBase *rectangle(QPointF from, QPointF to) const
    {
        IGraphicBase *g = m_pSombrix->newGraphic(QStringLiteral("rectangle"));
        tagShap shap;
        shap.pen.fWidth = 2;
        shap.brush.bFill = true;
        shap.brush.fillColor = Qt::blue;
        QGParam param(&shap);
        g->init(param);
        g->mousePress(from);
        g->mouseMove((from + to) / 2);
        g->mouseMove(to);
        g->mouseRelease(to);
        return g;
    }

private:
    QModuleLibrary m_library {QStringLiteral("Sombrix")};
    ISombrix *m_pSombrix = nullptr;
    QVerrick m_verrick;
};

// A fresh page of 800 x 600 with the page's parts, owned by the caller.
inline QDrawPage *newPage()
{
    auto *page = new QDrawPage(true);
    page->setPageSize(QSize(800, 600));
    return page;
}

// The z-order of a page as its ids, bottom first.
inline QList<int> idsOf(IDrawPage *page)
{
    QList<IGraphicBase *> all;
    page->getAllGraphics(all, false);
    QList<int> ids;
    for (IGraphicBase *g : std::as_const(all))
        ids.append(g->getGraphicID());
    return ids;
}

#endif // COMMANDFIXTURE_H
