/*
 * Asks which pages to replay and how fast, and hands both to the main window on OK. init creates
 * the widgets, loads the stored delay and fills the page lists; later choices arrive through the
 * slots. A picked speed goes straight into m_nDelay, while the page choice stays in the radio
 * buttons and combo boxes until slotOk reads it. Page indices passed to the main window count from
 * 0, but the combo boxes show numbers from 1.
 */
#include "qreplayselectpage.h"

#include "idrawfacade.h"
#include "ioptionsmgr.h"
#include "ireplayoptions.h"
#include "mainwindow.h"
#include "qpagepreviewwidget.h"
#include "replayspeed.h"
#include "shellboxes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int kMaxPageDigits = 4;

// Translations are looked up under the context "this"; where none is found, the source text itself
// comes back.
QString text(const char *source)
{
    return QCoreApplication::translate("this", source);
}

// QRect counts both corners in, so corners(20, 10, 370, 160) is 351 wide and 151 high.
QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QString pageNumber(int number)
{
    return QString::number(number).left(kMaxPageDigits);
}
} // namespace

QReplaySelectPage::QReplaySelectPage(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) { }

// Must run once before changeFromAndToPageRanges or the page slots, which use the combo boxes
// unchecked; a second call would build a second set of widgets.
void QReplaySelectPage::init(MainWindow *mainWindow)
{
    m_pMainWindow = mainWindow;
    setWindowTitle(text("Page Replay"));
    setFixedSize(383, 274);
    ShellBoxes::centre(this);
    m_pGroupBox = new QGroupBox(text("Select Page(s)"), this);
    m_pGroupBox->setObjectName(QStringLiteral("groupBox"));
    m_pGroupBox->setGeometry(corners(20, 10, 370, 160));
    m_pRabCurPage = new QRadioButton(text("Current Page"), m_pGroupBox);
    m_pRabCurPage->setObjectName(QStringLiteral("rabCurPage"));
    m_pRabCurPage->setGeometry(corners(10, 20, 200, 43));
    m_pRabCurPage->setChecked(true);
    m_pRabAllPage = new QRadioButton(text("All Pages"), m_pGroupBox);
    m_pRabAllPage->setObjectName(QStringLiteral("rabAllPage"));
    m_pRabAllPage->setGeometry(corners(10, 50, 210, 73));
    m_pRabSelPage = new QRadioButton(text("Select Page(s)"), m_pGroupBox);
    m_pRabSelPage->setObjectName(QStringLiteral("rabSelPage"));
    m_pRabSelPage->setGeometry(corners(10, 80, 210, 103));
    m_pLabel = new QLabel(text("From"), m_pGroupBox);
    m_pLabel->setObjectName(QStringLiteral("label"));
    m_pLabel->setGeometry(corners(30, 115, 109, 132));
    m_pCboFrom = new QComboBox(m_pGroupBox);
    m_pCboFrom->setObjectName(QStringLiteral("cboFrom"));
    m_pCboFrom->setGeometry(corners(74, 110, 174, 136));
    m_pCboFrom->setEnabled(false);
    m_pLabel2 = new QLabel(text("To"), m_pGroupBox);
    m_pLabel2->setObjectName(QStringLiteral("label_2"));
    m_pLabel2->setGeometry(corners(210, 115, 249, 132));
    m_pCboTo = new QComboBox(m_pGroupBox);
    m_pCboTo->setObjectName(QStringLiteral("cboTo"));
    m_pCboTo->setGeometry(corners(234, 110, 334, 136));
    m_pCboTo->setEnabled(false);
    m_pGroupBox2 = new QGroupBox(text("Option"), this);
    m_pGroupBox2->setObjectName(QStringLiteral("groupBox_2"));
    m_pGroupBox2->setGeometry(corners(20, 160, 370, 230));
    m_pLabel3 = new QLabel(text("Replay Speed:"), m_pGroupBox2);
    m_pLabel3->setObjectName(QStringLiteral("label_3"));
    m_pLabel3->setGeometry(corners(23, 35, 152, 54));
    m_pCboSpeed = new QComboBox(m_pGroupBox2);
    m_pCboSpeed->setObjectName(QStringLiteral("cboSpeed"));
    m_pCboSpeed->setGeometry(corners(160, 30, 234, 56));
    // The order must match the ReplaySpeed indices: "x 0.5" at index 0 means 64 ms, "x 1" at 2
    // means 32 ms, the last entry at 5 means 4 ms.
    for (const char *label : {"x 0.5", "x 0.8", "x 1", "x 2", "x 4", "x  8"})
        m_pCboSpeed->addItem(text(label));
    m_pBtnCancel = new QPushButton(text("Cancel"), this);
    m_pBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_pBtnCancel->setGeometry(corners(200, 240, 279, 267));
    m_pBtnOk = new QPushButton(text("OK"), this);
    m_pBtnOk->setObjectName(QStringLiteral("btnOk"));
    m_pBtnOk->setGeometry(corners(290, 240, 369, 267));
    m_pBtnOk->setFocus();

    IDrawFacade *facade = mainWindow ? mainWindow->drawFacade() : nullptr;
    IOptionsMgr *options = facade ? facade->getOptionsMgr() : nullptr;
    IReplayOptions *replay = options ? options->getReplayOptions() : nullptr;
    m_nDelay = replay ? replay->getReplayDelay() : 0;
    // A delay outside the six known ones, say 20, shows as "x 1" but stays 20 in m_nDelay until a
    // speed is picked.
    m_pCboSpeed->setCurrentIndex(ReplaySpeed::indexOf(m_nDelay));
    changeFromAndToPageRanges();

    connect(m_pBtnOk, &QPushButton::clicked, this, &QReplaySelectPage::slotOk);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only for a choice by the user, so filling the lists or setting an index in
    // code does not run these slots.
    connect(m_pCboFrom, &QComboBox::activated, this, &QReplaySelectPage::slotChangeFrom);
    connect(m_pCboTo, &QComboBox::activated, this, &QReplaySelectPage::slotChangeTo);
    connect(m_pCboSpeed, &QComboBox::activated, this, &QReplaySelectPage::slotChangeSpeed);
    connect(m_pRabSelPage, &QRadioButton::toggled, this, &QReplaySelectPage::slotRabSelect);
}

