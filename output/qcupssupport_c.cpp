/*
 * Reaches the CUPS client library through function pointers looked up at run time, so the program
 * also starts where the library is absent. The pointers and the printer count are shared by the
 * whole process; an object adds its own list of destinations and at most one open PPD. isAvailable
 * guards the object's set-up, and an object made without CUPS holds no printers. Choosing a
 * printer opens its PPD, which the option and size queries then search. Their results point into
 * that PPD or the destination list and die with it.
 */
#include "qcupssupport_c.h"

#include <QByteArray>
#include <QLibrary>

#include <cstring>
#include <unistd.h>

namespace {

// The function types of the client library, written out so that nothing here calls the library
// directly (its PPD functions are marked deprecated in the headers).
typedef int (*CupsGetDests)(cups_dest_t **dests);
typedef void (*CupsFreeDests)(int num_dests, cups_dest_t *dests);
typedef const char *(*CupsGetPPD)(const char *printer);
typedef cups_lang_t *(*CupsLangGet)(const char *language);
typedef const char *(*CupsLangEncoding)(cups_lang_t *language);
typedef ppd_file_t *(*PpdOpenFile)(const char *filename);
typedef void (*PpdMarkDefaults)(ppd_file_t *ppd);
typedef void (*PpdClose)(ppd_file_t *ppd);
typedef int (*CupsMarkOptions)(ppd_file_t *ppd, int num_options, cups_option_t *options);
typedef int (*PpdMarkOption)(ppd_file_t *ppd, const char *keyword, const char *option);
typedef void (*CupsFreeOptions)(int num_options, cups_option_t *options);
typedef void (*CupsSetDests)(int num_dests, cups_dest_t *dests);
typedef int (*CupsAddOption)(const char *name, const char *value, int num_options, cups_option_t **options);
typedef int (*CupsTempFd)(char *filename, int length);
typedef int (*CupsPrintFile)(
    const char *printer, const char *filename, const char *title, int num_options, cups_option_t *options);

bool cupsLoaded = false;
// Counted once, when the library is loaded; a printer added later does not change it while the
// process runs.
int qt_cups_num_printers = 0;
// The pointers stay null if the library does not load, and a single one stays null if its symbol
// is missing.
CupsGetDests _cupsGetDests = nullptr;
CupsFreeDests _cupsFreeDests = nullptr;
CupsGetPPD _cupsGetPPD = nullptr;
CupsLangGet _cupsLangGet = nullptr;
CupsLangEncoding _cupsLangEncoding = nullptr;
PpdOpenFile _ppdOpenFile = nullptr;
PpdMarkDefaults _ppdMarkDefaults = nullptr;
PpdClose _ppdClose = nullptr;
CupsMarkOptions _cupsMarkOptions = nullptr;
PpdMarkOption _ppdMarkOption = nullptr;
CupsFreeOptions _cupsFreeOptions = nullptr;
CupsSetDests _cupsSetDests = nullptr;
CupsAddOption _cupsAddOption = nullptr;
CupsTempFd _cupsTempFd = nullptr;
CupsPrintFile _cupsPrintFile = nullptr;

// The type to cast to is deduced from the pointer. The compiler cannot check that the name and the
// type belong together, so each typedef must match the library's real signature.
template<typename F> void lookUp(QLibrary &library, const char *name, F &pointer)
{
    pointer = reinterpret_cast<F>(library.resolve(name));
}

// Once per process, whether it succeeds or not; the library then stays loaded.
void resolveCups()
{
    if (cupsLoaded)
        return;
    // Set before loading, so that a failed attempt is not repeated.
    cupsLoaded = true;
    // The 2 is the library's major version, which on Linux selects libcups.so.2.
    static QLibrary library(QStringLiteral("cups"), 2);
    if (!library.load())
        return;
    lookUp(library, "cupsGetDests", _cupsGetDests);
    lookUp(library, "cupsFreeDests", _cupsFreeDests);
    lookUp(library, "cupsGetPPD", _cupsGetPPD);
    lookUp(library, "cupsLangGet", _cupsLangGet);
    lookUp(library, "cupsLangEncoding", _cupsLangEncoding);
    lookUp(library, "ppdOpenFile", _ppdOpenFile);
    lookUp(library, "ppdMarkDefaults", _ppdMarkDefaults);
    lookUp(library, "ppdClose", _ppdClose);
    lookUp(library, "cupsMarkOptions", _cupsMarkOptions);
    lookUp(library, "ppdMarkOption", _ppdMarkOption);
    lookUp(library, "cupsFreeOptions", _cupsFreeOptions);
    lookUp(library, "cupsSetDests", _cupsSetDests);
    lookUp(library, "cupsAddOption", _cupsAddOption);
    lookUp(library, "cupsTempFd", _cupsTempFd);
    lookUp(library, "cupsPrintFile", _cupsPrintFile);
    if (_cupsGetDests && _cupsFreeDests) {
        cups_dest_t *printers = nullptr;
        const int count = _cupsGetDests(&printers);
        if (count)
            _cupsFreeDests(count, printers);
        qt_cups_num_printers = count;
    }
}

} // namespace

