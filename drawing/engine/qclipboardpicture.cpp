/*
 * Offers an image format at once but draws the image only when it is first requested, then keeps
 * it for later requests. The objects are read through a borrowed pointer to their owner's list,
 * which forget() cuts.
 */
#include "qclipboardpicture.h"

#include "igraphicbase.h"
#include "safenumbers.h"

#include <QPainter>

namespace {

const QString ImageFormat = QStringLiteral("application/x-qt-image");

} // namespace

QClipboardPicture::QClipboardPicture(const QList<IGraphicBase *> &graphics, const QColor &background)
    : m_pGraphics(&graphics), m_background(background)
{
}

void QClipboardPicture::forget()
{
    // An image drawn earlier stays in m_image and is still handed out; one not yet drawn stays
    // null.
    m_pGraphics = nullptr;
}

QStringList QClipboardPicture::formats() const
{
    QStringList list = QMimeData::formats();
    // The image is never stored with setData(), so it has to be listed here for a reader to know
    // it can ask.
    if (!list.contains(ImageFormat))
        list.append(ImageFormat);
    return list;
}

QVariant QClipboardPicture::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (mimeType != ImageFormat)
        return QMimeData::retrieveData(mimeType, type);
    // m_bDrawn is set even when draw() gives a null image, so a failed drawing is not tried again.
    if (!m_bDrawn && m_pGraphics) {
        m_image = draw(*m_pGraphics, m_background);
        m_bDrawn = true;
    }
    return QVariant(m_image);
}

QRectF QClipboardPicture::boundOf(const QList<IGraphicBase *> &graphics)
{
    // united() ignores a null rectangle, so this start does not pull the origin in: a single
    // object at (10, 10) sized 20 by 20 gives just that.
    QRectF bound(0, 0, 0, 0);
    for (IGraphicBase *g : graphics)
        bound = bound.united(g->getRotateBound());
    return bound;
}

QImage QClipboardPicture::draw(const QList<IGraphicBase *> &graphics, const QColor &background)
{
    QRectF r = boundOf(graphics);
    // Parts left of or above the page are not in the picture.
    if (r.left() < 0)
        r.setLeft(0);
    // Moving an edge keeps the opposite one: top -30 with height 100 becomes top 0 with height 70.
    // A selection wholly above the page gets a negative height and is refused below.
    if (r.top() < 0)
        r.setTop(0);
    const int w = SafeNumbers::roundToInt(r.width());
    const int h = SafeNumbers::roundToInt(r.height());
    // A bound beyond any page is damage: the marker goes out without a picture.
    if (w <= 0 || h <= 0 || !SafeNumbers::isSane(r.width()) || !SafeNumbers::isSane(r.height())
        || qint64(w) * h > qint64(16384) * 16384)
        return QImage();
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QBrush(background));
    // Brings the corner of the bound to pixel (0, 0).
    painter.translate(-r.left(), -r.top());
    for (IGraphicBase *g : graphics)
        g->draw(&painter, nullptr, true);
    return image;
}
