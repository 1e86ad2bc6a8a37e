#include "qfrontpagebg.h"

#include "iresmgr.h"
#include "iwbresmgr.h"
#include "pathguard.h"
#include "plainfile.h"
#include "qdrawpage.h"
#include "safenumbers.h"
#include "tagioparam.h"
#include "temproot.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <qplatformdefs.h>

namespace {

// Zoomed page sizes beyond this are damage, not pages: no cache is made for them.
constexpr qint64 MaxCachePixels = qint64(16384) * 16384;

QRectF scaled(const QRectF &r, float zoom)
{
    return QRectF(r.x() * zoom, r.y() * zoom, r.width() * zoom, r.height() * zoom);
}

QString workingFolder()
{
    return QDrawPage::m_strCurDocPath.isEmpty() ? QDrawPage::m_pTempPath : QDrawPage::m_strCurDocPath;
}

// A template in a working folder is read only as a plain file of that folder, never through a
// link and never waited on; one from elsewhere (a teacher's picture) only as a plain file.
bool loadPlainPicture(QImage &image, const QString &path)
{
    const QString folder = karveloTempFolderOf(path);
    QByteArray bytes;
    const PlainFile::Result read = PlainFile::read(
        path, bytes, -1, folder.isEmpty() ? PlainFile::Links::Followed : PlainFile::Links::Refused, folder);
    if (read == PlainFile::Result::NotPlain || read == PlainFile::Result::Outside)
        qWarning("Page template %s: %s; not shown.", qPrintable(path), PlainFile::describe(read));
    if (read != PlainFile::Result::Ok)
        return false;
    return image.loadFromData(bytes) || image.loadFromData(bytes, QFileInfo(path).suffix().toLatin1().constData());
}

} // namespace

QFrontPageBg::QFrontPageBg()
{
    m_grid.color = QColor(0, 0, 0, 255);
}

QFrontPageBg::~QFrontPageBg()
{
    clear();
}

bool QFrontPageBg::setBgColor(QColor color)
{
    clear();
    m_color = color;
    m_bSpecialColor = false;
    return true;
}

bool QFrontPageBg::setBgTemplate(const QString &path, QSize size)
{
    clear();
    m_strTemplate = path;
    m_templateSize = size;
    m_bTemplateRefused = false;
    return true;
}

void QFrontPageBg::copyFrom(const QFrontPageBg &other)
{
    clear();
    m_format = other.m_format;
    m_color = other.m_color;
    m_strTemplate = other.m_strTemplate;
    m_templateSize = other.m_templateSize;
    m_pageSize = other.m_pageSize;
    m_grid = other.m_grid;
    setPageMargin(other.m_nLeft, other.m_nTop, other.m_nRight, other.m_nBottom);
    m_bSpecialColor = other.m_bSpecialColor;
    m_bTemplateRefused = other.m_bTemplateRefused;
    m_strWorkingFolder = other.m_strWorkingFolder;
}

void QFrontPageBg::keepWorkingFolder()
{
    if (m_strWorkingFolder.isEmpty())
        m_strWorkingFolder = workingFolder();
}

bool QFrontPageBg::setPageGrid(tagPageGrid *grid)
{
    if (grid)
        m_grid = *grid;
    return true;
}

bool QFrontPageBg::getPageGrid(tagPageGrid *grid)
{
    if (grid)
        *grid = m_grid;
    return true;
}

void QFrontPageBg::setPageMargin(int left, int top, int right, int bottom)
{
    m_nLeft = left;
    m_nTop = top;
    m_nRight = right;
    m_nBottom = bottom;
}

void QFrontPageBg::clear()
{
    m_strTemplate.clear();
    m_bTemplateRefused = false;
    delete m_pCache;
    m_pCache = nullptr;
    delete m_pReplayCache;
    m_pReplayCache = nullptr;
}

QString QFrontPageBg::resolveInside(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return QString();
    const QString candidate = QDir::isAbsolutePath(path) ? path : QDir(folder).filePath(path);
    if (!PathGuard::isInside(folder, candidate))
        return QString();
    const QFileInfo info(candidate);
    if (!info.isFile())
        return QString();
    return info.canonicalFilePath();
}

