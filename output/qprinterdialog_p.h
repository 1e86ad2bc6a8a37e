#ifndef QPRINTERDIALOG_P_H
#define QPRINTERDIALOG_P_H

#include <QAbstractPrintDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <cups/cups.h>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The program's own printer dialog: the CUPS destinations with their description, a paper
// size and a number of copies; printing() hands the rendered PDF file to the chosen one.
class QPrinterDialog_p : public QAbstractPrintDialog
{
    Q_OBJECT
public:
    // One fixed record per destination, empty where the destination tells nothing.
    enum InfoField { Name = 0, Info, Location, MakeModel, State, FieldCount };

    // The dialog belongs to owner's window and stays above it; null makes it a window of its own.
    QPrinterDialog_p(QPrinter *printer, QWidget *owner);

    int exec() override;
    // Submits the printer's output file as one job to the destination chosen by name. The job
    // id, 0 when nothing was sent (CUPS unavailable, the destination gone, the job refused).
    int printing();
    // Whether any destination was listed when the dialog was built.
    bool hasPrinters() const { return !m_listPrinterInfo.isEmpty(); }

    static QStringList setPaperSize();
    // A destination's record: its name, then info, location, make and model and state text,
    // each empty when the destination does not tell it.
    static QStringList printerRecord(const cups_dest_t &dest);
    // The State text of a "printer-state" value: "Idle" for 3, "Active" for 1, else nothing.
    static QString stateText(const QString &value);

    QComboBox *cbPrinter = nullptr;
    QLabel *lbInfoValue = nullptr;
    QLabel *lbLocationValue = nullptr;
    QLabel *lbTypeValue = nullptr;
    QLabel *lbStateValue = nullptr;
    QComboBox *cbPageSize = nullptr;
    QSpinBox *sbCopies = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnCancel = nullptr;

private slots:
    void print();
    void slotCancel();
    void slotCurrentIndexChanged(int index);
    void slotChoicePageSize(const QString &text);
    void slotChoiceCopies(const QString &text);

private:
    void setupUi();
    void readPrinters();

    QPrinter *m_pPrinter = nullptr;
    QList<QStringList> m_listPrinterInfo;
    int m_nCurPrinter = 0;
    QString m_strPageSize = QStringLiteral("A4");
    QString m_strCopies = QStringLiteral("1");
};

#endif // QPRINTERDIALOG_P_H
