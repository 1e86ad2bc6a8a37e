/*
 * Turns a press on a swatch, on No Fill or on More... into a pen or fill colour and announces it
 * with accepted(). m_bFillEnable picks one of two layouts anew in each mouse and paint handler, so
 * it must be set before the popup is shown for them to stay in step. A press first clears both
 * chosen flags and stores a colour before accept(), so a listener can read it. The host may be in
 * a page-background pick, which reject() and presses outside the popup bring to an end.
 */
#include "qselectcolor.h"

#include "dialoglock.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "ipalettehost.h"
#include "iupdatefacade.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace {

// Six to a row, from the top. The loops and presetColor count to a literal 30, so the table cannot
// change length without them.
const QRgb kPresets[30] = {
    0x000000, 0xa52a00, 0x004040, 0x005500, 0x00008b, 0x366b6b, //
    0x8b0000, 0xff6820, 0x8b8b00, 0x009300, 0x0000ff, 0x7b7b13, //
    0xff0000, 0xffad5b, 0x32b915, 0x7fffd4, 0x7d9ec0, 0x808080, //
    0xffc0b7, 0xffd700, 0xffff00, 0x00ff00, 0x40e0bc, 0xc0c0c0, //
    0x00aaff, 0xd2b48c, 0xff55ff, 0x68838b, 0xffaaff, 0xffffff, //
};

// The press, hand-cursor and hover areas differ on purpose: each is kept as its own rectangle.
struct ColorLayout
{
    QPoint penGrid;
    QPoint fillGrid; // null in the one-grid layout
    QRect penMore;
    QRect penMoreHand;
    QRect fillMore;
    QRect fillMoreHand;
    QRect noFillBox;
    QRect noFillText;
    QRect noFillHand;
    QRect border;
    QRect whole;
    // Inside this area the ring stays while the pointer crosses the gaps between swatches.
    QRect keepHover;
};

const ColorLayout kOneGrid = {QPoint(5, 5), QPoint(), QRect(95, 118, 40, 18), QRect(95, 118, 40, 18), QRect(), QRect(),
    QRect(), QRect(), QRect(), QRect(0, 0, 139, 139), QRect(0, 0, 140, 140), QRect(5, 5, 90, 113)};
const ColorLayout kTwoGrids = {QPoint(5, 20), QPoint(165, 20), QRect(90, 130, 40, 18), QRect(90, 130, 40, 18),
    QRect(250, 130, 40, 18), QRect(260, 130, 30, 18), QRect(165, 130, 40, 18), QRect(167, 132, 40, 18),
    QRect(160, 132, 40, 18), QRect(0, 0, 299, 154), QRect(0, 0, 300, 155), QRect(5, 5, 90, 118)};

QRect swatchAt(QPoint first, int index)
{
    // Columns and rows repeat every 22 pixels and a swatch takes 18, so a point hits at most one
    // swatch of a grid. Index 8 is column 2, row 1: from (5, 5) it lands at (49, 27).
    return QRect(first.x() + 22 * (index % 6), first.y() + 22 * (index / 6), 18, 18);
}

QPen colorPen(const QColor &color, int width = 1)
{
    return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Callers wrap the literal in QT_TRANSLATE_NOOP, because the translation tools cannot pick up text
// that reaches translate() through a variable.
QString dialogText(const char *text)
{
    return QCoreApplication::translate("Dialog", text);
}

} // namespace

QSelectColor::QSelectColor(IPaletteHost *host) : QDialog(nullptr), m_pMainWindow(host)
{
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_MouseTracking);
    setWindowTitle(dialogText(QT_TRANSLATE_NOOP("Dialog", "Select Color")));
}

QSelectColor::~QSelectColor() = default;

// An index outside 0 to 29 gives an invalid colour. QColor(QRgb) ignores the alpha byte, so
// presets come out opaque.
QColor QSelectColor::presetColor(int index)
{
    return index >= 0 && index < 30 ? QColor(kPresets[index]) : QColor();
}

QPoint QSelectColor::swatchCentre(bool fillGrid, int index) const
{
    const ColorLayout &layout = m_bFillEnable ? kTwoGrids : kOneGrid;
    return swatchAt(fillGrid ? layout.fillGrid : layout.penGrid, index).center();
}

void QSelectColor::clearHover()
{
    // With these values paintEvent draws its ring at QRect(-6, -6, 4, 4), outside the window, so
    // no separate flag is needed.
    m_nHoverX = -4;
    m_nHoverY = -4;
    m_nHoverWidth = 0;
    m_nHoverHeight = 0;
}

