// Opening, restoring and saving documents, the auto-save of the current page and the printing
// brackets. The document does the package work; the engine resets its own state, walks the
// pages, shows the first one and tells the host's widgets what happened.
#include "icommandbase.h"
#include "idrawfacade.h"
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "ifolvaneument.h"
#include "ipdfengine.h"
#include "printabletext.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "qmodulelibrary.h"
#include "qpageobserverevent.h"
#include "qpelanor.h"
#include "qreplayparam.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// After every imported PDF page the import lets the host breathe for this long.
constexpr int PdfPagePauseMs = 500;
// The pages after the first are read in slices of about this length, so that input is never
// held up for longer than a frame.
constexpr int PageReaderSliceMs = 8;

void setProgressRange(QProgressDialog *progress, int count)
{
    if (progress)
        progress->setRange(0, count);
}

void setProgressValue(QProgressDialog *progress, int value)
{
    if (progress)
        progress->setValue(value);
}

// The bar while a package's files are unpacked, before its pages are counted: a lesson of many
// attachments takes seconds there. It never reaches the end, which would close the dialog.
std::function<void(double)> unpackProgress(QProgressDialog *progress)
{
    constexpr int Steps = 1000;
    if (!progress)
        return {};
    setProgressRange(progress, Steps);
    return [dialog = QPointer<QProgressDialog>(progress)](double fraction) {
        const int value = qBound(0, int(fraction * Steps), Steps - 1);
        if (dialog && value > dialog->value())
            dialog->setValue(value);
    };
}

// The bar of a packaged save: each page a step, then the finish (the attachments carried, the
// archive written and checked) as many steps as the pages, at least ten; every step split a
// hundredfold so that a long finish moves smoothly. The save sets the range itself, so that the
// dialog never reaches its end (and closes) before the save has; the maximum comes with the end.
// A modal dialog processes events with every value it shows: a value is shown once a ShowEveryMs
// has passed or once it is a hundredth of the bar on, so that at most about a hundred values come
// from the work alone and the bar moves with the work however fast the machine; it only ever grows.
class SaveProgressBar
{
public:
    SaveProgressBar(QProgressDialog *dialog, int pages) : m_dialog(dialog), m_pageUnits(pages * StepUnits)
    {
        if (!m_dialog)
            return;
        m_total = m_pageUnits + qMax(pages, 10) * StepUnits;
        m_dialog->setRange(0, m_total);
        // Shown at once, and answering from the first value on: the dialog's own wait of some
        // seconds before it shows (and before it processes events) would hold the window.
        m_dialog->setMinimumDuration(0);
        m_dialog->setValue(0);
        m_sinceShown.start();
    }
    void pagesDone(int pages) { show(pages * StepUnits); }
    // fraction (0 to 1) of the finish done; its end is one short of the maximum.
    void finishDone(double fraction) { show(m_pageUnits + int(fraction * double(m_total - m_pageUnits - 1))); }
    void saveDone()
    {
        if (m_dialog)
            m_dialog->setValue(m_total);
    }

private:
    static constexpr int StepUnits = 100;
    static constexpr int ShowEveryMs = 40;

    void show(int value)
    {
        if (!m_dialog || value <= m_shown || value >= m_total)
            return;
        if (value - m_shown < m_total / 100 && m_sinceShown.elapsed() < ShowEveryMs)
            return;
        m_shown = value;
        m_dialog->setValue(value);
        m_sinceShown.start();
    }

    QPointer<QProgressDialog> m_dialog;
    int m_pageUnits = 0;
    int m_total = 0;
    int m_shown = 0;
    QElapsedTimer m_sinceShown;
};

// Processes events in 10 ms steps for the given time.
void pauseWithEvents(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}

QString lowerSuffix(const QString &path)
{
    const int dot = path.lastIndexOf('.');
    return dot < 0 ? QString() : path.mid(dot + 1).toLower();
}

} // namespace

void QPelanor::sendPageEvent(int subType, int value)
{
    QPageObserverEvent event(QEvent::Type(m_nObserverEventType), QPageObserverEvent::SubType(subType), value);
    sendToObserver(&event);
}

