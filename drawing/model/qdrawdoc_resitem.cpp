// Resource items: listed pages or selected objects written as a small package of their own, and
// such packages read back, their pages inserted after the page on display and their objects
// pasted onto it. Every file an inserted object names is registered anew, so the document keeps
// its own copy; a name that leads out of the item is left alone.

#include "icommandbase.h"
#include "idrawpage.h"
#include "ifolvaneument.h"
#include "igraphicbase.h"
#include "ipelanor.h"
#include "iresmgr.h"
#include "iverrick.h"
#include "iwbfrontpage.h"
#include "iwbobject.h"
#include "pathguard.h"
#include "qcmdparam.h"
#include "qdrawdoc.h"
#include "qdrawpage.h"
#include "qpagewritejob.h"
#include "replacingsave.h"
#include "safenumbers.h"
#include "tagfilegraphicinfo.h"
#include "tagioparam.h"
#include "tagresourceitem.h"
#include "temproot.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

namespace {

constexpr unsigned int ResItemPackagedPage = IO_PACKAGED | IO_CONTENT;
// Load and unload mode of a page: content, record and thumbnail.
constexpr unsigned int WholePage = 7;
// "new-page" adopts the page already at its position instead of making one.
constexpr unsigned int PageAlreadyMade = 123;
constexpr int ItemGroupMembers = 103;
constexpr int ReadFileRecord = 85;
constexpr int WriteFileRecord = 129;
const QSize ItemPreviewSize(100, 75);

} // namespace

// Each item gets a folder of its own: a fixed name would be the working folder of a document
// that happens to carry that name, emptied by the export and deleted with the item.
IFolvaneument *QDrawDoc::newItemPackage(QString &folder)
{
    // Item packages share the package module, and its write batches, with the page writer.
    QPageWriteJob::wait();
    folder.clear();
    IFolvaneument *item = createFolvane();
    if (!item)
        return nullptr;
    QTemporaryDir dir(karveloTempRoot() + "resitem-XXXXXX");
    if (!dir.isValid()) {
        item->release(true);
        return nullptr;
    }
    dir.setAutoRemove(false);
    folder = dir.path();
    if (!item->newFile(folder, true)) {
        releaseItemPackage(item, folder);
        return nullptr;
    }
    return item;
}

void QDrawDoc::releaseItemPackage(IFolvaneument *item, const QString &folder)
{
    if (item)
        item->release(true);
    if (!folder.isEmpty())
        PathGuard::removeTreeInside(karveloTempRoot(), folder);
}

bool QDrawDoc::exportPagesAsResitem(const QString &path, const QList<int> &pages)
{
    // The page on display is ours only for this export, whatever its outcome.
    IDrawPage *current = m_pCurPage;
    m_pCurPage = nullptr;
    if (!current || path.isEmpty())
        return false;
    QString folder;
    IFolvaneument *item = newItemPackage(folder);
    if (!item)
        return false;
    bool ok = item->startSaveFile(path);
    int written = 0;
    for (int i = 0; ok && i < pages.size(); ++i) {
        const int index = pages.at(i);
        if (index < 0 || index >= m_listPages.size()) {
            ok = false;
            break;
        }
        IDrawPage *page = m_listPages.at(index);
        const bool load = page != current;
        if (load && !attachPage(page, WholePage)) {
            detachPage(page, WholePage);
            qWarning("Cannot read page %d for the resource item.", page->getPageId());
            ok = false;
            break;
        }
        // The position in the item, not in the document: the item lists its pages in order.
        ok = item->savePage(page, written, ResItemPackagedPage, written == 0);
        if (!ok)
            qWarning("Cannot write page %d into the resource item.", page->getPageId());
        if (load && !detachPage(page, WholePage))
            ok = false;
        ++written;
    }
    // The archive goes to a temporary file beside the target: a failure leaves an older item whole.
    if (ok)
        ok = item->saveFile(path, true);
    releaseItemPackage(item, folder);
    return ok;
}

