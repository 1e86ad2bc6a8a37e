#ifndef EDITENGINE_H
#define EDITENGINE_H

// The edit commands as the program runs them: the real engine (its command path, history,
// selection and graphics clipboard) started from the private application folder that holds the
// built Verrick.so, Sombrix.so and Folvane.so, with its view shown on the offscreen platform.
// The engine's subclass answers the rich-text conversion with a fixed text and records what an
// image paste hands to the document.

#include "icommandbase.h"
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "isombrix.h"
#include "iverrick.h"
#include "qcmdparam.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "qgparam.h"
#include "qpelanor.h"
#include "qreplayparam.h"
#include "sharedtypes.h"
#include "tagresourceitem.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFileInfo>
#include <QThread>
#include <QWidget>
#include <QtTest>

class TestPelanor : public QPelanor
{
public:
    bool getClipFormatText(QString &text, QRect &rect) override
    {
        ++clipTextCalls;
        if (!clipTextAnswers)
            return false;
        text = clipSvg;
        rect = clipRect;
        return true;
    }
    bool insertResourceFile(tagResourceItem *item, bool ordinary) override
    {
        insertedTypes.append(item->nType);
        insertedPaths.append(item->strSourcePath);
        insertedFileExisted.append(QFileInfo::exists(item->strSourcePath));
        return QPelanor::insertResourceFile(item, ordinary);
    }

    bool clipTextAnswers = false;
    QString clipSvg;
    QRect clipRect;
    int clipTextCalls = 0;
    QList<int> insertedTypes;
    QStringList insertedPaths;
    QList<bool> insertedFileExisted;
};

class EditEngine
{
public:
    ~EditEngine() { close(); }

    bool open(QString *error)
    {
        engine = new TestPelanor;
        engine->initialize();
        if (!engine->getSombrix() || !engine->getVerrick()) {
            *error = QStringLiteral("the object or command plug-in did not load");
            return false;
        }
        view = new QWidget;
        view->resize(800, 600);
        view->show();
        engine->setViewWidget(view);
        if (engine->newFile(QSize(800, 600)) != 0) {
            *error = QStringLiteral("no document");
            return false;
        }
        return true;
    }
    void close()
    {
        if (engine) {
            engine->release();
            delete engine;
            engine = nullptr;
        }
        delete view;
        view = nullptr;
    }

    IDrawPage *page() const { return engine->getCurPage(); }
    QDrawDoc *doc() const { return static_cast<QDrawDoc *>(engine->getDrawDoc()); }
    IFocusGraphicsMgr *focus() const { return engine->getFocusGraphicsMgr(); }
    ISombrix *sombrix() const { return engine->getSombrix(); }

    // A filled rectangle from one corner to the other, on top of the page with a new id.
    IGraphicBase *rectangle(QPointF from, QPointF to, QColor fill = Qt::blue) const
    {
        IGraphicBase *g = sombrix()->newGraphic(QStringLiteral("rectangle"));
        tagShap shap;
        shap.pen.fWidth = 2;
        shap.brush.bFill = true;
        shap.brush.fillColor = fill;
        QGParam param(&shap);
        g->init(param);
        g->mousePress(from);
        g->mouseMove((from + to) / 2);
        g->mouseMove(to);
        g->mouseRelease(to);
        page()->addGraphic(g, true, false);
        return g;
    }
    IGraphicBase *shape(const QString &type, QPointF from, QPointF to, QColor fill = Qt::blue) const
    {
        IGraphicBase *g = sombrix()->newGraphic(type);
        tagShap shap;
        shap.pen.fWidth = 2;
        shap.brush.bFill = true;
        shap.brush.fillColor = fill;
        QGParam param(&shap);
        g->init(param);
        g->mousePress(from);
        g->mouseMove((from + to) / 2);
        g->mouseMove(to);
        g->mouseRelease(to);
        page()->addGraphic(g, true, false);
        return g;
    }

    void select(const QList<IGraphicBase *> &graphics) const
    {
        focus()->clear();
        for (IGraphicBase *g : graphics)
            focus()->addFocusGraphic(g, page());
    }

    // The engine's menu path: init with the parameter, execute, keep in the history on true.
    bool run(const QString &name, const QString &subType = QString(), void *data = nullptr, int value = 0,
        bool intValue = false)
    {
        QCmdParam param(engine);
        param.m_strType = name;
        param.m_strSubType = subType.isEmpty() ? name : subType;
        if (intValue)
            param.setIntValue(value);
        else
            param.setData(data);
        return engine->executeCommand(name, &param, 0);
    }

    // The page written into the working folder and unloaded, then loaded again, as when another
    // page becomes current and this one comes back. False unless the page let its objects and
    // record go in between: all it holds afterwards was read from its files.
    bool reload() const
    {
        auto *drawPage = dynamic_cast<QDrawPage *>(page());
        return drawPage && doc()->detachPage(drawPage, 7) && drawPage->isUnloaded() && doc()->attachPage(drawPage, 7);
    }