void QPelanor::resetForOpen(bool endExclusiveTool)
{
    // A replay, playing or paused, reads the pages the open is about to let go.
    replayEnd();
    stopPageReader();
    if (m_pFocusGraphicsMgr)
        m_pFocusGraphicsMgr->clear();
    if (endExclusiveTool)
        closeExclusiveTool();
    m_pCurGraphic = nullptr;
    if (m_pDrawCmd) {
        m_pDrawCmd->release();
        m_pDrawCmd = nullptr;
    }
    m_bMousePressed = false;
    m_pCurPage = nullptr;
    m_fViewZoom = 1.0f;
    m_nCurPageIndex = -1;
}

// Reads every page of the opened package; with show each page gets its thumbnail and is
// unloaded again. Answers how many pages could not be read.
int QPelanor::readPackagePages(int count, bool show, QProgressDialog *progress)
{
    sendPageEvent(QPageObserverEvent::OpeningStarted, 0);
    setProgressRange(progress, count);
    int unreadable = 0;
    for (int i = 0; i < count; ++i) {
        IDrawPage *page = m_pDrawDoc->openPage(i);
        if (!page) {
            qWarning("Page %d of %s cannot be read.", i + 1, qPrintable(m_pDrawDoc->getDocPath()));
            ++unreadable;
        } else if (show) {
            page->updatePreview(m_sizePagePreview);
            sendPageEvent(QPageObserverEvent::PageInserted, i);
            // Read, not changed: nothing is written back.
            m_pDrawDoc->unloadRead(page);
        }
        setProgressValue(progress, i + 1);
    }
    return unreadable;
}

// Makes the document's first page current and shows it; false when it cannot be loaded.
bool QPelanor::showFirstPage(int index)
{
    IDrawPage *page = m_pDrawDoc->getPageByIndex(index, true);
    if (!page)
        return false;
    const QSize size = page->getPageSize();
    if (size.isEmpty()) {
        m_pDrawDoc->detachPage(page, 7);
        return false;
    }
    m_pCurPage = page;
    m_nCurPageIndex = index;
    m_sizeCurPage = size;
    resizeMemImage(QSize(int(float(size.width()) * m_fViewZoom), int(float(size.height()) * m_fViewZoom)));
    // A page's template is found in the working folder of this document, not the one before.
    QDrawPage::m_strCurDocPath = m_pDrawDoc->getDocPath();
    page->drawPage(m_memImage, m_fViewZoom, nullptr, false);
    m_memImageEx = m_memImage;
    if (m_pViewWidget) {
        m_pViewWidget->setFixedSize(m_sizeCurPage);
        m_pViewWidget->update();
        QPageObserverEvent event(QEvent::Type(m_nObserverEventType), QPageObserverEvent::BackgroundChanged, 0);
        event.setBgColor(page->getBgColor());
        sendToView(&event);
    }
    sendPageEvent(QPageObserverEvent::PageSelected, index);
    m_bFirstDocument = false;
    return true;
}

bool QPelanor::openFile(const QString &path, bool show, QProgressDialog *progress)
{
    // Whatever ends this open, no cause of an earlier one is told for it.
    m_openFailure = tagOpenFailure();
    if (path.isEmpty() || !m_pDrawDoc)
        return false;
    if (m_bFileBusy) {
        qWarning("Another document is being opened or saved; %s is not opened.", qPrintable(path));
        return false;
    }
    // A working folder is adopted in place, as a restore does: it was not made for this open and
    // may hold the only copy of someone's work, so no page that fails to show may cost it.
    if (QFileInfo(path).isDir()) {
        closeExclusiveTool();
        const int restored = openDoc(path, show, progress);
        return restored >= 0 && QDir::cleanPath(m_pDrawDoc->getDocPath()) == QDir::cleanPath(path)
            && (!show || m_pCurPage);
    }
    const QScopedValueRollback<bool> busy(m_bFileBusy, true); // the engine is busy with a file
    resetForOpen(true);

    bool pageFailed = false;
    if (lowerSuffix(path) == QLatin1String("pdf")) {
        if (!importPdf(path, show, progress, &pageFailed))
            return false;
    } else if (show) {
        if (m_pDrawDoc->openFileInStages(path, unpackProgress(progress)) <= 0)
            return refuseUnreadPackage(path);
        return openPackageShown(progress);
    } else {
        const int count = m_pDrawDoc->openFile(path, unpackProgress(progress));
        if (count <= 0)
            return refuseUnreadPackage(path);
        pageFailed = readPackagePages(count, show, progress) > 0;
        m_pDrawDoc->openFileFinish();
    }
    if (pageFailed) {
        QEvent damaged {QEvent::Type(DamagedFileEventType)};
        sendToView(&damaged);
        newFile(QSize());
        return false;
    }
    if (!show)
        return true;
    if (!showFirstPage()) {
        newFile(QSize());
        return false;
    }
    return true;
}

