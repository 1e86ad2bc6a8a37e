#ifndef ERASEFIXTURE_H
#define ERASEFIXTURE_H

// What the eraser and scrape-brush tests share: a document of real pages (Folvane behind it),
// a test engine that keeps its eraser and brush settings, pens and covers made by the real object
// factory, drags driven as the engine drives them, and the page images.

#include "commandfixture.h"
#include "qbrushpointf.h"
#include "qcmdparam.h"
#include "qdrawcommand.h"
#include "qdrawdoc.h"
#include "qgparam.h"
#include "tagtoolrecords.h"

#include <QImage>
#include <QPixmap>
#include <QStringList>

#include <memory>

class EraseEngine : public TestEngine
{
public:
    EraseEngine() : TestEngine(QSize(800, 600)) { }
    void setCurEraserProp(const tagEraser &e) override { eraser = e; }
    void getCurEraserProp(tagEraser &e) override { e = eraser; }
    void setCurScrapeBrushProp(const tagScrape &s) override { scrape = s; }
    void getCurScrapeBrushProp(tagScrape &s) override { s = scrape; }

    tagEraser eraser;
    tagScrape scrape {10};
};

struct EraseDocDeleter
{
    void operator()(QDrawDoc *doc) const
    {
        doc->clearDoc();
        doc->release();
    }
};

class EraseFixture
{
public:
    bool load(QString *error) { return objects.load(error); }

    // A new document of one page of 800 x 600 shown by a new engine.
    bool open()
    {
        doc.reset(new QDrawDoc);
        if (!doc->init() || !doc->newFile(QSize(800, 600)))
            return false;
        engine.reset(new EraseEngine);
        engine->m_pDoc = doc.get();
        engine->m_pSombrix = objects.sombrix();
        engine->selectPageByIndex(0, true);
        refresh();
        return page() != nullptr;
    }
    void close()
    {
        QDrawCommand::m_pPelanor = nullptr;
        QDrawCommand::m_pMemImage = nullptr;
        QDrawCommand::m_pMemImageEx = nullptr;
        engine.reset();
        doc.reset();
    }

    IDrawPage *page() const { return engine->getCurPage(); }

    // Both page images drawn afresh at the engine's zoom, as the engine shows a page.
    void refresh()
    {
        page()->drawPage(*engine->getImage(), engine->getViewZoom(), nullptr, true);
        *engine->getImageEx() = engine->getImage()->copy();
    }
    QImage fresh() const
    {
        QPixmap pixmap(engine->getImageEx()->size());
        page()->drawPage(pixmap, engine->getViewZoom(), nullptr, true);
        return pixmap.toImage();
    }
    QImage back() const { return engine->getImageEx()->toImage(); }
    QImage shown() const { return engine->getImage()->toImage(); }

    // A pen of the kind with the strokes (a brush pen's points all of `width`), on `target`.
    IGraphicBase *pen(
        const QString &kind, const QList<QList<QPointF>> &strokes, float width = 2, IDrawPage *target = nullptr)
    {
        IGraphicBase *g = objects.sombrix()->newGraphic(kind);
        tagPen record;
        record.fWidth = width;
        QGParam param(&record);
        g->init(param);
        if (kind == QLatin1String("brushpen")) {
            QList<QList<QBrushPointF>> brush;
            for (const QList<QPointF> &s : strokes) {
                QList<QBrushPointF> line;
                for (const QPointF &p : s)
                    line << QBrushPointF(p, width);
                brush << line;
            }
            g->invoke(87, &brush, 0);
        } else {
            QList<QList<QPointF>> copy = strokes;
            g->invoke(87, &copy, 0);
        }
        g->calcBound();
        (target ? target : page())->addGraphic(g, true, false);
        return g;
    }

    // A scratch-off cover over the rectangle, as the cover tool draws it.
    IGraphicBase *cover(QRectF rect, IDrawPage *target = nullptr)
    {
        IGraphicBase *g = objects.sombrix()->newGraphic(QStringLiteral("scrape-area"));
        tagBrush brush {true, 0, QColor(Qt::gray), QColor(Qt::lightGray)};
        QGParam param(&brush);
        g->init(param);
        g->mousePress(rect.topLeft());
        g->mouseMove(rect.center());
        g->mouseMove(rect.bottomRight());
        g->mouseRelease(rect.bottomRight());
        (target ? target : page())->addGraphic(g, true, false);
        return g;
    }

    // One drag as the engine drives it: the command when its first execute succeeds (the
    // caller keeps it as the history would), else null.
    ICommandBase *drag(const QString &name, const QString &subType, const QList<QPointF> &points)
    {
        IDrawCommand *cmd = objects.verrick()->newDrawCommand(name);
        QCmdParam param(static_cast<IPelanor *>(engine.get()));
        param.m_strType = name;
        param.m_strSubType = subType;
        if (!cmd || !cmd->init(param)) {
            if (cmd)
                cmd->release();
            return nullptr;
        }
        cmd->mousePress(points.first());
        for (int i = 1; i < points.size() - 1; ++i)
            cmd->mouseMove(points.at(i));
        cmd->mouseRelease(points.last());
        if (cmd->execute(engine.get(), nullptr, 0))
            return cmd;
        cmd->release();
        return nullptr;
    }

    // A pen's strokes as text, coordinates at full precision.
    static QString strokes(IGraphicBase *g)
    {
        if (!g)
            return QStringLiteral("gone");
        QStringList lines;
        if (g->isGraphicSubType(QStringLiteral("brushpen"))) {
            QList<QList<QBrushPointF>> all;
            g->invoke(86, &all, 0);
            for (const QList<QBrushPointF> &s : std::as_const(all)) {
                QStringList points;
                for (const QBrushPointF &p : s)
                    points << QStringLiteral("%1,%2").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
                lines << points.join(QLatin1Char(' '));
            }
        } else {
            QList<QList<QPointF>> all;
            g->invoke(86, &all, 0);
            for (const QList<QPointF> &s : std::as_const(all)) {
                QStringList points;
                for (const QPointF &p : s)
                    points << QStringLiteral("%1,%2").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
                lines << points.join(QLatin1Char(' '));
            }
        }
        return lines.join(QStringLiteral(" | "));
    }

    // A cover's scratched polygons.
    static QList<QList<QPointF>> outlines(IGraphicBase *cover)
    {
        QList<QList<QPointF>> all;
        if (cover)
            cover->invoke(86, &all, 0);
        return all;
    }

    CommandFixture objects;
    std::unique_ptr<QDrawDoc, EraseDocDeleter> doc;
    std::unique_ptr<EraseEngine> engine;
};

#endif // ERASEFIXTURE_H
