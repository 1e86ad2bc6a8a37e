#ifndef QCUPSSUPPORT_C_H
#define QCUPSSUPPORT_C_H

#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <cups/cups.h>
#include <cups/ppd.h>

// The program's only door to CUPS. The client library is opened by name at run time, never
// linked, so the program starts on machines without it; printing is then simply unavailable.
// One object reads the destination list once and keeps one destination's PPD open.
class QCUPSSupport_C
{
public:
    QCUPSSupport_C();
    ~QCUPSSupport_C();

    QCUPSSupport_C(const QCUPSSupport_C &) = delete;
    QCUPSSupport_C &operator=(const QCUPSSupport_C &) = delete;

    // The library and every function printing needs were found and there was at least one
    // destination when the library was first loaded (counted once per process).
    static bool isAvailable();

    int availablePrintersCount() const { return m_nPrinterCount; }
    cups_dest_t *availablePrinters() const { return m_pPrinters; }
    int currentPrinterIndex() const { return m_nCurPrinterIndex; }
    const ppd_file_t *currentPPD() const { return m_pCurPPD; }
    const ppd_option_t *pageSizes() const { return m_pPageSizes; }

    // Makes the destination current and opens its PPD with its defaults and the saved options
    // marked; null (and no PPD) for a destination without one or an index out of range.
    const ppd_file_t *setCurrentPrinter(int index);
    // Opens the named destination's PPD as the current one, without marking anything.
    const ppd_file_t *currentPPD(const char *printerName);

    const ppd_option_t *ppdOption(const char *key) const;
    const cups_option_t *printerOption(const QString &key) const;
    int markOption(const char *name, const char *value);
    void saveOptions(QList<const ppd_option_t *> options, QList<const char *> markedOptions);
    QStringList options() const;

    QRect paperRect(const char *choice) const;
    QRect pageRect(const char *choice) const;

    static bool printerHasPPD(const char *printerName);
    QString unicodeString(const char *s) const;
    QPair<int, QString> tempFd();
    int printFile(
        const char *printerName, const char *filename, const char *title, int num_options, cups_option_t *options);
    // Adds or replaces one job option of the named destination; the list may move. Returns the
    // new option count.
    int CustomCupsAddOption(
        const char *printerName, const char *name, const char *value, int num_options, cups_option_t **options);

private:
    void closeCurrentPPD();
    const ppd_size_t *ppdSize(const char *choice) const;
    static void collectMarked(const ppd_option_t *option, QStringList &list);

    int m_nPrinterCount = 0;
    cups_dest_t *m_pPrinters = nullptr;
    const ppd_option_t *m_pPageSizes = nullptr;
    int m_nCurPrinterIndex = 0;
    ppd_file_t *m_pCurPPD = nullptr;
    // The CUPS language's encoding; the system's when Qt has no converter for it.
    bool m_bHasCodec = false;
    QStringConverter::Encoding m_encoding = QStringConverter::System;
};

#endif // QCUPSSUPPORT_C_H