// A package that gave no page at all: not a zip, no page list, or a list without pages. One that
// is there is damaged and the view says so; for a missing one the caller has the words. Either
// way the old document is gone by now, and a new untitled one takes its place.
bool QPelanor::refuseUnreadPackage(const QString &path)
{
    IFolvaneument *folvane = m_pDrawDoc->getFolvane();
    const tagOpenFailure failure = folvane ? folvane->openFailure() : tagOpenFailure();
    // A working folder that lacks the room or refuses the writes says nothing of the file: the
    // caller names that cause, and the lesson is not called damaged.
    if (failure.cause == tagOpenFailure::Cause::NoRoom || failure.cause == tagOpenFailure::Cause::WorkingFolder) {
        m_openFailure = failure;
        qWarning("%s cannot be opened: its working folder in %s %s.", printableText(path).constData(),
            qPrintable(failure.folder),
            failure.cause == tagOpenFailure::Cause::NoRoom ? "lacks the room" : "cannot be written");
        newFile(QSize());
        return false;
    }
    if (QFileInfo(path).isFile()) {
        m_openFailure.cause = tagOpenFailure::Cause::Damaged;
        qWarning("%s cannot be read as a document.", printableText(path).constData());
        QEvent damaged {QEvent::Type(DamagedFileEventType)};
        sendToView(&damaged);
    }
    newFile(QSize());
    return false;
}

// Restores a working folder left by an earlier run. Its files are the user's only copy of
// unsaved work, so nothing here may delete them: a page that cannot be read keeps its place and
// files, and the view is told which; a folder whose page list cannot be read is left alone and
// the new document gets a folder of its own.
int QPelanor::openDoc(const QString &path, bool show, QProgressDialog *progress)
{
    if (!m_pDrawDoc)
        return -1;
    if (m_bFileBusy) {
        qWarning("Another document is being opened or saved; %s is not restored.", qPrintable(path));
        return -1;
    }
    const QScopedValueRollback<bool> busy(m_bFileBusy, true); // the engine is busy with a file
    resetForOpen(false);
    m_bDamageReported = false;

    m_pDrawDoc->openDoc(path);
    const bool adopted = !path.isEmpty() && QDir::cleanPath(m_pDrawDoc->getDocPath()) == QDir::cleanPath(path);
    if (!adopted) {
        qWarning("The working folder %s cannot be restored: its page list cannot be read. Its files are kept.",
            qPrintable(path));
        newFile(QSize());
        return 0;
    }
    sendPageEvent(QPageObserverEvent::OpeningStarted, 0);
    m_pDrawDoc->addUnreadPages();
    const int count = m_pDrawDoc->getPagesCount();
    setProgressRange(progress, count);
    int firstRead = -1;
    {
        // Pages the folder still lacks are unpacked only as far as they leave room for the
        // working copies of the pages the teacher edits; the others wait until they are needed.
        const QDrawDoc::ReadingAhead ahead(m_pDrawDoc);
        for (int i = 0; i < count; ++i) {
            IDrawPage *page = m_pDrawDoc->getPageByIndex(i, false);
            if (page && m_pDrawDoc->readUnreadPage(page)) {
                if (show)
                    page->updatePreview(m_sizePagePreview);
                m_pDrawDoc->unloadRead(page);
                if (firstRead < 0)
                    firstRead = i;
            } else if (page && m_pDrawDoc->isPageHeldBack(page)) {
                qWarning("Page %d of %s cannot be unpacked now.", i + 1, qPrintable(path));
            } else {
                qWarning("Page %d of %s cannot be read.", i + 1, qPrintable(path));
            }
            if (show)
                sendPageEvent(QPageObserverEvent::PageInserted, i);
            setProgressValue(progress, i + 1);
        }
    }
    m_pDrawDoc->finishOpening();
    // A page that read is shown first: one held back may still find no room.
    int first = firstRead >= 0 ? firstRead : showablePageFrom(0, 1);
    if (show && first >= 0 && !showFirstPage(first)) {
        qWarning("Page %d of %s cannot be shown now.", first + 1, qPrintable(path));
        first = -1;
    }
    // Without a page that shows, an empty one is added after the others, which stay as they are;
    // one that finds no room to be written stays in memory. Falling back to a new document here
    // would delete the folder, the only copy of the work: the restore keeps it in every case.
    if (first < 0) {
        IDrawPage *blank = m_pDrawDoc->insertPage(count, QSize());
        if (blank) {
            blank->updatePreview(m_sizePagePreview);
            sendPageEvent(QPageObserverEvent::PageInserted, count);
            m_pDrawDoc->detachPage(blank, 7);
        }
        if (!blank || (show && !showFirstPage(count))) {
            qWarning("No page of the working folder %s can be shown; its files are kept.", qPrintable(path));
            reportUnreadPages(true);
            return -1;
        }
    }
    reportUnreadPages(true);
    return show ? 0 : 1;
}