QImage QFrontPageBg::loadTemplate(bool retryUnderWorkingFolder) const
{
    QImage image;
    if (m_strTemplate.isEmpty() || m_bTemplateRefused)
        return image;
    // A relative name means the working folder, never the process's current folder.
    if (QDir::isAbsolutePath(m_strTemplate) && (loadPlainPicture(image, m_strTemplate) || !retryUnderWorkingFolder))
        return image;
    if (!retryUnderWorkingFolder)
        return image;
    const QString folder = m_strWorkingFolder.isEmpty() ? workingFolder() : m_strWorkingFolder;
    if (!folder.isEmpty())
        loadPlainPicture(image, folder.endsWith('/') ? folder + m_strTemplate : folder + "/" + m_strTemplate);
    return image;
}

QRect QFrontPageBg::templateRect(float zoom) const
{
    using SafeNumbers::toInt;
    if (m_format == PAGEFORMAT_KVD)
        return QRect(0, 0, toInt(m_pageSize.width() * double(zoom)), toInt(m_pageSize.height() * double(zoom)));
    QSize size = m_pageSize;
    if (m_templateSize.width() != 0 && m_templateSize.height() != 0)
        size = QSize(qMin(toInt(m_templateSize.width() * double(zoom)), m_pageSize.width()),
            qMin(toInt(m_templateSize.height() * double(zoom)), m_pageSize.height()));
    return QRect(QPoint(toInt(m_nLeft * double(zoom)), toInt(m_nTop * double(zoom))), size);
}

void QFrontPageBg::paintGrid(QPainter *painter, float zoom) const
{
    QPen pen(m_grid.color);
    pen.setWidth(qMax(0, SafeNumbers::toInt(m_grid.fWidth)));
    pen.setStyle(Qt::PenStyle(m_grid.nPenStyle));
    painter->setPen(pen);
    painter->scale(zoom, zoom);
    const int w = m_pageSize.width();
    const int h = m_pageSize.height();
    if (m_grid.nHorizontal > 0) {
        const int n = h / m_grid.nHorizontal;
        for (int i = 0; i <= n; ++i)
            painter->drawLine(QPointF(0, double(i) * m_grid.nHorizontal), QPointF(w, double(i) * m_grid.nHorizontal));
    }
    if (m_grid.nVertical > 0) {
        const int n = w / m_grid.nVertical;
        for (int i = 0; i <= n; ++i)
            painter->drawLine(QPointF(double(i) * m_grid.nVertical, 0), QPointF(double(i) * m_grid.nVertical, h));
    }
}

bool QFrontPageBg::isResolutionFree(const QPainter *painter)
{
    const QPaintEngine *engine = painter ? painter->paintEngine() : nullptr;
    if (!engine)
        return false;
    switch (engine->type()) {
    case QPaintEngine::Picture:
    case QPaintEngine::Pdf:
    case QPaintEngine::SVG:
        return true;
    default:
        return false;
    }
}

void QFrontPageBg::drawVectorBg(QPainter *painter, const QRectF &target, float zoom) const
{
    painter->save();
    painter->fillRect(target, m_color);
    if (isHadTemplate()) {
        const QImage image = loadTemplate(true);
        if (!image.isNull())
            painter->drawImage(templateRect(zoom), image);
    }
    if (m_grid.bVisible)
        paintGrid(painter, zoom);
    painter->restore();
}

namespace {

// The page's cache is a pixmap drawn on the GUI thread; the replay's draws on the replay's
// thread, where only images may be used.
QPixmap *newBgCache(QPixmap *, int w, int h)
{
    return new QPixmap(w, h);
}

QImage *newBgCache(QImage *, int w, int h)
{
    return new QImage(w, h, QImage::Format_ARGB32_Premultiplied);
}

void drawBgCache(QPainter *painter, const QRectF &target, const QPixmap &cache)
{
    painter->drawPixmap(target, cache, target);
}

void drawBgCache(QPainter *painter, const QRectF &target, const QImage &cache)
{
    painter->drawImage(target, cache, target);
}

void drawBgCache(QPainter *painter, const QPixmap &cache)
{
    painter->drawPixmap(0, 0, cache);
}

void drawBgCache(QPainter *painter, const QImage &cache)
{
    painter->drawImage(0, 0, cache);
}

} // namespace

