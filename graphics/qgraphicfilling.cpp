/*
 * Turns one click into a set of horizontal pixel runs, which then serve painting, hit testing,
 * bounds and cloning alike. The page to search comes from the IPelanor handed in through invoke
 * 136, so that call has to precede mousePress. Saving writes the colour, the rectangle and a
 * reference to the fill-block file but not the runs themselves; reading goes the other way,
 * loading the runs from that file and working out the bounds from them.
 */
#include "qgraphicfilling.h"

#include "fillblockfile.h"
#include "ipelanor.h"
#include "iresmgr.h"
#include "iwbobject.h"
#include "qgparam.h"
#include "qquickfill.h"
#include "qreplayparam.h"
#include "safenumbers.h"
#include "tagfilegraphicinfo.h"
#include "tagioparam.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QtDebug>

#include <cmath>
#include <memory>

namespace {

const QString FillingXlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");
// A page picture scaled back from a tiny zoom could ask for any size; no page is larger.
constexpr qint64 MaxFillPixels = qint64(1) << 28;

IWBObject *fillingElementOf(tagIoParam *io)
{
    return io ? static_cast<IWBObject *>(io->pNode) : nullptr;
}

// The cell a span covers: from (x1, y1), x2 + 1 - x1 wide and y2 + 1 - y1 high.
bool cellHolds(const QLine &span, int x, int y)
{
    // Both ends belong to the span: with x1 = 3 and x2 = 5, the columns 3, 4 and 5 hit, which
    // matches the width of x2 + 1 - x1 = 3.
    return x >= span.x1() && x <= span.x2() && y >= span.y1() && y <= span.y2();
}

} // namespace

QGraphicFilling::QGraphicFilling()
{
    m_nCanModifyItems = 10;
}

bool QGraphicFilling::init(QGParam &param)
{
    const auto *brush = static_cast<const tagBrush *>(param.getData());
    if (!brush)
        return false;
    m_colorFill = brush->fillColor;
    return true;
}

void QGraphicFilling::release()
{
    // The object must have been made with new, and the caller's pointer is dead after this call.
    delete this;
}

QString QGraphicFilling::getGraphicType() const
{
    return QStringLiteral("Flood");
}

QString QGraphicFilling::getGraphicSubType() const
{
    return QStringLiteral("Flood");
}

IGraphicBase *QGraphicFilling::clone()
{
    // The copy gets no m_pPelanor, so it paints and hit-tests from the copied runs, but a
    // mousePress on it does nothing until invoke 136 supplies one.
    auto *copy = new QGraphicFilling;
    cloneBase(copy);
    copy->m_colorFill = m_colorFill;
    copy->m_fileBlock = m_fileBlock;
    copy->m_vecSpans = m_vecSpans;
    return copy;
}

void QGraphicFilling::mousePress(QPointF point)
{
    if (!m_pPelanor)
        return;
    const QPixmap *page = m_pPelanor->getImageEx();
    if (!page || page->isNull())
        return;
    // Written as a negated comparison so that NaN is refused along with zero and negative zooms,
    // before the divisions below.
    const float zoom = m_pPelanor->getViewZoom();
    if (!(zoom > 0) || !std::isfinite(zoom))
        return;

    // The back copy is drawn at the view zoom; the runs are wanted in page pixels.
    QPixmap picture = *page;
    // At zoom 2 a 1600 x 1200 picture goes back to 800 x 600. At zoom 0.01 it would become about
    // 160000 x 120000, far above MaxFillPixels, and the click is dropped; the product is taken in
    // 64 bits because it would overflow an int. The fast transformation picks existing pixels
    // instead of blending neighbours, which would create new colours along the edges.
    if (zoom != 1.0f) {
        const int w = SafeNumbers::toInt(page->width() / zoom);
        const int h = SafeNumbers::toInt(page->height() / zoom);
        if (w <= 0 || h <= 0 || qint64(w) * h > MaxFillPixels)
            return;
        picture = page->scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }

    QQuickFill quick;
    // The returned vector is owned here and freed on every way out, so its runs are copied into
    // the member.
    std::unique_ptr<QVector<QLine>> spans(quick.getFillRegion(&picture, nullptr, SafeNumbers::toInt(point.x()),
        SafeNumbers::toInt(point.y()), m_colorFill, QColor(Qt::black)));
    if (!spans) {
        m_vecSpans.clear();
        return;
    }
    m_vecSpans = *spans;
    calcBound();
    m_rectUpdate = m_rectGraphic;
}

