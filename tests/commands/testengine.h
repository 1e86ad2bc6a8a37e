/*
 * Implements IPelanor on plain public members, so a command can run against an engine whose state
 * a test sets and reads directly. Some setters store a value that the matching getter hands back,
 * while others drop it. Page selection goes through m_pDoc: selectPageByIndex() takes the page
 * from the document, and getCurPage() returns it from then on. Resource registration notes each
 * request first and then answers through the document or, without one, from m_strCopyFolder and
 * m_registration.
 */
#ifndef TESTENGINE_H
#define TESTENGINE_H

// An engine for the command tests: the page and document it is given, the object factory, a
// selection, drawing metrics, tool records and page images that the test sets; page selection
// and resource registration as the engine does them, and a record of what was asked.

#include "idrawdoc.h"
#include "idrawpage.h"
#include "ipelanor.h"
#include "sharedtypes.h"
#include "tagresourceitem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPixmap>

#include <functional>

// The pointers it holds are borrowed: nothing here releases them, so whoever sets them must keep
// the objects alive while commands use the engine. Subclasses override the accessors a test needs
// more of, as EraseEngine does for the eraser and scrape-brush records.
class TestEngine : public IPelanor
{
public:
    explicit TestEngine(QSize image = QSize(400, 300)) : m_image(image), m_imageEx(image)
    {
        // A pixmap made from a size alone has undefined pixels, so both are filled before anything
        // is compared with them.
        m_image.fill(Qt::white);
        m_imageEx.fill(Qt::white);
    }

    // Callers draw into the pixmap or assign a new one through this pointer, which stays valid as
    // long as the engine does.
    QPixmap *getImage() override { return &m_image; }
    QPixmap *getImageEx() override { return &m_imageEx; }
    QImage *getReplayImage() override { return nullptr; }
    QWidget *getViewWidget() override { return m_pView; }
    QWidget *getPageObserver() override { return m_pObserver; }
    IFocusGraphicsMgr *getFocusGraphicsMgr() override { return m_pFocus; }
    IClipboardMgr *getClipboardMgr() override { return nullptr; }
    ISombrix *getSombrix() override { return m_pSombrix; }
    // Commands cannot get a command factory from this engine; a test makes its commands from a
    // factory of its own.
    IVerrick *getVerrick() override { return nullptr; }
    IDrawDoc *getDrawDoc() override { return m_pDoc; }
    void setLastCmdExeTime(unsigned int t) override { m_nTime = t; }
    unsigned int getLastCmdExeTime() override { return m_nTime; }
    void setCurGraphic(IGraphicBase *g) override { m_pCur = g; }
    IGraphicBase *getCurGraphic() override { return m_pCur; }
    void setViewZoom(float zoom) override { m_fZoom = zoom; }
    float getViewZoom() override { return m_fZoom; }
    // The size is dropped, so the getter below answers 100 x 75 whatever was set.
    void setPagePreviewSize(QSize) override { }
    QSize getPagePreviewSize() override { return QSize(100, 75); }
    void setCurPenProp(const tagPen &pen) override { m_pen = pen; }
    void getCurPenProp(tagPen &pen) override { pen = m_pen; }
    void setCurTexturePenProp(const tagTexturePen &) override { }
    // Only the plain pen inside the record is filled; its other fields stay as the caller had
    // them.
    void getCurTexturePenProp(tagTexturePen &pen) override { pen.pen = m_pen; }
    void setCurSigilProp(const tagSigil &) override { }
    void getCurSigilProp(tagSigil &) override { }
    void setCurBeelineProp(const tagPen &pen) override { m_beeline = pen; }
    void getCurBeelineProp(tagPen &pen) override { pen = m_beeline; }
    void setCurShapeProp(const tagShap &shap) override { m_shap = shap; }
    void getCurShapeProp(tagShap &shap) override { shap = m_shap; }
    void setCurTextProp(const tagText &) override { }
    void getCurTextProp(tagText &) override { }
    void setCurFloodProp(const tagBrush &brush) override { m_flood = brush; }
    void getCurFloodProp(tagBrush &brush) override { brush = m_flood; }
    void setCurScrapeAreaProp(const tagBrush &) override { }
    // Only the fill flag is set; the caller's other brush fields are left untouched.
    void getCurScrapeAreaProp(tagBrush &brush) override { brush.bFill = true; }
    void setCurScrapeBrushProp(const tagScrape &) override { }
    void getCurScrapeBrushProp(tagScrape &) override { }
    void setCurGraphicRecoProp(const tagGraphicReco &) override { }
    void getCurGraphicRecoProp(tagGraphicReco &) override { }
    void setCurEraserProp(const tagEraser &) override { }
    // The caller's record comes back unchanged, so it must hold usable values beforehand.
    void getCurEraserProp(tagEraser &) override { }
    void setDrawMetric(unsigned int index, float value) override
    {
        // The index is unsigned, so a negative argument turns into a huge number and is ignored
        // here as well.
        if (index < 4)
            m_metrics[index] = value;
    }
    float getDrawMetric(unsigned int index) override { return index < 4 ? m_metrics[index] : 0.0f; }
    QString getDocPath() const override { return m_strDocPath; }
    QSize getPageDefaultSize() override { return QSize(1024, 768); }
    IDrawPage *getCurPage() override { return m_pPage; }
    int getPagesCount() override { return m_pDoc ? m_pDoc->getPagesCount() : 0; }
    int getCurPageIndex() override { return m_nCurIndex; }
    bool renamePage(int, const QString &) override { return false; }
    int selectPageByIndex(int index, bool load) override
    {
        // A refused index changes nothing: the current page, its index and the list of selections
        // stay as they were.
        if (!m_pDoc || index < 0 || index >= m_pDoc->getPagesCount())
            return -1;
        m_pPage = m_pDoc->getPageByIndex(index, load);
        m_nCurIndex = index;
        // Successful selections only, in call order; choosing the same page twice adds two
        // entries.
        m_listSelected.append(index);
        return index;
    }
    int selectPageByID(int) override { return -1; }
    bool extendImage() override { return false; }
    // Type 7 only, as the engine does it: the document registers the file and keeps a copy.
    bool insertResourceFile(tagResourceItem *item, bool) override
    {
        // Counted before any answer, so refused requests count too. The number also names the
        // copy: if the first request is refused, the second one writes flood2.fil.
        ++m_nRegistered;
        // The hook runs before the source file is looked at, so a hook that deletes the file makes
        // the entry in m_listSourceExisted false.
        if (m_beforeRegistration)
            m_beforeRegistration();
        m_listRegisteredSources.append(item->strSourcePath);
        m_listSourceExisted.append(QFileInfo::exists(item->strSourcePath));
        // The refusal comes after the notes, so a test can still see what was asked for.
        if (m_bRefuseRegistration)
            return false;
        if (m_pDoc) {
            QString stored;
            // The stored path is handed on as the document gave it, and the answer is true
            // whatever it holds.
            m_pDoc->queryResource(item->strSourcePath, stored, ResType(item->nType));
            item->strResolvedPath = stored;
            return true;
        }
        if (m_strCopyFolder.isEmpty())
            return false;
        const QString copy = QDir(m_strCopyFolder).filePath(QStringLiteral("flood%1.fil").arg(m_nRegistered));
        if (m_registration == Registration::NoFile) {
            item->strResolvedPath = copy;
            return true;
        }
        if (m_registration == Registration::EmptyFile) {
            QFile empty(copy);
            // Opening for writing creates the file with no bytes; it is closed when the object
            // leaves the block.
            empty.open(QIODevice::WriteOnly);
            item->strResolvedPath = copy;
            return true;
        }
        // QFile::copy does not overwrite. The counter keeps names apart within one engine, but a
        // second engine on the same folder starts again at flood1.fil.
        QFile::copy(item->strSourcePath, copy);
        item->strResolvedPath = copy;
        return true;
    }
    bool getClipFormatText(QString &, QRect &) override { return false; }
    // Page and view share their origin, so only the zoom matters: at zoom 2 the view point (300,
    // 200) is the page point (150, 100). The zoom must not be zero.
    QPointF pointFromViewToDrawPage(QPointF p) override { return p / double(m_fZoom); }
    QPointF pointFromDrawPageToView(QPointF p) override { return p * double(m_fZoom); }
    // Whole-number points are rounded, so a round trip can shift them: at zoom 1.5 the view
    // coordinate 1 becomes page 1 (from 0.67) and comes back as 2.
    QPoint pointFromViewToDrawPage(QPoint p) override { return p / m_fZoom; }
    QPoint pointFromDrawPageToView(QPoint p) override { return p * m_fZoom; }
    QRectF rectFromDrawPageToView(QRectF r) override
    {
        return QRectF(r.x() * m_fZoom, r.y() * m_fZoom, r.width() * m_fZoom, r.height() * m_fZoom);
    }
    QRectF rectFromViewToDrawPage(QRectF r) override
    {
        return QRectF(r.x() / m_fZoom, r.y() / m_fZoom, r.width() / m_fZoom, r.height() / m_fZoom);
    }
    // Scaled as floating point first and rounded once at the end.
    QRect rectFromDrawPageToView(QRect r) override { return rectFromDrawPageToView(QRectF(r)).toRect(); }
    QRect rectFromViewToDrawPage(QRect r) override { return rectFromViewToDrawPage(QRectF(r)).toRect(); }
    void paintEvent(QPainter *) override { }
    void mousePressEvent(QMouseEvent *) override { }
    void mouseMoveEvent(QMouseEvent *) override { }
    void mouseReleaseEvent(QMouseEvent *) override { }
    void keyPressEvent(QKeyEvent *) override { }
    void keyReleaseEvent(QKeyEvent *) override { }
    void compassQuit() override { }

