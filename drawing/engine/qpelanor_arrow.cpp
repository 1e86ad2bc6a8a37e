// The arrow tool: selecting by click and rubber band, dragging the selection through the move,
// resize, rotate and edit-point commands, the object menu, links and the hover cursors.
#include "icommandbase.h"
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "iverrick.h"
#include "qcmdparam.h"
#include "qdrawdoc.h"
#include "qpelanor.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

// Hit codes of the selection frames and of the page's own hit test.
enum HitCode { HitNothing = 0, HitBody = 1, HitRotate = 2, HitResize = 3, HitEditPoint = 4, HitMenu = 5, HitLink = 6 };

// A drag starts once the pointer has left the press point by this many page units.
constexpr double DragStart = 5.0;

// x and y are the cursor's hot spot, counted in pixels from the top left of the picture.
QCursor imageCursor(const QString &resource, int x, int y)
{
    return QCursor(QPixmap(resource), x, y);
}

// The resize cursor turned with the graphic, so that it points along the graphic's own corner.
QCursor scaleCursor(IGraphicBase *graphic)
{
    const QPixmap image(QStringLiteral(":/ScaleCur.png"));
    // Without a graphic there is no angle to follow, so the picture is used unturned, with its own
    // hot spot.
    if (!graphic)
        return QCursor(image, 10, 10);
    QPixmap turned(image.size());
    // A new pixmap starts with undefined contents, and the turned picture does not cover its
    // corners.
    turned.fill(Qt::transparent);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Shifting to (15, 15), rotating and shifting back turns the picture about that point. The
    // same point is the hot spot below, so the cursor does not drift off the pointer as the angle
    // changes.
    painter.translate(15, 15);
    painter.rotate(graphic->getRotateAngle());
    painter.translate(-15, -15);
    painter.drawPixmap(0, 0, image);
    painter.end();
    return QCursor(turned, 15, 15);
}

} // namespace

// Page rectangle around the selection. Without a focus manager it is a null rectangle, which
// united() ignores, so callers can merge it unchecked.
QRectF QPelanor::focusBound() const
{
    return m_pFocusGraphicsMgr ? m_pFocusGraphicsMgr->getGraphicsBound(true) : QRectF(0, 0, 0, 0);
}

// Paints the selection frames into the memory image, not onto the widget, so a repaint of the area
// has to follow before they show.
void QPelanor::drawFrames()
{
    if (!m_pFocusGraphicsMgr || m_memImage.isNull())
        return;
    m_pFocusGraphicsMgr->drawFocusOn(&m_memImage, m_fViewZoom, nullptr);
}

// Growing changes m_rectUpdate itself and adds to what a caller has already added: a band of 50 by
// 40 widened by 5 a side in arrowRelease is 60 by 50, and leaves here as 70 by 60. An empty
// rectangle is tested before growing, so it causes no repaint.
void QPelanor::repaintUpdateRect(bool growFirst)
{
    if (m_rectUpdate.isEmpty())
        return;
    if (growFirst)
        m_rectUpdate.adjust(-5, -5, 5, 5);
    repaintPageArea(m_rectUpdate, true);
}

