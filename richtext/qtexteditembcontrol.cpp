/*
 * Holds a rich text area inside a margin that serves as border, drag bands and handles, and keeps
 * the box large enough for its text. Text changes, cursor moves and resizes all end in
 * adjustedTextEditSize(), which only ever enlarges the box. A mouse press records which band was
 * grabbed and the starting geometry, and later moves use that record to shift or resize the box.
 * The painted bands are kept so that hit tests match what is on screen.
 */
#include "qtexteditembcontrol.h"

#include "qtexteditctrl.h"
#include "safenumbers.h"
#include "textblocks.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtMath>

QTextEditEmbControl::QTextEditEmbControl(QWidget *parent) : QWidget(parent)
{
    m_pTextEdit = new QTextEditCtrl(this, this);
    m_pTextEdit->setFocusPolicy(Qt::StrongFocus);
    m_pTextEdit->setObjectName(QStringLiteral("Text"));
    m_pTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_pTextEdit, &QTextEdit::cursorPositionChanged, this, &QTextEditEmbControl::cursorPositionChanged);
    connect(m_pTextEdit, &QTextEdit::textChanged, this, &QTextEditEmbControl::textChanged);
    m_borderPen.setStyle(Qt::NoPen);
}

QTextEditEmbControl::~QTextEditEmbControl()
{
    // Deleted here, while the members of this class still exist. Left to the QWidget destructor,
    // the text area would go only after they were destroyed.
    delete m_pTextEdit;
}

void QTextEditEmbControl::showOut(bool framed)
{
    m_bFramed = framed;
    setMouseTracking(framed);
    if (framed) {
        m_pTextEdit->setFrameShape(QFrame::StyledPanel);
    } else {
        m_pTextEdit->setFrameShape(QFrame::NoFrame);
        QPalette palette = m_pTextEdit->palette();
        // A fully transparent Base brush lets what lies behind the box show through the text area.
        palette.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(0, 0, 0, 0)));
        m_pTextEdit->setPalette(palette);
    }
    adjustedTextEditSize();
    show();
}

void QTextEditEmbControl::setTextFrame(tagTextFrame frame)
{
    // Bit 1 of nFlags turns the border on and bit 2 the fill. The pen style is clamped before the
    // cast, so a value of 9 ends up as Qt::DashDotDotLine.
    if (frame.nFlags & 1) {
        m_borderPen.setColor(frame.borderColor);
        m_borderPen.setWidth(qMax(0, frame.nBorderWidth));
        m_borderPen.setStyle(Qt::PenStyle(qBound(0, frame.nPenStyle, int(Qt::DashDotDotLine))));
    } else {
        m_borderPen.setStyle(Qt::NoPen);
    }
    repaint();
    // Starting from a fresh palette drops an earlier fill when the fill bit is off. The fill
    // passes through name(), which has no alpha, so it is painted opaque.
    QPalette palette;
    if (frame.nFlags & 2)
        palette.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(frame.fillColor.name())));
    m_pTextEdit->setPalette(palette);
}

int QTextEditEmbControl::getMaxFontPointSize() const
{
    // Runs without an explicit point size count as 0, so a text with no sized run yields 0.
    qreal largest = 0;
    for (QTextBlock block = m_pTextEdit->document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            largest = qMax(largest, it.fragment().charFormat().fontPointSize());
    }
    return SafeNumbers::toInt(largest);
}

// The bottom of the end-of-text cursor as it stands once nothing is scrolled away, so one
// resize reaches the size that growing step by step would.
int QTextEditEmbControl::endCursorBottom() const
{
    // textCursor() returns a copy, so moving it leaves the user's cursor and selection alone.
    QTextCursor cursor = m_pTextEdit->textCursor();
    cursor.movePosition(QTextCursor::End);
    const QRect rect = m_pTextEdit->cursorRect(cursor);
    // cursorRect() is in viewport coordinates; with the view scrolled by 10, a bottom at 50 stands
    // for 60 in the whole text.
    return rect.y() + rect.height() + m_pTextEdit->verticalScrollBar()->value();
}