bool QDrawDoc::exportGraphicsAsResitem(const QString &path, QList<IGraphicBase *> &graphics, QRectF rect)
{
    if (path.isEmpty() || graphics.isEmpty() || rect.isEmpty())
        return false;
    QString folder;
    IFolvaneument *item = newItemPackage(folder);
    if (!item)
        return false;
    if (!item->startSaveFile(path)) {
        releaseItemPackage(item, folder);
        return false;
    }
    QString previewPath = item->getDocPath();
    if (!previewPath.endsWith('/'))
        previewPath += '/';
    previewPath += "preview.png";

    IWBFrontPage *page = item->insertFrontPage(0, 0);
    if (!page) {
        releaseItemPackage(item, folder);
        return false;
    }
    page->setPageSize(QSize(SafeNumbers::toInt(rect.width()), SafeNumbers::toInt(rect.height())));

    QPixmap preview(ItemPreviewSize);
    preview.fill(Qt::white);
    QPainter painter(&preview);
    // The rectangle fills the whole picture, whatever its proportions.
    painter.setWindow(rect.toRect());
    bool ok = true;
    for (IGraphicBase *graphic : std::as_const(graphics)) {
        if (!graphic)
            continue;
        graphic->draw(&painter, nullptr, true);
        const QString subType = graphic->getGraphicSubType();
        if (subType.isEmpty())
            continue;
        IWBObject *element
            = page->newWBObject(subType == QLatin1String("image") ? QStringLiteral("image") : QStringLiteral("g"));
        if (!element) {
            ok = false;
            break;
        }
        tagIoParam io;
        io.pNode = element;
        io.pWBResMgr = item->getWBResMgr();
        io.nFlags = IO_PACKAGED;
        ok = graphic->save(&io);
        element->release();
        if (!ok) {
            qWarning("Cannot write an object of kind %s into the resource item.", qPrintable(subType));
            break;
        }
    }
    painter.end();
    if (ok && !ReplacingSave::writeThrough(previewPath, [&preview](QIODevice &device) {
            return preview.save(&device, "PNG");
        }))
        ok = false;
    if (ok && !page->saveFile())
        ok = false;
    page->release();
    if (ok)
        ok = item->saveFile(path, true);
    releaseItemPackage(item, folder);
    return ok;
}

// A reference of an item's object or page: backslashes taken as separators, a relative one
// joined to the item folder. Only a regular file inside the item is registered; anything else
// could pull a file of this computer into the document, and from there into a mail.
bool QDrawDoc::registerItemFile(const QString &reference, IFolvaneument *item, ResType kind, QString &stored)
{
    stored.clear();
    if (reference.isEmpty() || !m_pResMgr || !item)
        return false;
    QString folder = item->getDocPath();
    if (!folder.endsWith('/'))
        folder += '/';
    QString path = reference;
    path.replace('\\', '/');
    const QString candidate = QDir::isAbsolutePath(path) ? path : folder + path;
    const QString canonical = QFileInfo(candidate).canonicalFilePath();
    if (!PathGuard::isInside(folder, candidate) || canonical.isEmpty() || !QFileInfo(canonical).isFile()) {
        ++m_nRefusedItemFiles;
        return false;
    }
    m_pResMgr->queryResource(canonical, stored, kind);
    return !stored.isEmpty();
}

void QDrawDoc::reregisterFiles(const QList<IGraphicBase *> &graphics, IFolvaneument *item)
{
    if (!m_pResMgr)
        return;
    for (IGraphicBase *graphic : graphics) {
        if (!graphic)
            continue;
        const QString subType = graphic->getGraphicSubType();
        QString stored;
        if (subType == QLatin1String("image") || subType == QLatin1String("Flood")) {
            tagFileGraphicInfo record;
            graphic->invoke(ReadFileRecord, &record, 0);
            const ResType kind = subType == QLatin1String("image") ? RES_IMAGE : RES_FILLBLOCK;
            if (registerItemFile(record.strPath, item, kind, stored))
                graphic->invoke(WriteFileRecord, &stored, 0);
        } else if (subType == QLatin1String("sigil")) {
            tagSigil sigil;
            graphic->invoke(ReadFileRecord, &sigil, 0);
            if (registerItemFile(sigil.strPath, item, RES_IMAGE, stored)) {
                sigil.strPath = stored;
                graphic->invoke(WriteFileRecord, &sigil, 0);
            }
        } else if (subType == QLatin1String("Texturepen")) {
            QString texture;
            graphic->invoke(ReadFileRecord, &texture, 0);
            if (registerItemFile(texture, item, RES_IMAGE, stored))
                graphic->invoke(WriteFileRecord, &stored, 0);
        } else if (subType == QLatin1String("group")) {
            getGroupFiles(graphic, item);
        }
    }
}

void QDrawDoc::getGroupFiles(IGraphicBase *group, IFolvaneument *item)
{
    if (!group || !item || !m_pResMgr)
        return;
    QList<IGraphicBase *> members;
    group->invoke(ItemGroupMembers, &members, 0);
    reregisterFiles(members, item);
}

