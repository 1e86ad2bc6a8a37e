// Pages written out for other programs: one picture per page, or a small web page with one
// PNG picture per page; and pages or the selection handed to the document as resource items.
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "igraphicbase.h"
#include "qdrawdoc.h"
#include "qpelanor.h"
#include "replacingsave.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QUrl>

namespace {

// Detach mode that writes a page into the working folder and unloads it.
constexpr unsigned int ExportWriteAndUnload = 7;
// Detach mode that writes the page on display into the working folder and keeps it loaded.
constexpr unsigned int WriteAndKeep = 0;

// The parts of an export target. Taken from the file name alone, so a folder with a dot in
// its name or a name without one gives the default format and leaves the folders whole.
struct ExportPath
{
    ExportPath(const QString &path, const QString &defaultExtension)
    {
        const QFileInfo info(path);
        const QString fileName = info.fileName();
        const QString suffix = info.suffix();
        extension = suffix.isEmpty() ? defaultExtension : "." + suffix;
        format = extension.mid(1);
        folder = path.left(path.size() - fileName.size());
        baseName = suffix.isEmpty() ? fileName : info.completeBaseName();
    }
    QString extension;
    QString format;
    QString folder;
    QString baseName;
};

// Written whole or not at all: an existing file of that name stays as it was on failure, and a
// link of that name is replaced, never written through.
bool savePicture(const QPixmap &picture, const QString &path, const QString &format)
{
    ReplacingSave::File file(path);
    if (!file.open() || !picture.save(file.device(), format.toLatin1().constData()) || !file.commit()) {
        qWarning("Cannot write the picture %s.", qPrintable(path));
        return false;
    }
    return true;
}

QString htmlText(int count, const QString &prefix)
{
    QString text = QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Language\" content=\"en-us\"><meta http-equiv=\"Content-Type\" "
        "content=\"text/html; charset=iso-8859-1\"><title></title><meta name=\"Microsoft Theme\" "
        "content=\"none\"></head><body><a id=\"contents\">Contents </a>");
    for (int j = 0; j < count; ++j)
        text += QStringLiteral("<a href=\"#page%1\">Page%2</a> ").arg(j).arg(j + 1);
    text += QStringLiteral("<p><br><br>");
    if (count == 1) {
        text += QStringLiteral("<a id=\"page0\">Page1</a> <a href=\"#contents\">Contents</a> <img border=\"1\" src=")
            + prefix + QStringLiteral("0.png") + QStringLiteral(" align=\"middle\" hspace=\"1\" vspace=\"1\"></p>");
        return text;
    }
    for (int j = 0; j < count; ++j) {
        if (j == 0)
            text += QStringLiteral("<a id=\"page%1\">Page%2</a> <a href=\"#contents\">Contents</a> <a "
                                   "href=\"#page%3\">Next</a> ")
                        .arg(0)
                        .arg(1)
                        .arg(1);
        else if (j == count - 1)
            text += QStringLiteral("<a id=\"page%1\">Page%2</a> <a href=\"#contents\">Contents</a> <a "
                                   "href=\"#page%3\">Prev</a> ")
                        .arg(j)
                        .arg(j + 1)
                        .arg(j - 1);
        else
            text += QStringLiteral("<a id=\"page%1\">Page%2</a> <a href=\"#contents\">Contents</a> <a "
                                   "href=\"#page%3\">Prev</a> <a href=\"#page%4\">Next</a> ")
                        .arg(j)
                        .arg(j + 1)
                        .arg(j - 1)
                        .arg(j + 1);
        text += QStringLiteral("<img border=\"1\" src=\"") + prefix + QString::number(j);
        text += j == count - 1 ? QStringLiteral(".png\" align=\"middle\" hspace=\"1\" vspace=\"1\"></p>")
                               : QStringLiteral(".png\" align=\"middle\" hspace=\"1\" vspace=\"1\"><br><br>");
    }
    return text;
}

} // namespace

bool QPelanor::unpackHeldBackPages(const QList<int> &positions)
{
    if (!m_pDrawDoc)
        return false;
    readRemainingPages();
    const int unreadableBefore = unreadablePages();
    bool stillHeldBack = false;
    for (int i = 0; IDrawPage *page = m_pDrawDoc->getPageByIndex(i, false); ++i) {
        if ((!positions.isEmpty() && !positions.contains(i)) || !m_pDrawDoc->isPageHeldBack(page))
            continue;
        if (readListedPage(page, i)) {
            m_pDrawDoc->unloadRead(page);
        } else if (m_pDrawDoc->isPageHeldBack(page)) {
            // Still no room: the pages after it would only fill what little there is.
            stillHeldBack = true;
            break;
        }
    }
    // A page found lost meanwhile set the reader going: its one notice names every lost page, and
    // the pages still held back with them.
    readRemainingPages();
    if (!stillHeldBack)
        return true;
    if (unreadablePages() == unreadableBefore) {
        m_bDamageReported = false;
        reportUnreadPages(false);
    }
    return false;
}

