#ifndef QPAGEPREVIEW_H
#define QPAGEPREVIEW_H

#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

// A page's thumbnail, kept in memory while the page's objects are unloaded.
class QPagePreview
{
public:
    QPagePreview();
    virtual ~QPagePreview() = default;

    void setPreviewSize(QSize size);
    QSize getPreviewSize() const { return m_size; }
    QPixmap &getPixmap() { return m_pixmap; }
    // path is a thumbnail file of a working folder (fileName()): read only when it is a plain file
    // inside that folder, written without following a link or waiting on a FIFO in its place.
    bool attach(const QString &path);
    bool detach(const QString &path);
    void draw(QPainter *painter, QRectF rect);
    QPagePreview *clone() const;
    void release() { delete this; }

    // The thumbnail file of a page in a working folder.
    static QString fileName(const QString &folder, int pageId);

private:
    QSize m_size = QSize(100, 75);
    QPixmap m_pixmap;
};

#endif // QPAGEPREVIEW_H