bool QDrawDoc::insertResitem(const QString &path, QPointF pos, QCmdParam param)
{
    // Item packages share the package module, and its write batches, with the page writer.
    QPageWriteJob::wait();
    auto *engine = static_cast<IPelanor *>(param.m_pOwner);
    if (!engine || path.isEmpty())
        return false;
    IFolvaneument *item = createFolvane();
    if (!item)
        return false;
    if (!item->openFile(path)) {
        qWarning("Cannot open the resource item %s.", qPrintable(path));
        item->release(true);
        return false;
    }
    m_nRefusedItemFiles = 0;
    const QString itemFolder = item->getDocPath();
    IVerrick *verrick = engine->getVerrick();
    bool ok = true;
    const int count = item->getPagesCount();
    for (int i = 0; ok && i < count; ++i) {
        int id = -1;
        IWBFrontPage *node = item->getPageByIndex(i, id);
        if (!node) {
            qWarning("A page of the resource item %s cannot be read and is left out.", qPrintable(path));
            continue;
        }
        // Asked first: reading the page's objects may change the answer.
        const bool pagesItem = node->isFrontPage();
        auto *page = new QDrawPage(false);
        page->setPageId(id);
        page->setItemFolder(itemFolder);
        const bool attached = page->attach(item, WholePage);
        page->setItemFolder(QString());
        if (!attached) {
            qWarning("A page of the resource item %s cannot be read and is left out.", qPrintable(path));
            page->release();
            node->release();
            continue;
        }
        QList<IGraphicBase *> graphics;
        page->getAllGraphics(graphics, false);
        reregisterFiles(graphics, item);

        if (!pagesItem) {
            if (!graphics.isEmpty() && verrick) {
                ICommandBase *command = verrick->newEditCommand(QStringLiteral("paste"));
                if (command) {
                    QCmdParam pasteParam(engine);
                    pasteParam.m_strType = pasteParam.m_strSubType = QStringLiteral("paste");
                    pasteParam.setData(&graphics);
                    command->init(pasteParam);
                    QPointF at = pos;
                    // A paste that does not take leaves the page as it was; the other pages still come.
                    if (!command->execute(engine, &at, 0) || !pushCmd(command, engine->getCurPage(), true))
                        command->release();
                }
            }
            node->release();
            page->release();
            continue;
        }

        const QString templ = page->getBgTemplate();
        QString stored;
        if (!templ.isEmpty() && registerItemFile(templ, item, RES_IMAGE, stored))
            page->setBgTemplate(stored, QSize());
        const int position = engine->getCurPageIndex() + 1;
        insertPage(position, page, true);
        page->updatePreview(ItemPreviewSize);
        page->setPageTitle(newPageTitle());
        int pageId = page->getPageId();
        IPageCommand *command = verrick ? verrick->newPageCommand(QStringLiteral("new-page")) : nullptr;
        bool executed = false;
        if (command) {
            QCmdParam pageParam(engine);
            pageParam.setIntValue(position);
            command->init(pageParam);
            executed = command->execute(engine, &pageId, PageAlreadyMade);
        }
        if (!executed) {
            // Without its command the page could never be undone: it goes out again.
            qWarning("A page of the resource item %s could not be inserted.", qPrintable(path));
            if (command)
                command->release();
            if (IDrawPage *taken = removePageById(pageId))
                taken->release();
            node->release();
            ok = false;
            break;
        }
        pushCmd(command, nullptr, true);
        // The command loads the page it adopts once more; given back here, the page is unloaded
        // and written like any other when the teacher leaves it.
        if (page->getAttachCount() > 1)
            detachPage(page, WholePage);
        page->save(m_pFolvane, position, 0);
        if (QWidget *view = engine->getViewWidget())
            view->repaint();
        node->release();
    }
    if (m_nRefusedItemFiles > 0)
        qWarning("Resource item %s: %d file name(s) lead outside the item and were not taken in.", qPrintable(path),
            m_nRefusedItemFiles);
    m_nRefusedItemFiles = 0;
    item->release(true);
    return ok;
}

ResType QDrawDoc::insertResourceFile(tagResourceItem *item)
{
    if (!item || !m_pResMgr)
        return RES_NONE;
    return m_pResMgr->queryResource(item->strSourcePath, item->strResolvedPath, ResType(item->nType));
}
