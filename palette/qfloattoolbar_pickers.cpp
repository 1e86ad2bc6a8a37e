// The palette's picker commands: each opens the main window's picker beside the palette, on
// the side that faces the screen's middle, with its top below the palette's top.
#include "qfloattoolbar.h"

#include "ipalettehost.h"
#include "iupdatefacade.h"
#include "qlinestyle.h"
#include "qlinewidth.h"
#include "qopacity.h"
#include "qselectcolor.h"

#include <QPushButton>

QRect QFloatToolBar::pickerPlace(QSize size, int topOffset) const
{
    const int left = bChangeFlag ? x() + width() - 1 : x() - size.width();
    return QRect(QPoint(left, y() + topOffset), size);
}

void QFloatToolBar::showSelectColor()
{
    if (m_bClosed || !m_pMainWindow)
        return;
    m_pBtnColor->setFlat(true);
    QSelectColor *picker = m_pMainWindow->selectColor();
    IUpdateFacade *facade = m_pMainWindow->updateFacade();
    if (!picker || !facade)
        return;
    picker->m_bFillEnable = !m_pMainWindow->isPickBgColor() && facade->isColorEnable() && facade->isFillColorEnable();
    picker->setGeometry(pickerPlace(picker->m_bFillEnable ? QSize(300, 155) : QSize(140, 140), 155));
    if (m_nMode == 2 || m_nMode == 3)
        picker->setVisible(true);
}

void QFloatToolBar::showOpacity()
{
    if (m_bClosed || !m_pMainWindow || !m_pUpdateFacade)
        return;
    m_pBtnOpacity->setFlat(true);
    QOpacity *picker = m_pMainWindow->opacityPicker();
    if (!picker)
        return;
    picker->setGeometry(pickerPlace(QSize(115, 310), 155));
    picker->setChecked(m_pUpdateFacade->getCurOpacity());
    picker->setVisible(true);
}

void QFloatToolBar::showLineWidth()
{
    if (m_bClosed || !m_pMainWindow || !m_pUpdateFacade)
        return;
    m_pBtnPenWidth->setFlat(true);
    QLineWidth *picker = m_pMainWindow->lineWidthPicker();
    if (!picker)
        return;
    picker->setGeometry(pickerPlace(QSize(150, 180), 180));
    picker->setChecked(m_pUpdateFacade->getCurPenWidth());
    picker->setVisible(true);
}

void QFloatToolBar::showLineStyle()
{
    if (m_bClosed || !m_pMainWindow)
        return;
    m_pBtnLineStyle->setFlat(true);
    // The main window chooses the form and the marks and shows it; it then moves here.
    m_pMainWindow->showLineStyle();
    QLineStyle *picker = m_pMainWindow->lineStylePicker();
    if (m_bClosed || !picker)
        return;
    picker->setGeometry(pickerPlace(picker->m_bCaps ? QSize(225, 155) : QSize(100, 155), 155));
}