// Needs at least one printer besides the functions. cupsTempFd is not required here because tempFd
// checks for it itself.
bool QCUPSSupport_C::isAvailable()
{
    resolveCups();
    // Submitting the job needs cupsPrintFile too: without it Print would reach a null pointer.
    return _cupsGetDests && _cupsFreeDests && _cupsGetPPD && _cupsLangGet && _cupsLangEncoding && _ppdOpenFile
        && _ppdMarkDefaults && _ppdClose && _cupsMarkOptions && _ppdMarkOption && _cupsFreeOptions && _cupsSetDests
        && _cupsAddOption && _cupsPrintFile && qt_cups_num_printers > 0;
}

QCUPSSupport_C::QCUPSSupport_C()
{
    resolveCups();
    if (!isAvailable())
        return;
    // This list belongs to the object until the destructor frees it, unlike the one fetched for
    // counting in resolveCups.
    m_nPrinterCount = _cupsGetDests(&m_pPrinters);
    // Selects the user's default destination and opens its PPD; if none is marked as default, no
    // PPD is opened here.
    for (int i = 0; i < m_nPrinterCount; ++i) {
        if (m_pPrinters[i].is_default) {
            m_nCurPrinterIndex = i;
            setCurrentPrinter(i);
            break;
        }
    }
    const char *encoding = _cupsLangEncoding(_cupsLangGet(nullptr));
    const auto known = QStringConverter::encodingForName(encoding ? encoding : "");
    m_bHasCodec = true;
    // An encoding name that Qt does not know falls back to the system's encoding.
    m_encoding = known ? *known : QStringConverter::System;
}

QCUPSSupport_C::~QCUPSSupport_C()
{
    closeCurrentPPD();
    if (m_nPrinterCount)
        _cupsFreeDests(m_nPrinterCount, m_pPrinters);
}

// The page size option lies inside the PPD, so both pointers are cleared together. Pointers handed
// out earlier by ppdOption or ppdSize are invalid afterwards.
void QCUPSSupport_C::closeCurrentPPD()
{
    if (m_pCurPPD)
        _ppdClose(m_pCurPPD);
    m_pCurPPD = nullptr;
    m_pPageSizes = nullptr;
}

// The index changes and the old PPD closes before the new one is fetched, so after a null result
// for a valid index the printer is selected but has no PPD.
const ppd_file_t *QCUPSSupport_C::setCurrentPrinter(int index)
{
    if (index < 0 || index >= m_nPrinterCount)
        return nullptr;
    m_nCurPrinterIndex = index;
    closeCurrentPPD();
    const char *ppdFile = _cupsGetPPD(m_pPrinters[index].name);
    if (!ppdFile)
        return nullptr;
    m_pCurPPD = _ppdOpenFile(ppdFile);
    // cupsGetPPD hands over a temporary copy. ppdOpenFile has read it into memory by now, so the
    // file can go, whether opening worked or not.
    unlink(ppdFile);
    if (!m_pCurPPD)
        return nullptr;
    // Defaults first, then the destination's saved options on top; the other way round the
    // defaults would overwrite the user's choices.
    _ppdMarkDefaults(m_pCurPPD);
    _cupsMarkOptions(m_pCurPPD, m_pPrinters[index].num_options, m_pPrinters[index].options);
    m_pPageSizes = ppdOption("PageSize");
    return m_pCurPPD;
}