// Decides what the press has hit and leaves the answer in m_nHitCode, from which arrowMove picks
// its command and arrowRelease its way to finish. m_bGraphicPressed records that the hit was on a
// frame of the existing selection; it stays false when the graphic had to be looked up on the
// page.
void QPelanor::arrowPress(int, QPointF point, unsigned int flags)
{
    // A press during text editing is used up by closing the editor and selects nothing.
    if (isTextEditting()) {
        endTextEdit();
        return;
    }
    m_pointPress = point;
    m_bLinkPressed = false;
    m_bGraphicPressed = false;
    m_rectUpdate = QRectF(0, 0, 0, 0);

    int code = HitNothing;
    if (m_pFocusGraphicsMgr) {
        IGraphicBase *hit = nullptr;
        // The frames are asked before the page, so a handle of a selected graphic wins over
        // whatever else lies at that point.
        code = m_pFocusGraphicsMgr->hittest(point, &hit);
        if (hit)
            m_pCurGraphic = hit;
    }
    m_nHitCode = code;
    switch (code) {
    case HitLink:
        // With flags at 1 a link in a frame counts as empty page: a drag from here draws a rubber
        // band, while a plain click keeps the selection.
        if (flags == 1) {
            m_nHitCode = HitNothing;
            return;
        }
        // Lets arrowRelease open the link without testing the pointer position again.
        m_bLinkPressed = true;
        m_bGraphicPressed = true;
        return;
    case HitMenu: {
        if (m_pViewWidget)
            m_pViewWidget->setCursor(Qt::ArrowCursor);
        QContextMenuEvent event(QContextMenuEvent::Other, point.toPoint());
        sendToView(&event);
        m_bGraphicPressed = true;
        m_bMousePressed = false;
        return;
    }
    case HitEditPoint:
        // Only the shape whose vertex is dragged stays selected; its new frame finds the vertex
        // again, which the edit-point command reads.
        m_rectUpdate = focusBound();
        // The old bounds had to be taken before this call, since afterwards they no longer cover
        // the frames to be wiped. The manager needs no null test here, because this hit code can
        // only have come from it.
        m_pFocusGraphicsMgr->clear();
        if (m_pCurPage)
            m_pFocusGraphicsMgr->addFocusGraphic(m_pCurGraphic, m_pCurPage);
        else
            m_pFocusGraphicsMgr->addFocusGraphic(m_pCurGraphic);
        m_pFocusGraphicsMgr->hittest(point, nullptr);
        if (!m_rectUpdate.isEmpty())
            restorePageImage();
        drawFrames();
        m_bGraphicPressed = true;
        repaintUpdateRect(false);
        return;
    // The selection is left whole, so a drag acts on all of it. Taking a graphic out with Ctrl
    // waits for the release.
    case HitBody:
    case HitRotate:
    case HitResize:
        m_bGraphicPressed = true;
        return;
    default:
        break;
    }

    if (!m_pCurPage)
        return;
    m_pCurGraphic = nullptr;
    code = m_pCurPage->hittest(point, &m_pCurGraphic);
    // Only the code is reset, m_pCurGraphic stays set. A click therefore still selects the linked
    // graphic below, while a drag becomes a rubber band.
    if (flags == 1 && code == HitLink)
        code = HitNothing;
    m_nHitCode = code;
    IFocusGraphicsMgr *focus = m_pFocusGraphicsMgr;
    const auto dropSelection = [this, focus] {
        m_rectUpdate = focusBound();
        if (focus)
            focus->clear();
        restorePageImage();
    };
    // A press on empty page drops the selection even with Ctrl held.
    if (!m_pCurGraphic) {
        dropSelection();
    } else if (!m_bMultiSelect && !m_bCtrlPressed) {
        dropSelection();
    } else {
        // A locked graphic is only ever selected alone.
        bool locked = m_pCurGraphic->isLock();
        QList<IGraphicBase *> selected;
        if (focus)
            focus->getFocusGraphics(selected, true);
        for (IGraphicBase *graphic : std::as_const(selected))
            locked = locked || (graphic && graphic->isLock());
        // With two unlocked graphics selected, Ctrl and a press on a locked one leaves just the
        // locked one; adding an unlocked graphic to a locked one replaces it in the same way.
        if (locked)
            dropSelection();
    }
    // Selected at once, but the frame is not drawn yet: arrowRelease does that if no drag begins.
    if (m_pCurGraphic && focus)
        focus->addFocusGraphic(m_pCurGraphic, m_pCurPage);
    if (m_nHitCode == HitNothing)
        m_rectSelect = QRect(0, 0, 0, 0);
    repaintUpdateRect(false);
}