// Only the first page that reads is read now; every page is listed, so the strip, the page
// count and the page buttons cover the whole document at once, and the others are read from
// the event loop. A page that cannot be read keeps its place and its files and the view is told
// once; a package none of whose pages reads is refused as a whole.
bool QPelanor::openPackageShown(QProgressDialog *progress)
{
    m_bDamageReported = false;
    sendPageEvent(QPageObserverEvent::OpeningStarted, 0);
    m_pDrawDoc->addUnreadPages();
    const int count = m_pDrawDoc->getPagesCount();
    setProgressRange(progress, count);
    int first = -1;
    for (int i = 0; first < 0 && i < count; ++i) {
        IDrawPage *page = m_pDrawDoc->getPageByIndex(i, false);
        if (page && m_pDrawDoc->readUnreadPage(page)) {
            page->updatePreview(m_sizePagePreview);
            first = i;
        } else {
            qWarning("Page %d of %s cannot be read.", i + 1, qPrintable(m_pDrawDoc->getDocPath()));
        }
    }
    if (first < 0) {
        // Pages held back for want of room are whole in the lesson file: the open lacks the room to
        // show one, the file is not damaged.
        const tagOpenFailure failure = heldBackOpenFailure(count);
        if (failure.cause == tagOpenFailure::Cause::NoRoom) {
            m_openFailure = failure;
            qWarning("No page of %s can be shown: its working folder lacks the room.",
                qPrintable(m_pDrawDoc->getFilePathName()));
        } else {
            m_openFailure.cause = tagOpenFailure::Cause::Damaged;
            QEvent event {QEvent::Type(DamagedFileEventType)};
            sendToView(&event);
        }
        newFile(QSize());
        return false;
    }
    for (int i = 0; i < count; ++i)
        sendPageEvent(QPageObserverEvent::PageInserted, i);
    setProgressValue(progress, count);
    m_pDrawDoc->openFileFinish();
    if (!showFirstPage(first)) {
        newFile(QSize());
        return false;
    }
    startPageReader();
    return true;
}

void QPelanor::startPageReader()
{
    if (!m_pPageReader) {
        m_pPageReader = new QTimer;
        m_pPageReader->setInterval(0);
        QObject::connect(m_pPageReader, &QTimer::timeout, m_pPageReader, [this] {
            // Nobody asked for these pages yet.
            const QDrawDoc::ReadingAhead ahead(m_pDrawDoc);
            readPagesSlice();
        });
    }
    m_pPageReader->start();
}

void QPelanor::stopPageReader()
{
    if (m_pPageReader)
        m_pPageReader->stop();
}

void QPelanor::readPagesSlice()
{
    QElapsedTimer slice;
    slice.start();
    do {
        int index = -1;
        IDrawPage *page = m_pDrawDoc ? m_pDrawDoc->firstUnreadPage(&index) : nullptr;
        if (!page) {
            // From now on the working folder holds every file of the document, or what could not
            // be unpacked is tried again when it is needed.
            m_pDrawDoc->finishOpening();
            // Files held back before may have come now: those pages are read too.
            if (m_pDrawDoc->firstUnreadPage(nullptr))
                continue;
            stopPageReader();
            reportUnreadPages(false);
            sendPageEvent(QPageObserverEvent::PagesRead, getPagesCount());
            return;
        }
        if (readListedPage(page, index))
            m_pDrawDoc->unloadRead(page);
    } while (slice.elapsed() < PageReaderSliceMs);
}

