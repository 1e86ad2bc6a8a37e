#ifndef DRAWINGFIXTURE_H
#define DRAWINGFIXTURE_H

// What the drawing tests share: the real object factory loaded from the private application
// folder, the class-wide members of the page set as the engine sets them, and small helpers
// that make objects by pointer.

#include "fakecommands.h"
#include "igraphicbase.h"
#include "isombrix.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "qgparam.h"
#include "qmodulelibrary.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointF>

class DrawingFixture
{
public:
    ~DrawingFixture() { unload(); }

    // Loads Sombrix and sets the page's class-wide factories; false with a reason otherwise.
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

    // A new document of one page whose folder the pages write to, as the engine sets it; null
    // when it cannot be made.
    static QDrawDoc *newDocument(QSize size)
    {
        auto *doc = new QDrawDoc;
        if (!doc->init() || !doc->newFile(size)) {
            doc->release();
            return nullptr;
        }
        QDrawPage::m_strCurDocPath = doc->getDocPath();
        return doc;
    }

    // A filled rectangle dragged from one corner to the other.
    IGraphicBase *rectangle(QPointF from, QPointF to, QColor fill = Qt::blue) const
    {
        IGraphicBase *g = m_pSombrix->newGraphic(QStringLiteral("rectangle"));
        tagShap shap;
        shap.pen.fWidth = 2;
        shap.pen.color = Qt::black;
        shap.brush.bFill = true;
        shap.brush.fillColor = fill;
        QGParam param(&shap);
        g->init(param);
        g->mousePress(from);
        g->mouseMove((from + to) / 2);
        g->mouseMove(to);
        g->mouseRelease(to);
        return g;
    }
    // A freehand stroke through the points.
    IGraphicBase *stroke(const QList<QPointF> &points, QColor color = Qt::red) const
    {
        IGraphicBase *g = m_pSombrix->newGraphic(QStringLiteral("normalpen"));
        tagPen pen;
        pen.fWidth = 4;
        pen.color = color;
        QGParam param(&pen);
        g->init(param);
        g->mousePress(points.first());
        for (int i = 1; i < points.size(); ++i)
            g->mouseMove(points.at(i));
        g->mouseRelease(points.last());
        return g;
    }

private:
    QModuleLibrary m_library {QStringLiteral("Sombrix")};
    ISombrix *m_pSombrix = nullptr;
    FakeVerrick m_verrick;
};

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

inline QImage pageImage(IDrawPage *page, float zoom)
{
    const QSize size = page->getPageSize() * zoom;
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    page->drawPage(pixmap, zoom, nullptr, true);
    return pixmap.toImage();
}

#endif // DRAWINGFIXTURE_H
