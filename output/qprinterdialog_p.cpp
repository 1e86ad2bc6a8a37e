/*
 * Builds a fixed-size printer dialog by hand and later sends a finished file to CUPS. The
 * constructor first creates and wires the widgets, then readPrinters() adds one combo item and one
 * record per destination, so a combo index is also an index into m_listPrinterInfo. The slots copy
 * each choice into members, while the two buttons merely close the dialog. Once it is accepted and
 * the output file is written, QPrintJob::run() calls printing(), which works from those members
 * and not from the widgets.
 */
#include "qprinterdialog_p.h"

#include "outsidetext.h"
#include "qcupssupport_c.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <memory>

namespace {
// Looks the text up in the translation context "this"; under another context name the existing
// translations would not be found and the text would show as written.
QString tr_(const char *text)
{
    return QCoreApplication::translate("this", text);
}
} // namespace

QPrinterDialog_p::QPrinterDialog_p(QPrinter *printer, QWidget *owner)
    : QAbstractPrintDialog(printer, owner), m_pPrinter(printer)
{
    setupUi();
    readPrinters();
}

void QPrinterDialog_p::setupUi()
{
    setWindowTitle(tr_("Print Document"));
    setMinimumSize(432, 322);
    setMaximumSize(432, 322);
    resize(432, 322);
    // On a 1920x1080 screen the dialog opens at x = (1920 - 432) / 2 = 744 and y = (1080 - 322) /
    // 2 = 379.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        move((desk.width() - 432) / 2, (desk.height() - 322) / 2);
    }

    auto *printerBox = new QGroupBox(tr_("Printer"), this);
    printerBox->setGeometry(10, 0, 411, 171);
    printerBox->setContextMenuPolicy(Qt::NoContextMenu);
    auto label = [](QWidget *parent, const QRect &r, const QString &text) {
        auto *l = new QLabel(text, parent);
        l->setGeometry(r);
        return l;
    };
    label(printerBox, QRect(11, 21, 187, 26), tr_("Name :"));
    cbPrinter = new QComboBox(printerBox);
    cbPrinter->setObjectName("cbPrinter");
    cbPrinter->setGeometry(90, 21, 181, 26);
    label(printerBox, QRect(11, 53, 187, 22), tr_("Info :"));
    lbInfoValue = label(printerBox, QRect(90, 53, 311, 22), QString());
    label(printerBox, QRect(11, 81, 71, 23), tr_("Location :"));
    lbLocationValue = label(printerBox, QRect(90, 81, 311, 23), QString());
    label(printerBox, QRect(11, 110, 61, 22), tr_("Type :"));
    lbTypeValue = label(printerBox, QRect(90, 110, 311, 22), QString());
    label(printerBox, QRect(11, 138, 187, 22), tr_("State :"));
    lbStateValue = label(printerBox, QRect(90, 138, 311, 22), QString());

    auto *optionsBox = new QGroupBox(tr_("Options"), this);
    optionsBox->setGeometry(10, 180, 411, 101);
    label(optionsBox, QRect(11, 24, 77, 26), tr_("PageSize :"));
    cbPageSize = new QComboBox(optionsBox);
    cbPageSize->setObjectName("cbPageSize");
    cbPageSize->setGeometry(94, 24, 181, 26);
    cbPageSize->addItems(setPaperSize());
    // Index 4 of setPaperSize() is "A4", the value m_strPageSize starts with. The signals are
    // connected further down, so this call does not reach slotChoicePageSize() and the two must be
    // kept equal by hand. The same holds for the single copy below and m_strCopies.
    cbPageSize->setCurrentIndex(4);
    label(optionsBox, QRect(11, 59, 77, 26), tr_("Copies :"));
    sbCopies = new QSpinBox(optionsBox);
    sbCopies->setObjectName("sbCopies");
    sbCopies->setGeometry(94, 59, 181, 26);
    sbCopies->setRange(1, 100);
    sbCopies->setValue(1);

    auto *buttonRow = new QWidget(this);
    buttonRow->setGeometry(250, 290, 168, 26);
    auto *row = new QHBoxLayout(buttonRow);
    row->setContentsMargins(0, 0, 0, 0);
    btnCancel = new QPushButton(tr_("Cancel"), buttonRow);
    btnCancel->setObjectName("btnCancel");
    btnPrint = new QPushButton(tr_("Print"), buttonRow);
    btnPrint->setObjectName("btnPrint");
    row->addWidget(btnCancel);
    row->addWidget(btnPrint);

    connect(
        cbPrinter, qOverload<int>(&QComboBox::currentIndexChanged), this, &QPrinterDialog_p::slotCurrentIndexChanged);
    connect(cbPageSize, &QComboBox::currentTextChanged, this, &QPrinterDialog_p::slotChoicePageSize);
    connect(sbCopies, &QSpinBox::textChanged, this, &QPrinterDialog_p::slotChoiceCopies);
    connect(btnPrint, &QPushButton::clicked, this, &QPrinterDialog_p::print);
    connect(btnCancel, &QPushButton::clicked, this, &QPrinterDialog_p::slotCancel);
}

QString QPrinterDialog_p::stateText(const QString &value)
{
    if (value == QLatin1String("3"))
        return QStringLiteral("Idle");
    if (value == QLatin1String("1"))
        return QStringLiteral("Active");
    return QString();
}