void QGraphicFilling::calcBound()
{
    // A run from (3, 10) to (5, 10) gives the cell rectangle (3, 10, 3 x 1) and, with the margin
    // of 2 on each side, the bound (1, 8, 7 x 5). The margin leaves room for the 2-unit pen.
    // Without runs the bound is an empty rectangle at the origin.
    QRect cells;
    for (const QLine &span : std::as_const(m_vecSpans))
        cells |= QRect(span.x1(), span.y1(), span.x2() + 1 - span.x1(), span.y2() + 1 - span.y1());
    m_rectGraphic = cells.isNull() ? QRectF(0, 0, 0, 0) : QRectF(cells).adjusted(-2, -2, 2, 2);
}

// Returns the value before the change. An unknown name changes nothing and returns 0, which a
// caller cannot tell from an old opacity of 0.
int QGraphicFilling::modifyGraphicProp(const QString &name, int value)
{
    if (name == QLatin1String("opacity")) {
        const int old = m_colorFill.alpha();
        m_colorFill.setAlpha(qBound(0, value, 255));
        return old;
    }
    if (name == QLatin1String("stroke")) {
        const int old = packColor(m_colorFill);
        m_colorFill = colorWithRgb(m_colorFill, value);
        return old;
    }
    return 0;
}

void QGraphicFilling::setPenColor(QColor color)
{
    m_colorFill = color;
}

QColor QGraphicFilling::getPenColor()
{
    return m_colorFill;
}

void QGraphicFilling::setOpacity(float opacity)
{
    // NaN and infinities leave the colour as it was; finite values are clamped, so 1.5 becomes
    // fully opaque.
    if (std::isfinite(opacity))
        m_colorFill.setAlphaF(qBound(0.0f, opacity, 1.0f));
}

float QGraphicFilling::getOpacity()
{
    return float(m_colorFill.alphaF());
}

// Leaves its pen, brush and render hint set on the painter, so callers wrap it in save and
// restore. The pen is 2 units wide, so runs on neighbouring rows overlap and no seam shows between
// them.
void QGraphicFilling::paintSpans(QPainter *painter) const
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(m_colorFill, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawLines(m_vecSpans);
}

void QGraphicFilling::draw(QPainter *painter, QRectF *clip, bool antialias)
{
    if (!painter)
        return;
    painter->save();
    clipAndTransform(painter, clip);
    paintSpans(painter);
    painter->restore();
    // Called after restore, so the base class paints without the clip, transform and pen used for
    // the runs.
    QGraphicBase::draw(painter, clip, antialias);
}

int QGraphicFilling::hittest(QPointF point)
{
    const int link = QGraphicBase::hittest(point);
    if (link != 0)
        return link;
    if (m_vecSpans.isEmpty())
        return 0;
    // An ordinary fill lets clicks through to what lies under it.
    if (!m_bLock && bodyHitCode() != 6)
        return 0;
    // The runs stay in the object's own frame when it is moved or turned, so the point is brought
    // into that frame instead.
    const QPointF q = LP2GP(point);
    const int x = SafeNumbers::roundToInt(q.x());
    const int y = SafeNumbers::roundToInt(q.y());
    for (const QLine &span : std::as_const(m_vecSpans))
        if (cellHolds(span, x, y))
            return bodyHitCode();
    return 0;
}

int QGraphicFilling::invoke(unsigned int id, void *data, unsigned int param)
{
    switch (id) {
    case 85: {
        auto *info = static_cast<tagFileGraphicInfo *>(data);
        if (!info)
            return 0;
        info->strPath = m_fileBlock.path();
        info->rect = QRect(SafeNumbers::roundToInt(m_rectGraphic.left()), SafeNumbers::roundToInt(m_rectGraphic.top()),
            SafeNumbers::roundToInt(m_rectGraphic.width()), SafeNumbers::roundToInt(m_rectGraphic.height()));
        return 0;
    }
    case 89:
        // Replaces the caller's vector with a copy of the runs; null data is ignored.
        if (auto *spans = static_cast<QVector<QLine> *>(data))
            *spans = m_vecSpans;
        return 0;
    case 129:
        // Changes only the reference; the runs in memory are not loaded again.
        if (const auto *path = static_cast<const QString *>(data))
            m_fileBlock.setPath(*path);
        return 0;
    case 136:
        m_pPelanor = static_cast<IPelanor *>(data);
        return 0;
    default:
        return QGraphicBase::invoke(id, data, param);
    }
}

