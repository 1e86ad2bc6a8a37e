// The page's thumbnail: brought up to date by painting only what changed above what it holds,
// and, for the page strip, painted whole on a worker thread from a copy of the page.
#include "qdrawpage.h"

#include "igraphicbase.h"
#include "qfrontpage.h"
#include "qpagepreview.h"
#include "qworkerthread.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

QDrawPage::~QDrawPage()
{
    endPreviewJobs();
}

bool QDrawPage::readyForPreview(QSize size)
{
    if (!m_pPreview) {
        m_pPreview = new QPagePreview;
        m_pPreview->setPreviewSize(size);
    }
    if (!m_pContent)
        return false;
    settleUndoneNew();
    return true;
}

void QDrawPage::updatePreview(QSize size)
{
    if (!readyForPreview(size))
        return;
    // Painted here and now: a paint still running elsewhere comes too late.
    dropPreviewJob(true);
    if (!paintPreviewOnKept(size, -1))
        paintPreviewWhole(size);
}

bool QDrawPage::updatePreviewLater(QSize size, std::function<void(bool)> painted)
{
    if (!readyForPreview(size))
        return true;
    if (m_pPreviewJob) {
        // Still right when it ends: at most objects were added on top of those it paints.
        if (m_pPreviewJob->size == size && m_nJobChangedFrom >= m_pPreviewJob->objects.size()) {
            m_pPreviewJob->painted = std::move(painted);
            return false;
        }
        dropPreviewJob(false);
    }
    // What a stroke or two adds is painted here; more is painted like the whole page.
    if (paintPreviewOnKept(size, MostObjectsPaintedNow))
        return true;
    // Text and texture strokes draw on the GUI thread only.
    if (!m_pContent->drawsOffThread() || m_pPreview->getPixmap().isNull()) {
        paintPreviewWhole(size);
        return true;
    }
    startPreviewJob(size, std::move(painted));
    return false;
}

bool QDrawPage::paintPreviewOnKept(QSize size, qsizetype most)
{
    QPixmap &pixmap = m_pPreview->getPixmap();
    const QList<IGraphicBase *> &objects = m_pContent->graphics();
    const bool same = m_pPreviewContent == m_pContent && m_previewSize == size;
    // A thumbnail holding `painted` holds the bottom of the objects as they are now.
    const auto holdsBottom = [&](const QList<IGraphicBase *> &painted) {
        return same && m_nPreviewChangedFrom >= painted.size() && objects.size() >= painted.size()
            && std::equal(painted.cbegin(), painted.cend(), objects.cbegin());
    };
    // Objects painted in order, each over those below, give the pixels one paint of all of them
    // gives: what was added on top alone is painted onto a thumbnail that holds the rest.
    const auto few
        = [&](const QList<IGraphicBase *> &painted) { return most < 0 || objects.size() - painted.size() <= most; };
    bool kept = true;
    if (!pixmap.isNull() && pixmap.cacheKey() == m_nPreviewKey && holdsBottom(m_previewObjects)
        && few(m_previewObjects)) {
        if (objects.size() > m_previewObjects.size()) {
            m_previewBelow = pixmap;
            m_previewBelowObjects = m_previewObjects;
            kept = m_pContent->drawPreviewTop(pixmap, size, m_previewObjects.size());
        }
    } else if (!m_previewBelow.isNull() && holdsBottom(m_previewBelowObjects) && few(m_previewBelowObjects)) {
        pixmap = m_previewBelow;
        kept = m_pContent->drawPreviewTop(pixmap, size, m_previewBelowObjects.size());
    } else {
        return false;
    }
    tookPreview(objects, size, kept ? NothingChanged : PageChanged);
    return true;
}

