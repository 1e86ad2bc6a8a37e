/*
 * Builds the fixed-size page set-up dialog by hand and turns the user's choices into a page range
 * and a layout index. setupUi() creates and connects the widgets, then initPageSetupDialog() fills
 * them from the document behind the facade, which may be null and then counts as no pages. The
 * page count is read again at each show, because closing the window only hides it and the document
 * may change meanwhile. The small layout picture is drawn straight onto the dialog from
 * paintEvent(), so a new layout choice just asks for a repaint.
 */
#include "qprintwidget.h"

#include "idrawfacade.h"
#include "ioptionsmgr.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {
QString trDialog(const char *text)
{
    return QCoreApplication::translate("Dialog", text);
}

QLabel *addLabel(QWidget *parent, const QRect &r, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(r);
    return label;
}
} // namespace

QPrintWidget::QPrintWidget(QWidget *parent, IDrawFacade *facade) : QDialog(parent), m_pDrawFacade(facade)
{
    setupUi();
}

QPrintWidget::~QPrintWidget()
{
    clearPictures();
}

void QPrintWidget::setupUi()
{
    setWindowTitle(trDialog("Page Setup"));
    setMinimumSize(515, 305);
    setMaximumSize(515, 305);
    resize(515, 305);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        // Centred with 618 rather than the dialog's own width, as it has always opened.
        move((desk.width() - 618) / 2, (desk.height() - 305) / 2);
    }

    auto *scaleBox = new QGroupBox(trDialog("Print Scale"), this);
    scaleBox->setGeometry(6, 9, 290, 141);
    rbAllPages = new QRadioButton(trDialog("All Pages"), scaleBox);
    rbAllPages->setObjectName("rbAllPages");
    rbAllPages->setGeometry(11, 20, 123, 25);
    rbAllPages->setChecked(true);
    rbSelPages = new QRadioButton(trDialog("Select Page(s)"), scaleBox);
    rbSelPages->setObjectName("rbSelPages");
    rbSelPages->setGeometry(11, 50, 150, 25);
    addLabel(scaleBox, QRect(11, 95, 51, 20), trDialog("From"));
    addLabel(scaleBox, QRect(140, 95, 41, 20), trDialog("To"));
    cbFrom = new QComboBox(scaleBox);
    cbFrom->setObjectName("cbFrom");
    cbFrom->setGeometry(50, 90, 81, 28);
    cbTo = new QComboBox(scaleBox);
    cbTo->setObjectName("cbTo");
    cbTo->setGeometry(170, 90, 81, 28);

    auto *headerBox = new QGroupBox(trDialog("Header Option"), this);
    headerBox->setGeometry(310, 10, 200, 141);
    addLabel(headerBox, QRect(10, 20, 120, 20), trDialog("Speech Title"));
    leTitle = new QLineEdit(headerBox);
    leTitle->setObjectName("leTitle");
    leTitle->setGeometry(10, 40, 180, 26);
    addLabel(headerBox, QRect(10, 80, 81, 20), trDialog("Speaker"));
    leSpeaker = new QLineEdit(headerBox);
    leSpeaker->setObjectName("leSpeaker");
    leSpeaker->setGeometry(10, 100, 180, 26);

    auto *sheetBox = new QGroupBox(trDialog("Number of Page(s) per Sheet"), this);
    sheetBox->setGeometry(6, 160, 290, 121);
    addLabel(sheetBox, QRect(10, 50, 111, 20), trDialog("Number of Page(s)"));
    cbPagePerSheet = new QComboBox(sheetBox);
    cbPagePerSheet->setObjectName("cbPagePerSheet");
    cbPagePerSheet->setGeometry(130, 50, 50, 28);

    auto *dateBox = new QGroupBox(trDialog("Draft Time"), this);
    dateBox->setGeometry(310, 160, 200, 101);
    deDate = new QDateEdit(dateBox);
    deDate->setObjectName("deDate");
    deDate->setGeometry(10, 40, 151, 25);

    btnOK = new QPushButton(trDialog("OK"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setGeometry(420, 270, 80, 29);
    btnCancel = new QPushButton(trDialog("Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setGeometry(320, 270, 80, 29);

    if (m_pDrawFacade) {
        // Keeps what follows the last slash: "/home/talk.dps" gives "talk.dps". Splitting an empty
        // path still yields one empty string, so last() has an item to return and the title falls
        // back to "Untitled" below.
        leTitle->setText(m_pDrawFacade->getFilePathName().split('/').last());
        if (IOptionsMgr *options = m_pDrawFacade->getOptionsMgr())
            leSpeaker->setText(options->getUserOptions()->getUserName());
    }
    if (leTitle->text().trimmed().isEmpty())
        leTitle->setText(QStringLiteral("Untitled"));

    connect(btnOK, &QPushButton::clicked, this, &QPrintWidget::pagePrint);
    connect(btnCancel, &QPushButton::clicked, this, &QPrintWidget::slotHide);
    // clicked(), like activated() of the combos below, comes from the user's action and not from
    // changes made in code. The slots can therefore refill the combos without calling one another,
    // but code that sets a start value has to call the matching slot itself.
    connect(rbAllPages, &QRadioButton::clicked, this, &QPrintWidget::slotPrintAllPages);
    connect(rbSelPages, &QRadioButton::clicked, this, &QPrintWidget::slotPrintSelPages);
    connect(cbPagePerSheet, qOverload<int>(&QComboBox::activated), this, &QPrintWidget::slotSelPagePerPaper);
    connect(cbFrom, qOverload<int>(&QComboBox::activated), this, &QPrintWidget::slotSelFromPage);
    connect(cbTo, qOverload<int>(&QComboBox::activated), this, &QPrintWidget::slotSelToPage);
    initPageSetupDialog();
}

void QPrintWidget::initPageSetupDialog()
{
    const int count = m_pDrawFacade ? m_pDrawFacade->getPagesCount() : 0;
    for (int i = 1; i <= count; ++i) {
        cbFrom->addItem(QString::number(i));
        cbTo->addItem(QString::number(i));
    }
    cbPagePerSheet->addItems({"1", "2", "4", "6"});
    // Position 1 is "2", so two pages per sheet is the start value. It sends no activated(), hence
    // the direct call of slotSelPagePerPaper() below.
    cbPagePerSheet->setCurrentIndex(1);
    deDate->setDate(QDate::currentDate());
    slotPrintAllPages();
    slotSelPagePerPaper(cbPagePerSheet->currentIndex());
    // Without a current page the range starts at page 1, never at an empty item.
    const int current = m_pDrawFacade ? qMax(m_pDrawFacade->getCurPageIndex(), 0) : 0;
    // A current page at or beyond the count, as in a document without pages, leaves both combos
    // with nothing selected.
    cbFrom->setCurrentIndex(current < count ? current : -1);
    cbTo->setCurrentIndex(current < count ? current : -1);
}

void QPrintWidget::showEvent(QShowEvent *event)
{
    // The ranges are refreshed first; the slot of the checked button then sets the page range and
    // the state of the combos to match, as no click has done so for this showing.
    changeFromAndToPageRanges();
    if (rbAllPages->isChecked())
        slotPrintAllPages();
    else if (rbSelPages->isChecked())
        slotPrintSelPages();
    QDialog::showEvent(event);
}

void QPrintWidget::closeEvent(QCloseEvent *event)
{
    // Hides the dialog and refuses the close event, so the window button acts like Cancel and the
    // dialog can be shown again with its entries kept.
    slotHide();
    event->ignore();
}

void QPrintWidget::paintEvent(QPaintEvent *event)
{
    // The painter used in there is local and has ended before the base class paints; two painters
    // must not be active on one widget.
    paintPagePerPaper(m_nLayoutIndex);
    QDialog::paintEvent(event);
}

void QPrintWidget::pagePrint()
{
    accept();
}

void QPrintWidget::slotHide()
{
    // Set before hiding, because a running exec() ends when the dialog is hidden and returns the
    // result stored by then.
    setResult(QDialog::Rejected);
    setVisible(false);
}

void QPrintWidget::slotPrintAllPages()
{
    // All pages is recorded as 0 to 0, which cannot be mistaken for a chosen range, since page
    // numbers start at 1. The combos are disabled but keep their selection.
    m_nFromPage = 0;
    m_nToPage = 0;
    cbFrom->setEnabled(false);
    cbTo->setEnabled(false);
}

void QPrintWidget::slotPrintSelPages()
{
    cbFrom->setEnabled(true);
    cbTo->setEnabled(true);
    // The combos are refilled before they are read, since refilling can drop a selection that no
    // longer exists. An empty To then gives 0.
    changeFromAndToPageRanges();
    // An empty From reads as page 1: page 0 does not exist.
    m_nFromPage = cbFrom->currentText().isEmpty() ? 1 : cbFrom->currentText().toULongLong();
    m_nToPage = cbTo->currentText().toULongLong();
}

void QPrintWidget::changeFromAndToPageRanges()
{
    const int count = m_pDrawFacade ? m_pDrawFacade->getPagesCount() : 0;
    // Both choices are saved before the combos are cleared: From by index, To by text, because the
    // To index shifts with its first page. With 10 pages, From index 3 and To "7", To is refilled
    // with 4 to 10 and "7" is found again at index 3. If the document has shrunk to 5 pages, "7"
    // is not found and To shows no selection.
    const int from = qMax(cbFrom->currentIndex(), 0);
    const QString to = cbTo->currentText();
    cbFrom->clear();
    cbTo->clear();
    for (int i = 1; i <= count; ++i)
        cbFrom->addItem(QString::number(i));
    for (int i = from + 1; i <= count; ++i)
        cbTo->addItem(QString::number(i));
    cbFrom->setCurrentIndex(from < count ? from : -1);
    cbTo->setCurrentIndex(cbTo->findText(to, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void QPrintWidget::slotSelFromPage(int)
{
    const int count = m_pDrawFacade ? m_pDrawFacade->getPagesCount() : 0;
    m_nFromPage = cbFrom->currentText().toULongLong();
    QString to = cbTo->currentText();
    // To is moved up when it would lie before From: with 10 pages and To at 4, choosing From 6
    // refills To with 6 to 10 and selects 6. A To that is still valid keeps its page. An empty To
    // reads as 0 and so takes the From page too.
    if (m_nFromPage > to.toULongLong())
        to = cbFrom->currentText();
    cbTo->clear();
    // The count is held at 0 or more before the cast, as a negative number would turn into a huge
    // unsigned limit.
    for (quint64 i = qMax<quint64>(m_nFromPage, 1); i <= quint64(qMax(count, 0)); ++i)
        cbTo->addItem(QString::number(i));
    cbTo->setCurrentIndex(cbTo->findText(to, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void QPrintWidget::slotSelToPage(int)
{
    m_nToPage = cbTo->currentText().toULongLong();
    update();
}

void QPrintWidget::slotSelPagePerPaper(int index)
{
    // This is a position in the combo, not a number of pages: 0, 1, 2 and 3 stand for 1, 2, 4 and
    // 6 pages per sheet.
    m_nLayoutIndex = index;
    update();
}

QPixmap QPrintWidget::layoutPicture(int index)
{
    struct Box
    {
        QRect rect;
        // Where the text's baseline starts, as drawText() takes it, not the corner of a text box.
        QPoint at;
    };
    // One entry per item of cbPagePerSheet and in the same order, so a new item there needs its
    // layout at the same position here. Within an entry the boxes are numbered in list order, row
    // by row.
    static const QList<QList<Box>> layouts = {
        {{QRect(20, 20, 50, 50), QPoint(40, 50)}},
        {{QRect(20, 10, 50, 30), QPoint(40, 30)}, {QRect(20, 50, 50, 30), QPoint(40, 70)}},
        {{QRect(10, 10, 30, 30), QPoint(20, 30)}, {QRect(50, 10, 30, 30), QPoint(60, 30)},
            {QRect(10, 50, 30, 30), QPoint(20, 70)}, {QRect(50, 50, 30, 30), QPoint(60, 70)}},
        {{QRect(10, 10, 30, 20), QPoint(20, 25)}, {QRect(50, 10, 30, 20), QPoint(60, 25)},
            {QRect(10, 35, 30, 20), QPoint(20, 50)}, {QRect(50, 35, 30, 20), QPoint(60, 50)},
            {QRect(10, 60, 30, 20), QPoint(20, 75)}, {QRect(50, 60, 30, 20), QPoint(60, 75)}},
    };
    QPixmap pixmap(90, 90);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    // The outline of a rectangle reaches one pixel beyond its width and height, so 89 just fills
    // the 90 pixel picture.
    painter.drawRect(0, 0, 89, 89);
    // An index without a layout, such as -1 for no selection, gives a blank sheet.
    if (index >= 0 && index < layouts.size()) {
        const QList<Box> &boxes = layouts.at(index);
        for (int i = 0; i < boxes.size(); ++i) {
            painter.drawRect(boxes.at(i).rect);
            painter.drawText(boxes.at(i).at, QString::number(i + 1));
        }
    }
    return pixmap;
}

void QPrintWidget::paintPagePerPaper(int index)
{
    // Called from paintEvent only: a widget can be painted nowhere else.
    QPainter painter(this);
    // Dialog coordinates that must follow the geometry in setupUi(): the sheet box spans x 6 to
    // 296 and y 160 to 281, and its combo ends at 6 + 130 + 50 = 186. The 90 pixel picture thus
    // fits to the right of the combo, ending at x 285 and y 270.
    painter.drawPixmap(195, 180, layoutPicture(index));
}
