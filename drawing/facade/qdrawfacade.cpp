/*
 * Builds and tears down the drawing engine, the options manager and the update facade, and passes
 * the host's calls on to the engine. The host calls initialize first; load then reads the options
 * and pushes the drawing metrics into the engine. Before the engine exists, and again after
 * release, the forwarding methods do nothing or answer with a neutral value such as -1, false,
 * nullptr or an empty object. Clearing working folders is done here: it waits for pending page
 * writes and then leaves alone what other windows or logins still hold.
 */
#include "qdrawfacade.h"

#include "iautosaveoptions.h"
#include "idrawoptions.h"
#include "ioptionsmgr.h"
#include "ireplayoptions.h"
#include "iuseroptions.h"
#include "ownermark.h"
#include "pathguard.h"
#include "qpagewritejob.h"
#include "qpelanor.h"
#include "qupdatefacade.h"
#include "temproot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QWidget>

#include <dlfcn.h>

QDrawFacade::~QDrawFacade()
{
    // release hands the update facade a null engine, so the update facade must still be alive here
    // and is deleted only afterwards.
    release();
    delete m_pUpdateFacade;
}

// Fails when the library does not open, has no get_interface, or that function returns null. In
// the last two cases the handle stays in m_hOptionsLib for release to close.
bool QDrawFacade::createOptionsMgr()
{
    // The full path contains a slash, so dlopen takes this very file and does not search the
    // library paths. The named byte array keeps the bytes alive while dlopen reads them.
    const QByteArray path = (QCoreApplication::applicationDirPath() + "/Options.so").toUtf8();
    // With RTLD_LAZY a function the library cannot resolve shows up at its first call, not here.
    m_hOptionsLib = dlopen(path.constData(), RTLD_LAZY);
    if (!m_hOptionsLib) {
        qWarning("create Options manager: dlopen(): %s\n", dlerror());
        return false;
    }
    auto entry = reinterpret_cast<OptionsGetInterface>(dlsym(m_hOptionsLib, "get_interface"));
    m_pOptionsMgr = entry ? entry() : nullptr;
    return m_pOptionsMgr != nullptr;
}

// Each part is made only while its pointer is null, so a call repeated after a success builds
// nothing new and returns true. The engine comes first because the update facade is constructed
// with a pointer to it.
bool QDrawFacade::initialize()
{
    if (!m_pPelanor) {
        m_pPelanor = new QPelanor;
        if (!m_pPelanor->initialize()) {
            qWarning("QDrawFacade::initialize: createPelanor failed!");
            return false;
        }
    }
    // On failure the engine made above stays in place; release or the destructor frees it.
    if (!m_pOptionsMgr && !createOptionsMgr())
        return false;
    // The host keeps the update facade's address: a second initialize keeps the first one.
    if (!m_pUpdateFacade)
        m_pUpdateFacade = new QUpdateFacade(this, m_pPelanor);
    return true;
}

// Each pointer is set to null once its object is gone, so a second call, such as the one from the
// destructor after an explicit release, finds nothing to do.
void QDrawFacade::release()
{
    if (m_pPelanor) {
        m_pPelanor->release();
        // Nothing uses the engine after its release, so it goes with it.
        delete m_pPelanor;
        m_pPelanor = nullptr;
        // The update facade lives on until the destructor, so it must drop its pointer to the
        // engine just deleted.
        if (m_pUpdateFacade)
            m_pUpdateFacade->setEngine(nullptr);
    }
    if (m_pOptionsMgr) {
        // The manager's code lives in the options library: it has to be released before dlclose,
        // or the call would run code that is no longer mapped.
        m_pOptionsMgr->release(true);
        m_pOptionsMgr = nullptr;
    }
    if (m_hOptionsLib) {
        dlclose(m_hOptionsLib);
        m_hOptionsLib = nullptr;
    }
}

// A widget set before initialize is not remembered, so the host has to set it once the engine
// exists.
void QDrawFacade::setViewWidget(QWidget *widget)
{
    if (m_pPelanor)
        m_pPelanor->setViewWidget(widget);
}

