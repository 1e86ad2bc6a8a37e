// Pointer input routed to the tools, commands run and recorded, undo and redo.
#include "icommandbase.h"
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "iverrick.h"
#include "qcmdparam.h"
#include "qcompasses.h"
#include "qdrawdoc.h"
#include "qpelanor.h"
#include "qrecopen.h"

#include <QScopeGuard>
#include <QWidget>

void QPelanor::clearFocus()
{
    if (!m_pFocusGraphicsMgr)
        return;
    const QRectF bound = m_pFocusGraphicsMgr->getGraphicsBound(true);
    m_pFocusGraphicsMgr->clear();
    if (!bound.isEmpty()) {
        m_memImage = m_memImageEx;
        repaintPageArea(bound, true);
    }
}

void QPelanor::mousePressEvent(int button, QPointF point, unsigned int flags)
{
    if (!m_pViewWidget || !m_pCurPage)
        return;
    m_bMousePressed = true;
    noteCtrlOfPress();
    const QPointF pagePoint = pointFromViewToDrawPage(point);
    if (m_strCmdType == "arrow" || flags == 1) {
        // The arrow's own press must not reach the compasses as a drag.
        if (m_pCompasses)
            m_pCompasses->setCompassInNormalMode(false);
        arrowPress(button, pagePoint, flags);
        if (m_pCompasses)
            m_pCompasses->setCompassInNormalMode(true);
        return;
    }
    if (m_strCmdType == "text-input") {
        textInputPress(button, point, flags);
        return;
    }
    if (m_strCmdSubType == "shape-reco") {
        if (!m_pRecoPen) {
            m_pRecoPen = new QRecoPen;
            m_pRecoPen->setLibrary(morvishLibrary());
            m_pRecoPen->setPelanor(this);
            m_pRecoPen->setParentWidget(m_pViewWidget);
            m_pRecoPen->initRecoPen();
        } else {
            m_pRecoPen->setPelanor(this);
            m_pRecoPen->setParentWidget(m_pViewWidget);
        }
        m_pRecoPen->setShapeProp(m_shapReco);
        m_pRecoPen->setPressed(false);
        m_pRecoPen->mousePress(pagePoint);
    }
    if (!m_pVerrick)
        return;
    clearFocus();
    if (m_pDrawCmd) {
        // A press without the release of the one before: that stroke is dropped.
        m_pDrawCmd->release();
        m_pDrawCmd = nullptr;
    }
    const QString name = m_strCmdType == "scrape-area" ? QStringLiteral("new") : m_strCmdType;
    m_pDrawCmd = m_pVerrick->newDrawCommand(name);
    if (!m_pDrawCmd)
        return;
    QCmdParam param(static_cast<IPelanor *>(this));
    param.m_strType = name;
    param.m_strSubType = m_strCmdSubType;
    if (!m_pDrawCmd->init(param)) {
        // A command that could not start is never driven: it would work on missing state.
        m_pDrawCmd->release();
        m_pDrawCmd = nullptr;
        return;
    }
    m_pDrawCmd->mousePress(pagePoint);
    m_rectUpdate = m_pDrawCmd->getUpdateRect();
    repaintPageArea(m_rectUpdate, true);
}

void QPelanor::mouseMoveEvent(int button, QPointF point, unsigned int flags)
{
    if (!m_pViewWidget || !m_pCurPage)
        return;
    const QPointF pagePoint = pointFromViewToDrawPage(point);
    if (m_strCmdType == "arrow") {
        if (m_bMousePressed)
            arrowMove(button, pagePoint, flags);
        else
            arrowHover(button, pagePoint, flags);
        return;
    }
    if (m_strCmdType == "text-input") {
        if (m_bMousePressed)
            textInputMove(button, point, flags);
        return;
    }
    if (m_pRecoPen && m_bMousePressed)
        m_pRecoPen->mouseMove(pagePoint);
    if (!m_pDrawCmd)
        return;
    m_pDrawCmd->mouseMove(pagePoint);
    m_rectUpdate = m_pDrawCmd->getUpdateRect();
    if (!m_rectUpdate.isEmpty()) {
        m_rectUpdate.adjust(-5, -5, 5, 5);
        // Marked, not painted: the moves that queue up behind one paint are shown together, in
        // one trip to the X server, and the view paints at least once a frame while they come.
        repaintPageArea(m_rectUpdate, false);
    }
}