void QPelanor::readRemainingPages()
{
    // A slice ends when its time is up, also when the end of the unpacking has just brought pages
    // to read (or found them lost): the reader is done only once it stops itself.
    while (m_pPageReader && m_pPageReader->isActive()) {
        int index = -1;
        while (IDrawPage *page = m_pDrawDoc ? m_pDrawDoc->firstUnreadPage(&index) : nullptr)
            if (readListedPage(page, index))
                m_pDrawDoc->unloadRead(page);
        readPagesSlice();
    }
}

bool QPelanor::readListedPage(IDrawPage *page, int index)
{
    if (!m_pDrawDoc->readUnreadPage(page)) {
        if (m_pDrawDoc->isPageHeldBack(page))
            qWarning("Page %d of %s cannot be unpacked now.", index + 1, qPrintable(m_pDrawDoc->getDocPath()));
        else
            qWarning("Page %d of %s cannot be read.", index + 1, qPrintable(m_pDrawDoc->getDocPath()));
        // A page held back till now proved unreadable once the reader was done: its package
        // changed. The reader goes over the pages still held back, so that one notice at its end
        // names every page that is lost.
        if (m_pDrawDoc->isPageUnreadable(page) && !(m_pPageReader && m_pPageReader->isActive())) {
            m_bDamageReported = false;
            startPageReader();
        }
        return false;
    }
    page->updatePreview(m_sizePagePreview);
    // The strip shows the page's title and thumbnail from now on.
    sendPageEvent(QPageObserverEvent::TitleChanged, index);
    return true;
}

void QPelanor::reportUnreadPages(bool restored)
{
    if (m_bDamageReported || !m_pDrawDoc)
        return;
    QUnreadablePagesEvent event;
    IFolvaneument *folvane = m_pDrawDoc->getFolvane();
    for (int i = 0; IDrawPage *page = m_pDrawDoc->getPageByIndex(i, false); ++i) {
        if (m_pDrawDoc->isPageUnreadable(page)) {
            event.unreadable.append(i + 1);
            if (restored && folvane && folvane->isPageLeftInChangedPackage(page->getPageId()))
                event.changedSinceOpen.append(i + 1);
        } else if (m_pDrawDoc->isPageHeldBack(page))
            event.heldBack.append(i + 1);
    }
    event.unsavable = unsavablePages();
    // Told even when every page came back: the teacher must not save over the other version unaware.
    event.lessonFileChanged = restored && folvane && folvane->isLeftByChangedPackage();
    if (event.unreadable.isEmpty() && event.heldBack.isEmpty() && !event.lessonFileChanged)
        return;
    m_bDamageReported = true;
    event.restored = restored;
    event.folder = m_pDrawDoc->getDocPath();
    sendToView(&event);
}

int QPelanor::unreadablePages() const
{
    int count = 0;
    for (int i = 0; IDrawPage *page = m_pDrawDoc ? m_pDrawDoc->getPageByIndex(i, false) : nullptr; ++i)
        count += m_pDrawDoc->isPageUnreadable(page) ? 1 : 0;
    return count;
}

int QPelanor::saveError() const
{
    int error = 0;
    if (m_pDrawDoc)
        m_pDrawDoc->saveFault(&error);
    return error;
}

QStringList QPelanor::notCarriedFiles() const
{
    return m_pDrawDoc ? m_pDrawDoc->saveNotCarried() : QStringList();
}

void QPelanor::leaveOutOfNextSave(const QStringList &entries)
{
    if (m_pDrawDoc)
        m_pDrawDoc->leaveOutOfNextSave(entries);
}

QList<int> QPelanor::unsavablePages() const
{
    QList<int> pages;
    IFolvaneument *folvane = m_pDrawDoc ? m_pDrawDoc->getFolvane() : nullptr;
    for (int i = 0; IDrawPage *page = folvane ? m_pDrawDoc->getPageByIndex(i, false) : nullptr; ++i)
        if (m_pDrawDoc->isPageUnreadable(page) && folvane->isPageLostInPackage(page->getPageId()))
            pages.append(i + 1);
    return pages;
}

int QPelanor::showablePageFrom(int index, int step)
{
    for (int i = index; m_pDrawDoc && i >= 0 && i < m_pDrawDoc->getPagesCount(); i += step) {
        IDrawPage *page = m_pDrawDoc->getPageByIndex(i, false);
        if (page && !m_pDrawDoc->isPageUnreadable(page))
            return i;
    }
    return -1;
}