void QDrawPage::paintPreviewWhole(QSize size)
{
    // No picture below is kept: every page of an opened lesson passes here, and a second
    // thumbnail each is memory spent for an undo the teacher has not drawn yet; what is added
    // from now on keeps it.
    const bool kept = m_pContent->drawPreview(m_pPreview->getPixmap(), size, nullptr);
    m_previewBelow = QPixmap();
    m_previewBelowObjects.clear();
    tookPreview(m_pContent->graphics(), size, kept ? NothingChanged : PageChanged);
}

void QDrawPage::tookPreview(const QList<IGraphicBase *> &objects, QSize size, qsizetype changedFrom)
{
    m_nPreviewChangedFrom = changedFrom;
    if (changedFrom == PageChanged)
        m_previewBelow = QPixmap();
    m_bAppended = false;
    m_pPreviewContent = m_pContent;
    m_previewObjects = objects;
    m_previewSize = size;
    m_nPreviewKey = m_pPreview->getPixmap().cacheKey();
    noteTopStrokes();
}

void QDrawPage::startPreviewJob(QSize size, std::function<void(bool)> painted)
{
    auto job = std::make_unique<PreviewJob>();
    // The copy shares the objects' point data: taking it costs little, and nothing the teacher
    // does to the page reaches it.
    job->copy = m_pContent->cloneForThread();
    job->image = m_pPreview->getPixmap().toImage();
    job->size = size;
    job->objects = m_pContent->graphics();
    job->painted = std::move(painted);
    m_nJobChangedFrom = NothingChanged;
    if (!m_pPreviewReceiver)
        m_pPreviewReceiver = new QObject;
    PreviewJob *running = job.get();
    running->thread = new QWorkerThread(
        [running] { running->kept = running->copy->drawPreview(running->image, running->size, &running->cancelled); });
    QObject::connect(
        running->thread, &QWorkerThread::returned, m_pPreviewReceiver, [this, running] { previewJobEnded(running); });
    m_pPreviewJob = std::move(job);
    running->thread->start();
}

void QDrawPage::previewJobEnded(PreviewJob *ended)
{
    // The worker has returned: what it painted is there, and it touches nothing any more.
    delete ended->thread;
    ended->thread = nullptr;
    ended->copy->release();
    ended->copy = nullptr;
    if (m_pPreviewJob.get() != ended) {
        m_droppedPreviewJobs.erase(std::remove_if(m_droppedPreviewJobs.begin(), m_droppedPreviewJobs.end(),
                                       [ended](const std::unique_ptr<PreviewJob> &job) { return job.get() == ended; }),
            m_droppedPreviewJobs.end());
        return;
    }
    const std::unique_ptr<PreviewJob> job = std::move(m_pPreviewJob);
    // An undo under way may have changed the top object in place.
    settleUndoneNew();
    bool shown = false;
    const QList<IGraphicBase *> *objects = m_pContent ? &m_pContent->graphics() : nullptr;
    // Taken only while the page holds what the copy held, below at most objects added on top.
    if (!job->cancelled && objects && m_pPreview && m_nJobChangedFrom >= job->objects.size()
        && objects->size() >= job->objects.size()
        && std::equal(job->objects.cbegin(), job->objects.cend(), objects->cbegin())) {
        m_pPreview->getPixmap() = QPixmap::fromImage(job->image);
        m_previewBelow = QPixmap();
        m_previewBelowObjects.clear();
        m_pPreviewContent = m_pContent;
        m_previewObjects = job->objects;
        m_previewSize = job->size;
        m_nPreviewKey = m_pPreview->getPixmap().cacheKey();
        m_nPreviewChangedFrom = job->kept ? m_nJobChangedFrom : PageChanged;
        // What was added on top meanwhile follows at once.
        shown = paintPreviewOnKept(job->size, MostObjectsPaintedNow);
    }
    const std::function<void(bool)> painted = job->painted;
    if (painted)
        painted(shown);
}

