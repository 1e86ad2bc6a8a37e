/*
 * Switches the current page between two recorded backgrounds, each a colour plus an optional
 * template path, where a non-empty path wins over the colour. execute() records the page's present
 * background as the old state, and then both it and unexecute() hand their state to apply(), which
 * sets it, repaints the page and, for a colour command, notifies the view. save() and read() map
 * the states to the child elements "bank" (old) and "new", and a path that was read is kept only
 * as acceptedTemplatePath() returns it.
 */
#include "qeditcmdmodifypagebg.h"

#include "idrawpage.h"
#include "ipelanor.h"
#include "iresmgr.h"
#include "iwbresmgr.h"
#include "pathguard.h"
#include "qcmdparam.h"
#include "qcommandio.h"
#include "qpageobserverevent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <QtDebug>

namespace {
const QString XlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");
const QString Href = QStringLiteral("xlink:href");
const QString Fill = QStringLiteral("fill");
} // namespace

// Fills one half of the new state, picked by the subtype; a null data pointer or another subtype
// changes nothing and still gives true. A colour command has to leave the path empty, because the
// path alone tells the two kinds of command apart.
bool QEditCmdModifyPageBg::init(QCmdParam &param)
{
    // The background command keeps the edit state as it is.
    if (param.m_strSubType == QLatin1String("modify-template")) {
        if (const QString *path = static_cast<const QString *>(param.getData()))
            m_infoNew.strTemplatePath = *path;
    } else if (param.m_strSubType == QLatin1String("modify-pagebg-color")) {
        if (const QColor *color = static_cast<const QColor *>(param.getData()))
            m_infoNew.color = *color;
    }
    return true;
}

ICommandBase *QEditCmdModifyPageBg::clone()
{
    auto *copy = new QEditCmdModifyPageBg;
    copy->m_infoOld = m_infoOld;
    copy->m_infoNew = m_infoNew;
    return copy;
}

// The kind of command is passed in, not derived from info: when a template is undone back to a
// plain colour, info has no path, yet this is still a template command and sends no event.
bool QEditCmdModifyPageBg::apply(IPelanor *engine, const tagPageBgInfo &info, bool templateCommand)
{
    IDrawPage *page = engine->getCurPage();
    const bool ok = info.strTemplatePath.isEmpty() ? page->setBgColor(info.color)
                                                   : page->setBgTemplate(info.strTemplatePath, QSize());
    if (!ok)
        return false;
    // The background lies under the whole page, so the dirty area is the full page and not the
    // bounds of some object.
    const QSize size = page->getPageSize();
    m_rectUpdate = QRectF(0, 0, size.width(), size.height());
    if (!m_rectUpdate.isEmpty())
        updateMemImage(engine);
    if (!templateCommand) {
        if (QWidget *view = engine->getViewWidget()) {
            QPageObserverEvent event(QEvent::Type(PageObserverEventType), QPageObserverEvent::BackgroundChanged, 0);
            event.setBgColor(info.color);
            QCoreApplication::sendEvent(view, &event);
        }
    }
    return true;
}

bool QEditCmdModifyPageBg::execute(IPelanor *engine, void *, unsigned int)
{
    IDrawPage *page = engine ? engine->getCurPage() : nullptr;
    if (!page)
        return false;
    // Has to happen before apply(), after which the page would report the new background as the
    // old one.
    m_infoOld.color = page->getBgColor();
    m_infoOld.strTemplatePath = page->getBgTemplate();
    return apply(engine, m_infoNew, isTemplateCommand());
}

bool QEditCmdModifyPageBg::unexecute(IPelanor *engine, void *, unsigned int)
{
    if (!engine || !engine->getCurPage())
        return false;
    return apply(engine, m_infoOld, isTemplateCommand());
}

