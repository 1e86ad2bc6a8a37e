// The text tool: the frame dragged on the view, the rich-text editor opened over it, and the
// end of an edit turned into one undoable command.
#include "icommandbase.h"
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "ilettrova.h"
#include "iverrick.h"
#include "qcmdparam.h"
#include "qdrawdoc.h"
#include "qmodulelibrary.h"
#include "qpelanor.h"
#include "safenumbers.h"
#include "tagtextdata.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {
// The number passed to invoke decides what the untyped data pointer must be: a QString for
// RequestReadSvg, a tagTextFrame for RequestReadFrame and a tagTextData for RequestNewTextData.
constexpr unsigned int RequestReadSvg = 97;
constexpr unsigned int RequestReadFrame = 101;
constexpr unsigned int RequestNewTextData = 88;
constexpr int EventTextCommand = 2223;
constexpr unsigned int FlagTranslatePoints = 8;

// The editor's code must stay mapped after its handle closes: Qt keeps pointers into it
// (resources, meta-type records) beyond the editor's life.
constexpr int LettrovaExtraFlags = RTLD_NODELETE;

// The object's bound without its own scaling, centred where the scaled bound is.
QRectF unscaledBound(IGraphicBase *graphic, double extraHeight)
{
    // Example: a bound from 0 to 200 with scale 2 becomes 100 wide around the centre 100, so 50 to
    // 150. The extra height is added at the bottom only, which leaves the top left corner in
    // place.
    const QRectF bound = graphic->getGraphicBound();
    QSizeF scale = graphic->getScaleRate();
    // A damaged or degenerate scale counts as none rather than dividing by it.
    const auto sane = [](double v) { return SafeNumbers::isSane(v) && v != 0.0 ? v : 1.0; };
    scale = QSizeF(sane(scale.width()), sane(scale.height()));
    const QPointF c = bound.center();
    const double w = bound.width() / scale.width();
    const double h = bound.height() / scale.height();
    return QRectF(QPointF(c.x() - w / 2.0, c.y() - h / 2.0), QPointF(c.x() + w / 2.0, c.y() + h / 2.0 + extraHeight));
}

QRect toIntRect(const QRectF &rect)
{
    return QRect(SafeNumbers::toInt(rect.x()), SafeNumbers::toInt(rect.y()), SafeNumbers::toInt(rect.width()),
        SafeNumbers::toInt(rect.height()));
}
} // namespace

// The library is loaded once and kept, while each call asks its entry point for an editor. A
// failed load is thrown away with the unique_ptr, so the next call tries again.
ILettrova *QPelanor::loadLettrova()
{
    if (!m_hLettrovaLib) {
        auto library = std::make_unique<QModuleLibrary>(QStringLiteral("Lettrova"));
        if (!library->load(LettrovaExtraFlags)) {
            std::printf("in dlopen(): %s\n", qPrintable(library->errorString()));
            std::fflush(stdout);
            return nullptr;
        }
        m_hLettrovaLib = library.release();
    }
    const auto entry = m_hLettrovaLib->entryPoint<LettrovaGetInterface>();
    return entry ? entry(m_pViewWidget) : nullptr;
}

// A press during an edit only ends that edit. The flag stays false, so the move and release that
// follow are ignored and no new frame is started by the same click.
void QPelanor::textInputPress(int, QPointF point, unsigned int)
{
    m_bTextFramePressed = false;
    if (isTextEditting()) {
        endTextEdit();
        return;
    }
    m_bTextFramePressed = true;
    m_pointPress = point;
    m_rectSelect = QRect(int(point.x()), int(point.y()), 0, 0);
    m_rectUpdate = QRectF(0, 0, 0, 0);
}

