// The holder's use of the preset preview painter: the pictures and text attributes of the presets.
#include "qmenutoolbar.h"

#include <QColor>
#include <QFont>

void QMenuToolBar::createPresetPainter()
{
    // The preview painter is not built yet: the preset actions show no picture until it is.
    m_pCustDrawMenu = nullptr;
}

void QMenuToolBar::deletePresetPainter()
{
    m_pCustDrawMenu = nullptr;
}

QPixmap QMenuToolBar::presetPixmap(Preset kind, int index) const
{
    Q_UNUSED(kind)
    Q_UNUSED(index)
    return QPixmap();
}

void QMenuToolBar::presetTextAttr(int index, QString &label, QFont &font, QColor &color) const
{
    Q_UNUSED(index)
    Q_UNUSED(label)
    Q_UNUSED(font)
    Q_UNUSED(color)
}
