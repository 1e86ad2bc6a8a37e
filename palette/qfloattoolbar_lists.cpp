// The per-mode button lists: the strip's buttons, the two layouts and the restore question.
#include "dialoglock.h"
#include "qfloattoolbar.h"

#include "ifloatbaroptions.h"
#include "ipalettehost.h"
#include "qdrapbutton.h"
#include "qeditwidget.h"
#include "qmorebuttonwidget.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// 3314 has no catalogue entry and makes no button; the list keeps it as it was given.
const unsigned int kControlDefaults[] = {3377, 3318, 3380, 3319, 3314, 3341};
// These ids are used when the options return 0 for the draw list. There are ten of them and the
// strip holds positions 0 to 9, so none spills into the more-button widget.
const unsigned int kDrawDefaults[] = {3375, 3362, 3377, 3349, 3382, 3350, 3393, 3337, 3380, 3338};

// Taking the array by reference lets N follow the table's own length. The records are heap objects
// that the list does not free by itself; readDefaultButton() deletes them once the buttons are
// built.
template<size_t N> void appendDefaults(QList<tagFLOATBTNINFO *> &list, const unsigned int (&ids)[N])
{
    for (unsigned int id : ids) {
        auto *record = new tagFLOATBTNINFO;
        record->id = id;
        list.append(record);
    }
}

} // namespace

// Builds the buttons for the current m_nMode, so the mode must be set before the call.
// deleteButton() must run first as well, or the previous buttons would stay in m_vecBtn beside the
// new ones.
void QFloatToolBar::readDefaultButton()
{
    if (m_nMode == 0) {
        if (m_pFloatBarOptions->readControlList(m_listBtnInfo) == 0)
            appendDefaultButtons(m_listBtnInfo);
    } else if (m_nMode == 2 || m_nMode == 3) {
        if (m_pFloatBarOptions->readDrawList(m_listBtnInfo) == 0)
            appendDefaultButtons(m_listBtnInfo);
    }

    m_nBtnCount = 0;
    for (const tagFLOATBTNINFO *record : std::as_const(m_listBtnInfo)) {
        // An unknown id is skipped without using up a position: with 3314 dropped, 3341 takes
        // position 4 if the ids before it are known.
        if (!m_mapButtonInfo.contains(record->id))
            continue;
        const QButtonInfo info = m_mapButtonInfo.value(record->id);
        const bool inStrip = m_nBtnCount <= 9;
        auto *button = new QDrapButton(inStrip ? static_cast<QWidget *>(m_pEditWidget) : m_pMoreButtonWidget);
        button->setIcon(QIcon(info.icon));
        button->setObjectName(info.name);
        button->setToolTip(info.toolTip);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        if (m_listLargeIcon.contains(info.name))
            button->setIconSize(QSize(21, 21));
        if (inStrip) {
            button->setMouseTracking(true);
            // Two columns with a pitch of 30: position 3 gives x = 10 + 30 = 40 and y = 5 + 30 =
            // 35.
            button->setGeometry(10 + 30 * (m_nBtnCount % 2), 5 + 30 * (m_nBtnCount / 2), 24, 24);
        } else {
            // Overflow buttons form one column and the widget grows by 30 for each: position 11
            // gives a height of 60 and y = 33.
            m_pMoreButtonWidget->resize(180, 30 * (m_nBtnCount - 9));
            button->setGeometry(10, 3 + 30 * (m_nBtnCount - 10), 24, 24);
        }
        button->show();
        m_vecBtn.append(button);
        if (!inStrip)
            m_listMoreTip.append(info.toolTip);
        // The button has to be checkable before the refresh at the end of this method, because Qt
        // ignores setChecked() on a button that is not.
        setBtnChecked(button);
        setBtnEnable(button);
        connect(button, &QPushButton::clicked, this, &QFloatToolBar::btnFloatBarClicked);
        ++m_nBtnCount;
    }

    // Up to ten buttons the height follows the rows: seven need four rows, 30 * 4 + 5 = 125. An
    // empty strip keeps one row, 35, and an overflowing one stays at 165.
    int stripHeight = 165;
    if (m_nBtnCount <= 10)
        stripHeight = 30 * qMax(1, (m_nBtnCount + 1) / 2) + 5;
    m_pEditWidget->setFixedHeight(stripHeight);
    // The draw modes add 70 more than control mode, which is the fixed height of
    // m_pDrawConfigWidget.
    m_nHeight = stripHeight + (m_nMode == 0 ? 160 : 230);
    setFixedHeight(m_nHeight);

    qDeleteAll(m_listBtnInfo);
    m_listBtnInfo.clear();
    updateFloatBarBtn();
}

