#ifndef QFRONTPAGEBG_H
#define QFRONTPAGEBG_H

#include "iwbfrontpage.h"
#include "sharedtypes.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

class QImage;
class QPainter;
class QPixmap;
class QRectF;
struct tagIoParam;

// A page's background: colour, optional template image and grid, painted through a cache of
// the zoomed page so that repaints only copy.
class QFrontPageBg
{
public:
    QFrontPageBg();
    virtual ~QFrontPageBg();
    QFrontPageBg(const QFrontPageBg &) = delete;
    QFrontPageBg &operator=(const QFrontPageBg &) = delete;

    bool setBgColor(QColor color);
    QColor getBgColor() const { return m_color; }
    bool setBgTemplate(const QString &path, QSize size);
    QString getBgTemplate() const { return m_strTemplate; }
    bool isHadTemplate() const { return !m_strTemplate.isEmpty(); }
    // A template path taken from a stored page that was not accepted: kept as text only.
    bool isTemplateRefused() const { return m_bTemplateRefused; }
    // Takes everything of another background but its caches, its template with its verdict on a
    // stored path among it: the copy paints as the other does.
    void copyFrom(const QFrontPageBg &other);
    // From now on a relative template path is found in the working folder the program has now,
    // even when that changes: for a copy painted on another thread, which must not read it then.
    void keepWorkingFolder();
    bool setPageGrid(tagPageGrid *grid);
    bool getPageGrid(tagPageGrid *grid);
    bool isShowGrid() const { return m_grid.bVisible; }
    void setSpecialBgColor(bool special) { m_bSpecialColor = special; }
    bool getSpecialBgcolor() const { return m_bSpecialColor; }
    void setPageFormatId(PageFormat format) { m_format = format; }
    void setPageSize(QSize size) { m_pageSize = size; }
    QSize getPageSize() const { return m_pageSize; }
    void setPageMargin(int left, int top, int right, int bottom);
    void setReplayFlag(bool replay) { m_bReplay = replay; }
    void clear();

    void drawPageBg(QPainter *painter, QRectF *rect, float zoom, bool bgRefresh);
    void drawReplayBg(QPainter *painter, QRectF *rect, float zoom, bool bgRefresh);
    void drawPreview(QPainter *painter, QSize size, QRectF *rect);

    bool read(tagIoParam *io);
    bool save(tagIoParam *io);

    // The file a template path names, resolved against the working folder, when that file is a
    // regular file inside it; empty otherwise.
    static QString resolveInside(const QString &path, const QString &workingFolder);

private:
    QImage loadTemplate(bool retryUnderWorkingFolder) const;
    QRect templateRect(float zoom) const;
    void paintGrid(QPainter *painter, float zoom) const;
    // Whether the painter records or prints, so that what it is given is drawn again at another
    // resolution (a picture, a PDF, paper).
    static bool isResolutionFree(const QPainter *painter);
    // The background drawn straight onto such a painter: colour, template and grid, no cache.
    void drawVectorBg(QPainter *painter, const QRectF &target, float zoom) const;
    // The page and the replay draw the same background, each through a cache of its own.
    template<typename Cache>
    void drawCachedBg(QPainter *painter, QRectF *rect, float zoom, bool bgRefresh, Cache *&cache);
    bool saveTemplate(tagIoParam *io, IWBFrontPage *node);

    PageFormat m_format = PAGEFORMAT_KVD;
    QColor m_color = Qt::white;
    QString m_strTemplate;
    QSize m_templateSize = QSize(0, 0);
    QSize m_pageSize = QSize(1024, 768);
    tagPageGrid m_grid;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nRight = 0;
    int m_nBottom = 0;
    QPixmap *m_pCache = nullptr;
    bool m_bReplay = false;
    QImage *m_pReplayCache = nullptr;
    bool m_bSpecialColor = false;
    bool m_bTemplateRefused = false;
    // Set by keepWorkingFolder(); empty: the program's working folder at the time of use.
    QString m_strWorkingFolder;
};

#endif // QFRONTPAGEBG_H
