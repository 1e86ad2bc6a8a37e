#include "qpagepreview.h"

#include "pathguard.h"
#include "plainfile.h"
#include "replacingsave.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {

// A thumbnail is a few dozen kilobytes; anything far larger in its place is not one.
constexpr qint64 PreviewMaxBytes = qint64(16) << 20;
constexpr int PreviewAllocationLimitMb = 64;

// The working folder a thumbnail file belongs to: fileName() puts it two levels below it.
QString workingFolderOf(const QString &path)
{
    return QFileInfo(QFileInfo(path).absolutePath()).absolutePath();
}

} // namespace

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

// Something running as the teacher may put a FIFO, a device or a link in the working folder: only
// a plain file of the folder is read, and anything else is named and leaves the thumbnail as it was.
bool QPagePreview::attach(const QString &path)
{
    QFile file;
    const PlainFile::Result opened
        = PlainFile::open(path, file, QIODevice::ReadOnly, PlainFile::Links::Refused, workingFolderOf(path));
    if (opened != PlainFile::Result::Ok) {
        if (opened != PlainFile::Result::Missing)
            qWarning("The page thumbnail %s: %s; not shown.", qPrintable(path), PlainFile::describe(opened));
        return false;
    }
    if (file.size() > PreviewMaxBytes) {
        qWarning("The page thumbnail %s is far too large for one; not shown.", qPrintable(path));
        return false;
    }
    QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
    reader.setAllocationLimit(PreviewAllocationLimitMb);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    m_pixmap = QPixmap::fromImage(image);
    return true;
}

// Written beside its place and renamed over it: a link or a FIFO at the name is replaced, never
// written through or waited on, and a folder of thumbnails that leads out of the working folder
// is not written into.
bool QPagePreview::detach(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!PathGuard::isInside(workingFolderOf(path), folder)) {
        qWarning("The page thumbnails' folder %s lies outside its working folder; the thumbnail is not written.",
            qPrintable(folder));
        return false;
    }
    ReplacingSave::File file(path, ReplacingSave::File::Permissions::New, DiskSync::Skip);
    if (!file.open())
        return false;
    QImageWriter writer(file.device(), QFileInfo(path).suffix().toLatin1());
    return writer.write(m_pixmap.toImage()) && file.commit();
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
