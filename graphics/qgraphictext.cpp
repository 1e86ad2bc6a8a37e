/*
 * Shows a framed box of rich text from an SVG fragment, which stays the source for drawing,
 * replaying and saving. The first draw on the GUI thread lays the fragment out and keeps the
 * result; other threads and the replay build a layout, use it once and delete it. Code that
 * replaces the fragment must call dropDocument, or the old text goes on being drawn. The frame is
 * kept apart from the layout and painted under it, so changing it needs no new layout.
 */
#include "qgraphictext.h"

#include "iwbobject.h"
#include "qgparam.h"
#include "qreplayparam.h"
#include "safenumbers.h"
#include "svgtextfragment.h"
#include "tagioparam.h"
#include "tagtextdata.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTextDocument>
#include <QThread>

#include <memory>

namespace {

// The text starts this far inside the box; its lines wrap at the box width less twice as much
// and a little more for the frame.
constexpr qreal TextOffset = 10.0;
constexpr qreal WrapMargin = 24.0;
// The frame runs this far inside the box.
constexpr qreal FrameInset = 5.0;

// Null when there is no io or no node, so callers test one pointer for both.
IWBObject *textElementOf(tagIoParam *io)
{
    return io ? static_cast<IWBObject *>(io->pNode) : nullptr;
}

// A box size from outside: a damaged side becomes 0.
QSizeF saneSize(qreal w, qreal h)
{
    return QSizeF(SafeNumbers::isSane(w) ? w : 0, SafeNumbers::isSane(h) ? h : 0);
}

// Anything outside the range from no pen to dash-dot-dot, a custom dash included, is drawn and
// stored as a solid line.
Qt::PenStyle penStyleOf(int style)
{
    return (style >= Qt::NoPen && style <= Qt::DashDotDotLine) ? Qt::PenStyle(style) : Qt::SolidLine;
}

} // namespace

QGraphicText::QGraphicText()
{
    m_nCanModifyItems = 0;
}

QGraphicText::~QGraphicText()
{
    dropDocument();
}

bool QGraphicText::init(QGParam &param)
{
    const auto *data = static_cast<const tagTextData *>(param.getData());
    if (!data)
        return false;
    m_strSvg = data->strSvg;
    dropDocument();
    const QSizeF size = saneSize(data->rect.width(), data->rect.height());
    // The box is split into size and place: a rectangle 200 by 80 at (100, 50) becomes (0, 0, 200,
    // 80) with a translation of (100, 50).
    m_rectGraphic = QRectF(QPointF(0, 0), size);
    const QPointF place = data->rect.topLeft();
    m_pointTranslate
        = QPointF(SafeNumbers::isSane(place.x()) ? place.x() : 0, SafeNumbers::isSane(place.y()) ? place.y() : 0);
    m_frame = data->frame;
    // Without text the box shrinks to nothing, but its place and frame are kept.
    if (m_strSvg.isEmpty())
        m_rectGraphic = QRectF(0, 0, 0, 0);
    return true;
}

void QGraphicText::release()
{
    delete this;
}

QString QGraphicText::getGraphicSubType() const
{
    return QStringLiteral("text");
}

IGraphicBase *QGraphicText::clone()
{
    auto *copy = new QGraphicText;
    // The kept layout is not copied: each object deletes its own, and the copy builds one when
    // first drawn.
    cloneBase(copy);
    copy->m_strSvg = m_strSvg;
    copy->m_frame = m_frame;
    return copy;
}

void QGraphicText::setPenWidth(float)
{
    // The border width comes from the frame alone.
}

float QGraphicText::getPenWidth()
{
    return (m_frame.nFlags & 1) ? float(m_frame.nBorderWidth) : 0.0f;
}

QColor QGraphicText::getPenColor()
{
    return Qt::black;
}

