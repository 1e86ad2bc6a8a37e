// The frame of the Options dialog: window, page list, buttons, the modified state behind Apply
// and the switching of pages.
#include "qconfigwindow.h"

#include "dialogboxes.h"
#include "ioptionsmgr.h"

#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

using DialogBoxes::thisText;

QConfigWindow::QConfigWindow(IOptionsMgr *optionsMgr, QWidget *parent) : QDialog(parent), m_pOptionsMgr(optionsMgr)
{
    // Registers the pictures of the resource file before any ":/" path is used, which Qt needs
    // when they are linked in from a static library.
    Q_INIT_RESOURCE(dialogs);
    m_pMailOptions = m_pOptionsMgr->getMailOptions();
    m_pMailAccount = m_pMailOptions->getMailAccount();

    const QSize desktop = DialogBoxes::desktopSize();
    move((desktop.width() - 500) / 2, (desktop.height() - 400) / 2);
    setFixedSize(500, 400);
    setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
    setWindowTitle(thisText("Options"));

    buildPageList();
    stackedWidget = new QStackedWidget(this);
    stackedWidget->setGeometry(110, 0, 391, 371);
    // The name and the guest rule of the Security page are known before the pages are built.
    m_strUserName = m_pOptionsMgr->getUserOptions()->getUserName();
    // The order of these calls sets the page numbers, and they have to match the rows of
    // buildPageList(): slotItemPressed() uses the row pressed as the page index.
    stackedWidget->addWidget(buildDrawOptionPage());
    stackedWidget->addWidget(buildReplayPage());
    stackedWidget->addWidget(buildHandWritePage());
    stackedWidget->addWidget(buildToolPage());
    stackedWidget->addWidget(buildScreenShadePage());
    stackedWidget->addWidget(buildNetworkPage());
    stackedWidget->addWidget(buildEmailPage());
    stackedWidget->addWidget(buildSecurityPage());

    connect(listWidget, &QListWidget::itemPressed, this, &QConfigWindow::slotItemPressed);
    stackedWidget->setCurrentIndex(0);
    m_nCurrentPage = 0;
    // Hand Write (2) and Network (5) are hidden, not removed, so the rows after them keep the
    // numbers of their pages.
    listWidget->setRowHidden(2, true);
    listWidget->setRowHidden(5, true);

    buildButtons();
    // Hiding the dialog also ends a running exec(), with the result left at Rejected. What a page
    // change or Apply has already stored stays stored.
    connect(btCancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(btOK, &QPushButton::clicked, this, &QConfigWindow::slotOk);
    connect(btApplication, &QPushButton::clicked, this, &QConfigWindow::slotApplication);
    connectPageControls();

    const tagMailAccount empty;
    const tagMailAccount &account = m_pMailAccount ? *m_pMailAccount : empty;
    leSMTPSever->setText(account.strSmtpServer);
    leUsername->setText(account.strUser);
    lePassword->setText(account.strPassword);

    // Selecting a row from code emits no itemPressed, so slotItemPressed() does not run here and
    // previou stays null.
    listWidget->setCurrentRow(m_nCurrentPage);
    initConfigWidget();
    slotSMTPServer(account.bNeedUserId);
    btOK->setFocus();
    // Filling the fields after connectPageControls() fires their change slots, so the flags are
    // cleared only once the fields are loaded.
    m_bPasswordEdited = false;
    setModified(false);
    setCurrenShadePixmap();
}

QConfigWindow::~QConfigWindow()
{
    // Neither object has a parent, so Qt does not delete them with the dialog.
    delete m_pDelayValidator;
    delete gbCameraSetting;
}

void QConfigWindow::buildPageList()
{
    listWidget = new QListWidget(this);
    listWidget->setGeometry(0, 0, 105, 400);
    listWidget->setViewMode(QListView::IconMode);
    listWidget->setIconSize(QSize(48, 48));
    listWidget->setGridSize(QSize(100, 65));
    listWidget->setMovement(QListView::Static);
    listWidget->setDragDropMode(QAbstractItemView::NoDragDrop);
    listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    struct Row
    {
        const char *text;
        const char *toolTip;
        const char *icon;
    };
    static const Row rows[] = {
        {"Draw Option", "Draw Option", ":/drawOption.png"},
        {"Replay", "Replay", ":/common.png"},
        {"Hand Write", "Handwritting Recognition", ":/handwrite.png"},
        {"Tool", "Tool", ":/configureTool.png"},
        {"Screenshade", "Screenshade", ":/screenShade.png"},
        {"Network", "Netword Video", ":/video.png"},
        {"Email", "Setup", ":/email.png"},
        {"Security", "Security", ":/security.png"},
    };
    for (const Row &row : rows) {
        auto *item = new QListWidgetItem(thisText(row.text), listWidget);
        item->setToolTip(QString::fromLatin1(row.toolTip));
        QPixmap icon(QString::fromLatin1(row.icon));
        if (qstrcmp(row.icon, ":/screenShade.png") == 0 && !icon.isNull())
            icon = icon.scaled(36, 36);
        item->setIcon(QIcon(icon));
        item->setTextAlignment(Qt::AlignCenter);
    }
}

void QConfigWindow::buildButtons()
{
    auto button = [this](const char *text, int x) {
        auto *b = new QPushButton(thisText(text), this);
        b->setGeometry(x, 360, 75, 28);
        return b;
    };
    btApplication = button("Apply", 120);
    btApplication->setObjectName(QStringLiteral("btApplication"));
    btCancel = button("Cancel", 325);
    btOK = button("OK", 410);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setFocus();
}

void QConfigWindow::slotsOptionModified()
{
    setModified(true);
}

// Apply follows the flag at every paint; it is also set here, so that no state is shown stale
// where the window manager delays painting.
void QConfigWindow::setModified(bool modified)
{
    m_bModified = modified;
    // Apply does not exist yet while the pages are built: buildEmailPage() reaches this point
    // through slotSetOther() and slotSMTPServer() before buildButtons() has run.
    if (btApplication)
        btApplication->setEnabled(modified);
    update();
}

void QConfigWindow::slotcbStateChanged(int)
{
    slotsOptionModified();
}

void QConfigWindow::slotspvalueChanged(const QString &)
{
    slotsOptionModified();
}

void QConfigWindow::slotcboIndexChanged(int)
{
    slotsOptionModified();
}

void QConfigWindow::showEvent(QShowEvent *event)
{
    setModified(false);
    QDialog::showEvent(event);
}

void QConfigWindow::paintEvent(QPaintEvent *event)
{
    // Setting the state the button already has changes nothing, so this does not set off one
    // repaint after another.
    btApplication->setEnabled(m_bModified);
    QDialog::paintEvent(event);
}

void QConfigWindow::slotItemPressed(QListWidgetItem *item)
{
    // previou is null until the first accepted press, so pressing the row of the opening page once
    // still passes through the checks and, when something was modified, the save.
    if (item == previou)
        return;
    if (!isInputLegal()) {
        // The press has already moved the list's current row, so it is set back to the page still
        // shown.
        listWidget->setCurrentRow(m_nCurrentPage);
        return;
    }
    QListWidgetItem *const before = previou;
    // Set before the save, so that a second press on the same row meanwhile returns at the first
    // check.
    previou = item;
    if (m_bModified && !saveConfigures()) {
        // The page could not be stored: the teacher stays on it, and may press the same row again.
        previou = before;
        listWidget->setCurrentRow(m_nCurrentPage);
        reportStoreFailure();
        return;
    }
    // Changed only after the save: until then it names the page being left, which
    // reportStoreFailure() looks up.
    m_nCurrentPage = listWidget->row(item);
    stackedWidget->setCurrentIndex(m_nCurrentPage);
    repaint();
}

void QConfigWindow::slotOk()
{
    if (!isInputLegal())
        return;
    if (!saveConfigures()) {
        reportStoreFailure();
        return;
    }
    // accept() hides the dialog and ends exec() but does not destroy it, so the flag can still be
    // cleared.
    accept();
    setModified(false);
}

void QConfigWindow::slotApplication()
{
    if (!isInputLegal())
        return;
    // Greyed while saving, with m_bModified untouched; the outcome then decides: success clears
    // the flag, failure has reportStoreFailure() enable the button again.
    btApplication->setEnabled(false);
    if (!saveConfigures()) {
        reportStoreFailure();
        return;
    }
    setModified(false);
}

// A page that was not stored keeps Apply enabled, so the teacher can try again.
void QConfigWindow::reportStoreFailure()
{
    setModified(true);
    // The page is told by its object name, so renaming it in buildSecurityPage() would bring up
    // the other message.
    if (currentPageName() == QLatin1String("securityPage")) {
        showWarning(tr("The password could not be changed!"));
        leOldPassword->setFocus();
    } else {
        showWarning(tr("The settings of this page could not be stored!"));
    }
}

void QConfigWindow::showWarning(const QString &text)
{
    DialogBoxes::warn(this, text);
}

QString QConfigWindow::currentPageName() const
{
    const QWidget *page = stackedWidget->widget(m_nCurrentPage);
    return page ? page->objectName() : QString();
}
