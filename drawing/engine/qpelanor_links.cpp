// Links on objects (attached, placed and followed) and the editing of a page's title area.
#include "followablelink.h"
#include "idrawpage.h"
#include "igraphicbase.h"
#include "pathguard.h"
#include "qcmdparam.h"
#include "qdrawdoc.h"
#include "qpageobserverevent.h"
#include "qpelanor.h"
#include "runnablefile.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace {
const QString kPagePrefix = QStringLiteral("page://");
const QString kFilePrefix = QStringLiteral("file://");
const QString kAttachmentPrefix = QStringLiteral("attachment://");

// Whether path, inside folder, is reached through no link: a sub-folder made a link leads
// elsewhere even when its target lies among the attachments too.
bool reachedWithoutLinks(const QString &folder, const QString &path)
{
    const QString base = PathGuard::canonicalOf(folder);
    const QString relative = QDir(QDir::cleanPath(folder)).relativeFilePath(QDir::cleanPath(path));
    return !base.isEmpty() && PathGuard::canonicalOf(path) == base + QLatin1Char('/') + relative;
}
} // namespace

bool QPelanor::setGraphicHyperlink(tagHyperlink *link)
{
    if (!m_pCurGraphic)
        return false;
    QCmdParam param(static_cast<IPelanor *>(this));
    param.m_strType = QStringLiteral("hyperlink");
    param.m_strSubType = QStringLiteral("hyperlink");
    param.setData(link);
    return executeCommand(QStringLiteral("hyperlink"), &param, 0);
}

bool QPelanor::insertHyperlink(tagHyperlink *link)
{
    setCurCmdType(QStringLiteral("arrow"), QStringLiteral("arrow"));
    QCmdParam param(static_cast<IPelanor *>(this));
    param.m_strType = QStringLiteral("new-hyperlink");
    param.m_strSubType = QStringLiteral("new-hyperlink");
    param.setData(link);
    return executeCommand(QStringLiteral("new-hyperlink"), &param, 0);
}

// Targets come from document files, so only what the kind promises is opened: a web page for a
// web link, a local file for a file link, and for an attachment only a file that really lies in
// this document's attachments folder. Anything else is refused, as a link of no kind is; why is
// set in refusal.
QUrl QPelanor::linkUrl(const tagHyperlink &link, LinkRefusal *refusal) const
{
    const auto refuse = [refusal](LinkRefusal why) {
        *refusal = why;
        return QUrl();
    };
    *refusal = LinkRefusal::None;
    const QString &target = link.strTarget;
    switch (link.nKind) {
    case 1: {
        const QUrl url(target);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            return url;
        return refuse(LinkRefusal::NotWebAddress);
    }
    case 3: {
        // A link made in the dialog carries one "file://"; read from a file it is the bare path.
        // What is left must be an absolute local path: a "file://" still inside came from a crafted text.
        const QString path = target.startsWith(kFilePrefix) ? target.mid(kFilePrefix.size()) : target;
        if (!path.startsWith(QLatin1Char('/')) || path.contains(kFilePrefix))
            return refuse(LinkRefusal::NotFullPath);
        const QFileInfo info(path);
        if (!info.exists())
            return refuse(LinkRefusal::NoSuchFile);
        // Opened through the desktop, a program, an installer or a desktop entry would run. A
        // folder is shown in the file manager, which starts nothing.
        if (isRunnableFile(path)) {
            qWarning("a link to a file that could run something, or that cannot be judged, is not followed: %s",
                qPrintable(path));
            return refuse(LinkRefusal::MayRun);
        }
        return QUrl::fromLocalFile(path);
    }
    case 4: {
        if (!target.startsWith(kAttachmentPrefix))
            return refuse(LinkRefusal::NoKind);
        const QString path = target.mid(kAttachmentPrefix.size());
        const QString docPath = getDocPath();
        if (path.isEmpty())
            return refuse(LinkRefusal::NoKind);
        if (docPath.isEmpty())
            return refuse(LinkRefusal::AttachmentMissing);
        const QString folder = docPath + QStringLiteral("/attachments");
        if (!PathGuard::isInside(folder, path))
            return refuse(LinkRefusal::NotInAttachments);
        // Anything may have been put in the working folder: a link there is not followed, and
        // nothing that is not a plain file of the folder is opened.
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return refuse(LinkRefusal::AttachmentMissing);
        if (info.isSymLink() || !info.isFile() || !reachedWithoutLinks(folder, path))
            return refuse(LinkRefusal::NotPlainAttachment);
        if (isRunnableFile(path, PlainFile::Links::Refused, folder)) {
            qWarning("a link to a file that could run something, or that cannot be judged, is not followed: %s",
                qPrintable(path));
            return refuse(LinkRefusal::MayRun);
        }
        return QUrl::fromLocalFile(info.canonicalFilePath());
    }
    default:
        return refuse(LinkRefusal::NoKind);
    }
}

void QPelanor::activeHyperlink(IGraphicBase *graphic)
{
    tagHyperlink link;
    if (!graphic || !graphic->getHyperlink(&link))
        return;
    LinkRefusal refusal = LinkRefusal::None;
    if (link.nKind == 2) {
        QString rest = link.strTarget;
        rest.remove(kPagePrefix);
        bool ok = false;
        int id = rest.toInt(&ok, 10);
        if (!ok)
            id = 0;
        IDrawPage *page = m_pDrawDoc ? m_pDrawDoc->getPageById(id, false) : nullptr;
        if (page && !page->isDelete()) {
            selectPageByID(id);
            return;
        }
        refusal = LinkRefusal::PageMissing;
    } else {
        const QUrl url = linkUrl(link, &refusal);
        if (url.isValid() && s_openLink && !s_openLink(url))
            refusal = LinkRefusal::NotOpened;
    }
    if (refusal == LinkRefusal::None)
        return;
    // The window tells the teacher; an attachment is known by its name, not by the working folder.
    const QString shown = link.nKind == 4 && link.strTarget.startsWith(kAttachmentPrefix)
        ? QFileInfo(link.strTarget.mid(kAttachmentPrefix.size())).fileName()
        : link.strTarget;
    QLinkRefusedEvent event(shown, int(refusal));
    sendToView(&event);
}

void QPelanor::activeHyperlinkWithPoint(IGraphicBase *graphic, QPointF point)
{
    if (graphic)
        activeHyperlink(graphic->getSubGraphicWithPoint(point));
}

void QPelanor::startPageTopicEdit()
{
    closeExclusiveTool();
    if (m_pCurPage)
        m_pCurPage->startTopicEdit();
}

void QPelanor::endPageTopicEdit(unsigned int flags, QRect rect)
{
    clearFocus();
    closeExclusiveTool();
    m_pCurGraphic = nullptr;
    const QRect mapped = rectFromViewToDrawPage(rect);
    if (!m_pCurPage)
        return;
    m_pCurPage->endTopicEdit(flags, mapped);
    m_pCurPage->drawPage(m_memImage, m_fViewZoom, nullptr, false);
    m_memImageEx = m_memImage;
    if (m_pViewWidget)
        m_pViewWidget->update();
}

bool QPelanor::isTopicEditting()
{
    return m_pCurPage && m_pCurPage->isTopicEditting();
}