// Either stretches the rubber band or feeds a drag command, depending on the hit code left by
// arrowPress.
void QPelanor::arrowMove(int, QPointF point, unsigned int)
{
    if (m_nHitCode == HitNothing) {
        // The old selection and the old band are taken in before both are replaced, so the repaint
        // also erases what they leave behind.
        m_rectUpdate = focusBound().united(QRectF(m_rectSelect));
        const int x1 = int(m_pointPress.x());
        const int y1 = int(m_pointPress.y());
        // Normalised, a band drawn right to left covers the same area as one drawn left to right.
        m_rectSelect = QRect(x1, y1, int(point.x()) - x1, int(point.y()) - y1).normalized();
        m_rectUpdate = m_rectUpdate.united(QRectF(m_rectSelect));
        // The selection is rebuilt on every move, so graphics the band has drawn back from drop
        // out again.
        if (m_pFocusGraphicsMgr)
            m_pFocusGraphicsMgr->clear();
        drawSelectRegion(true);
        if (!m_pCurPage)
            return;
        QList<IGraphicBase *> covered;
        m_pCurPage->hittest(m_rectSelect, covered);
        if (m_pFocusGraphicsMgr) {
            m_pFocusGraphicsMgr->addFocusGraphics(covered);
            if (!m_pFocusGraphicsMgr->isEmpty()) {
                drawFrames();
                m_rectUpdate = m_rectUpdate.united(focusBound());
            }
        }
        repaintUpdateRect(true);
        return;
    }

    if (!m_pDrawCmd) {
        if (m_nHitCode == HitMenu)
            return;
        const double dx = point.x() - m_pointPress.x();
        // Truncation makes this the same limit as for dx: 4.9 becomes 4 and does not start a drag,
        // 5.0 does. Each axis is tested alone, so a move of 4 by 4 is still a click.
        const int dy = int(point.y() - m_pointPress.y());
        if (qAbs(dx) < DragStart && dy >= -4 && dy <= 4)
            return;
        QString name;
        if (m_nHitCode == HitBody || m_nHitCode == HitLink)
            name = QStringLiteral("translate");
        else if (m_nHitCode == HitResize)
            name = QStringLiteral("scale");
        else if (m_nHitCode == HitRotate)
            name = QStringLiteral("rotate");
        else if (m_nHitCode == HitEditPoint && m_pCurGraphic)
            name = QStringLiteral("edit-point");
        if (name.isEmpty() || !m_pVerrick)
            return;
        m_pDrawCmd = m_pVerrick->newDrawCommand(name);
        if (!m_pDrawCmd)
            return;
        QCmdParam param(static_cast<IPelanor *>(this));
        if (m_nHitCode == HitEditPoint)
            param.setIntValue(int(getDrawMetric(1)));
        // A command that finds nothing to work on still follows the pointer, changes nothing
        // and is released at the end of the drag.
        m_pDrawCmd->init(param);
        // The command starts from the original press point, so the distance used up by the
        // threshold is not lost: pressed at x 100 and first moved to 106, it sees the full 6
        // units.
        m_pDrawCmd->mousePress(m_pointPress);
    }
    m_pDrawCmd->mouseMove(point);
    m_rectUpdate = m_pDrawCmd->getUpdateRect();
    if (!m_rectUpdate.isEmpty())
        repaintPageArea(m_rectUpdate, false);
}

// A running command is finished first, which is why dragging a linked graphic does not also open
// its link. After that come links, the rubber band, and last a plain click on a graphic.
void QPelanor::arrowRelease(int, QPointF point, unsigned int flags)
{
    if (m_pDrawCmd) {
        IDrawCommand *command = m_pDrawCmd;
        command->mouseRelease(point);
        if (m_bGraphicPressed) {
            drawFrames();
            m_rectUpdate = focusBound();
        } else if (m_pFocusGraphicsMgr) {
            // A graphic dragged without being selected first ends unselected.
            m_pFocusGraphicsMgr->clear();
        }
        m_pDrawCmd = nullptr;
        // The command goes exactly one way: released if invoke returns 0 or there is no document,
        // otherwise pushed to the document. The member is cleared beforehand, so the next drag
        // builds a new command.
        if (command->invoke(0, nullptr, 0) == 0 || !m_pDrawDoc)
            command->release();
        else
            m_pDrawDoc->pushCmd(command, m_pCurPage, true);
        repaintUpdateRect(true);
        return;
    }

    if (m_nHitCode == HitLink) {
        if (!m_pCurGraphic)
            return;
        // If the press found the link on the page and not in a frame, the pointer must still be on
        // the link when the button comes up.
        if (!m_bLinkPressed && m_pCurGraphic->hittest(point) != HitLink)
            return;
        if (m_pCurGraphic->getGraphicSubType() == QLatin1String("group"))
            activeHyperlinkWithPoint(m_pCurGraphic, point);
        else
            activeHyperlink(m_pCurGraphic);
        m_bLinkPressed = false;
        return;
    }

    if (m_nHitCode == HitNothing) {
        m_rectUpdate = QRectF(m_rectSelect);
        m_rectSelect = QRect(0, 0, 0, 0);
        m_rectUpdate.adjust(-5, -5, 5, 5);
        restorePageImage();
        // Restoring the image wiped the frames along with the band, so they are drawn again.
        if (m_pFocusGraphicsMgr && !m_pFocusGraphicsMgr->isEmpty()) {
            drawFrames();
            m_pCurGraphic = m_pFocusGraphicsMgr->getFirstFocusGraphic();
        }
        repaintUpdateRect(true);
        return;
    }

    if (!m_pFocusGraphicsMgr)
        return;
    if (!m_bGraphicPressed) {
        // The press picked the graphic from the page; its frame is drawn now.
        if (m_bMultiSelect || m_bCtrlPressed)
            restorePageImage();
        // For a single selection arrowPress has already restored the image. When adding to a
        // selection the earlier frames are still in it and would be painted over themselves, hence
        // the restore above.
        drawFrames();
        m_rectUpdate = m_rectUpdate.united(focusBound());
        m_rectUpdate.adjust(-5, -5, 5, 5);
    } else if (m_pCurGraphic && flags == 0 && (m_bMultiSelect || m_bCtrlPressed)) {
        // A Ctrl click on a selected graphic takes it out of the selection.
        m_rectUpdate = focusBound();
        // The bounds were taken while the graphic still belonged to the selection, so the area of
        // its vanished frame is repainted too.
        m_pFocusGraphicsMgr->removeFocusGraphic(m_pCurGraphic->getGraphicID());
        restorePageImage();
        if (!m_rectUpdate.isEmpty())
            drawFrames();
    }
    repaintUpdateRect(true);
}