void QSelectColor::endBackgroundPick()
{
    if (m_pMainWindow)
        m_pMainWindow->setPickBgColor(false);
}

void QSelectColor::reject()
{
    // The colour dialog's own modality may close this popup meanwhile; its result decides.
    if (!m_bInColorDialog)
        endBackgroundPick();
    QDialog::reject();
}

QColor QSelectColor::currentColor(bool fill) const
{
    if (!m_pMainWindow)
        return fill ? m_colorFill : m_colorPen;
    // A page-background pick goes first and ignores the fill argument. Without a current page the
    // pen or fill in use is returned instead, and without an update facade the colour last stored
    // here.
    if (m_pMainWindow->isPickBgColor()) {
        IDrawFacade *facade = m_pMainWindow->drawFacade();
        IDrawPage *page = facade ? facade->getCurPage() : nullptr;
        if (page)
            return page->getBgColor();
    }
    IUpdateFacade *update = m_pMainWindow->updateFacade();
    if (!update)
        return fill ? m_colorFill : m_colorPen;
    return fill ? update->getCurFillColor() : update->getCurPenColor();
}

QColor QSelectColor::runColorDialog(bool fill)
{
    // The dialog starts on the colour in use, so a small change stays a small step.
    QColor start = currentColor(fill);
    // An invalid colour or a fully transparent one, which is how No Fill is stored, is replaced by
    // green; a half-transparent one starts opaque.
    if (!start.isValid() || start.alpha() == 0)
        start = Qt::green;
    else
        start.setAlpha(255);
    QWidget *parent = nullptr;
    if (m_pMainWindow) {
        m_pMainWindow->hideTheExtool();
        parent = m_pMainWindow->hostWindow();
        parent->activateWindow();
        QWidget *fullScreen = m_pMainWindow->fullScreenView();
        // Outside work mode 1 a full-screen view becomes the parent, but a side preview takes the
        // parent back to the host window, so this order matters.
        if (m_pMainWindow->workMode() != 1 && fullScreen) {
            fullScreen->activateWindow();
            parent = fullScreen;
        }
        if (m_pMainWindow->isSidePreview())
            parent = m_pMainWindow->hostWindow();
    }
    // getColor runs its own event loop, so reject() may be called before it returns. The flag
    // keeps the background pick alive until the result is known, and the lock lasts until this
    // function returns.
    m_bInColorDialog = true;
    const DialogLock lock(m_pMainWindow ? m_pMainWindow->hostWindow() : parent);
    const QColor color = QColorDialog::getColor(start, parent);
    m_bInColorDialog = false;
    return color;
}