void QPelanor::textInputMove(int, QPointF point, unsigned int)
{
    if (!m_bTextFramePressed)
        return;
    // The update area starts as the old frame and is united with the new one below, so that a
    // shrinking frame also repaints the part it leaves.
    m_rectUpdate = m_rectSelect;
    if (!m_rectSelect.isEmpty())
        m_memImage = m_memImageEx;
    // Width and height are the distances dragged, so a drag of 20 pixels is 20 wide.
    const QPoint from(int(m_pointPress.x()), int(m_pointPress.y()));
    const QPoint to(int(point.x()), int(point.y()));
    m_rectSelect = QRect(from, QSize(to.x() - from.x(), to.y() - from.y())).normalized();
    // One side over 20 is enough: 25 by 3 is drawn, 20 by 20 is not. The outline is painted on the
    // image restored from m_memImageEx, or earlier outlines would pile up.
    if (m_rectSelect.width() > 20 || m_rectSelect.height() > 20) {
        QPainter painter(&m_memImage);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QBrush(Qt::black, Qt::BDiagPattern), 10.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawRect(m_rectSelect);
    }
    m_rectUpdate = m_rectUpdate.united(m_rectSelect);
    // The 10 wide pen reaches 5 pixels outside the rectangle, which the margin of 5 covers.
    if (!m_rectUpdate.isEmpty() && m_pViewWidget)
        m_pViewWidget->repaint(m_rectUpdate.toRect().adjusted(-5, -5, 5, 5));
}

void QPelanor::textInputRelease(int, QPointF, unsigned int)
{
    if (!m_bTextFramePressed)
        return;
    m_bTextFramePressed = false;
    m_rectUpdate = QRectF(0, 0, 0, 0);
    const QRect frame = m_rectSelect;
    if (!frame.isEmpty()) {
        m_rectUpdate = frame;
        m_memImage = m_memImageEx;
    }
    // A plain click arrives here with an empty frame, which startTextEdit turns into an unframed
    // editor at that point.
    startTextEdit(frame, nullptr);
    m_rectSelect = QRect(0, 0, 0, 0);
    if (!m_rectUpdate.isEmpty() && m_pViewWidget)
        m_pViewWidget->repaint(m_rectUpdate.toRect().adjusted(-5, -5, 5, 5));
}

// Opens the editor for a new text when graphic is null, or for an existing one. False means no
// editor was opened: one is already open, there is no view, or the library failed.
bool QPelanor::startTextEdit(const QRect &rect, IGraphicBase *graphic)
{
    if (isTextEditting() || !m_pViewWidget)
        return false;
    ILettrova *editor = loadLettrova();
    if (!editor)
        return false;
    m_pLettrova = editor;
    bool framed = true;
    QRect box = rect;
    if (rect.isEmpty()) {
        framed = false;
        box = m_pViewWidget->visibleRegion().boundingRect();
        // Without a dragged frame the box reaches from the clicked point to the far corner of the
        // visible area. With 800 by 600 visible, a click at (300, 200) gives a box of 500 by 400.
        box.setTopLeft(rect.topLeft());
    }
    if (graphic) {
        m_pLettrova->setGraphicId(graphic->getGraphicID());
        QString svg;
        tagTextFrame frame;
        graphic->invoke(RequestReadSvg, &svg, 0);
        graphic->invoke(RequestReadFrame, &frame, 0);
        m_pLettrova->setSvg(svg);
        m_pLettrova->setTextFrame(frame);
        // The box keeps the object's unzoomed size at its zoomed place.
        const QRect mapped = rectFromDrawPageToView(box);
        box = QRect(mapped.topLeft(), box.size());
    } else {
        m_pLettrova->setDefaultTextProp(&m_text);
    }
    m_pLettrova->showTextEditCtl(QRectF(box), framed);
    m_pLettrova->activateTextEdit();
    m_bEditBoxKnown = graphic != nullptr;
    // Read back after the editor is shown, because this is the position from which editorBoxToPage
    // measures how far the user moved the box.
    m_pointEditBox = m_pLettrova->getBound().topLeft();
    return true;
}

void QPelanor::doEditText()
{
    if (!m_pCurGraphic || !m_pCurGraphic->isGraphicSubType(QStringLiteral("text")))
        return;
    IGraphicBase *graphic = m_pCurGraphic;
    // The object is marked deleted while the editor stands over it, so the mark must be set before
    // the page is drawn again. endTextEdit takes it back, as does the end of this method when no
    // editor opens.
    graphic->setDelete(true);
    if (m_pCurPage) {
        clearFocus();
        const double width = graphic->getPenWidth();
        QRectF area = graphic->getRotateBound().adjusted(-width, -width, width, width);
        m_pCurPage->drawPage(m_memImage, m_fViewZoom, &area, false);
        m_memImageEx = m_memImage;
        repaintPageArea(area, true);
    }
    // The 10 on each side undoes the margin that endTextEdit adds around the editor's bound. The
    // extra height of 20 makes up for it vertically: an unscaled 100 by 40 text gives a box 80
    // wide and 40 high.
    const QRectF box = unscaledBound(graphic, 20.0).adjusted(10, 10, -10, -10).translated(-2, -2);
    if (!startTextEdit(toIntRect(box), graphic))
        graphic->setDelete(false);
}