void QTextEditEmbControl::placeTextEdit()
{
    m_pTextEdit->setGeometry(Margin, Margin, width() - 2 * Margin, height() - 2 * Margin);
}

void QTextEditEmbControl::adjustedTextEditSize()
{
    // Our own resizes below come back through resizeEvent; they are already part of this refit.
    if (m_bRefitting)
        return;
    m_bRefitting = true;
    // A wider box can rewrap the text and move its end, so the measurements are repeated until a
    // pass changes nothing, four times at most.
    for (int pass = 0; pass < 4; ++pass) {
        bool changed = false;
        const int b = endCursorBottom();
        if (b + 6 > height() - 26) {
            // The box grows in steps of 2 pixels until the end of the text fits.
            const int steps = (b + 32 - height() + 1) / 2;
            // With height 100 and the text ending at 90, steps is 23 / 2 = 11 and the new height
            // 122, where 96 > 96 no longer holds. The + 1 rounds an odd shortfall up.
            resize(width(), height() + 2 * steps);
            changed = true;
        }
        const int m = getMaxFontPointSize();
        if (m + 5 >= width() - 26) {
            // The width follows the largest font: at 40 points the text area asks for 50 and the
            // box becomes 76. placeTextEdit() then sets the final inset.
            m_pTextEdit->resize(m + 10, m_pTextEdit->height());
            resize(m_pTextEdit->width() + 26, height());
            changed = true;
        }
        placeTextEdit();
        if (!changed)
            break;
    }
    m_bRefitting = false;
}

void QTextEditEmbControl::resizeEvent(QResizeEvent *event)
{
    // The text area must have its new width before the refit, because the refit measures the text
    // as laid out in it.
    placeTextEdit();
    QWidget::resizeEvent(event);
    adjustedTextEditSize();
    m_pTextEdit->document()->setModified(true);
}

QList<QRectF> QTextEditEmbControl::bandsFor(int w, int h) const
{
    // The order left, top, right, bottom is what m_nHandle and the index tests in the mouse
    // handlers rely on. The corners belong to the left and right bands, so the top and bottom ones
    // are shortened.
    return {QRectF(0, 0, Margin, h), QRectF(Margin, 0, w - 2 * Margin, Margin), QRectF(w - Margin, 0, Margin, h),
        QRectF(Margin, h - Margin, w - 2 * Margin, Margin)};
}

bool QTextEditEmbControl::nearHandle(const QRectF &band, const QPointF &point) const
{
    const QPointF d = point - band.center();
    // The cast truncates, so distances just under 6 still count: an offset of (4, 4) is about 5.66
    // and becomes 5.
    return int(qSqrt(d.x() * d.x() + d.y() * d.y())) <= 5;
}

QRect QTextEditEmbControl::borderRect() const
{
    const QRect g = m_pTextEdit->geometry();
    // The pen is centred on the rectangle, so moving it out by half the width puts the inner edge
    // of the stroke against the text area. A width of 4 moves the corner from (12, 12) to (10,
    // 10).
    const qreal p = m_borderPen.widthF();
    return QRect(
        int(g.x() - p / 2), int(g.y() - p / 2), SafeNumbers::toInt(g.width() + p), SafeNumbers::toInt(g.height() + p));
}

void QTextEditEmbControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    QPen pen = m_borderPen;
    // The default bevel join would cut off the corners of a thick border.
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(borderRect());
    painter.restore();

    m_bands = bandsFor(width(), height());
    if (!m_bFramed)
        return;
    for (const QRectF &band : std::as_const(m_bands)) {
        painter.fillRect(band, QBrush(Qt::black, Qt::BDiagPattern));
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        const QPointF c = band.center();
        painter.drawEllipse(QRectF(c.x() - 6, c.y() - 6, 12, 12));
    }
}

