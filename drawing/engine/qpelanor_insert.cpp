// Files the host drops or picks, placed on the page: pictures as image objects, resource items
// through the document; and the annotation page over a picture of the desktop.
#include "icommandbase.h"
#include "idrawpage.h"
#include "ifocusgraphicsmgr.h"
#include "iverrick.h"
#include "qcmdparam.h"
#include "qdrawdoc.h"
#include "qpelanor.h"
#include "replacingsave.h"
#include "tagfilegraphicinfo.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

namespace {

// Hands the creation record to the "new" command.
constexpr unsigned int SetFileRecord = 84;
// Room around an image for its frame.
constexpr int ImageMargin = 2;
const QColor AnnotationColour(QStringLiteral("#fefeff"));

} // namespace

QSize QPelanor::viewDesktopSize() const
{
    const QScreen *screen = m_pViewWidget ? m_pViewWidget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize();
    return size.isValid() && !size.isEmpty() ? size : QSize(1024, 768);
}

// pos is the centre of the image in page units, and -1 in either coordinate asks for the middle of
// what is visible. A non-empty size is used as given, without opening the file; an empty one is
// read from the picture. True means the command ran and the history took it.
bool QPelanor::insertImage(const QString &file, QPoint pos, QSize size)
{
    if (m_pFocusGraphicsMgr) {
        // The bound is read before the focus is cleared, so that the old selection's area can be
        // joined to the final repaint.
        m_rectUpdate = m_pFocusGraphicsMgr->getGraphicsBound(true);
        m_pFocusGraphicsMgr->clear();
    }
    restorePageImage();

    if (size.isEmpty()) {
        QImage image;
        if (!image.load(file)) {
            qWarning("image load failed");
            return false;
        }
        size = image.size();
        const QSize desktop = viewDesktopSize();
        if (size.width() > desktop.width() || size.height() > desktop.height()) {
            // Fitted by the longer side only: the other may still exceed the desktop.
            if (size.width() < size.height()) {
                // A 3000 x 4000 picture on a 1920 x 1080 desktop gets the ratio 0.75 and becomes
                // 810 x 1080.
                const float ratio = float(size.width()) / float(size.height());
                size = QSize(int(float(desktop.height()) * ratio), desktop.height());
            } else {
                const float ratio = float(size.height()) / float(size.width());
                size = QSize(desktop.width(), int(float(desktop.width()) * ratio));
            }
        }
    }

    if (pos.x() == -1 || pos.y() == -1) {
        QRect visible = m_pViewWidget ? m_pViewWidget->visibleRegion().boundingRect() : QRect();
        // Without a view, or with none of it visible, the middle of the desktop size serves
        // instead.
        if (visible.isEmpty())
            visible = QRect(QPoint(0, 0), viewDesktopSize());
        // Only this fallback is in view coordinates and needs converting; a pos from the caller is
        // left as it is.
        pos = pointFromViewToDrawPage(visible.center());
    }
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    tagFileGraphicInfo record;
    record.strPath = file;
    // QRect takes both corners as inside: 100 x 50 at (200, 200) runs from (148, 173) to (252,
    // 227), which is 105 wide and 55 high.
    record.rect = QRect(QPoint(pos.x() - halfWidth - ImageMargin, pos.y() - halfHeight - ImageMargin),
        QPoint(pos.x() + halfWidth + ImageMargin, pos.y() + halfHeight + ImageMargin));

    if (!m_pVerrick || !m_pDrawDoc)
        return false;
    IDrawCommand *command = m_pVerrick->newDrawCommand(QStringLiteral("new"));
    if (!command)
        return false;
    QCmdParam param(static_cast<IPelanor *>(this));
    param.m_strType = param.m_strSubType = QStringLiteral("image");
    command->init(param);
    // The record is a local passed by address, so the command must not keep the pointer after this
    // method returns. It has to arrive before execute, which builds on it.
    command->invoke(SetFileRecord, &record, 0);
    if (!command->execute(this, nullptr, 0)) {
        command->release();
        return false;
    }
    // Until the history accepts the command it is this method's to release; after that it must not
    // be released here.
    if (!m_pDrawDoc->pushCmd(command, m_pCurPage, true)) {
        command->release();
        return false;
    }
    m_rectUpdate = m_rectUpdate.united(command->getUpdateRect());
    repaintPageArea(m_rectUpdate, false);
    return true;
}

// Unlike insertImage, a given pos is in view coordinates and is converted along with the fallback
// centre. The resource type is not used.
bool QPelanor::insertResitem(const QString &file, QPoint pos, ResType)
{
    if (file.isEmpty() || !m_pViewWidget)
        return false;
    clearFocus();
    QPointF at = pos;
    if (pos.x() == -1 || pos.y() == -1)
        at = m_pViewWidget->visibleRegion().boundingRect().center();
    const QPointF pagePoint = pointFromViewToDrawPage(at);
    if (!m_pDrawDoc)
        return false;
    QCmdParam param(static_cast<IPelanor *>(this));
    if (!m_pDrawDoc->insertResitem(file, pagePoint, param))
        return false;
    m_pViewWidget->repaint();
    return true;
}

// Annotation takes place on the last page, or on a new one behind it when that page already holds
// graphics or a template.
bool QPelanor::startAnnotation(bool plainColour)
{
    if (!m_pDrawDoc)
        return false;
    closeExclusiveTool();
    const int count = getPagesCount();
    if (m_nCurPageIndex != count - 1)
        selectPageByIndex(count - 1, true);
    // count is one past the last index: with 3 pages, the new page is asked for at 3.
    if (m_pCurPage && (m_pCurPage->getGraphicsCount() > 0 || m_pCurPage->isHadTemplate()))
        insertPage(count);
    // Checked again because both selecting and inserting can change the current page.
    if (!m_pCurPage)
        return false;

    if (!plainColour) {
        QScreen *screen = m_pViewWidget ? m_pViewWidget->screen() : nullptr;
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QPixmap desktop = screen ? screen->grabWindow(0) : QPixmap();
        // The working folder is private to this document, so the fixed name meets no other file.
        const QString folder = getDocPath() + "/temp";
        QDir().mkpath(folder);
        const QString shot = folder + "/annota.png";
        if (desktop.isNull()
            || !ReplacingSave::writeThrough(
                shot, [&desktop](QIODevice &device) { return desktop.save(&device, "PNG"); },
                ReplacingSave::File::Permissions::KeepReplaced, DiskSync::Skip)) {
            qWarning("Cannot keep the picture of the desktop for the annotation page.");
            QFile::remove(shot);
            return false;
        }
        QString stored;
        // The shot is only a source for the registration and is deleted whatever the outcome; from
        // here on, stored names the picture, and insertTemplate accepts it only if that file
        // exists.
        const ResType registered = m_pDrawDoc->queryResource(shot, stored, RES_TEMPLATE);
        QFile::remove(shot);
        if (registered == RES_NONE || stored.isEmpty())
            return false;
        if (!insertTemplate(stored))
            return false;
    } else {
        // A setting of the annotation page, not an edit: no history entry, no modified mark.
        m_pCurPage->setBgColor(AnnotationColour);
    }

    // The zoom is reset first, so that it agrees with the scale of 1 the page is drawn at below.
    setViewZoom(1.0f);
    m_pCurPage->drawPage(m_memImage, 1.0f, nullptr, false);
    m_memImageEx = m_memImage;
    if (m_pViewWidget)
        m_pViewWidget->update();
    return true;
}