void QDrawFacade::setPageObserver(QWidget *observer)
{
    if (m_pPelanor)
        m_pPelanor->setPageObserver(observer);
}

QPixmap *QDrawFacade::getImage()
{
    return m_pPelanor ? m_pPelanor->getImage() : nullptr;
}

QImage *QDrawFacade::getReplayImage()
{
    return m_pPelanor ? m_pPelanor->getReplayImage() : nullptr;
}

// The manager is given back in release, so a caller must not keep this pointer beyond that.
IOptionsMgr *QDrawFacade::getOptionsMgr()
{
    return m_pOptionsMgr;
}

IUpdateFacade *QDrawFacade::getUpdateFacade()
{
    return m_pUpdateFacade;
}

QCursor QDrawFacade::getCursor()
{
    return m_pPelanor ? m_pPelanor->getCursor() : QCursor();
}

// A nonzero result of the manager is returned unchanged and the engine keeps its metrics: a result
// of 3 comes back as 3. Without a manager the answer is -1.
int QDrawFacade::load(QString user, QString password)
{
    if (!m_pOptionsMgr)
        return -1;
    const int result = m_pOptionsMgr->load(user, password);
    if (result != 0) {
        qWarning("QDrawFacade::initialize: load Options file failed!");
        return result;
    }
    // The result is ignored on purpose of the return code: options that loaded give 0 even if
    // there was no engine to receive them.
    refleshOptions();
    return 0;
}

// The values are copied at the time of the call, so a later change in the options reaches these
// metrics only when this runs again.
bool QDrawFacade::refleshOptions()
{
    IDrawOptions *options = m_pOptionsMgr ? m_pOptionsMgr->getDrawOptions() : nullptr;
    if (!options || !m_pPelanor)
        return false;
    // A switch becomes a number, with 0 for off: split by distance on and split by time off give
    // 50 in slot 2 and 0 in slot 3.
    m_pPelanor->setDrawMetric(2, options->isSplitByDistance() ? 50.0f : 0.0f);
    m_pPelanor->setDrawMetric(3, options->isSplitByTime() ? 3.0f : 0.0f);
    // Slots 0 and 1 take the option's own value, with no range check at this level.
    m_pPelanor->setDrawMetric(0, options->getRotationMinimum());
    m_pPelanor->setDrawMetric(1, options->getMinimumLine());
    return true;
}

int QDrawFacade::newFile(QSize size)
{
    return m_pPelanor ? m_pPelanor->newFile(size) : -1;
}

bool QDrawFacade::isFileUntitle()
{
    return m_pPelanor ? m_pPelanor->isFileUntitle() : false;
}

bool QDrawFacade::setFileModified(bool modified)
{
    return m_pPelanor ? m_pPelanor->setFileModified(modified) : false;
}

bool QDrawFacade::isFileModified()
{
    return m_pPelanor ? m_pPelanor->isFileModified() : false;
}

QString QDrawFacade::getFilePathName() const
{
    return m_pPelanor ? m_pPelanor->getFilePathName() : QString();
}

QString QDrawFacade::getDocPath() const
{
    return m_pPelanor ? m_pPelanor->getDocPath() : QString();
}

int QDrawFacade::getPagesCount()
{
    return m_pPelanor ? m_pPelanor->getPagesCount() : 0;
}

QSize QDrawFacade::getPageSize(int index)
{
    return m_pPelanor ? m_pPelanor->getPageSize(index) : QSize();
}

// -1 for no engine cannot be confused with index 0, the first page.
int QDrawFacade::getCurPageIndex()
{
    return m_pPelanor ? m_pPelanor->getCurPageIndex() : -1;
}

IDrawPage *QDrawFacade::getCurPage()
{
    return m_pPelanor ? m_pPelanor->getCurPage() : nullptr;
}

IDrawPage *QDrawFacade::getPageByIndex(int index, bool load)
{
    return m_pPelanor ? m_pPelanor->getPageByIndex(index, load) : nullptr;
}