void QFrontPageBg::drawPageBg(QPainter *painter, QRectF *rect, float zoom, bool bgRefresh)
{
    if (m_bReplay) {
        drawReplayBg(painter, rect, zoom, bgRefresh);
        return;
    }
    drawCachedBg(painter, rect, zoom, bgRefresh, m_pCache);
}

void QFrontPageBg::drawReplayBg(QPainter *painter, QRectF *rect, float zoom, bool bgRefresh)
{
    drawCachedBg(painter, rect, zoom, bgRefresh, m_pReplayCache);
}

template<typename Cache>
void QFrontPageBg::drawCachedBg(QPainter *painter, QRectF *rect, float zoom, bool bgRefresh, Cache *&cache)
{
    // Paper, a PDF and a recorded picture are drawn later at a resolution of their own: a bitmap
    // of the page scaled there samples the grid's thin lines unevenly, so the lines go as lines.
    if (isResolutionFree(painter)) {
        const QRectF page(0, 0, double(m_pageSize.width()) * zoom, double(m_pageSize.height()) * zoom);
        drawVectorBg(painter, rect ? scaled(*rect, zoom) : page, zoom);
        return;
    }
    painter->save();
    const QRectF target = rect ? scaled(*rect, zoom) : QRectF();
    const int W = SafeNumbers::toInt(float(m_pageSize.width()) * zoom);
    const int H = SafeNumbers::toInt(float(m_pageSize.height()) * zoom);
    const bool drawable = W > 0 && H > 0 && qint64(W) * H <= MaxCachePixels;
    bool rebuilt = false;

    if (isHadTemplate() && drawable) {
        if (cache && cache->size() != QSize(W, H)) {
            delete cache;
            cache = nullptr;
        }
        if (!cache || bgRefresh) {
            rebuilt = true;
            if (!cache)
                cache = newBgCache(cache, W, H);
            cache->fill(m_color);
            const QImage image = loadTemplate(true);
            if (!image.isNull()) {
                QPainter p(cache);
                p.drawImage(templateRect(zoom), image);
            }
        }
    }
    if (m_grid.bVisible && drawable && !(cache && !bgRefresh && !rebuilt)) {
        if (!isHadTemplate() && cache && cache->size() != QSize(W, H)) {
            delete cache;
            cache = nullptr;
        }
        if (!cache) {
            cache = newBgCache(cache, W, H);
            if (!isHadTemplate())
                cache->fill(m_color);
        } else if (!isHadTemplate()) {
            cache->fill(m_color);
        }
        QPainter p(cache);
        paintGrid(&p, zoom);
    }
    if (!isHadTemplate() && !m_grid.bVisible) {
        delete cache;
        cache = nullptr;
    }

    if (!cache)
        painter->fillRect(rect ? target : QRectF(0, 0, W, H), m_color);
    else if (rect)
        drawBgCache(painter, target, *cache);
    else
        drawBgCache(painter, *cache);
    painter->restore();
}