// The graphic matters only for the resize cursor, which takes its angle from it; null is accepted.
QCursor QPelanor::hoverCursor(int code, IGraphicBase *graphic) const
{
    switch (code) {
    case HitNothing:
        return m_bMultiSelect ? imageCursor(QStringLiteral(":/MulSelCur.png"), 0, 0) : QCursor(Qt::ArrowCursor);
    case HitBody:
        return imageCursor(QStringLiteral(":/MoveCur.png"), 11, 11);
    case HitRotate:
        return imageCursor(QStringLiteral(":/RotateCur.png"), 12, 11);
    case HitResize:
        return scaleCursor(graphic);
    case HitEditPoint:
        return imageCursor(QStringLiteral(":/EditPointCur.png"), 0, 0);
    case HitMenu:
    case HitLink:
        return QCursor(Qt::PointingHandCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

// Looks in the same order as arrowPress, frames first and then the page, but keeps the hit in a
// local variable so that hovering does not change the current graphic.
void QPelanor::arrowHover(int, QPointF point, unsigned int)
{
    if (!m_pCurPage)
        return;
    IGraphicBase *graphic = nullptr;
    int code = m_pFocusGraphicsMgr ? m_pFocusGraphicsMgr->hittest(point, &graphic) : HitNothing;
    if (code == HitNothing)
        code = m_pCurPage->hittest(point, &graphic);
    if (m_pViewWidget)
        m_pViewWidget->setCursor(hoverCursor(code, graphic));
}

void QPelanor::drawSelectRegion(bool restore)
{
    // The fill is translucent, so without a fresh image each move would add another layer and the
    // band would grow darker.
    if (restore)
        restorePageImage();
    // A band without width or height counts as empty, so an exactly level or upright drag shows no
    // band.
    if (m_rectSelect.isEmpty() || m_memImage.isNull())
        return;
    // The band is kept in page coordinates, while the memory image is drawn in view coordinates.
    const QRect band = rectFromDrawPageToView(m_rectSelect);
    QPainter painter(&m_memImage);
    painter.fillRect(band, QBrush(QColor(0, 0, 255, 20), Qt::SolidPattern));
    painter.setPen(QPen(Qt::blue, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(band);
}

void QPelanor::doSelectAll()
{
    if (m_strCmdType != QLatin1String("arrow"))
        setCurCmdType(QStringLiteral("arrow"), QStringLiteral("arrow"));
    if (!m_pCurPage || !m_pFocusGraphicsMgr)
        return;
    m_pFocusGraphicsMgr->clear();
    // Takes the old frames out of the memory image before the new ones are drawn.
    restorePageImage();
    QList<IGraphicBase *> graphics;
    m_pCurPage->getAllGraphics(graphics, true);
    if (graphics.isEmpty())
        return;
    m_pFocusGraphicsMgr->addFocusGraphics(graphics);
    m_rectUpdate = focusBound();
    drawFrames();
    if (m_pViewWidget)
        repaintPageArea(m_rectUpdate, false);
}

void QPelanor::doScaleRegular()
{
    if (m_pFocusGraphicsMgr)
        m_pFocusGraphicsMgr->setScaleRegular(!m_pFocusGraphicsMgr->isScaleRegular());
}

// Rotating and moving go through the drag commands and the keyboard only.
void QPelanor::doRotate(float) { }

void QPelanor::doTranslateCurGraphics(QPointF) { }

// True only while a translate command is running, so not before the pointer has passed the drag
// threshold. One locked graphic in the selection is enough to refuse.
bool QPelanor::isCanBeDragged()
{
    if (m_strCmdType != QLatin1String("arrow") || !m_pDrawCmd
        || m_pDrawCmd->getCommandType() != QLatin1String("translate"))
        return false;
    QList<IGraphicBase *> selected;
    if (m_pFocusGraphicsMgr)
        m_pFocusGraphicsMgr->getFocusGraphics(selected, true);
    for (IGraphicBase *graphic : std::as_const(selected))
        if (graphic && graphic->isLock())
            return false;
    return true;
}