// Only the position is mapped; the size stays that of the editor, whose text is not zoomed. The
// editor must still be open, as its bound is read here.
QRect QPelanor::editorBoxToPage(const QRect &box)
{
    const QRect mapped = rectFromViewToDrawPage(box);
    QRect page(mapped.topLeft(), box.size());
    if (m_pCurGraphic && m_bEditBoxKnown && m_fViewZoom != 1.0f) {
        // The editor's frame offsets are view pixels; mapped with the zoom they would move an
        // existing text that was only opened. Its place is where it was plus what the box moved.
        const QPoint moved = m_pLettrova->getBound().topLeft() - m_pointEditBox;
        const QPoint from = toIntRect(unscaledBound(m_pCurGraphic, 0.0)).topLeft();
        // At zoom 2 a box moved by 30 view pixels moves the text by 15. A box that was not moved
        // gives exactly the old corner, so endTextEdit sees no change and makes no translate step.
        page.moveTopLeft(from + QPoint(int(float(moved.x()) / m_fViewZoom), int(float(moved.y()) / m_fViewZoom)));
    }
    return page;
}

// Ends in one of three ways: unchanged text is redrawn or translated, changed text of an existing
// object is modified or deleted, and anything else becomes a new object. True is also returned
// when the command for an existing object was refused, so it does not prove that a step was
// recorded.
bool QPelanor::endTextEdit()
{
    if (m_pCurGraphic)
        m_pCurGraphic->setDelete(false);
    if (!m_pLettrova)
        return false;
    // An id of -1 means that the editor has no object behind it. A current graphic left from
    // earlier work must be dropped, or the new text would be written into it.
    if (m_pLettrova->getGraphicId() == -1)
        m_pCurGraphic = nullptr;

    if (!m_pLettrova->isModify()) {
        // The box has to be worked out before releaseLettrova, which clears both the editor and
        // m_bEditBoxKnown.
        const QRect box = editorBoxToPage(m_pLettrova->getBound().adjusted(-10, -10, 10, 10));
        releaseLettrova();
        if (!m_pCurPage || !m_pCurGraphic)
            return false;
        IGraphicBase *graphic = m_pCurGraphic;
        const double width = graphic->getPenWidth();
        const QRectF unscaled = unscaledBound(graphic, 0.0);
        const QPoint from = toIntRect(unscaled).topLeft();
        if (box.topLeft() != from) {
            // Only the box moved: the text itself is unchanged, so the step is a translation.
            if (!m_pFocusGraphicsMgr || !m_pVerrick)
                return false;
            // The selection is reduced to this one object for the translate command and is emptied
            // again on each way out.
            m_pFocusGraphicsMgr->clear();
            m_pFocusGraphicsMgr->addFocusGraphic(graphic);
            IDrawCommand *command = m_pVerrick->newDrawCommand(QStringLiteral("translate"));
            if (!command) {
                m_pFocusGraphicsMgr->clear();
                return false;
            }
            QPointF points[2] = {unscaled.topLeft(), QPointF(box.topLeft())};
            if (command->execute(this, points, FlagTranslatePoints)) {
                m_pDrawDoc->pushCmd(command, m_pCurPage, true);
                repaintPageArea(command->getUpdateRect().adjusted(-width, -width, width, width), true);
            } else {
                command->release();
            }
            m_pFocusGraphicsMgr->clear();
            return true;
        }
        // Nothing changed, but the object was hidden during the edit, so its area is drawn again.
        QRectF area = graphic->getRotateBound().adjusted(-width, -width, width, width);
        m_pCurPage->drawPage(m_memImage, m_fViewZoom, &area, false);
        m_memImageEx = m_memImage;
        repaintPageArea(area, true);
        return false;
    }

    tagTextData data;
    // Everything needed from the editor is copied before it is released.
    data.strSvg = m_pLettrova->getSvg();
    data.rect = editorBoxToPage(m_pLettrova->getBound().adjusted(-10, -10, 10, 10));
    data.frame = m_pLettrova->getTextFrame();
    const int indent = m_pLettrova->getMaxTextListIndent();
    releaseLettrova();
    if (!m_pVerrick || !m_pDrawDoc || !m_pCurPage)
        return false;

    if (m_pCurGraphic && m_pCurGraphic->isGraphicSubType(QStringLiteral("text"))) {
        m_pCurGraphic->setPenWidth(float(indent));
        QCmdParam param(static_cast<IPelanor *>(this));
        QString name;
        // Text emptied by the user removes the object: it is put into the focus and a "delete"
        // command runs in place of "modify-text".
        if (data.strSvg.isEmpty()) {
            name = QStringLiteral("delete");
            if (m_pFocusGraphicsMgr)
                m_pFocusGraphicsMgr->addFocusGraphic(m_pCurGraphic);
        } else {
            name = QStringLiteral("modify-text");
            param.setData(&data);
        }
        param.m_strType = name;
        ICommandBase *command = m_pVerrick->newEditCommand(name);
        if (!command)
            return false;
        if (!command->init(param)) {
            command->release();
            return false;
        }
        if (command->execute(this, nullptr, 0)) {
            // A command that executed is handed to the document, and one that did not is released
            // here; it must never get both.
            m_pDrawDoc->pushCmd(command, m_pCurPage, true);
            repaintPageArea(command->getUpdateRect(), true);
            QEvent done {QEvent::Type(EventTextCommand)};
            sendToView(&done);
        } else {
            command->release();
        }
        return true;
    }

    IDrawCommand *command = m_pVerrick->newDrawCommand(QStringLiteral("new"));
    if (!command)
        return false;
    QCmdParam param(static_cast<IPelanor *>(this));
    param.m_strType = QStringLiteral("text");
    param.m_strSubType = QStringLiteral("text");
    command->init(param);
    // The text goes in after init and before execute. A negative indent is sent as 0, since the
    // parameter is unsigned and -1 would turn into a huge number.
    command->invoke(RequestNewTextData, &data, indent > 0 ? unsigned(indent) : 0u);
    if (!command->execute(this, nullptr, 0)) {
        command->release();
        return false;
    }
    m_pDrawDoc->pushCmd(command, m_pCurPage, true);
    m_rectUpdate = m_rectUpdate.united(command->getUpdateRect());
    if (!m_rectUpdate.isEmpty())
        repaintPageArea(m_rectUpdate, true);
    QEvent done {QEvent::Type(EventTextCommand)};
    sendToView(&done);
    return true;
}