void QFloatToolBar::appendDefaultButtons(QList<tagFLOATBTNINFO *> &list) const
{
    if (m_nMode == 0)
        appendDefaults(list, kControlDefaults);
    else if (m_nMode == 2 || m_nMode == 3)
        appendDefaults(list, kDrawDefaults);
}

void QFloatToolBar::deleteButton()
{
    // A rebuild may run inside the click of one of these buttons (a mode change from the
    // strip): they are destroyed once that click has returned, not now.
    for (QDrapButton *button : std::as_const(m_vecBtn)) {
        // deleteLater() leaves the old button alive until the event loop runs, so it is hidden now
        // to keep it from showing among its replacements.
        button->hide();
        button->deleteLater();
    }
    m_vecBtn.clear();
    m_listMoreTip.clear();
}

void QFloatToolBar::loadDrawModeBtns()
{
    // The layout is rearranged only when coming from control mode. Between modes 2 and 3 the flag
    // is already false and just the buttons are rebuilt. Adding a widget that the layout holds
    // moves it to the end, so the four calls fix the order.
    if (m_bControlLayout) {
        m_pDrawConfigWidget->setFixedSize(73, 70);
        m_pDrawConfigWidget->setObjectName(QStringLiteral("drawConfigWidget"));
        m_pVLayout->addWidget(m_pModelWidget);
        m_pVLayout->addWidget(m_pEditWidget);
        m_pVLayout->addWidget(m_pDrawConfigWidget);
        m_pVLayout->addWidget(m_pToolWidget);
        // Shown once it is the palette's child: shown before, it would flash up as a window.
        m_pDrawConfigWidget->show();
        m_bControlLayout = false;
    }
    deleteButton();
    readDefaultButton();
}

void QFloatToolBar::loadControlModeBtns()
{
    if (!m_bControlLayout) {
        m_pDrawConfigWidget->setFixedHeight(0);
        m_pDrawConfigWidget->hide();
        m_pVLayout->addWidget(m_pModelWidget);
        m_pVLayout->addWidget(m_pEditWidget);
        m_pVLayout->addWidget(m_pDrawConfigWidget);
        m_pVLayout->addWidget(m_pToolWidget);
        m_bControlLayout = true;
    }
    deleteButton();
    readDefaultButton();
}

// Returns true if the list was restored, and also in a mode that has no list to restore; a
// cancelled question gives false.
bool QFloatToolBar::resetBtn()
{
    m_pBtnRestore->setFlat(true);
    QWidget *parent = nullptr;
    if (m_nMode == 0) {
        activateWindow();
        m_pMainWindow->hideTheExtool();
        QWidget *fullScreen = fullScreenView();
        parent = (m_pMainWindow->getIsOpenCompiz(QString()) && fullScreen) ? fullScreen : this;
    } else if (m_nMode == 2 || m_nMode == 3) {
        QWidget *fullScreen = fullScreenView();
        if (fullScreen)
            fullScreen->activateWindow();
        m_pMainWindow->hideTheExtool();
        parent = (sidePreview() || !fullScreen) ? m_pMainWindow->hostWindow() : fullScreen;
    } else {
        m_pMainWindow->getIsOpenCompiz(QString());
        return true;
    }

    QMessageBox box(QMessageBox::Warning, tr("Restore the toolbar under this mode"),
        tr("Are you sure you want to restore the toolbar under this mode?"), QMessageBox::NoButton, parent);
    box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton *ok = box.addButton(tr("Ok"), QMessageBox::AcceptRole);
    if (m_nMode == 0) {
        ok->setFocus(Qt::ActiveWindowFocusReason);
        box.setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize desk = screen ? screen->virtualGeometry().size() : QSize(1024, 768);
    box.move((desk.width() - box.width() / 2) / 2, (desk.height() - box.height() / 2) / 2);
    {
        // The braces end the lock as soon as the box closes, before any button is rebuilt.
        const DialogLock lock(m_pMainWindow->hostWindow());
        box.exec();
    }

    // Escape and closing the box count as Cancel: only Ok restores.
    bool restored = false;
    // exec() runs a nested event loop, so the palette may have been closed while the question was
    // open.
    if (box.clickedButton() == ok && !m_bClosed) {
        if (m_nMode == 0) {
            // The reset comes before the reload, which reads the list from the options again.
            m_pFloatBarOptions->resetControlList();
            loadControlModeBtns();
        } else if (m_nMode == 2 || m_nMode == 3) {
            m_pFloatBarOptions->resetDrawList();
            loadDrawModeBtns();
        }
        restored = true;
    }
    m_pMainWindow->showTheExtool();
    m_pMainWindow->getIsOpenCompiz(QString());
    return restored;
}
