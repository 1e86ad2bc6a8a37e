// A small stand-in for the command plug-in, built as a module that the engine tests place into
// their private application folder under the name Verrick.so. Its draw command does what the
// engine relies on from the real new-graphic command: it makes a graphic of the tool's sub
// type from the engine's pen, draws the stroke into the page image while it is dragged, adds
// the graphic to the page (or joins it to the current graphic) when executed, and takes it
// out again on undo. Every made command is counted, so tests can see what the engine asked for.
#include "icommandbase.h"
#include "idrawpage.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "isombrix.h"
#include "iverrick.h"
#include "qcmdparam.h"
#include "qgparam.h"
#include "sharedtypes.h"

#include <QPixmap>
#include <QStringList>
#include <QTime>

namespace {

// Names asked for, in order; read by the tests through the exported probe below.
QStringList g_asked;
// When set, the next draw command fails its init.
bool g_failInit = false;
// Calls that reached a command after its init had failed.
int g_drivenAfterFailedInit = 0;

class FakeNewCommand final : public IDrawCommand
{
public:
    virtual ~FakeNewCommand() = default;
    bool init(QCmdParam &param) override
    {
        if (g_failInit) {
            g_failInit = false;
            m_bInitFailed = true;
            return false;
        }
        m_pEngine = static_cast<IPelanor *>(param.m_pOwner);
        m_strSubType = param.m_strSubType;
        return m_pEngine && m_pEngine->getSombrix();
    }
    void release() override
    {
        if (m_pGraphic && !m_bOnPage)
            m_pGraphic->release();
        delete this;
    }
    int getCommandLever() override { return 1; }
    QString getCommandType() const override { return QStringLiteral("new"); }
    bool isCommandType(const QString &type) override { return type == "new"; }
    ICommandBase *clone() override { return nullptr; }
    bool execute(IPelanor *engine, void *, unsigned int flags) override
    {
        g_drivenAfterFailedInit += m_bInitFailed;
        IDrawPage *page = engine->getCurPage();
        if (!m_pGraphic || !page)
            return false;
        if (flags != 2) {
            if (m_pGraphic->getGraphicBound().isEmpty())
                return false;
            m_nTime = unsigned(QTime::currentTime().msecsSinceStartOfDay() / 1000);
            IGraphicBase *current = engine->getCurGraphic();
            if (current && current->getGraphicSubType() == m_strSubType && !splits(engine, current)) {
                m_pJoined = current;
                m_pGraphic->invoke(81, &m_listPoints, 0);
            }
        }
        m_rectUpdate = m_pGraphic->getGraphicBound();
        if (m_pJoined) {
            QList<QPointF> points = m_listPoints;
            m_pJoined->invoke(82, &points, 0);
            m_rectUpdate = m_rectUpdate.united(m_pJoined->getGraphicBound());
        } else {
            page->addGraphic(m_pGraphic, flags != 2, false);
            m_bOnPage = true;
            engine->setCurGraphic(m_pGraphic);
        }
        engine->setLastCmdExeTime(m_nTime);
        redraw(engine);
        return true;
    }
    bool unexecute(IPelanor *engine, void *, unsigned int) override
    {
        IDrawPage *page = engine->getCurPage();
        if (!page)
            return false;
        if (m_pJoined) {
            QList<QPointF> dropped;
            m_pJoined->invoke(81, &dropped, 1);
        } else if (m_bOnPage) {
            page->removeGraphic(m_pGraphic->getGraphicID());
            m_bOnPage = false;
        }
        redraw(engine);
        return true;
    }
    int invoke(unsigned int, void *, unsigned int) override { return 0; }
    QRectF getUpdateRect() override { return m_rectUpdate; }
    void replay(QReplayParam *, QList<int> *) override { }
    bool save(tagIoParam *) override { return false; }
    bool read(tagIoParam *) override { return false; }
    void mousePress(QPointF point) override
    {
        g_drivenAfterFailedInit += m_bInitFailed;
        m_pGraphic = m_pEngine->getSombrix()->newGraphic(m_strSubType);
        if (!m_pGraphic)
            return;
        tagPen pen;
        m_pEngine->getCurPenProp(pen);
        QGParam param(&pen);
        m_pGraphic->init(param);
        m_pGraphic->mousePress(point);
        m_rectUpdate = m_pGraphic->getUpdateRect();
    }
    void mouseMove(QPointF point) override
    {
        g_drivenAfterFailedInit += m_bInitFailed;
        if (!m_pGraphic)
            return;
        m_pGraphic->mouseMove(point);
        m_pGraphic->drawLastModify(*m_pEngine->getImage(), *m_pEngine->getImageEx(), nullptr, m_pEngine->getViewZoom());
        m_rectUpdate = m_pGraphic->getUpdateRect();
    }
    void mouseRelease(QPointF point) override
    {
        g_drivenAfterFailedInit += m_bInitFailed;
        if (!m_pGraphic)
            return;
        m_pGraphic->mouseRelease(point);
        m_rectUpdate = m_pGraphic->getGraphicBound();
    }
    unsigned int getExeTime() override { return m_nTime; }

private:
    bool splits(IPelanor *engine, IGraphicBase *current)
    {
        const int distance = int(engine->getDrawMetric(2));
        const int seconds = int(engine->getDrawMetric(3));
        if (distance > 0
            && !m_pGraphic->getGraphicBound()
                    .adjusted(-distance, -distance, distance, distance)
                    .intersects(current->getGraphicBound()))
            return true;
        return seconds > 0 && m_nTime >= engine->getLastCmdExeTime() + unsigned(seconds);
    }
    // The changed area of the page into the page image, then the back image follows it.
    void redraw(IPelanor *engine)
    {
        QRectF area = m_rectUpdate;
        engine->getCurPage()->drawPage(*engine->getImage(), engine->getViewZoom(), &area, false);
        *engine->getImageEx() = *engine->getImage();
    }

    IPelanor *m_pEngine = nullptr;
    QString m_strSubType;
    IGraphicBase *m_pGraphic = nullptr;
    IGraphicBase *m_pJoined = nullptr;
    QList<QPointF> m_listPoints;
    bool m_bOnPage = false;
    bool m_bInitFailed = false;
    unsigned int m_nTime = 0;
    QRectF m_rectUpdate;
};

class FakeVerrickModule final : public IVerrick
{
public:
    virtual ~FakeVerrickModule() = default;
    void release() override { delete this; }
    ICommandBase *newCommand(const QString &name) override { return newDrawCommand(name); }
    IPageCommand *newPageCommand(const QString &) override { return nullptr; }
    IDrawCommand *newDrawCommand(const QString &name) override
    {
        g_asked.append(name);
        return name == "pen" ? new FakeNewCommand : nullptr;
    }
    ICommandBase *newEditCommand(const QString &) override { return nullptr; }
};

} // namespace

KARVELO_EXPORT IVerrick *get_interface()
{
    return new FakeVerrickModule;
}

// Test probes: the names asked for since the last call (cleared by it), and a failing init.
KARVELO_EXPORT QStringList *fake_verrick_asked()
{
    return &g_asked;
}

KARVELO_EXPORT int fake_verrick_driven_after_failed_init()
{
    return g_drivenAfterFailedInit;
}

KARVELO_EXPORT void fake_verrick_fail_next_init()
{
    g_failInit = true;
}