// The member is cleared before release(), so code that runs during the release no longer finds an
// editor.
void QPelanor::releaseLettrova()
{
    ILettrova *editor = m_pLettrova;
    m_pLettrova = nullptr;
    m_bEditBoxKnown = false;
    if (editor)
        editor->release();
}

// Uses a library handle and an editor of its own, so an edit in progress is not touched. The
// clipboard's plain text and the view's rectangle are passed to transferToSvg through the caller's
// variables; without clipboard data the text is empty.
bool QPelanor::getClipFormatText(QString &text, QRect &rect)
{
    QModuleLibrary library(QStringLiteral("Lettrova"));
    if (!library.load(LettrovaExtraFlags)) {
        std::printf("in dlopen(): %s\n", qPrintable(library.errorString()));
        std::fflush(stdout);
        return false;
    }
    const auto entry = library.entryPoint<LettrovaGetInterface>();
    ILettrova *editor = entry ? entry(m_pViewWidget) : nullptr;
    if (!editor)
        return false;
    const QMimeData *mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    text = mime ? mime->text() : QString();
    rect = m_pViewWidget ? m_pViewWidget->rect() : QRect();
    const bool result = editor->transferToSvg(rect, text);
    // The editor is released while the local library handle is still open, since the handle closes
    // when the method returns.
    editor->release();
    return result;
}