IDrawPage *QDrawFacade::getPageByID(int id, bool load)
{
    return m_pPelanor ? m_pPelanor->getPageByID(id, load) : nullptr;
}

const QList<IDrawPage *> &QDrawFacade::getPagesList() const
{
    // The method returns a reference, so the empty list must outlive the call; a local one would
    // be gone on return.
    static const QList<IDrawPage *> none;
    return m_pPelanor ? m_pPelanor->getPagesList() : none;
}

// The engine's second argument is fixed to true here; callers of the facade cannot choose it.
int QDrawFacade::selectPageByIndex(int index)
{
    return m_pPelanor ? m_pPelanor->selectPageByIndex(index, true) : -1;
}

int QDrawFacade::selectPageByID(int id)
{
    return m_pPelanor ? m_pPelanor->selectPageByID(id) : -1;
}

void QDrawFacade::setViewZoom(float zoom)
{
    if (m_pPelanor)
        m_pPelanor->setViewZoom(zoom);
}

// Without an engine the zoom is 1, which leaves a size unchanged when multiplied by it.
float QDrawFacade::getViewZoom()
{
    return m_pPelanor ? m_pPelanor->getViewZoom() : 1.0f;
}

void QDrawFacade::keyPressEvent(QKeyEvent *event)
{
    if (m_pPelanor)
        m_pPelanor->keyPressEvent(event);
}

void QDrawFacade::keyReleaseEvent(QKeyEvent *event)
{
    if (m_pPelanor)
        m_pPelanor->keyReleaseEvent(event);
}

void QDrawFacade::setCurTexturePenProp(const tagTexturePen &pen)
{
    if (m_pPelanor)
        m_pPelanor->setCurTexturePenProp(pen);
}

void QDrawFacade::setCurPenProp(const tagPen &pen)
{
    if (m_pPelanor)
        m_pPelanor->setCurPenProp(pen);
}

void QDrawFacade::setCurSigilProp(const tagSigil &sigil)
{
    if (m_pPelanor)
        m_pPelanor->setCurSigilProp(sigil);
}

void QDrawFacade::setCurBeelineProp(const tagPen &pen)
{
    if (m_pPelanor)
        m_pPelanor->setCurBeelineProp(pen);
}

void QDrawFacade::setCurTextProp(const tagText &text)
{
    if (m_pPelanor)
        m_pPelanor->setCurTextProp(text);
}

void QDrawFacade::setCurCmdType(const QString &type, const QString &subType)
{
    if (m_pPelanor)
        m_pPelanor->setCurCmdType(type, subType);
}

void QDrawFacade::selTerminateEidtText()
{
    if (!m_pPelanor)
        return;
    // The edit ends before the repaint, so the view is drawn in its state after the edit. repaint
    // draws at once, where update would only queue the drawing.
    m_pPelanor->endTextEdit();
    if (QWidget *view = m_pPelanor->getViewWidget())
        view->repaint();
}

bool QDrawFacade::closeExclusiveTool()
{
    return m_pPelanor ? m_pPelanor->closeExclusiveTool() : false;
}

void QDrawFacade::doUndo()
{
    if (m_pPelanor)
        m_pPelanor->doUndo();
}

void QDrawFacade::doRedo()
{
    if (m_pPelanor)
        m_pPelanor->doRedo();
}

void QDrawFacade::mousePressEvent(int id, QPointF pos, unsigned int flags)
{
    if (m_pPelanor)
        m_pPelanor->mousePressEvent(id, pos, flags);
}

void QDrawFacade::mouseMoveEvent(int id, QPointF pos, unsigned int flags)
{
    if (m_pPelanor)
        m_pPelanor->mouseMoveEvent(id, pos, flags);
}

void QDrawFacade::mouseReleaseEvent(int id, QPointF pos, unsigned int flags)
{
    if (m_pPelanor)
        m_pPelanor->mouseReleaseEvent(id, pos, flags);
}

