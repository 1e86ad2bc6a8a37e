#include "qawardpopu.h"

#include "qdrapbutton.h"
#include "qdrawpopu.h"

#include <QCoreApplication>

QAwardPopu::QAwardPopu(QDrawPopu *parent) : QSubPopu(parent, popupTraits(), rows())
{
    creatMenuButton();
    connectRows();
}

QVector<PopupRow> QAwardPopu::rows()
{
    // The palette dispatches while the chain still shows; the chain hides right after.
    const RowClick click = RowClick::CommandThenHide;
    return {
        {"awardReveal", QT_TRANSLATE_NOOP("QAwardPopu", "Award Reveal"), ":/award.png", QRect(5, 5, 24, 24), 0, true,
            QRect(45, 10, 130, 24), 0, 180, click, false, 0, 0},
        {"awardCover", QT_TRANSLATE_NOOP("QAwardPopu", "Award Cover"), ":/awardCover.png", QRect(5, 33, 24, 24), 0,
            true, QRect(45, 35, 130, 24), 30, 180, click, false, 0, 0},
    };
}

PopupTraits QAwardPopu::popupTraits()
{
    PopupTraits traits = twoRowPanelTraits();
    // A press arms a drag anywhere in the panel, however large; hover and pass-up use the two
    // rows' area.
    traits.pressRect = QRect(0, 0, 0, 0);
    traits.flattenOnHide = true;
    return traits;
}

void QAwardPopu::updateBtn()
{
    m_rectHover = QRect(0, 0, 0, 0);
    for (QDrapButton *button : std::as_const(m_vecRowBtn))
        button->setDown(false);
}
