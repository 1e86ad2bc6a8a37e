#include "qpagepreview.h"

#include <QPainter>

QPagePreview::QPagePreview() : m_pixmap(m_size)
{
    // A thumbnail not painted yet shows a blank page rather than random pixels.
    m_pixmap.fill(Qt::white);
}

void QPagePreview::setPreviewSize(QSize size)
{
    if (size == m_size || size.isEmpty())
        return;
    m_size = size;
    m_pixmap = QPixmap(size);
    m_pixmap.fill(Qt::white);
}

bool QPagePreview::attach(const QString &path)
{
    QPixmap loaded;
    if (!loaded.load(path))
        return false;
    m_pixmap = loaded;
    return true;
}

bool QPagePreview::detach(const QString &path)
{
    return m_pixmap.save(path);
}

void QPagePreview::draw(QPainter *painter, QRectF rect)
{
    if (painter)
        painter->drawPixmap(rect, m_pixmap, rect);
}

QPagePreview *QPagePreview::clone() const
{
    auto *copy = new QPagePreview;
    copy->m_size = m_size;
    copy->m_pixmap = m_pixmap;
    return copy;
}

QString QPagePreview::fileName(const QString &folder, int pageId)
{
    return folder + "/previews/preview" + QString::number(pageId) + ".bmp";
}