bool QPelanor::importPdf(const QString &path, bool show, QProgressDialog *progress, bool *pageFailed)
{
    const QFileInfo file(path);
    if (!file.isFile()) {
        newFile(QSize());
        return false;
    }
    // Gives the document its name and a fresh working folder; the pages come from the PDF.
    m_pDrawDoc->openFile(path);
    const QString docPath = m_pDrawDoc->getDocPath();

    QModuleLibrary library(QStringLiteral("pdf"));
    if (!library.load()) {
        qWarning("createpdf: dlopen(): %s\n", qPrintable(library.errorString()));
        newFile(QSize());
        return false;
    }
    const auto entry = library.entryPoint<PdfEngineEntry>();
    // Deleted before the library closes: its code lives there.
    std::unique_ptr<IPdfEngine> pdf(entry ? entry() : nullptr);
    if (!pdf) {
        qWarning("createpdf: %s has no usable get_interface\n", qPrintable(library.fileName()));
        newFile(QSize());
        return false;
    }
    const int count = docPath.isEmpty() || !pdf->openPdf(path) ? 0 : pdf->getPageCount();
    if (count < 1) {
        pdf->closePdf();
        qWarning("%s cannot be read as a PDF document.", qPrintable(path));
        QEvent damaged {QEvent::Type(DamagedFileEventType)};
        sendToView(&damaged);
        newFile(QSize());
        return false;
    }
    const QString prefix = docPath + (docPath.endsWith('/') ? "" : "/") + "images/res";
    pdf->setImageFolder(prefix);
    setProgressRange(progress, count);

    for (int n = 1; n <= count; ++n) {
        if (progress && progress->wasCanceled()) {
            progress->close();
            pdf->closePdf();
            newFile(QSize());
            return false;
        }
        const bool rendered = pdf->renderPage(n);
        const QSize size = pdf->getPageSize(n);
        const bool sane = size.isValid() && !size.isEmpty() && size.width() <= IPdfEngine::MaxRenderSide
            && size.height() <= IPdfEngine::MaxRenderSide;
        IDrawPage *page = rendered && sane ? m_pDrawDoc->insertPage(n - 1, size) : nullptr;
        if (!page) {
            qWarning("Page %d of %s cannot be imported.", n, qPrintable(path));
            *pageFailed = true;
        } else {
            page->setPageTitle(QString("Page %1").arg(n));
            QString stored;
            if (m_pDrawDoc->queryResource(prefix + QString::number(n) + ".png", stored, RES_TEMPLATE) != RES_NONE)
                page->setBgTemplate(stored, QSize());
            if (show) {
                // Drawn now for every page: the thumbnail kept in memory is what the page list
                // shows until the page is visited, and it is written with the page.
                page->updatePreview(m_sizePagePreview);
                m_pDrawDoc->detachPage(page, 7);
                if (n == count)
                    sendPageEvent(QPageObserverEvent::PageInserted, count);
            }
        }
        pauseWithEvents(PdfPagePauseMs);
        setProgressValue(progress, n);
    }
    m_pDrawDoc->openFileFinish();
    pdf->closePdf();
    return true;
}