    // Everything a step may change on the page, one line per object, bottom first.
    QString state() const { return stateOf(page()); }
    static QString describe(IGraphicBase *g)
    {
        tagHyperlink link;
        const bool hasLink = g->getHyperlink(&link);
        // A text by what it shows: a stored and read-back SVG text may be laid out differently.
        QString text;
        if (g->isGraphicSubType(QStringLiteral("text"))) {
            QString svg;
            g->invoke(97, &svg, 0);
            QDomDocument dom;
            text = dom.setContent(svg) ? dom.documentElement().text() : svg;
        }
        QString members;
        if (g->isGraphicSubType(QStringLiteral("group"))) {
            QList<IGraphicBase *> inside;
            g->invoke(103, &inside, 0);
            QStringList parts;
            for (IGraphicBase *m : std::as_const(inside))
                parts.append(describe(m));
            members = " [" + parts.join(" | ") + "]";
        }
        const QRectF b = g->getGraphicBound();
        return QStringLiteral("%1 %2 t(%3,%4) s(%5,%6) a%7 f%8%9 l%10 link%11:%12:%13 stroke%14 fill%15 w%16 %17 "
                              "b(%18,%19,%20,%21) caps%23,%24 o%25%22")
            .arg(g->getGraphicID())
            .arg(g->getGraphicSubType())
            .arg(g->getTranslate().x(), 0, 'f', 2)
            .arg(g->getTranslate().y(), 0, 'f', 2)
            .arg(g->getScaleRate().width(), 0, 'f', 3)
            .arg(g->getScaleRate().height(), 0, 'f', 3)
            .arg(g->getRotateAngle(), 0, 'f', 2)
            .arg(g->isHFlip())
            .arg(g->isVFlip())
            .arg(g->isLock())
            // No link record and a link of kind 0 both mean no link; a stored page keeps only the first.
            .arg(hasLink && link.nKind != 0 ? link.nKind : 0)
            .arg(link.nKind != 0 ? link.strTarget : QString())
            .arg(link.nKind != 0 ? link.nArea : 0)
            .arg(g->getPenColor().name(QColor::HexArgb))
            .arg(g->getFillColor().name(QColor::HexArgb))
            .arg(g->getPenWidth())
            .arg(text)
            .arg(b.x(), 0, 'f', 2)
            .arg(b.y(), 0, 'f', 2)
            .arg(b.width(), 0, 'f', 2)
            .arg(b.height(), 0, 'f', 2)
            .arg(members)
            .arg(int(g->getStartCapStyle()))
            .arg(int(g->getEndCapStyle()))
            .arg(g->getOpacity(), 0, 'f', 3);
    }

    QList<int> ids() const
    {
        QList<IGraphicBase *> all;
        page()->getAllGraphics(all, false);
        QList<int> out;
        for (IGraphicBase *g : std::as_const(all))
            out.append(g->getGraphicID());
        return out;
    }
    QList<int> selectedIds() const
    {
        QList<int> out;
        focus()->getFocusGraphicsID(out, true);
        return out;
    }

    // A command made by the factory and initialised as the engine does it, not yet executed.
    ICommandBase *command(const QString &name, const QString &subType = QString(), void *data = nullptr) const
    {
        ICommandBase *cmd = engine->getVerrick()->newEditCommand(name);
        if (!cmd)
            return nullptr;
        QCmdParam param(engine);
        param.m_strType = name;
        param.m_strSubType = subType.isEmpty() ? name : subType;
        param.setData(data);
        cmd->init(param);
        return cmd;
    }

    // The command's replay on a worker thread over `temp`; true when every repaint request
    // reached the view on the GUI thread.
    bool replayOn(ICommandBase *cmd, IDrawPage *temp, QList<int> *filter = nullptr) const
    {
        QReplayParam replay;
        replay.init(view, false, {}, 1.0f);
        replay.setDelay(1);
        replay.setPelanor(engine);
        replay.resizeImage(QSize(800, 600));
        replay.getMemImage()->fill(Qt::white);
        replay.setTempPage(temp);
        QThread *thread = QThread::create([cmd, &replay, filter] { cmd->replay(&replay, filter); });
        thread->start();
        const bool finished = QTest::qWaitFor([thread] { return thread->isFinished(); }, 20000);
        if (!finished)
            thread->wait();
        delete thread;
        QCoreApplication::processEvents();
        return finished;
    }

    // Every object of a page described, as state() does.
    static QString stateOf(IDrawPage *page)
    {
        QList<IGraphicBase *> all;
        page->getAllGraphics(all, false);
        QStringList lines;
        for (IGraphicBase *g : std::as_const(all))
            lines.append(describe(g));
        return lines.join('\n');
    }

    TestPelanor *engine = nullptr;
    QWidget *view = nullptr;
};

#endif // EDITENGINE_H