// Needs the combo, the labels and the connections of setupUi(). Without CUPS it leaves both the
// combo and the records empty, and hasPrinters() is then false.
void QPrinterDialog_p::readPrinters()
{
    auto cups = std::make_unique<QCUPSSupport_C>();
    if (!QCUPSSupport_C::isAvailable())
        return;
    const cups_dest_t *dests = cups->availablePrinters();
    for (int i = 0; i < cups->availablePrintersCount(); ++i) {
        const cups_dest_t &dest = dests[i];
        cbPrinter->addItem(QString::fromLocal8Bit(dest.name));
        m_listPrinterInfo.append(printerRecord(dest));
        if (dest.is_default) {
            cbPrinter->setCurrentIndex(i);
            m_nCurPrinter = i;
            // The first addItem() already makes index 0 current, before its record is appended, so
            // for a default destination at 0 setCurrentIndex() changes nothing and sends no
            // signal. This direct call fills the labels in that case; for later indexes it repeats
            // what the signal has done.
            slotCurrentIndexChanged(i);
        }
    }
}

QStringList QPrinterDialog_p::printerRecord(const cups_dest_t &dest)
{
    // All the fields exist as empty strings from the start, so they can be assigned by index in
    // whatever order the options come, and a field without its option stays empty. Should an
    // option name come twice, the last value stays.
    QStringList info(FieldCount);
    info[Name] = QString::fromLocal8Bit(dest.name);
    for (int o = 0; o < dest.num_options; ++o) {
        const QLatin1String name(dest.options[o].name);
        const QString value = QString::fromLatin1(dest.options[o].value);
        if (name == QLatin1String("printer-info"))
            info[Info] = value;
        else if (name == QLatin1String("printer-location"))
            info[Location] = value;
        else if (name == QLatin1String("printer-make-and-model"))
            info[MakeModel] = value;
        else if (name == QLatin1String("printer-state"))
            info[State] = stateText(value);
    }
    return info;
}

int QPrinterDialog_p::exec()
{
    return QDialog::exec();
}

// Only accepts: the document is rendered after exec() has returned, so there is no file to submit
// yet.
void QPrinterDialog_p::print()
{
    accept();
}

void QPrinterDialog_p::slotCancel()
{
    reject();
}

void QPrinterDialog_p::slotCurrentIndexChanged(int index)
{
    // Stored before the range check, so -1 is kept as well and makes printing() return 0. An index
    // without a record leaves the labels as they are; this happens when the combo announces its
    // first item before readPrinters() has appended the record.
    m_nCurPrinter = index;
    if (m_listPrinterInfo.isEmpty() || index < 0 || index >= m_listPrinterInfo.size())
        return;
    const QStringList &info = m_listPrinterInfo.at(index);
    // What the print server says of its printers.
    OutsideText::setPlainText(lbInfoValue, OutsideText::shown(info.at(Info)));
    OutsideText::setPlainText(lbLocationValue, OutsideText::shown(info.at(Location)));
    OutsideText::setPlainText(lbTypeValue, OutsideText::shown(info.at(MakeModel)));
    OutsideText::setPlainText(lbStateValue, OutsideText::shown(info.at(State)));
}

void QPrinterDialog_p::slotChoicePageSize(const QString &text)
{
    m_strPageSize = text;
}

void QPrinterDialog_p::slotChoiceCopies(const QString &text)
{
    m_strCopies = text;
}

QStringList QPrinterDialog_p::setPaperSize()
{
    // The order matters to setupUi(), which picks by position: A0 to A9 take 0 to 9, B0 to B9 take
    // 10 to 19, and the named sizes follow from 20. The chosen text itself is sent as the "media"
    // option.
    QStringList sizes;
    for (int i = 0; i <= 9; ++i)
        sizes << QStringLiteral("A%1").arg(i);
    for (int i = 0; i <= 9; ++i)
        sizes << QStringLiteral("B%1").arg(i);
    sizes << "C5E"
          << "Comm10E"
          << "DLE"
          << "Executive"
          << "Folio"
          << "Ledger"
          << "Legal"
          << "Letter"
          << "Tabloid"
          << "Custom";
    return sizes;
}

int QPrinterDialog_p::printing()
{
    if (m_nCurPrinter < 0 || m_nCurPrinter >= m_listPrinterInfo.size())
        return 0;
    // The list is read again: find the chosen destination by name, never by its old index,
    // so a queue removed meanwhile is not replaced by whatever moved into its place.
    const QByteArray chosen = m_listPrinterInfo.at(m_nCurPrinter).at(Name).toLocal8Bit();
    auto cups = std::make_unique<QCUPSSupport_C>();
    if (!QCUPSSupport_C::isAvailable())
        return 0;
    cups_dest_t *dests = cups->availablePrinters();
    cups_dest_t *dest = nullptr;
    for (int i = 0; i < cups->availablePrintersCount(); ++i) {
        if (chosen == dests[i].name) {
            dest = &dests[i];
            break;
        }
    }
    if (!dest)
        return 0;
    // These arrays own the bytes behind the constData() pointers below, so they must live until
    // printFile() has returned.
    const QByteArray name(dest->name);
    const QByteArray media = m_strPageSize.toLocal8Bit();
    const QByteArray copies = m_strCopies.toLocal8Bit();
    // The enlarged list stays the destination's, so freeing the destinations frees it too.
    dest->num_options
        = cups->CustomCupsAddOption(name.constData(), "media", media.constData(), dest->num_options, &dest->options);
    // The count returned by the first call was stored back because this call, and then
    // printFile(), must start from the enlarged list. Both calls take the address of
    // dest->options, so the list pointer may change too.
    dest->num_options
        = cups->CustomCupsAddOption(name.constData(), "copies", copies.constData(), dest->num_options, &dest->options);
    // The same name QPrintJob::run() gave the printer before rendering; the file has to be
    // complete by now, since it is submitted as it stands.
    const QByteArray file = m_pPrinter->outputFileName().toLocal8Bit();
    // The job id is passed on unchanged, and QPrintJob::run() takes 0 or less as a failure.
    return cups->printFile(name.constData(), file.constData(), "UnTitle", dest->num_options, dest->options);
}