void QPelanor::mouseReleaseEvent(int button, QPointF point, unsigned int flags)
{
    if (!m_pViewWidget || !m_pCurPage)
        return;
    m_bMousePressed = false;
    // An auto-save held back by the pen is made once this stroke is in the page.
    const auto retryAutoSave = qScopeGuard([this] { retryDeferredAutoSave(); });
    const QPointF pagePoint = pointFromViewToDrawPage(point);
    if (m_strCmdType == "arrow" || flags == 1) {
        arrowRelease(button, pagePoint, flags);
        return;
    }
    if (m_strCmdType == "text-input") {
        textInputRelease(button, point, flags);
        return;
    }
    if (m_pRecoPen) {
        m_pRecoPen->mouseRelease(pagePoint);
        m_pRecoPen->setPressed(false);
    }
    if (!m_pDrawCmd)
        return;
    IDrawCommand *command = m_pDrawCmd;
    m_pDrawCmd = nullptr;
    command->mouseRelease(pagePoint);
    m_rectUpdate = command->getUpdateRect();
    // The last piece of ink and the end point go to the screen before the stroke is stored:
    // storing it costs more the more the page holds, and the pen is already up.
    repaintPageArea(m_rectUpdate, true);
    if (command->execute(this, nullptr, 0))
        m_pDrawDoc->pushCmd(command, m_pCurPage, true);
    else
        command->release();
    // What storing drew again over the ink shows with the next paint.
    repaintPageArea(m_rectUpdate, false);
}

bool QPelanor::executeCommand(const QString &name, QCmdParam *param, unsigned int flags)
{
    if (!m_pVerrick || !m_pDrawDoc)
        return false;
    ICommandBase *command = m_pVerrick->newEditCommand(name);
    if (!command)
        command = m_pVerrick->newPageCommand(name);
    if (!command)
        return false;
    if (param)
        command->init(*param);
    if (!command->execute(this, nullptr, flags)) {
        command->release();
        return false;
    }
    m_pDrawDoc->pushCmd(command, m_pCurPage, true);
    m_rectUpdate = m_rectUpdate.united(command->getUpdateRect());
    repaintPageArea(m_rectUpdate, true);
    return true;
}

bool QPelanor::isCanUndo()
{
    return m_pDrawDoc && m_pDrawDoc->isCanUndo();
}

bool QPelanor::isCanRedo()
{
    return m_pDrawDoc && m_pDrawDoc->isCanRedo();
}

void QPelanor::doUndo()
{
    endWaitingRecognition();
    m_rectUpdate = m_pFocusGraphicsMgr ? m_pFocusGraphicsMgr->getGraphicsBound(true) : QRectF();
    if (m_pFocusGraphicsMgr)
        m_pFocusGraphicsMgr->clear();
    closeExclusiveTool();
    m_pCurGraphic = nullptr;
    if (!m_rectUpdate.isEmpty())
        m_memImage = m_memImageEx;
    if (!m_pDrawDoc)
        return;
    IDrawPage *page = m_pCurPage;
    ICommandBase *command = m_pDrawDoc->popCmd(&page, true);
    if (page && page != m_pCurPage) {
        selectPageByID(page->getPageId());
        m_rectUpdate = QRectF(0, 0, 0, 0);
    }
    if (command) {
        command->unexecute(this, nullptr, 0);
        m_rectUpdate = m_rectUpdate.united(command->getUpdateRect());
    }
    repaintPageArea(m_rectUpdate, false);
}

void QPelanor::doRedo()
{
    endWaitingRecognition();
    QRectF rect = m_pFocusGraphicsMgr ? m_pFocusGraphicsMgr->getGraphicsBound(true) : QRectF();
    if (m_pFocusGraphicsMgr)
        m_pFocusGraphicsMgr->clear();
    closeExclusiveTool();
    m_pCurGraphic = nullptr;
    if (!rect.isEmpty())
        m_memImage = m_memImageEx;
    if (!m_pDrawDoc)
        return;
    IDrawPage *page = m_pCurPage;
    ICommandBase *command = m_pDrawDoc->popUndoCmd(&page);
    if (page && page != m_pCurPage) {
        selectPageByID(page->getPageId());
        rect = QRectF(0, 0, 0, 0);
    }
    if (command) {
        if (command->execute(this, nullptr, 2)) {
            m_pDrawDoc->pushCmd(command, m_pCurPage, false);
            rect = rect.united(QRectF(command->getUpdateRect().toRect()));
        } else {
            command->release();
        }
    }
    repaintPageArea(rect, false);
}