void QFrontPageBg::drawPreview(QPainter *painter, QSize, QRectF *)
{
    const QRectF page(0, 0, m_pageSize.width(), m_pageSize.height());
    if (!isHadTemplate()) {
        painter->fillRect(page, m_color);
        return;
    }
    painter->fillRect(page, Qt::white);
    // The thumbnail finds a stored relative path the way the page painting does, so that the
    // page strip shows the template of a reopened document.
    const QImage image = loadTemplate(true);
    if (image.isNull())
        return;
    // A thumbnail is a tenth of the page or less: the picture is averaged down to the pixels it
    // covers, or its thin lines would come out in stripes and gaps (a picture of a page with a
    // grid, a page of an opened PDF).
    const QRectF target = painter->transform().mapRect(QRectF(templateRect(1.0f)));
    const QSize pixels = target.size().toSize();
    if (pixels.isEmpty() || pixels.width() >= image.width() || pixels.height() >= image.height()) {
        painter->drawImage(templateRect(1.0f), image);
        return;
    }
    painter->save();
    painter->resetTransform();
    painter->drawImage(target, image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter->restore();
}

bool QFrontPageBg::read(tagIoParam *io)
{
    auto *node = io ? static_cast<IWBFrontPage *>(io->pNode) : nullptr;
    if (!node)
        return false;
    node->getPageBgColor(m_color);
    QString path;
    QSize size;
    clear();
    if (node->getPageBgTempl(path, size)) {
        m_strTemplate = path;
        m_templateSize = size;
        // A stored page may name any file; only a file of this document is ever opened.
        const QString resolved = resolveInside(path, io->strTempPath);
        if (resolved.isEmpty()) {
            m_bTemplateRefused = true;
            qWarning("Page template refused, it is not a file of this document: %s", qPrintable(path));
        } else if ((io->nFlags & IO_REGISTER_ON_READ) && io->pResMgr) {
            QString stored = path;
            io->pResMgr->queryResource(resolved, stored, RES_IMAGE);
            m_strTemplate = stored;
        }
    }
    m_grid.bVisible = node->getPageGrid(&m_grid);
    return true;
}

bool QFrontPageBg::saveTemplate(tagIoParam *io, IWBFrontPage *node)
{
    QSize size = m_templateSize;
    if (!(io->nFlags & IO_PACKAGED))
        return node->setPageBgTempl(m_strTemplate, size), true;
    // Into a new package: the file is copied first and the entry the package gives it is
    // stored, relative to that package.
    const QString folder = io->strTempPath.isEmpty() ? workingFolder() : io->strTempPath;
    const QString source
        = QDir::cleanPath(QDir::isAbsolutePath(m_strTemplate) ? m_strTemplate : QDir(folder).filePath(m_strTemplate));
    // Named as a file of the working folder, it is the document's: stored by its name there,
    // never by a path into the working folder, and whatever stands there is the package's to
    // copy, or to name as a file it cannot carry.
    const QString base = QDir::cleanPath(folder) + "/";
    const QString entry = !folder.isEmpty() && source.startsWith(base) ? source.mid(base.size()) : QString();
    QT_STATBUF st;
    const bool there = QT_LSTAT(QFile::encodeName(source).constData(), &st) == 0;
    if ((m_bTemplateRefused && entry.isEmpty()) || !there || !io->pWBResMgr) {
        if (!m_bTemplateRefused)
            qWarning("Page template not found, its name is kept: %s", qPrintable(m_strTemplate));
        node->setPageBgTempl(entry.isEmpty() ? m_strTemplate : entry, size);
        return true;
    }
    QString copy;
    io->pWBResMgr->addImageFile(source, copy);
    if (copy.isEmpty() || !QFileInfo(copy).isFile()) {
        // The teacher chose to save without it: the page keeps naming it, the package lacks it.
        QString leftOut;
        if (io->pWBResMgr->leftOutEntry(source, leftOut)) {
            node->setPageBgTempl(leftOut, size);
            return true;
        }
        qWarning("Cannot copy the page template into the package: %s", qPrintable(source));
        return false;
    }
    const QString stored = QDir(io->pWBResMgr->getTempPath()).relativeFilePath(copy);
    node->setPageBgTempl(stored, size);
    return true;
}

bool QFrontPageBg::save(tagIoParam *io)
{
    auto *node = io ? static_cast<IWBFrontPage *>(io->pNode) : nullptr;
    if (!node)
        return false;
    node->setPageBgColor(m_color);
    if (isHadTemplate()) {
        if (!saveTemplate(io, node))
            return false;
    } else {
        QSize size = m_templateSize;
        node->setPageBgTempl(QString(), size);
    }
    // A hidden grid goes through the page node too, which removes a grid stored earlier.
    node->setPageGrid(&m_grid);
    return true;
}