void QGraphicFilling::replay(QPainter *painter, QReplayParam *replay)
{
    if (!painter || !replay || replay->isStop())
        return;
    painter->save();
    setGraphicsTransform(painter);
    paintSpans(painter);
    painter->restore();

    // Where the fill shows now, so that a moved or turned fill repaints its own place.
    const QRectF bound = getRotateBound();
    replayStep(replay,
        QRect(SafeNumbers::roundToInt(bound.left()), SafeNumbers::roundToInt(bound.top()),
            SafeNumbers::roundToInt(bound.width()), SafeNumbers::roundToInt(bound.height())));
}

bool QGraphicFilling::save(tagIoParam *io)
{
    // The base class goes first, and the element is used only once it has succeeded.
    if (!QGraphicBase::save(io))
        return false;
    IWBObject *element = fillingElementOf(io);
    element->setWBObjectAttribute(QStringLiteral("x"), SafeNumbers::toInt(m_rectGraphic.left()));
    element->setWBObjectAttribute(QStringLiteral("y"), SafeNumbers::toInt(m_rectGraphic.top()));
    element->setWBObjectAttribute(QStringLiteral("width"), SafeNumbers::toInt(m_rectGraphic.width()));
    element->setWBObjectAttribute(QStringLiteral("height"), SafeNumbers::toInt(m_rectGraphic.height()));
    element->setOpacity(float(m_colorFill.alphaF()));
    element->setStroke(m_colorFill);
    element->setWBObjectAttribute(QStringLiteral("xmlns:xlink"), FillingXlinkNamespace);

    // Outside a package the path is written as it stands. In a package href is replaced by the
    // entry's name, and a failed copy fails the whole save.
    QString href = m_fileBlock.path();
    // The package copies the file first and names the copy, which may differ from the original.
    if ((io->nFlags & IO_PACKAGED)
        && !m_fileBlock.packageEntry(io->pWBResMgr, QFileReference::Folder::Fillblocks, href))
        return false;
    element->setWBObjectAttribute(QStringLiteral("xlink:href"), href);
    return true;
}

bool QGraphicFilling::read(tagIoParam *io)
{
    if (!QGraphicBase::read(io))
        return false;
    IWBObject *element = fillingElementOf(io);
    QString href;
    if (!element->getWBObjectAttribute(QStringLiteral("xlink:href"), href))
        return false;

    // A missing stroke leaves black and a missing or non-finite opacity counts as 1. The alpha is
    // set last because getStroke may overwrite the whole colour.
    QColor colour(Qt::black);
    element->getStroke(colour);
    float opacity = 1.0f;
    if (!element->getOpacity(opacity) || !std::isfinite(opacity))
        opacity = 1.0f;
    colour.setAlphaF(qBound(0.0f, opacity, 1.0f));
    m_colorFill = colour;

    // The bounds are computed even when the file was not found, so they always agree with the
    // runs, empty or not.
    const bool found = readSpans(io, href);
    calcBound();
    m_rectUpdate = m_rectGraphic;
    return found;
}

// False only when the file is missing: a refused or damaged one keeps the object (and its
// reference, written back unchanged) with no runs.
bool QGraphicFilling::readSpans(tagIoParam *io, const QString &stored)
{
    // Cleared first, so each early return below leaves the fill without runs.
    m_vecSpans.clear();
    m_fileBlock.setStored(stored, io);
    // The resource manager may answer with another path, so the reference is set a second time
    // from its answer.
    if (m_fileBlock.isUsable() && (io->nFlags & IO_REGISTER_ON_READ) && io->pResMgr) {
        QString registered = m_fileBlock.path();
        io->pResMgr->queryResource(registered, registered, RES_FILLBLOCK);
        m_fileBlock.setStored(registered, io);
    }
    // Separates a refused file from a missing one. A relative "a/b" is looked up as strTempPath +
    // "/a/b"; an empty reference, or a relative one without a temp path, counts as missing.
    if (!m_fileBlock.isUsable()) {
        const bool relative = QFileInfo(stored).isRelative();
        const QString candidate = relative ? io->strTempPath + "/" + stored : stored;
        return !stored.isEmpty() && !(relative && io->strTempPath.isEmpty()) && QFileInfo::exists(candidate);
    }

    // Read into a local list, so that whatever a damaged file yielded never reaches m_vecSpans.
    QVector<QLine> spans;
    switch (FillBlockFile::read(m_fileBlock.openPath(), spans)) {
    case FillBlockFile::Status::Ok:
        m_vecSpans = spans;
        return true;
    case FillBlockFile::Status::NotFound:
        return false;
    case FillBlockFile::Status::Damaged:
        qWarning("QGraphicFilling::read: fill-block file \"%s\" is damaged, the fill is left empty",
            qPrintable(m_fileBlock.path()));
        return true;
    }
    return true;
}
