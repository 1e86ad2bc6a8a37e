/*
 * Holds the copied objects inside the program and announces each copy on the system clipboard as a
 * marker plus a picture drawn on demand. A new copy first clears the old one, then takes over the
 * object pointers, then publishes them. The published picture reads this class's own list, so the
 * link to it has to be cut before the objects are released.
 */
#include "qclipboardmgr.h"

#include "igraphicbase.h"
#include "qclipboardpicture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

const char *const QClipboardMgr::PrivateFormat = "Orvekt-Formate";

namespace {

bool systemHasPrivateFormat()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->hasFormat(QLatin1String(QClipboardMgr::PrivateFormat));
}

} // namespace

// Takes a marked copy off the system clipboard too, so the application object must still exist at
// this point.
QClipboardMgr::~QClipboardMgr()
{
    clear();
}

void QClipboardMgr::release()
{
    // Needs an object made with new; nothing may touch it after this call.
    delete this;
}

void QClipboardMgr::releaseAll()
{
    // A picture still on the system clipboard must not draw objects that are gone.
    if (m_pPicture) {
        // m_pPicture turns null by itself when the system clipboard deletes the picture, so this
        // reaches a living one only.
        m_pPicture->forget();
        m_pPicture = nullptr;
    }
    for (IGraphicBase *g : std::as_const(m_listGraphics))
        g->release();
    m_listGraphics.clear();
}

bool QClipboardMgr::cloneGraphics(QList<IGraphicBase *> &graphics)
{
    // The held objects stay here and the caller gets clones, so one copy can be pasted repeatedly.
    // An object whose clone is null is skipped.
    for (IGraphicBase *g : std::as_const(m_listGraphics))
        if (IGraphicBase *c = g->clone())
            graphics.append(c);
    return !graphics.isEmpty();
}

bool QClipboardMgr::setGraphics(QList<IGraphicBase *> &graphics, const QColor &background)
{
    // Releases the objects held so far, so the new list must not contain any of them.
    clear();
    for (IGraphicBase *g : std::as_const(graphics))
        if (g)
            m_listGraphics.append(g);
    copyToSysClipboard(background);
    return true;
}

void QClipboardMgr::clear()
{
    // A system clipboard without the marker holds someone else's content and is left alone.
    if (systemHasPrivateFormat())
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    releaseAll();
}

QRectF QClipboardMgr::getGraphicsBound()
{
    return QClipboardPicture::boundOf(m_listGraphics);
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
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    // The picture keeps the address of m_listGraphics, not a copy of the list.
    auto *data = new QClipboardPicture(m_listGraphics, background);
    data->setData(QLatin1String(PrivateFormat), QByteArray());
    m_pPicture = data;
    clipboard->setMimeData(data, QClipboard::Clipboard);
    return true;
}