    IDrawPage *m_pPage = nullptr;
    IDrawDoc *m_pDoc = nullptr;
    ISombrix *m_pSombrix = nullptr;
    IFocusGraphicsMgr *m_pFocus = nullptr;
    QWidget *m_pView = nullptr;
    QWidget *m_pObserver = nullptr;
    IGraphicBase *m_pCur = nullptr;
    // Stays -1 until a page has been selected by index; setting m_pPage by hand does not change
    // it.
    int m_nCurIndex = -1;
    float m_metrics[4] = {0.0f, 0.0f, 50.0f, 3.0f};
    float m_fZoom = 1.0f;
    unsigned int m_nTime = 0;
    tagPen m_pen;
    tagPen m_beeline;
    tagShap m_shap;
    tagBrush m_flood;
    QString m_strDocPath;
    // Without a document: registered files are copied into this folder.
    QString m_strCopyFolder;
    // Runs as registration begins: what another program does meanwhile.
    std::function<void()> m_beforeRegistration;
    bool m_bRefuseRegistration = false;
    // How the document answers a registration without a document: a true copy, or a path that
    // names no file, or an empty file.
    enum class Registration { Copy, NoFile, EmptyFile };
    // Looked at only when there is no document and m_strCopyFolder is set.
    Registration m_registration = Registration::Copy;
    int m_nRegistered = 0;
    // Runs in step with m_listSourceExisted: entry i of both belongs to the same request.
    QStringList m_listRegisteredSources;
    QList<bool> m_listSourceExisted;
    QList<int> m_listSelected;

private:
    QPixmap m_image;
    QPixmap m_imageEx;
};

#endif // TESTENGINE_H