void QGraphicText::paintFrame(QPainter *painter) const
{
    // For a border 4 wide, h is 2 and inner lies 7 inside the box. The border's middle line then
    // runs 5 inside the box and its stroke covers 3 to 7, while the plain fill starts at 9.
    const qreal b = qMax(0, m_frame.nBorderWidth);
    const qreal h = b / 2;
    const QRectF inner = m_rectGraphic.adjusted(h + FrameInset, h + FrameInset, -h - FrameInset, -h - FrameInset);
    // A stored fill of "none" still sets the fill flag, but has no colour to paint with.
    const bool fill = (m_frame.nFlags & 2) && m_frame.fillColor.isValid();
    if (fill) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(m_frame.fillColor));
        painter->drawRect(inner.adjusted(h, h, -h, -h));
    } else {
        // Clears the caller's brush, which would otherwise fill the border's rectangle below.
        painter->setBrush(Qt::NoBrush);
    }
    if (m_frame.nFlags & 1) {
        // With a fill the border's rectangle is filled too, so the fill reaches the middle of
        // the border line.
        QPen pen(m_frame.borderColor, b, penStyleOf(m_frame.nPenStyle));
        // Keeps the corners square; the default join would cut them off.
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->drawRect(inner.adjusted(-h, -h, h, h));
    }
}

void QGraphicText::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    painter->save();
    if (antialias)
        painter->setRenderHint(QPainter::TextAntialiasing, true);
    // Set before the transform, so the clip is taken in the caller's coordinates and not in the
    // box's.
    if (clip && !m_bReplayMode)
        uniteClipRect(painter, *clip);
    setGraphicsTransform(painter);
    paintFrame(painter);
    painter->translate(TextOffset, TextOffset);
    // A layout holds the fonts of the thread that made it, and a thread's fonts end with it: a
    // replay's thread lays the text out for this draw alone and never touches the kept layout.
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        // Text that gives no document leaves the pointer null, so the next draw tries again.
        if (!m_pDocument)
            m_pDocument = getTextDocument();
        if (m_pDocument)
            m_pDocument->drawContents(painter);
    } else {
        const std::unique_ptr<QTextDocument> document(getTextDocument());
        if (document)
            document->drawContents(painter);
    }
    // Undoes the text offset, the transform and the clip before the base class draws its part.
    painter->restore();

    QGraphicBase::draw(painter, clip, antialias);
}

int QGraphicText::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    if (link != 0)
        return link;
    const QPointF q = LP2GP(point);
    // The whole box counts as a hit, gaps between letters included, and so do its edges.
    const QPointF whole(SafeNumbers::roundToInt(q.x()), SafeNumbers::roundToInt(q.y()));
    return m_rectGraphic.contains(whole) ? bodyHitCode() : 0;
}

int QGraphicText::invoke(unsigned int id, void *data, unsigned int param)
{
    // The cases below use data without a test, so a null pointer must not get past here.
    if (!data)
        return QGraphicBase::invoke(id, data, param);
    switch (id) {
    case 96:
        m_strSvg = *static_cast<const QString *>(data);
        dropDocument();
        return 0;
    case 97:
        *static_cast<QString *>(data) = m_strSvg;
        return 0;
    case 98: {
        const auto *rect = static_cast<const QRectF *>(data);
        // The document keeps the width it was laid out at until the text itself changes.
        m_rectGraphic = QRectF(QPointF(0, 0), saneSize(rect->width(), rect->height()));
        return 0;
    }
    case 99:
        *static_cast<QRectF *>(data) = m_rectGraphic;
        return 0;
    case 100:
        m_frame = *static_cast<const tagTextFrame *>(data);
        return 0;
    case 101:
        *static_cast<tagTextFrame *>(data) = m_frame;
        return 0;
    default:
        return QGraphicBase::invoke(id, data, param);
    }
}

void QGraphicText::replay(QPainter *painter, QReplayParam *replay)
{
    if (!painter || !replay)
        return;
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    setGraphicsTransform(painter);
    paintFrame(painter);
    painter->translate(TextOffset, TextOffset);
    // A document of its own: the replay thread leaves the drawn object's cache alone.
    if (!m_strSvg.isEmpty()) {
        QTextDocument *document = getTextDocument();
        if (document && !document->isEmpty())
            document->drawContents(painter);
        delete document;
    }
    painter->restore();

    requestReplayRepaint(replay, QRect());
    replay->delay(0);
}

QTextDocument *QGraphicText::getTextDocument()
{
    // The lines of a box 224 wide wrap at 200.
    return SvgTextFragment::toDocument(m_strSvg, m_rectGraphic.width() - WrapMargin);
}

