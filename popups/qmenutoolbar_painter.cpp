// The holder's use of the preset preview painter: the pictures and text attributes of the presets.
#include "ibeelineoptions.h"
#include "ioptionsmgr.h"
#include "ipenoptions.h"
#include "qcustdrawmenu.h"
#include "qmenutoolbar.h"
#include "qpreviewcache.h"
#include "qpreviewcanvas.h"

#include <QColor>
#include <QFont>

namespace {

// Everything a pen or straight-line picture is painted from; the same values give the same
// picture, so each refresh after a stroke paints only what changed.
QString penValues(const char *kind, int index, const QString &type, const tagPen &pen)
{
    return QStringLiteral("menu-%1\n%2\n%3\n%4\n%5\n%6\n%7\n%8\n%9")
        .arg(QLatin1String(kind))
        .arg(index)
        .arg(type)
        .arg(double(pen.fWidth))
        .arg(pen.color.rgba())
        .arg(pen.nStartCap)
        .arg(pen.nEndCap)
        .arg(pen.nPenStyle)
        .arg(PreviewCanvas::background().rgba());
}

} // namespace

void QMenuToolBar::createPresetPainter()
{
    m_pCustDrawMenu = new QCustDrawMenu(m_pOptionsMgr);
}

void QMenuToolBar::deletePresetPainter()
{
    // The painter has no Qt parent; the holder that made it ends it.
    delete m_pCustDrawMenu;
    m_pCustDrawMenu = nullptr;
}

QPixmap QMenuToolBar::presetPixmap(Preset kind, int index) const
{
    if (!m_pCustDrawMenu)
        return QPixmap();
    QString key;
    if (kind == Preset::Pen && m_pOptionsMgr) {
        const tagPenNode *pen = m_pOptionsMgr->getPenOptions()->getPreset(index);
        if (!pen)
            return QPixmap();
        key = penValues("pen", index, pen->strPenType, pen->pen);
    } else if (kind == Preset::Beeline && m_pOptionsMgr) {
        const tagPen *line = m_pOptionsMgr->getBeelineOptions()->getPreset(index);
        if (!line)
            return QPixmap();
        key = penValues("line", index, QString(), *line);
    }
    if (!key.isEmpty()) {
        const QPixmap kept = PreviewCache::preview(key);
        if (!kept.isNull())
            return kept;
        const QPixmap painted = kind == Preset::Pen ? m_pCustDrawMenu->setPenActionAttr(index)
                                                    : m_pCustDrawMenu->setBeelineActionAttr(index);
        if (!painted.isNull())
            PreviewCache::keep(key, painted);
        return painted;
    }
    // Texture pens and stamps are kept by the painter itself, with their files' versions.
    switch (kind) {
    case Preset::Pen:
        return m_pCustDrawMenu->setPenActionAttr(index);
    case Preset::TexturePen:
        return m_pCustDrawMenu->setTexturePenActionAttr(index);
    case Preset::Beeline:
        return m_pCustDrawMenu->setBeelineActionAttr(index);
    case Preset::Stamp:
        return m_pCustDrawMenu->setStampActionAttr(index);
    }
    return QPixmap();
}

void QMenuToolBar::presetTextAttr(int index, QString &label, QFont &font, QColor &color) const
{
    if (m_pCustDrawMenu)
        m_pCustDrawMenu->setTextActionAttr(index, label, font, color);
}
