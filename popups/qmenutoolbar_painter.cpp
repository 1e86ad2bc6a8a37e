// The holder's use of the preset preview painter: the pictures and text attributes of the presets.
#include "qcustdrawmenu.h"
#include "qmenutoolbar.h"

#include <QColor>
#include <QFont>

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
