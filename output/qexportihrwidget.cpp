/*
 * Builds a small fixed-size dialog that turns a radio choice into a list of pages for an export.
 * init must come first, since it creates the widgets, fills the range boxes and connects the
 * slots; setWidgetTitle follows it, because init resets the kind. The current-page and all-pages
 * choices store their list as soon as they are selected, while a range is read from the two boxes
 * on OK. Page counts and the current index come from the drawing facade, and PageRange does the
 * list work.
 */
#include "qexportihrwidget.h"

#include "idrawfacade.h"
#include "idrawfacadehost.h"
#include "pagerange.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

QExportIHRWIdget::QExportIHRWIdget(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) { }

void QExportIHRWIdget::init(QWidget *mainWindow)
{
    // A null window, or one that is not an IDrawFacadeHost, gives a null facade; the dialog then
    // works with 0 pages and current index -1.
    const IDrawFacadeHost *host = dynamic_cast<const IDrawFacadeHost *>(mainWindow);
    init(mainWindow, host ? host->drawFacade() : nullptr);
}

void QExportIHRWIdget::init(QWidget *mainWindow, IDrawFacade *facade)
{
    m_pMainWindow = mainWindow;
    // Borrowed, not owned: the slots call through this pointer later, so the facade must outlive
    // the use of the dialog.
    m_pDrawFacade = facade;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->geometry().size() : QSize(1024, 768);
    setGeometry((desktop.width() - 337) / 2, (desktop.height() - 283) / 2, 327, 203);
    setFixedSize(327, 203);
    buildForm();
    changeFromAndToPageRanges();

    connect(btnCancel, &QPushButton::clicked, this, &QExportIHRWIdget::slotCancel);
    connect(btnOk, &QPushButton::clicked, this, &QExportIHRWIdget::slotOk);
    // activated fires only when the user picks an entry, so filling the boxes from code does not
    // run these slots.
    connect(cboTo, &QComboBox::activated, this, &QExportIHRWIdget::slotChangeTo);
    connect(cboFrom, &QComboBox::activated, this, &QExportIHRWIdget::slotChangeFrom);
    connect(radSelectPage, &QRadioButton::toggled, this, &QExportIHRWIdget::slotRabSelect);
    connect(radCurrentPage, &QRadioButton::toggled, this, &QExportIHRWIdget::slotRabCurrent);
    connect(radAllPage, &QRadioButton::toggled, this, &QExportIHRWIdget::slotRadAllPage);

    // The button was checked in buildForm, before its signal was connected, so the slot is called
    // by hand; without this m_listPages would stay unfilled if the user just presses OK.
    slotRabCurrent(true);
    m_nKind = -1;
}

// Every widget has a parent that deletes it. The three radio buttons share groupBox as parent,
// which makes them mutually exclusive. The range boxes start disabled to match the checked
// current-page button.
void QExportIHRWIdget::buildForm()
{
    groupBox = new QGroupBox(this);
    groupBox->setObjectName("groupBox");
    groupBox->setGeometry(10, 10, 308, 150);
    radCurrentPage = new QRadioButton(groupBox);
    radCurrentPage->setObjectName("radCurrentPage");
    radCurrentPage->setGeometry(20, 20, 151, 24);
    radCurrentPage->setChecked(true);
    radAllPage = new QRadioButton(groupBox);
    radAllPage->setObjectName("radAllPage");
    radAllPage->setGeometry(20, 50, 151, 24);
    radSelectPage = new QRadioButton(groupBox);
    radSelectPage->setObjectName("radSelectPage");
    radSelectPage->setGeometry(20, 80, 151, 24);
    label = new QLabel(groupBox);
    label->setObjectName("label");
    label->setGeometry(40, 115, 61, 18);
    cboFrom = new QComboBox(groupBox);
    cboFrom->setObjectName("cboFrom");
    cboFrom->setGeometry(90, 111, 61, 22);
    cboFrom->setEnabled(false);
    label_2 = new QLabel(groupBox);
    label_2->setObjectName("label_2");
    label_2->setGeometry(170, 115, 61, 18);
    cboTo = new QComboBox(groupBox);
    cboTo->setObjectName("cboTo");
    cboTo->setGeometry(210, 111, 61, 22);
    cboTo->setEnabled(false);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setGeometry(150, 170, 80, 28);
    btnOk = new QPushButton(this);
    btnOk->setObjectName("btnOk");
    btnOk->setGeometry(240, 170, 80, 28);
    btnOk->setDefault(true);
    btnOk->setFocus();

    setWindowIcon(QIcon(":/logo.png"));
    groupBox->setTitle(tr("Select Pages"));
    radCurrentPage->setText(tr("Current Pages"));
    radAllPage->setText(tr("All Pages"));
    radSelectPage->setText(tr("Select Page(s)"));
    label->setText(tr("From"));
    label_2->setText(tr("To"));
    btnCancel->setText(tr("Cancel"));
    btnOk->setText(tr("OK"));
}

int QExportIHRWIdget::pagesCount() const
{
    return m_pDrawFacade ? m_pDrawFacade->getPagesCount() : 0;
}

int QExportIHRWIdget::currentPageIndex() const
{
    return m_pDrawFacade ? m_pDrawFacade->getCurPageIndex() : -1;
}

void QExportIHRWIdget::setWidgetTitle(int kind)
{
    // Marked for translation here and looked up by tr below; the index is the kind, so 1 gives
    // "Export as Html".
    static const char *const titles[] = {
        QT_TR_NOOP("Export as Image"),
        QT_TR_NOOP("Export as Html"),
        QT_TR_NOOP("Export as Resource"),
    };
    // A kind such as 3 leaves m_nKind and the title as they were.
    if (kind < 0 || kind > 2) {
        reject();
        return;
    }
    m_nKind = kind;
    setWindowTitle(tr(titles[kind]));
}

void QExportIHRWIdget::changeFromAndToPageRanges()
{
    PageRange::fill(cboFrom, cboTo, pagesCount(), currentPageIndex());
}

void QExportIHRWIdget::slotOk()
{
    // For the other two choices m_listPages already holds the pages.
    if (radSelectPage->isChecked())
        m_listPages = PageRange::chosenPages(cboFrom, cboTo);
    accept();
}

void QExportIHRWIdget::slotCancel()
{
    // m_listPages is not cleared and may still hold pages, so callers must check the dialog's
    // result before using it.
    reject();
}

void QExportIHRWIdget::slotChangeTo(int)
{
    // The range is read when OK is pressed.
}

void QExportIHRWIdget::slotChangeFrom(int)
{
    PageRange::refillTo(cboFrom, cboTo, pagesCount());
}

void QExportIHRWIdget::slotRabSelect(bool checked)
{
    cboFrom->setEnabled(checked);
    cboTo->setEnabled(checked);
}

void QExportIHRWIdget::slotRabCurrent(bool checked)
{
    // Switching buttons also signals the one being unchecked; that must not overwrite the list of
    // the new choice.
    if (!checked)
        return;
    m_listPages = PageRange::currentPage(currentPageIndex());
}

void QExportIHRWIdget::slotRadAllPage(bool checked)
{
    if (checked)
        m_listPages = PageRange::allPages(pagesCount());
}