bool QEditCmdModifyPageBg::save(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    node->setClass(getCommandType());
    // A packaged record has no "bank": reading it leaves the old state as it is until execute()
    // records it afresh.
    const bool packaged = io->nFlags & IO_PACKAGED;
    bool pathWritten = false;
    if (!packaged) {
        IWBCmd *bank = node->newWBCmd(QStringLiteral("bank"));
        if (!bank)
            return false;
        bank->setWBCmdAttribute(Fill, m_infoOld.color.name());
        if (!m_infoOld.strTemplatePath.isEmpty()) {
            bank->setWBCmdAttribute(Href, m_infoOld.strTemplatePath);
            pathWritten = true;
        }
        bank->release();
    }
    IWBCmd *next = node->newWBCmd(QStringLiteral("new"));
    if (!next)
        return false;
    next->setWBCmdAttribute(Fill, m_infoNew.color.name());
    if (!m_infoNew.strTemplatePath.isEmpty()) {
        if (packaged) {
            // The package carries its own copy of the template, named as it is stored there.
            QString copy;
            if (io->pWBResMgr)
                io->pWBResMgr->addImageFile(m_infoNew.strTemplatePath, copy);
            // If no copy was named, the template's own file name is used: /work/a.png is then
            // written as images/a.png, the relative form that acceptedTemplatePath() resolves on
            // reading.
            const QString name = QFileInfo(copy.isEmpty() ? m_infoNew.strTemplatePath : copy).fileName();
            next->setWBCmdAttribute(Href, QStringLiteral("%1/%2").arg(QStringLiteral("images"), name));
        } else {
            next->setWBCmdAttribute(Href, m_infoNew.strTemplatePath);
        }
        pathWritten = true;
    }
    next->release();
    // Declared once on the parent for both children, and only if one of them carries an
    // xlink:href.
    if (pathWritten)
        node->setWBCmdAttribute(QStringLiteral("xmlns:xlink"), XlinkNamespace);
    return true;
}

QString QEditCmdModifyPageBg::acceptedTemplatePath(const QString &stored, const QString &workingFolder)
{
    if (stored.isEmpty())
        return QString();
    // Without a working folder there is nothing to resolve or compare against, so a non-empty path
    // falls through to the warning.
    if (!workingFolder.isEmpty()) {
        const QString prefix = QStringLiteral("images/");
        // Only the part after the prefix is tested as a plain name: with /work and images/a.png,
        // a.png is tested and /work/images/a.png returned.
        if (stored.startsWith(prefix) && PathGuard::isPlainName(stored.mid(prefix.size())))
            return QDir(workingFolder).filePath(stored);
        if (QFileInfo(stored).isAbsolute() && PathGuard::isInside(workingFolder, stored))
            return QDir::cleanPath(stored);
    }
    qWarning("modify-pagebg: template path outside the document ignored: %s", qPrintable(stored));
    return QString();
}

void QEditCmdModifyPageBg::readInfo(IWBCmd *element, tagPageBgInfo &info, bool &hasPath)
{
    QString text;
    // An element without a fill keeps the colour info already had.
    if (element->getWBCmdAttribute(Fill, text))
        info.color = QColor(text);
    hasPath = element->getWBCmdAttribute(Href, text);
    info.strTemplatePath = text;
}

bool QEditCmdModifyPageBg::read(tagIoParam *io)
{
    IWBCmd *node = CommandIo::nodeOf(io);
    if (!node)
        return false;
    bool hasPath = false;
    if (IWBCmd *bank = node->getWBCmd(QStringLiteral("bank"))) {
        readInfo(bank, m_infoOld, hasPath);
        m_infoOld.strTemplatePath = acceptedTemplatePath(m_infoOld.strTemplatePath, io->strTempPath);
        bank->release();
    }
    if (IWBCmd *next = node->getWBCmd(QStringLiteral("new"))) {
        readInfo(next, m_infoNew, hasPath);
        m_infoNew.strTemplatePath = acceptedTemplatePath(m_infoNew.strTemplatePath, io->strTempPath);
        // Registers the new template only, and after the check above: a refused path is empty by
        // now and does not reach the resource manager.
        if (hasPath && !m_infoNew.strTemplatePath.isEmpty() && (io->nFlags & IO_REGISTER_ON_READ) && io->pResMgr)
            io->pResMgr->queryResource(m_infoNew.strTemplatePath, m_infoNew.strTemplatePath, RES_TEMPLATE);
        next->release();
    }
    return true;
}
