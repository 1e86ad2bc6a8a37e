// Tool switching and the tool cursors.
#include "ifocusgraphicsmgr.h"
#include "qcompasses.h"
#include "qpageobserverevent.h"
#include "qpelanor.h"

#include <QPixmap>
#include <QWidget>

namespace {

// The x and y are the cursor's hot spot, in pixels of the image.
QCursor imageCursor(const char *resource, int x, int y)
{
    return QCursor(QPixmap(QString::fromLatin1(resource)), x, y);
}

} // namespace

// setCurCmdType stores the multi-select arrow as "arrow" with m_bMultiSelect set, so the flag has
// to tell the two arrow names apart here. Any other name is compared as it is.
bool QPelanor::isCurCmdSubType(const QString &subType) const
{
    if (subType == "mulitarrow")
        return m_strCmdSubType == "arrow" && m_bMultiSelect;
    if (subType == "arrow")
        return m_strCmdSubType == "arrow" && !m_bMultiSelect;
    return m_strCmdSubType == subType;
}

void QPelanor::setCurCmdType(const QString &type, const QString &subType)
{
    closeExclusiveTool();
    // Saved because the flag is cleared below whatever the tool, and put back only for the arrow
    // tools.
    const bool ctrlWasPressed = m_bCtrlPressed;
    m_nDirKey = 0;
    bool closedCompasses = false;
    if (type == "compasses") {
        m_bCtrlPressed = false;
        // The compasses button toggles: a second press closes them and returns to the arrow.
        if (m_pCompasses) {
            closeCompasses();
            closedCompasses = true;
        } else {
            openCompasses();
        }
    } else if (m_pCompasses) {
        closeCompasses();
    }
    m_bCtrlPressed = false;

    // When the press has just closed the compasses, the requested "compasses" is replaced by the
    // plain arrow, so m_bMultiSelect ends up false.
    m_strCmdType = closedCompasses ? QStringLiteral("arrow") : type;
    m_strCmdSubType = closedCompasses ? QStringLiteral("arrow") : subType;
    // The arrow buttons choose ("arrow", "mulitarrow"); both forms mean the multi-select tool.
    if (m_strCmdType == "mulitarrow" || (m_strCmdType == "arrow" && m_strCmdSubType == "mulitarrow")) {
        m_strCmdType = "arrow";
        m_strCmdSubType = "arrow";
        m_bMultiSelect = true;
        m_bCtrlPressed = ctrlWasPressed;
    } else {
        m_bMultiSelect = false;
    }

    // Every tool but the arrow drops the selection. The bound has to be read before clear(), while
    // there is still a selection to measure. m_memImageEx holds the page without focus marks, so
    // copying it back wipes them from the shown image.
    if (m_strCmdType != "arrow") {
        m_rectUpdate = m_pFocusGraphicsMgr ? m_pFocusGraphicsMgr->getGraphicsBound(true) : QRectF();
        if (m_pFocusGraphicsMgr)
            m_pFocusGraphicsMgr->clear();
        m_pCurGraphic = nullptr;
        if (!m_rectUpdate.isEmpty()) {
            m_memImage = m_memImageEx;
            repaintPageArea(m_rectUpdate, false);
        }
    }

    if (m_strCmdType == "arrow") {
        m_cursor = m_bMultiSelect ? imageCursor(":/MulSelCur.png", 0, 0) : QCursor(Qt::ArrowCursor);
        // A held Ctrl carries over to the arrow tools, but not when the arrow came from closing
        // the compasses.
        if (ctrlWasPressed && !closedCompasses)
            m_bCtrlPressed = true;
    } else if (m_strCmdType == "erase") {
        m_cursor = imageCursor(":/EraserCur.png", 17, 14);
    } else if (m_strCmdType == "scrape-brush") {
        m_cursor = imageCursor(":/ScrapeBrushCur.png", 10, 21);
    } else if (m_strCmdType == "scrape-area") {
        m_cursor = imageCursor(":/ScrapeAreaCur.png", 5, 14);
    } else if (m_strCmdType == "flood") {
        m_cursor = imageCursor(":/sprayCur.png", 6, 25);
    } else if (m_strCmdType == "sigil") {
        m_cursor = imageCursor(":/sigil.png", 16, 18);
    } else if (m_strCmdType == "hand") {
        m_cursor = QCursor(Qt::OpenHandCursor);
    } else if (m_strCmdType == "compasses" || m_strCmdType == "Magnifier") {
        m_cursor = QCursor(Qt::ArrowCursor);
    } else {
        m_cursor = imageCursor(":/PenCur.png", 4, 4);
    }

    // With tracking on, the widget gets mouse moves even while no button is down.
    if (m_pViewWidget)
        m_pViewWidget->setMouseTracking(true);
    // The event lives on the stack, so it must be handled before sendToView returns.
    QPageObserverEvent event(QEvent::Type(m_nObserverEventType), QPageObserverEvent::CursorChanged, 0);
    event.setCurCursor(m_cursor);
    sendToView(&event);
    if (m_pViewWidget)
        m_pViewWidget->setCursor(m_cursor);
}