void QReplaySelectPage::changeFromAndToPageRanges()
{
    IDrawFacade *facade = m_pMainWindow ? m_pMainWindow->drawFacade() : nullptr;
    const int count = facade ? facade->getPagesCount() : 0;
    const int current = facade ? facade->getCurPageIndex() : 0;
    m_pCboFrom->clear();
    for (int number = 1; number <= count; ++number)
        m_pCboFrom->addItem(pageNumber(number));
    // Item 0 is page 1, so the facade's zero-based index fits as it is: index 2 selects "3".
    m_pCboFrom->setCurrentIndex(current);
    // "To" offers only pages from "From" onwards, so an inverted range cannot be chosen.
    slotChangeFrom(current);
}

void QReplaySelectPage::slotOk()
{
    if (!m_pMainWindow || !m_pMainWindow->drawFacade()) {
        accept();
        return;
    }
    m_pMainWindow->setReplayDelay(m_nDelay);
    QList<int> pages;
    if (m_pRabCurPage->isChecked()) {
        pages.append(m_pMainWindow->drawFacade()->getCurPageIndex());
    } else if (m_pRabAllPage->isChecked()) {
        QPagePreviewWidget *strip = m_pMainWindow->pagePreview();
        const int count = strip ? strip->count() : m_pMainWindow->drawFacade()->getPagesCount();
        for (int i = 0; i < count; ++i)
            pages.append(i);
    } else {
        // The index in "To" counts from the "From" page, so its text is used instead: "From" at
        // index 2 and "To" at "5" give last = 4 and the pages 2, 3 and 4.
        const int last = m_pCboTo->currentText().toInt() - 1;
        for (int i = m_pCboFrom->currentIndex(); i <= last; ++i)
            pages.append(i);
    }
    if (!pages.isEmpty())
        m_pMainWindow->setReplayPages(pages);
    accept();
}

// Rebuilding the list drops the earlier "To" choice and falls back to the "From" page, a range of
// one page. Index 2 of 5 pages lists 3, 4 and 5; a negative index counts as 0.
void QReplaySelectPage::slotChangeFrom(int index)
{
    IDrawFacade *facade = m_pMainWindow ? m_pMainWindow->drawFacade() : nullptr;
    const int count = facade ? facade->getPagesCount() : 0;
    m_pCboTo->clear();
    for (int number = qMax(index, 0) + 1; number <= count; ++number)
        m_pCboTo->addItem(pageNumber(number));
    m_pCboTo->setCurrentIndex(0);
}

void QReplaySelectPage::slotChangeTo(int index)
{
    Q_UNUSED(index)
}

void QReplaySelectPage::slotChangeSpeed(int index)
{
    m_nDelay = ReplaySpeed::delayOf(index);
}

// toggled reports both directions, so this one connection also disables the lists when another
// radio button is chosen.
void QReplaySelectPage::slotRabSelect(bool on)
{
    m_pCboFrom->setEnabled(on);
    m_pCboTo->setEnabled(on);
}