void QSelectColor::mousePressEvent(QMouseEvent *event)
{
    m_bFillChosen = false;
    m_bPenChosen = false;
    const QPoint point = event->position().toPoint();
    const ColorLayout &layout = m_bFillEnable ? kTwoGrids : kOneGrid;
    if (event->button() == Qt::RightButton) {
        if (!rect().contains(point)) {
            endBackgroundPick();
            hide();
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;

    // A cancelled dialog gives an invalid colour: no accepted(), both flags stay false, yet the
    // popup still closes. The background pick is ended after accept(), so a directly connected
    // slot can still see it active.
    auto more = [this](bool fill) {
        const QColor color = runColorDialog(fill);
        if (!m_bFillEnable && m_pMainWindow) {
            m_pMainWindow->getIsOpenCompiz(QString());
            m_pMainWindow->showTheExtool();
        }
        if (color.isValid()) {
            if (fill) {
                m_bFillChosen = true;
                m_colorFill = color;
            } else {
                m_bPenChosen = true;
                m_colorPen = color;
            }
            accept();
        }
        endBackgroundPick();
        setVisible(false);
        if (m_bFillEnable && m_pMainWindow) {
            m_pMainWindow->getIsOpenCompiz(QString());
            m_pMainWindow->showTheExtool();
        }
    };

    if (!m_bFillEnable) {
        if (layout.penMore.contains(point)) {
            more(false);
            return;
        }
        for (int i = 0; i < 30; ++i) {
            if (!swatchAt(layout.penGrid, i).contains(point))
                continue;
            repaint();
            m_colorPen = presetColor(i);
            accept();
            hide();
        }
    } else {
        // These tests run on without returning. The More... and No Fill areas lie at y 130 and
        // below, the last swatch row ends at y 125, and the areas do not overlap one another, so a
        // press matches at most one.
        if (layout.penMore.contains(point))
            more(false);
        if (layout.fillMore.contains(point))
            more(true);
        if (layout.noFillText.contains(point)) {
            m_bFillChosen = true;
            m_colorFill = QColor(Qt::transparent);
            accept();
        }
        for (int grid = 0; grid < 2; ++grid) {
            for (int i = 0; i < 30; ++i) {
                if (!swatchAt(grid == 0 ? layout.penGrid : layout.fillGrid, i).contains(point))
                    continue;
                repaint();
                if (grid == 0) {
                    m_colorPen = presetColor(i);
                    m_bPenChosen = true;
                } else {
                    m_colorFill = presetColor(i);
                    m_bFillChosen = true;
                }
                accept();
            }
        }
    }
    if (!layout.whole.contains(point)) {
        // hide() does not pass through reject(), so the background pick is ended here.
        endBackgroundPick();
        repaint();
        hide();
    }
    clearHover();
}

void QSelectColor::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const ColorLayout &layout = m_bFillEnable ? kTwoGrids : kOneGrid;
    const bool hand = m_bFillEnable ? (layout.noFillHand.contains(point) || layout.penMoreHand.contains(point)
                          || layout.fillMoreHand.contains(point))
                                    : layout.penMoreHand.contains(point);
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Clearing has to come before the swatch loop, which sets the ring again when a swatch is
    // under the pointer. In a gap such as (24, 10) of the one-grid form nothing changes and the
    // previous ring stays.
    if (!layout.keepHover.contains(point)) {
        clearHover();
        repaint();
    }
    for (int grid = 0; grid < (m_bFillEnable ? 2 : 1); ++grid) {
        for (int i = 0; i < 30; ++i) {
            const QRect swatch = swatchAt(grid == 0 ? layout.penGrid : layout.fillGrid, i);
            if (!swatch.contains(point))
                continue;
            m_nHoverX = swatch.x();
            m_nHoverY = swatch.y();
            m_nHoverWidth = 18;
            m_nHoverHeight = 18;
            repaint();
        }
    }
    if (!layout.whole.contains(point)) {
        clearHover();
        repaint();
    }
}

void QSelectColor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const ColorLayout &layout = m_bFillEnable ? kTwoGrids : kOneGrid;
    const QColor grey(138, 138, 138);
    const QColor blue(0, 0, 255);
    auto fillGrid = [&painter](QPoint first) {
        for (int i = 0; i < 30; ++i)
            painter.fillRect(swatchAt(first, i), QColor(kPresets[i]));
    };
    auto outlineGrid = [&painter](QPoint first) {
        for (int i = 0; i < 30; ++i)
            painter.drawRect(swatchAt(first, i));
    };
    const QString more = dialogText(QT_TRANSLATE_NOOP("Dialog", "More..."));
    if (m_bFillEnable) {
        painter.drawText(
            QRect(5, 5, 80, 18), Qt::AlignCenter, dialogText(QT_TRANSLATE_NOOP("Dialog", "Beeline Color")));
        painter.drawText(QRect(150, 5, 80, 18), Qt::AlignCenter, dialogText(QT_TRANSLATE_NOOP("Dialog", "Fill Color")));
        painter.setPen(colorPen(grey));
        painter.drawLine(150, 0, 150, 155);
    }
    fillGrid(layout.penGrid);
    painter.setPen(colorPen(blue));
    painter.drawText(layout.penMore, Qt::AlignCenter, more);
    if (m_bFillEnable) {
        painter.drawText(layout.fillMore, Qt::AlignCenter, more);
        fillGrid(layout.fillGrid);
        painter.setPen(colorPen(grey));
        painter.drawRect(layout.noFillBox);
        painter.setPen(colorPen(Qt::black));
        painter.drawText(layout.noFillText, Qt::AlignCenter, dialogText(QT_TRANSLATE_NOOP("Dialog", "No Fill")));
    }
    painter.setPen(colorPen(grey));
    outlineGrid(layout.penGrid);
    if (m_bFillEnable)
        outlineGrid(layout.fillGrid);
    painter.setPen(colorPen(QPalette().color(QPalette::Dark), 2));
    painter.drawRect(layout.border);
    painter.setPen(colorPen(blue));
    // The ring leaves 2 pixels around the swatch: one at (49, 27) gets QRect(47, 25, 22, 22).
    painter.drawRect(QRect(m_nHoverX - 2, m_nHoverY - 2, m_nHoverWidth + 4, m_nHoverHeight + 4));
}