bool QGraphicText::save(tagIoParam *io)
{
    IWBObject *element = textElementOf(io);
    if (!element || !QGraphicBase::save(io))
        return false;
    element->setWBObjectAttribute(QStringLiteral("editWidth"), SafeNumbers::toInt(m_rectGraphic.width()));
    element->setWBObjectAttribute(QStringLiteral("editHeight"), SafeNumbers::toInt(m_rectGraphic.height()));
    // The result is not used: a text whose frame element could not be made still counts as saved.
    saveTextFrame(io);
    element->setSvgText(m_strSvg);
    return true;
}

bool QGraphicText::saveTextFrame(tagIoParam *io)
{
    IWBObject *element = textElementOf(io);
    if (!element)
        return false;
    // No element is written for a text without border and fill, which is a success and not a
    // failure.
    if (m_frame.nFlags == 0)
        return true;
    IWBObject *rect = element->newWBObject(QStringLiteral("rect"));
    if (!rect)
        return false;
    rect->setWBObjectAttribute(QStringLiteral("width"), QStringLiteral("100%"));
    rect->setWBObjectAttribute(QStringLiteral("height"), QStringLiteral("100%"));
    if (m_frame.nFlags & 1) {
        rect->setStroke(m_frame.borderColor);
        rect->setStrokeWidth(float(m_frame.nBorderWidth));
        rect->setStrokeDashArray(penStyleOf(m_frame.nPenStyle), float(m_frame.nBorderWidth));
    }
    if (m_frame.nFlags & 2)
        rect->setFill(true, m_frame.fillColor);
    // The element is released here once its attributes are set; readTextFrame does the same.
    rect->release();
    return true;
}

bool QGraphicText::read(tagIoParam *io)
{
    IWBObject *element = textElementOf(io);
    if (!element || !QGraphicBase::read(io))
        return false;
    // Must follow the base read, which comes before any use of the rectangle here. One damaged
    // side sets both to 0, whereas init keeps the good one.
    if (!SafeNumbers::isSane(m_rectGraphic.width()) || !SafeNumbers::isSane(m_rectGraphic.height())) {
        qWarning("QGraphicText::read: damaged box size of text %d, set to 0", m_nGraphicID);
        m_rectGraphic = QRectF(0, 0, 0, 0);
    }
    readTextFrame(io);
    QString svg;
    // If no text is found, the present one stays.
    if (element->getSvgText(svg))
        m_strSvg = svg;
    // Needed even then, as the box width may have changed and the layout wraps by it.
    dropDocument();
    return true;
}

bool QGraphicText::readTextFrame(tagIoParam *io)
{
    IWBObject *element = textElementOf(io);
    IWBObject *rect = element ? element->getWBObject(QStringLiteral("rect")) : nullptr;
    if (!rect)
        return false;
    // Reset only once an element is found: without one the frame stays as it was. From here the
    // flags are rebuilt from what is stored, 1 for a stroke and 2 for a fill, so both give 3.
    m_frame.nFlags = 0;
    if (rect->getStroke(m_frame.borderColor))
        m_frame.nFlags |= 1;
    float width = 0;
    // A width without a stroke colour is kept, but does not switch the border on.
    if (rect->getStrokeWidth(width)) {
        if (SafeNumbers::isSane(width) && width >= 0) {
            m_frame.nBorderWidth = SafeNumbers::toInt(width);
        } else {
            qWarning("QGraphicText::read: damaged border width of text %d, set to 2", m_nGraphicID);
            m_frame.nBorderWidth = 2;
        }
    }
    Qt::PenStyle style = Qt::SolidLine;
    if (rect->getStrokeDashArray(style))
        m_frame.nPenStyle = style;
    // Any stored "fill", "none" included, switches the fill on.
    bool filled = false;
    if (rect->getFill(filled, m_frame.fillColor))
        m_frame.nFlags |= 2;
    rect->release();
    return true;
}

void QGraphicText::dropDocument()
{
    delete m_pDocument;
    // Null is what makes draw build a new layout, and it keeps a second call from deleting twice.
    m_pDocument = nullptr;
}