void QDrawFacade::mousePressEvent(QMouseEvent *event)
{
    if (m_pPelanor)
        m_pPelanor->mousePressEvent(event);
}

void QDrawFacade::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pPelanor)
        m_pPelanor->mouseMoveEvent(event);
}

void QDrawFacade::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pPelanor)
        m_pPelanor->mouseReleaseEvent(event);
}

void QDrawFacade::paintEvent(QPainter *painter)
{
    if (m_pPelanor)
        m_pPelanor->paintEvent(painter);
}

void QDrawFacade::compassQuit()
{
    if (m_pPelanor)
        m_pPelanor->compassQuit();
}

// Working folders live under the program's private temporary root; nothing outside it is
// ever deleted, and symbolic links are removed, never followed.
void QDrawFacade::removeDoc(QString path)
{
    if (path.isEmpty())
        return;
    // A page write still running or waiting its turn would write into the folder as it goes.
    QPageWriteJob::wait();
    const QString root = karveloTempRoot();
    if (!PathGuard::isInside(root, path)) {
        qWarning("QDrawFacade::removeDoc: refusing to remove %s outside the working folders", qPrintable(path));
        return;
    }
    // Another window of this user works in it (this one's own folder goes at its close).
    if (QDir::cleanPath(path) != QDir::cleanPath(getDocPath()) && KarveloWorkingFolder::isInUse(path))
        return;
    // This window's own folder gets here without the isInUse question; another folder gets here
    // only when isInUse says no.
    PathGuard::removeTreeInside(root, path);
}

// Folders that another login auto-saved are its crash copies, kept until that login restores or
// declines them; so are those the records of this login name (other windows' working folders,
// crash copies of killed windows, ones a restore could not read), read as they are now. Whatever a
// running window, export or print job of any process holds stays.
void QDrawFacade::clearTempDir()
{
    // A page write still running or waiting its turn would write into this window's folder.
    QPageWriteJob::wait();
    const QString root = karveloTempRoot();
    IUserOptions *user = m_pOptionsMgr ? m_pOptionsMgr->getUserOptions() : nullptr;
    const QString login = user ? user->getUserName() : QString();
    IAutoSaveOptions *autoSave = m_pOptionsMgr ? m_pOptionsMgr->getAutoSaveOptions() : nullptr;
    // Paths go in cleaned and are looked up cleaned, so "/a/b/" and "/a/./b" both match "/a/b".
    QSet<QString> offered;
    if (autoSave) {
        const QStringList kept = autoSave->getKeptPaths();
        for (const QString &path : kept)
            offered.insert(QDir::cleanPath(path));
        if (!autoSave->getRestorePath().isEmpty())
            offered.insert(QDir::cleanPath(autoSave->getRestorePath()));
    }
    // Without an open document the path is empty and equals no absolute folder, so the folders
    // below then go through removeIfFree.
    const QString own = QDir::cleanPath(getDocPath());
    QDir dir(root);
    // The names are read once before the loop, so removals do not disturb it. QDir::Hidden is not
    // set, so names starting with a dot are not listed and stay.
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
    for (const QString &name : folders) {
        const QString folder = QDir::cleanPath(dir.absoluteFilePath(name));
        if (offered.contains(folder) || OwnerMark::isTakenByOther(folder, login))
            continue;
        // This window's own folder is held by its document, which goes after it.
        if (folder == own)
            removeDoc(folder);
        else
            KarveloWorkingFolder::removeIfFree(root, folder);
    }
    // Loose files are not checked against the kept paths or the owner; removeIfFree alone decides
    // about them.
    const QStringList files = dir.entryList(QStringList {"*"}, QDir::Files | QDir::NoSymLinks, QDir::NoSort);
    for (const QString &name : files)
        KarveloWorkingFolder::removeIfFree(root, dir.absoluteFilePath(name));
}

int QDrawFacade::getReplayState()
{
    return m_pPelanor ? m_pPelanor->getReplayState() : 0;
}