int QPelanor::saveFile(const QString &path, bool packaged, QProgressDialog *progress)
{
    if (!m_pDrawDoc)
        return -1;
    if (m_bFileBusy) {
        qWarning("Another document is being opened or saved; the document is not saved now.");
        return -1;
    }
    // A page still to be read may prove unreadable: it leaves the document before the save.
    readRemainingPages();
    const QScopedValueRollback<bool> busy(m_bFileBusy, true); // the engine is busy with a file
    if (packaged)
        closeExclusiveTool();
    if (m_pCurPage && m_pCurPage->isModify())
        m_pCurPage->updatePreview(m_sizePagePreview);

    // The document takes the new path before it knows whether the save works; a failed save
    // must leave the document as it was, still modified and under its old name.
    const QString previousPath = m_pDrawDoc->getFilePathName();
    const bool previousModified = m_pDrawDoc->isFileModified();
    const int unreadableBefore = unreadablePages();
    bool saved = false;
    if (packaged) {
        saved = m_pDrawDoc->saveFileStart(path);
        const int count = m_pDrawDoc->getPagesCount();
        SaveProgressBar bar(progress, count);
        for (int i = 0; saved && i < count; ++i) {
            saved = m_pDrawDoc->savePage(i);
            bar.pagesDone(i + 1);
        }
        // Finishing also drops the save package; without a complete package it archives nothing.
        const auto finishing = [&bar](double fraction) { bar.finishDone(fraction); };
        const bool finished = m_pDrawDoc->saveFileFinish(path, saved, finishing);
        saved = saved && finished;
        if (saved)
            bar.saveDone();
    } else {
        saved = m_pDrawDoc->saveFile(path, false);
    }
    // A page held back at the open that its package no longer holds proved unreadable just now; so
    // may the others held back with it: each is tried, so that the notice and the failure name
    // every page that can be had from nowhere.
    if (unreadablePages() > unreadableBefore) {
        int index = -1;
        while (IDrawPage *page = m_pDrawDoc->firstUnreadPage(&index))
            if (readListedPage(page, index))
                m_pDrawDoc->unloadRead(page);
        m_bDamageReported = false;
        reportUnreadPages(false);
    }
    if (!saved) {
        m_pDrawDoc->setFilePathName(previousPath);
        m_pDrawDoc->setFileModified(previousModified);
        QDrawPage::m_strCurDocPath = m_pDrawDoc->getDocPath();
        if (!unsavablePages().isEmpty())
            return IDrawFacade::SaveUnsavablePages;
        // Files the save cannot carry are named, whatever else failed: the teacher may save without them.
        if (packaged && !m_pDrawDoc->saveNotCarried().isEmpty())
            return IDrawFacade::SaveIncomplete;
        // Otherwise the step that failed tells what it failed at.
        switch (m_pDrawDoc->saveFault()) {
        case IFolvaneument::Fault::Target:
            return IDrawFacade::SaveTargetFailed;
        case IFolvaneument::Fault::LessonFile:
            return IDrawFacade::SaveLessonChanged;
        case IFolvaneument::Fault::WorkingFolder:
            // Pages held back are carried from the lesson file and take no room here: what lacked
            // room is what the save writes, whether pages are held back or not.
            return m_pDrawDoc->saveLackedRoom() ? IDrawFacade::SaveWorkingFolderFull
                                                : IDrawFacade::SaveWorkingFolderFailed;
        case IFolvaneument::Fault::SourceFile:
        case IFolvaneument::Fault::None:
            break;
        }
        return -1;
    }
    QDrawPage::m_strCurDocPath = m_pDrawDoc->getDocPath();
    return 0;
}

bool QPelanor::saveDocFile()
{
    if (m_pReplayParam && m_pReplayParam->getState() != 0)
        return true;
    if (m_bMousePressed)
        return true;
    // While a document is being opened there is no current page to write.
    if (m_bFileBusy || !m_pCurPage || !m_pDrawDoc)
        return true;
    if (!m_pCurPage->isModify())
        return true;
    return m_pDrawDoc->detachPage(m_pCurPage, 0);
}

bool QPelanor::autoSaveDocFile()
{
    if (m_pReplayParam && m_pReplayParam->getState() != 0)
        return true;
    if (m_bMousePressed) {
        m_bAutoSaveDeferred = true;
        return true;
    }
    m_bAutoSaveDeferred = false;
    if (m_bFileBusy || !m_pCurPage || !m_pDrawDoc)
        return true;
    if (!m_pCurPage->isModify())
        return true;
    // The write ends later, perhaps once this engine or view is gone. The event is sent, never
    // posted: a posted one could outlive this plug-in's code.
    const QPointer<QWidget> view(m_pViewWidget);
    const int number = m_nCurPageIndex + 1;
    const QString folder = m_pDrawDoc->getDocPath();
    return m_pDrawDoc->autoSavePage(m_pCurPage, [view, number, folder](bool written) {
        QAutoSaveWrittenEvent event(written, number, folder);
        if (view)
            QCoreApplication::sendEvent(view, &event);
    });
}

void QPelanor::retryDeferredAutoSave()
{
    if (m_bAutoSaveDeferred && !m_bMousePressed)
        autoSaveDocFile();
}

bool QPelanor::beginPrint()
{
    // A page held back would be printed as an empty frame.
    return m_pDrawDoc && unpackHeldBackPages() && m_pDrawDoc->beginPrint();
}

bool QPelanor::endPrint()
{
    return m_pDrawDoc && m_pDrawDoc->endPrint();
}

IDrawPage *QPelanor::beginPrintPage(int index)
{
    return m_pDrawDoc ? m_pDrawDoc->beginPrintPage(index) : nullptr;
}

bool QPelanor::endPrintPage(IDrawPage *page)
{
    return m_pDrawDoc && m_pDrawDoc->endPrintPage(page);
}