// Opens a PPD by printer name without changing the selected index or marking any choices. If no
// PPD can be fetched, the one already open stays open.
const ppd_file_t *QCUPSSupport_C::currentPPD(const char *printerName)
{
    if (!isAvailable() || !printerName)
        return nullptr;
    const char *ppdFile = _cupsGetPPD(printerName);
    if (!ppdFile)
        return nullptr;
    closeCurrentPPD();
    m_pCurPPD = _ppdOpenFile(ppdFile);
    unlink(ppdFile);
    if (m_pCurPPD)
        m_pPageSizes = ppdOption("PageSize");
    return m_pCurPPD;
}

// Looks through the options directly in the groups, not those in subgroups, and returns the first
// whose keyword matches exactly.
const ppd_option_t *QCUPSSupport_C::ppdOption(const char *key) const
{
    if (!m_pCurPPD || !key)
        return nullptr;
    for (int g = 0; g < m_pCurPPD->num_groups; ++g) {
        const ppd_group_t &group = m_pCurPPD->groups[g];
        for (int o = 0; o < group.num_options; ++o) {
            if (std::strcmp(group.options[o].keyword, key) == 0)
                return &group.options[o];
        }
    }
    return nullptr;
}

// Searches the destination's saved options, not the PPD. The result is invalid after saveOptions,
// which frees that list.
const cups_option_t *QCUPSSupport_C::printerOption(const QString &key) const
{
    if (m_nCurPrinterIndex >= m_nPrinterCount)
        return nullptr;
    const cups_dest_t &dest = m_pPrinters[m_nCurPrinterIndex];
    for (int i = 0; i < dest.num_options; ++i) {
        if (QLatin1String(dest.options[i].name) == key)
            return &dest.options[i];
    }
    return nullptr;
}

// Returns the number of conflicting choices, as ppdMarkOption does; 0 also stands for no open PPD.
int QCUPSSupport_C::markOption(const char *name, const char *value)
{
    if (!m_pCurPPD)
        return 0;
    return _ppdMarkOption(m_pCurPPD, name, value);
}

// Replaces the destination's PPD options with the marked ones and keeps the rest. markedOptions
// alternates keyword and value, as options() does. With PageSize in options, saved PageSize=A4 and
// job-priority=50, and Duplex=None marked, the result is job-priority=50 and Duplex=None.
void QCUPSSupport_C::saveOptions(QList<const ppd_option_t *> options, QList<const char *> markedOptions)
{
    // Nothing to write back to without a destination.
    if (m_nCurPrinterIndex >= m_nPrinterCount)
        return;
    cups_dest_t &dest = m_pPrinters[m_nCurPrinterIndex];
    int count = 0;
    cups_option_t *list = nullptr;
    for (int i = 0; i < dest.num_options; ++i) {
        bool isPpdOption = false;
        for (const ppd_option_t *option : std::as_const(options)) {
            if (option && std::strcmp(option->keyword, dest.options[i].name) == 0) {
                isPpdOption = true;
                break;
            }
        }
        if (!isPpdOption)
            count = _cupsAddOption(dest.options[i].name, dest.options[i].value, count, &list);
    }
    // The kept entries had to be copied before this. The strings in markedOptions must not point
    // into the old list, as they are read after it is freed.
    _cupsFreeOptions(dest.num_options, dest.options);
    // Testing i + 1 leaves out a last keyword that has no value.
    for (int i = 0; i + 1 < markedOptions.size(); i += 2)
        count = _cupsAddOption(markedOptions.at(i), markedOptions.at(i + 1), count, &list);
    dest.num_options = count;
    dest.options = list;
    // CUPS saves the destinations as a whole, so the full list is passed, not just the changed
    // entry.
    _cupsSetDests(m_nPrinterCount, m_pPrinters);
}