void QDrawPage::dropPreviewJob(bool upToDate)
{
    if (!m_pPreviewJob)
        return;
    m_pPreviewJob->cancelled = true;
    // Whoever waits for it hears that the thumbnail is up to date, from the event loop.
    if (upToDate && m_pPreviewJob->painted)
        QMetaObject::invokeMethod(
            m_pPreviewReceiver, [painted = m_pPreviewJob->painted] { painted(true); }, Qt::QueuedConnection);
    m_pPreviewJob->painted = nullptr;
    m_droppedPreviewJobs.push_back(std::move(m_pPreviewJob));
}

void QDrawPage::endPreviewJobs()
{
    // No call of an ended paint comes any more.
    delete m_pPreviewReceiver;
    m_pPreviewReceiver = nullptr;
    if (m_pPreviewJob)
        m_droppedPreviewJobs.push_back(std::move(m_pPreviewJob));
    for (const std::unique_ptr<PreviewJob> &job : m_droppedPreviewJobs) {
        job->cancelled = true;
        delete job->thread;
        if (job->copy)
            job->copy->release();
    }
    m_droppedPreviewJobs.clear();
}

void QDrawPage::drawPreview(QPixmap &pixmap, QSize size, QRectF *rect)
{
    if (m_pContent)
        m_pContent->drawPreview(pixmap, size, rect);
}

void QDrawPage::drawPreview(QPainter *painter, QRectF rect, bool)
{
    if (m_pPreview) {
        m_pPreview->draw(painter, rect);
        return;
    }
    const QString folder = m_strCurDocPath.isEmpty() ? m_pTempPath : m_strCurDocPath;
    QPagePreview temporary;
    temporary.attach(QPagePreview::fileName(folder, m_nPageId));
    temporary.draw(painter, rect);
}

QDrawPage::PenStrokes QDrawPage::strokesOf(IGraphicBase *object)
{
    // The freehand pens hand out every stroke they hold (shared, not copied); the brush's strokes
    // carry a width at each point. Nothing else is asked: the request means other things to
    // other objects.
    constexpr unsigned int RequestCopyStrokes = 86;
    PenStrokes strokes;
    if (!object)
        return strokes;
    const QString kind = object->getGraphicSubType();
    if (kind == QLatin1String("brushpen")) {
        object->invoke(RequestCopyStrokes, &strokes.brushLines, 0);
    } else if (kind == QLatin1String("normalpen") || kind == QLatin1String("flatpen")
        || kind == QLatin1String("transpen") || kind == QLatin1String("Texturepen")) {
        object->invoke(RequestCopyStrokes, &strokes.lines, 0);
    } else {
        return strokes;
    }
    strokes.object = object;
    return strokes;
}

void QDrawPage::noteTopStrokes()
{
    const QList<IGraphicBase *> *objects = m_pContent ? &m_pContent->graphics() : nullptr;
    m_topStrokes = strokesOf(objects && !objects->isEmpty() ? objects->last() : nullptr);
}

void QDrawPage::oneChangedInPlace()
{
    const QList<IGraphicBase *> *objects = m_pContent ? &m_pContent->graphics() : nullptr;
    IGraphicBase *top = objects && !objects->isEmpty() ? objects->last() : nullptr;
    // Strokes that differ from those the top object had tell that it is the object that changed:
    // nothing else did. Otherwise the object could be any one.
    const PenStrokes now = strokesOf(top);
    if (top && now.object && m_topStrokes.object == top && !now.sameAs(m_topStrokes))
        lowerPreviewChangedFrom(objects->size() - 1);
    else
        lowerPreviewChangedFrom(PageChanged);
}

void QDrawPage::forgetPreviewContent()
{
    // The objects the thumbnails were painted from are gone: their addresses may come back for
    // others.
    lowerPreviewChangedFrom(PageChanged);
    m_pPreviewContent = nullptr;
    m_previewObjects.clear();
    m_previewBelow = QPixmap();
    m_previewBelowObjects.clear();
}

void QDrawPage::settleUndoneNew()
{
    if (m_bUndoingNew)
        oneChangedInPlace();
    m_bUndoingNew = false;
}