void QTextEditEmbControl::mousePressEvent(QMouseEvent *event)
{
    if (!m_bFramed || event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // Before the first paint no bands are stored yet, so they are computed from the current size.
    const QList<QRectF> bands = m_bands.isEmpty() ? bandsFor(width(), height()) : m_bands;
    for (int i = 0; i < bands.size(); ++i) {
        if (!bands.at(i).contains(pos))
            continue;
        // The grab offset lets a move keep the same point under the pointer: pressed at (5, 40), a
        // pointer at (75, 90) in the parent puts the box at (70, 50).
        m_grabOffset = mapToParent(pos) - this->pos();
        m_pressPoint = pos;
        m_pressSize = size();
        m_nHandle = i;
        if (nearHandle(bands.at(i), pos))
            m_nDragMode = (i == 0 || i == 2) ? 1 : 2;
        else
            m_nDragMode = 0;
    }
}

void QTextEditEmbControl::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bFramed)
        return;
    const QPoint pos = event->position().toPoint();
    const QList<QRectF> bands = m_bands.isEmpty() ? bandsFor(width(), height()) : m_bands;
    for (int i = 0; i < bands.size(); ++i) {
        if (!bands.at(i).contains(pos))
            continue;
        if (nearHandle(bands.at(i), pos))
            setCursor((i == 0 || i == 2) ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        else
            setCursor(Qt::SizeAllCursor);
    }

    // m_nHandle keeps its value after the button is released; the button test is what ends a drag.
    if (event->buttons() & Qt::LeftButton && m_nHandle >= 0) {
        const QPoint p = mapToParent(pos);
        const QRect g = geometry();
        // QRect::right() and bottom() are one less than left + width and top + height, hence the +
        // 1 in the sizes below.
        const int x1 = g.left(), y1 = g.top(), x2 = g.right(), y2 = g.bottom();
        const int w = x2 + 1 - x1, h = y2 + 1 - y1;
        if (m_nDragMode == 0) {
            move(p - m_grabOffset);
        } else if (m_nDragMode == 1 && m_nHandle == 0) {
            const int m = getMaxFontPointSize();
            // The right edge stays put, and the clamp leaves a width of at least m + 32, just
            // enough that adjustedTextEditSize() does not widen the box again.
            const int left = qMin(p.x(), x2 - 31 - m);
            setGeometry(left, y1, x2 + 1 - left, h);
        } else if (m_nDragMode == 1) {
            const int m = getMaxFontPointSize();
            // The top left corner is fixed here, so positions local to the box stay comparable
            // with the press point, and the pointer's travel is added to the size at the press.
            if (p.x() - x1 > m + 24)
                resize(m_pressSize.width() + pos.x() - m_pressPoint.x(), h);
        } else if (m_nHandle == 1) {
            const int b = endCursorBottom();
            // The bottom edge stays put. A position that would leave too little height for the
            // text is ignored, not clamped.
            if (y2 - b - 25 > p.y())
                setGeometry(x1, p.y(), w, y2 + 1 - p.y());
        } else if (p.y() - y1 >= 17) {
            // The resize comes back through resizeEvent(), whose refit restores the height the
            // text needs.
            resize(w, m_pressSize.height() + pos.y() - m_pressPoint.y());
        }
    }

    m_pTextEdit->raise();
    m_pTextEdit->activateWindow();
    m_pTextEdit->setFocus(Qt::ActiveWindowFocusReason);
}

void QTextEditEmbControl::cursorPositionChanged()
{
    adjustedTextEditSize();
}

void QTextEditEmbControl::textChanged()
{
    QTextDocument *document = m_pTextEdit->document();
    // An unindented list item whose first run is larger than LargeListSize moves to level 1.
    // Blocks with an indent are skipped, so when this edit signals textChanged again, the items
    // already moved are left alone.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!block.textList() || block.blockFormat().indent() != 0 || !TextBlocks::hasFirstFragment(block))
            continue;
        if (TextBlocks::firstFragmentPointSize(block) > TextBlocks::LargeListSize) {
            QTextCursor cursor(block);
            cursor.beginEditBlock();
            TextBlocks::setIndent(cursor, 1);
            cursor.endEditBlock();
        }
    }
    adjustedTextEditSize();
}