// Adds keyword and choice as two entries. A choice equal to the default is left out: with default
// A4, a marked Letter adds "PageSize", "Letter", while a marked A4 adds nothing.
void QCUPSSupport_C::collectMarked(const ppd_option_t *option, QStringList &list)
{
    for (int c = 0; c < option->num_choices; ++c) {
        const ppd_choice_t &choice = option->choices[c];
        if (choice.marked == 1 && std::strcmp(choice.choice, option->defchoice) != 0)
            list << QString::fromLocal8Bit(option->keyword) << QString::fromLocal8Bit(choice.choice);
    }
}

QStringList QCUPSSupport_C::options() const
{
    QStringList list;
    if (!m_pCurPPD)
        return list;
    for (int g = 0; g < m_pCurPPD->num_groups; ++g) {
        const ppd_group_t &group = m_pCurPPD->groups[g];
        for (int s = 0; s < group.num_subgroups; ++s) {
            const ppd_group_t &sub = group.subgroups[s];
            for (int o = 0; o < sub.num_options; ++o)
                collectMarked(&sub.options[o], list);
        }
        for (int o = 0; o < group.num_options; ++o)
            collectMarked(&group.options[o], list);
    }
    return list;
}

const ppd_size_t *QCUPSSupport_C::ppdSize(const char *choice) const
{
    if (!m_pCurPPD || !choice)
        return nullptr;
    for (int i = 0; i < m_pCurPPD->num_sizes; ++i) {
        if (std::strcmp(m_pCurPPD->sizes[i].name, choice) == 0)
            return &m_pCurPPD->sizes[i];
    }
    return nullptr;
}

// PPD sizes are in points, 72 to the inch, so A4 gives about 595 by 842. An unknown choice gives
// an empty rectangle.
QRect QCUPSSupport_C::paperRect(const char *choice) const
{
    const ppd_size_t *size = ppdSize(choice);
    if (!size)
        return QRect();
    return QRect(0, 0, qRound(size->width), qRound(size->length));
}

// For a sheet 792 long with left 18, right 594, bottom 36 and top 774, the result is x 18, y 18,
// width 576 and height 738.
QRect QCUPSSupport_C::pageRect(const char *choice) const
{
    const ppd_size_t *size = ppdSize(choice);
    if (!size)
        return QRect();
    // PPD sizes count up from the bottom edge; ours count down from the top.
    return QRect(qRound(size->left), qRound(size->length - size->top), qRound(size->right - size->left),
        qRound(size->top - size->bottom));
}

bool QCUPSSupport_C::printerHasPPD(const char *printerName)
{
    if (!isAvailable())
        return false;
    const char *ppdFile = _cupsGetPPD(printerName);
    // The fetch leaves a temporary file behind; just its existence matters here, so it is removed
    // at once.
    if (ppdFile)
        unlink(ppdFile);
    return ppdFile != nullptr;
}

QString QCUPSSupport_C::unicodeString(const char *s) const
{
    if (!m_bHasCodec || !s)
        return QString();
    // A new decoder for each call, so no partial character carries over from an earlier string.
    QStringDecoder decoder(m_encoding);
    return decoder.decode(QByteArrayView(s));
}

// The caller receives an open descriptor and must close it and remove the file. A descriptor of -1
// means no file was made.
QPair<int, QString> QCUPSSupport_C::tempFd()
{
    if (!_cupsTempFd)
        return qMakePair(-1, QString());
    char filename[512];
    filename[0] = '\0';
    const int fd = _cupsTempFd(filename, sizeof(filename));
    return qMakePair(fd, QString::fromLocal8Bit(filename));
}

// Returns the job id; 0 means failure in CUPS as well, so callers need one test for both cases.
int QCUPSSupport_C::printFile(
    const char *printerName, const char *filename, const char *title, int num_options, cups_option_t *options)
{
    if (!_cupsPrintFile)
        return 0;
    return _cupsPrintFile(printerName, filename, title, num_options, options);
}

// Opens the named printer's PPD as a side effect, closing the one open before if the fetch works.
// The caller must carry on with the returned count, as the list can grow and move; without CUPS
// the count comes back unchanged.
int QCUPSSupport_C::CustomCupsAddOption(
    const char *printerName, const char *name, const char *value, int num_options, cups_option_t **options)
{
    if (!isAvailable())
        return num_options;
    currentPPD(printerName);
    return _cupsAddOption(name, value, num_options, options);
}
