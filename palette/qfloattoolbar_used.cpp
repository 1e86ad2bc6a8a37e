// The last-used buttons of the menu popup's used panel, rebuilt at each opening of the menu.
#include "qfloattoolbar.h"

#include "ifloatbaroptions.h"
#include "qmenupopu.h"

#include <QPushButton>
#include <QSet>

void QFloatToolBar::readLastButton()
{
    if (m_bClosed || !m_pMenuPopu || !m_pFloatBarOptions)
        return;
    deleteLastBtn();
    m_pFloatBarOptions->readUsedList(m_listLastBtnInfo, true);
    m_nUsedCount = m_pFloatBarOptions->getUsedCount();
    // A hand-edited options file may name an id twice or one that no longer exists: each shows
    // once, and unknown ones take no row.
    QSet<unsigned int> shown;
    for (const tagFLOATBTNINFO *record : std::as_const(m_listLastBtnInfo)) {
        const auto entry = m_mapButtonInfo.constFind(record->id);
        if (entry == m_mapButtonInfo.constEnd() || shown.contains(record->id))
            continue;
        shown.insert(record->id);
        auto *button = new QPushButton(m_pMenuPopu->m_usedWidget);
        button->setIcon(QIcon(entry->icon));
        button->setObjectName(entry->name);
        button->setToolTip(entry->toolTip);
        button->setFlat(true);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(5, 33 + 30 * int(m_vecLastBtn.size()), 24, 24);
        if (m_listLargeIcon.contains(entry->name))
            button->setIconSize(QSize(21, 21));
        button->show();
        m_vecLastBtn.append(button);
        m_listLastTip.append(entry->toolTip);
        connect(button, &QPushButton::clicked, this, &QFloatToolBar::btnFloatBarClicked);
    }
    m_pMenuPopu->setFixedSize(200, (m_nMode == 0 ? 210 : 300) + 30 * m_nUsedCount);
    for (QPushButton *&button : m_vecLastBtn)
        updateLastBtn(&button);
    qDeleteAll(m_listLastBtnInfo);
    m_listLastBtnInfo.clear();
}

void QFloatToolBar::deleteLastBtn()
{
    // Rebuilt only from the palette's own release, never from a click of one of these.
    for (QPushButton *button : std::as_const(m_vecLastBtn)) {
        button->close();
        delete button;
    }
    m_vecLastBtn.clear();
    m_listLastTip.clear();
}
