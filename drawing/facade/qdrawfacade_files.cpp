// Documents through the facade: opening and saving forward to the engine, except a PDF target,
// which the pdf plug-in writes from the pages it reads through this facade.
#include "ipdfengine.h"
#include "qdrawfacade.h"
#include "qmodulelibrary.h"
#include "qpelanor.h"

namespace {

QString facadeLowerSuffix(const QString &path)
{
    return path.isEmpty() ? QString() : path.section('.', -1).toLower();
}

} // namespace

bool QDrawFacade::openFile(const QString &path, bool show, QProgressDialog *progress)
{
    return m_pPelanor && m_pPelanor->openFile(path, show, progress);
}

tagOpenFailure QDrawFacade::openFailure() const
{
    return m_pPelanor ? m_pPelanor->openFailure() : tagOpenFailure();
}

int QDrawFacade::openDoc(const QString &path, bool show, QProgressDialog *progress)
{
    return m_pPelanor ? m_pPelanor->openDoc(path, show, progress) : -1;
}

bool QDrawFacade::saveDocFile()
{
    return m_pPelanor && m_pPelanor->saveDocFile();
}

bool QDrawFacade::autoSaveDocFile()
{
    return m_pPelanor && m_pPelanor->autoSaveDocFile();
}

bool QDrawFacade::beginPrint()
{
    return m_pPelanor && m_pPelanor->beginPrint();
}

bool QDrawFacade::endPrint()
{
    return m_pPelanor && m_pPelanor->endPrint();
}

IDrawPage *QDrawFacade::beginPrintPage(int index)
{
    return m_pPelanor ? m_pPelanor->beginPrintPage(index) : nullptr;
}

bool QDrawFacade::endPrintPage(IDrawPage *page)
{
    return m_pPelanor && m_pPelanor->endPrintPage(page);
}

QList<int> QDrawFacade::unsavablePages()
{
    return m_pPelanor ? m_pPelanor->unsavablePages() : QList<int>();
}

QStringList QDrawFacade::notCarriedFiles()
{
    return m_pPelanor ? m_pPelanor->notCarriedFiles() : QStringList();
}

int QDrawFacade::saveError()
{
    return m_pPelanor ? m_pPelanor->saveError() : 0;
}

void QDrawFacade::leaveOutOfNextSave(const QStringList &entries)
{
    if (m_pPelanor)
        m_pPelanor->leaveOutOfNextSave(entries);
}

// 0 saved, -1 not saved. A PDF is a copy for others: exporting one leaves the document's own
// package name and modified mark as they were (an untitled document stays untitled), and a
// failed export leaves the file that was at the target as it was. A document opened from a PDF
// has no package yet; it is saved only under a name given for it, never over the PDF.
int QDrawFacade::saveFile(const QString &path, bool flag, QProgressDialog *progress)
{
    if (!m_pPelanor)
        return -1;
    if (path.isEmpty() && facadeLowerSuffix(m_pPelanor->getFilePathName()) == QLatin1String("pdf")) {
        qWarning("The document was opened from %s; it is saved only under a name given for it.",
            qPrintable(m_pPelanor->getFilePathName()));
        return -1;
    }
    if (facadeLowerSuffix(path) != QLatin1String("pdf"))
        return m_pPelanor->saveFile(path, flag, progress);
    if (m_pPelanor->isFileBusy()) {
        qWarning("Another document is being opened or saved; the document is not saved now.");
        return -1;
    }

    // The pages the export loads come from the working folder: bring the current one up to date.
    m_pPelanor->saveDocFile();
    // The PDF leaves out only pages that cannot be read; one merely held back at the open must be
    // had first, or the file that is there stays as it was.
    if (!m_pPelanor->unpackHeldBackPages()) {
        qWarning("Pages of the document could not be unpacked for lack of room; %s is not written.", qPrintable(path));
        return SaveNoRoom;
    }

    QModuleLibrary library(QStringLiteral("pdf"));
    if (!library.load()) {
        qWarning("createpdf: dlopen(): %s\n", qPrintable(library.errorString()));
        return -1;
    }
    const auto entry = library.entryPoint<PdfEngineEntry>();
    IPdfEngine *pdf = entry ? entry() : nullptr;
    if (!pdf) {
        qWarning("createpdf: %s has no usable get_interface\n", qPrintable(library.fileName()));
        return -1;
    }
    m_pPdfEngine = pdf;
    pdf->setViewWidget(m_pPelanor->getViewWidget());
    pdf->setDrawFacade(this);
    // The progress dialog lets events in: no other open or save may change the document meanwhile.
    m_pPelanor->setFileBusy(true);
    const bool exported = pdf->exportPdf(path, progress);
    m_pPelanor->setFileBusy(false);
    // Its code lives in the library: deleted before the library closes.
    delete pdf;
    m_pPdfEngine = nullptr;
    library.unload();
    if (!exported) {
        qWarning("The document could not be exported to %s.", qPrintable(path));
        return -1;
    }
    return 0;
}