IDrawPage *QPelanor::takeExportPage(int index)
{
    IDrawPage *page = m_pDrawDoc ? m_pDrawDoc->getPageByIndex(index, false) : nullptr;
    if (!page || page == m_pCurPage)
        return page;
    if (!m_pDrawDoc->attachPage(page, ExportWriteAndUnload)) {
        // Gives back the attachment; a page that could not be read is not written back.
        m_pDrawDoc->detachPage(page, ExportWriteAndUnload);
        qWarning("Cannot read page %d for the export.", page->getPageId());
        return nullptr;
    }
    return page;
}

// Every page but the one on display is let go again: one left loaded would be skipped when
// it is written back later, and its stored copy go stale.
void QPelanor::releaseExportPage(IDrawPage *page)
{
    if (page && page != m_pCurPage)
        m_pDrawDoc->detachPage(page, ExportWriteAndUnload);
}

QPixmap QPelanor::exportPicture(IDrawPage *page)
{
    QPixmap picture(page->getPageSize());
    page->drawPage(picture, 1.0f, nullptr, true);
    return picture;
}

bool QPelanor::exportAsImage(const QString &path, const QList<int> &pages)
{
    if (path.isEmpty() || pages.isEmpty() || !m_pDrawDoc)
        return false;
    // Nothing is written without every page asked for.
    if (!unpackHeldBackPages(pages))
        return false;
    const ExportPath parts(path, QStringLiteral(".png"));
    if (pages.size() == 1) {
        IDrawPage *page = takeExportPage(pages.first());
        if (!page)
            return false;
        const bool ok = savePicture(exportPicture(page), path, parts.format);
        releaseExportPage(page);
        return ok;
    }
    // One counter for the whole export: each page takes the next number no file holds yet.
    int n = 0;
    for (int index : pages) {
        IDrawPage *page = takeExportPage(index);
        if (!page)
            return false;
        QString name = parts.folder + parts.baseName + "~" + QString::number(n) + parts.extension;
        while (ReplacingSave::wouldReplace(name))
            name = parts.folder + parts.baseName + "~" + QString::number(++n) + parts.extension;
        const bool ok = savePicture(exportPicture(page), name, parts.format);
        releaseExportPage(page);
        if (!ok)
            return false;
    }
    return true;
}

bool QPelanor::exportAsHtml(const QString &path, const QList<int> &pages, int)
{
    if (path.isEmpty() || pages.isEmpty() || !m_pDrawDoc)
        return false;
    if (!unpackHeldBackPages(pages))
        return false;
    const ExportPath parts(path, QStringLiteral(".html"));
    const QString imageFolder = parts.folder + parts.baseName + ".files/";
    // An existing folder is refused too: the host removes an earlier export first.
    if (!QDir().mkdir(imageFolder))
        return false;
    for (int k = 0; k < pages.size(); ++k) {
        IDrawPage *page = takeExportPage(pages.at(k));
        if (!page)
            return false;
        const bool ok = savePicture(
            exportPicture(page), imageFolder + "image" + QString::number(k) + ".png", QStringLiteral("PNG"));
        releaseExportPage(page);
        if (!ok)
            return false;
    }
    // The address is relative to the web page; blanks and letters beyond ASCII are encoded so
    // that every browser finds the pictures.
    const QString prefix = QString::fromLatin1(QUrl::toPercentEncoding(parts.baseName)) + ".files/image";
    ReplacingSave::File file(parts.folder + parts.baseName + parts.extension);
    if (!file.open())
        return false;
    QTextStream stream(file.device());
    stream << htmlText(pages.size(), prefix);
    stream.flush();
    if (stream.status() != QTextStream::Ok)
        return false;
    return file.commit();
}

bool QPelanor::exportPagesAsResitem(const QString &path, const QList<int> &pages)
{
    if (path.isEmpty() || pages.isEmpty() || !m_pDrawDoc)
        return false;
    // The item names pages by their place in the list, which holds deleted ones too.
    QList<int> positions;
    const QList<IDrawPage *> &listed = m_pDrawDoc->getPagesList();
    for (int index : pages)
        if (index >= 0 && index < listed.size())
            positions << m_pDrawDoc->getPageIndexById(listed.at(index)->getPageId());
    if (!unpackHeldBackPages(positions))
        return false;
    if (m_pCurPage) {
        m_pDrawDoc->detachPage(m_pCurPage, WriteAndKeep);
        m_pDrawDoc->setCurPage(m_pCurPage);
    }
    return m_pDrawDoc->exportPagesAsResitem(path, pages);
}

bool QPelanor::exportGraphicsAsResitem(const QString &path, int &kind)
{
    if (!m_pFocusGraphicsMgr || !m_pDrawDoc)
        return false;
    QList<IGraphicBase *> graphics;
    m_pFocusGraphicsMgr->getFocusGraphics(graphics, true);
    if (graphics.isEmpty())
        return false;
    kind = graphics.size() == 1 && graphics.first()->getGraphicSubType() == QLatin1String("image") ? RES_IMAGE
                                                                                                   : RES_RESITEM;
    const QRectF area = m_pFocusGraphicsMgr->getGraphicsBound(true);
    return m_pDrawDoc->exportGraphicsAsResitem(path, graphics, area);
}
