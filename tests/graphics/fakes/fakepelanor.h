/*
 * Keeps just enough engine state for drawing code to run without a real document or window. The
 * zoom, set by the constructor or setViewZoom(), is read afresh by each mapping, so a change takes
 * effect on the next call. View to page divides by it and page to view multiplies, so it must not
 * be zero. The time stamp, current graphic and view widget are handed back as they were set, while
 * the property setters drop their argument.
 */
#ifndef FAKEPELANOR_H
#define FAKEPELANOR_H

// An engine for tests: a zoom, the two page images, and the page/view mappings; every other
// operation answers neutrally.

#include "ipelanor.h"

#include <QImage>
#include <QPixmap>

class FakePelanor : public IPelanor
{
public:
    explicit FakePelanor(float zoom = 1.0f) : m_fZoom(zoom) { }

    // Both images are members, so callers get a pointer they must not delete. They start as null
    // pixmaps until a test assigns real ones through these pointers.
    QPixmap *getImage() override { return &m_image; }
    QPixmap *getImageEx() override { return &m_imageEx; }
    QImage *getReplayImage() override { return nullptr; }
    QWidget *getViewWidget() override { return m_pView; }
    QWidget *getPageObserver() override { return nullptr; }
    IFocusGraphicsMgr *getFocusGraphicsMgr() override { return nullptr; }
    IClipboardMgr *getClipboardMgr() override { return nullptr; }
    ISombrix *getSombrix() override { return nullptr; }
    IVerrick *getVerrick() override { return nullptr; }
    IDrawDoc *getDrawDoc() override { return nullptr; }
    void setLastCmdExeTime(unsigned int t) override { m_nTime = t; }
    unsigned int getLastCmdExeTime() override { return m_nTime; }
    void setCurGraphic(IGraphicBase *g) override { m_pCur = g; }
    IGraphicBase *getCurGraphic() override { return m_pCur; }
    void setViewZoom(float zoom) override { m_fZoom = zoom; }
    float getViewZoom() override { return m_fZoom; }
    void setPagePreviewSize(QSize) override { }
    QSize getPagePreviewSize() override { return QSize(100, 75); }
    void setCurPenProp(const tagPen &) override { }
    // Leaves the argument untouched, as the other property getters do, so a caller sees whatever
    // it put there beforehand.
    void getCurPenProp(tagPen &) override { }
    void setCurTexturePenProp(const tagTexturePen &) override { }
    void getCurTexturePenProp(tagTexturePen &) override { }
    void setCurSigilProp(const tagSigil &) override { }
    void getCurSigilProp(tagSigil &) override { }
    void setCurBeelineProp(const tagPen &) override { }
    void getCurBeelineProp(tagPen &) override { }
    void setCurShapeProp(const tagShap &) override { }
    void getCurShapeProp(tagShap &) override { }
    void setCurTextProp(const tagText &) override { }
    void getCurTextProp(tagText &) override { }
    void setCurFloodProp(const tagBrush &) override { }
    void getCurFloodProp(tagBrush &) override { }
    void setCurScrapeAreaProp(const tagBrush &) override { }
    void getCurScrapeAreaProp(tagBrush &) override { }
    void setCurScrapeBrushProp(const tagScrape &) override { }
    void getCurScrapeBrushProp(tagScrape &) override { }
    void setCurGraphicRecoProp(const tagGraphicReco &) override { }
    void getCurGraphicRecoProp(tagGraphicReco &) override { }
    void setCurEraserProp(const tagEraser &) override { }
    void getCurEraserProp(tagEraser &) override { }
    void setDrawMetric(unsigned int, float) override { }
    float getDrawMetric(unsigned int) override { return 0.0f; }
    QString getDocPath() const override { return QString(); }
    QSize getPageDefaultSize() override { return QSize(1024, 768); }
    IDrawPage *getCurPage() override { return nullptr; }
    int getPagesCount() override { return 0; }
    // Agrees with the null current page and the page count of 0: no index is valid.
    int getCurPageIndex() override { return -1; }
    bool renamePage(int, const QString &) override { return false; }
    int selectPageByIndex(int, bool) override { return -1; }
    int selectPageByID(int) override { return -1; }
    bool extendImage() override { return false; }
    bool insertResourceFile(tagResourceItem *, bool) override { return false; }
    // The text and rectangle are not written; only the false result is meaningful.
    bool getClipFormatText(QString &, QRect &) override { return false; }
    QPointF pointFromViewToDrawPage(QPointF p) override { return p / double(m_fZoom); }
    QPointF pointFromDrawPageToView(QPointF p) override { return p * double(m_fZoom); }
    QPoint pointFromViewToDrawPage(QPoint p) override
    {
        // The cast truncates toward zero, so a round trip can lose a pixel: at zoom 2, view x 5
        // gives page x 2, which maps back to 4. Likewise -3 gives -1, not -2.
        return QPoint(int(float(p.x()) / m_fZoom), int(float(p.y()) / m_fZoom));
    }
    QPoint pointFromDrawPageToView(QPoint p) override
    {
        return QPoint(int(float(p.x()) * m_fZoom), int(float(p.y()) * m_fZoom));
    }
    QRectF rectFromDrawPageToView(QRectF r) override
    {
        // Origin and size are scaled alike with no rounding, unlike in the integer overloads.
        return QRectF(r.x() * m_fZoom, r.y() * m_fZoom, r.width() * m_fZoom, r.height() * m_fZoom);
    }
    QRectF rectFromViewToDrawPage(QRectF r) override
    {
        return QRectF(r.x() / m_fZoom, r.y() / m_fZoom, r.width() / m_fZoom, r.height() / m_fZoom);
    }
    QRect rectFromDrawPageToView(QRect r) override
    {
        // Position and size are truncated separately, so the far edge can differ from a mapped
        // point. At zoom 1.5, x 1 and width 1 stay 1 and 1, ending at 2, while the point x 2 maps
        // to 3.
        return QRect(int(float(r.x()) * m_fZoom), int(float(r.y()) * m_fZoom), int(float(r.width()) * m_fZoom),
            int(float(r.height()) * m_fZoom));
    }
    QRect rectFromViewToDrawPage(QRect r) override
    {
        return QRect(int(float(r.x()) / m_fZoom), int(float(r.y()) / m_fZoom), int(float(r.width()) / m_fZoom),
            int(float(r.height()) / m_fZoom));
    }
    void paintEvent(QPainter *) override { }
    void mousePressEvent(QMouseEvent *) override { }
    void mouseMoveEvent(QMouseEvent *) override { }
    void mouseReleaseEvent(QMouseEvent *) override { }
    void keyPressEvent(QKeyEvent *) override { }
    void keyReleaseEvent(QKeyEvent *) override { }
    void compassQuit() override { }

    // The widget is borrowed, so it must outlive its use through getViewWidget(); until this call
    // that getter returns null.
    void setViewWidget(QWidget *view) { m_pView = view; }

private:
    float m_fZoom;
    QPixmap m_image;
    QPixmap m_imageEx;
    QWidget *m_pView = nullptr;
    IGraphicBase *m_pCur = nullptr;
    unsigned int m_nTime = 0;
};

#endif // FAKEPELANOR_H
