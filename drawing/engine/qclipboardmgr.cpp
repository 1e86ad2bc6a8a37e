#include "qclipboardmgr.h"

#include "igraphicbase.h"
#include "safenumbers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>

const char *const QClipboardMgr::PrivateFormat = "Orvekt-Formate";

namespace {

bool systemHasPrivateFormat()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->hasFormat(QLatin1String(QClipboardMgr::PrivateFormat));
}

} // namespace

QClipboardMgr::~QClipboardMgr()
{
    releaseAll();
    if (systemHasPrivateFormat())
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

void QClipboardMgr::release()
{
    delete this;
}

void QClipboardMgr::releaseAll()
{
    for (IGraphicBase *g : std::as_const(m_listGraphics))
        g->release();
    m_listGraphics.clear();
}

bool QClipboardMgr::cloneGraphics(QList<IGraphicBase *> &graphics)
{
    for (IGraphicBase *g : std::as_const(m_listGraphics))
        if (IGraphicBase *c = g->clone())
            graphics.append(c);
    return !graphics.isEmpty();
}

bool QClipboardMgr::setGraphics(QList<IGraphicBase *> &graphics, const QColor &background)
{
    clear();
    for (IGraphicBase *g : std::as_const(graphics))
        if (g)
            m_listGraphics.append(g);
    copyToSysClipboard(background);
    return true;
}

void QClipboardMgr::clear()
{
    releaseAll();
    if (systemHasPrivateFormat())
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

QRectF QClipboardMgr::getGraphicsBound()
{
    QRectF bound(0, 0, 0, 0);
    for (IGraphicBase *g : std::as_const(m_listGraphics))
        bound = bound.united(g->getRotateBound());
    return bound;
}

bool QClipboardMgr::isCanPaste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && (data->hasFormat(QLatin1String(PrivateFormat)) || data->hasText() || data->hasImage());
}

bool QClipboardMgr::isTextGraphic()
{
    return m_listGraphics.size() == 1 && m_listGraphics.first()->isGraphicSubType(QStringLiteral("text"));
}

bool QClipboardMgr::copyToSysClipboard(const QColor &background)
{
    QRectF r = getGraphicsBound();
    // Parts left of or above the page are not in the picture.
    if (r.left() < 0)
        r.setLeft(0);
    if (r.top() < 0)
        r.setTop(0);
    QImage image;
    const int w = SafeNumbers::roundToInt(r.width());
    const int h = SafeNumbers::roundToInt(r.height());
    // A bound beyond any page is damage: the marker goes out without a picture.
    if (w > 0 && h > 0 && SafeNumbers::isSane(r.width()) && SafeNumbers::isSane(r.height())
        && qint64(w) * h <= qint64(16384) * 16384) {
        image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.fillRect(image.rect(), QBrush(background));
        painter.translate(-r.left(), -r.top());
        for (IGraphicBase *g : std::as_const(m_listGraphics))
            g->draw(&painter, nullptr, true);
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    auto *data = new QMimeData;
    data->setData(QLatin1String(PrivateFormat), QByteArray());
    data->setImageData(image);
    clipboard->setMimeData(data, QClipboard::Clipboard);
    return true;
}
