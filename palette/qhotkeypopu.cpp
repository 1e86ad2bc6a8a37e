#include "qhotkeypopu.h"

#include "qmenupopu.h"

QHotKeyPopu::QHotKeyPopu(QMenuPopu *menu)
    : QSubPopu(menu->m_pFloatToolBar, menu, {"esc", "enter", "pageUp", "pageDown"}, QSize(180, 120))
{
}
