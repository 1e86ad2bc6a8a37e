#ifndef IPDFENGINE_H
#define IPDFENGINE_H

#include <QSize>
#include <QString>

class IDrawFacade;
class QProgressDialog;
class QWidget;

// The pdf plug-in (pdf.so): imports a PDF as one page image per page and exports the open
// document as a PDF. Made by the plug-in's get_interface(); the caller deletes it, before it
// closes the library. The slot order is part of the contract: never reorder.
//
// Units: a page of the document is measured in page pixels; one page pixel is 1/96 inch, so
// it is 0.75 PDF point. Import renders a PDF page at that scale (capped, see MaxRenderSide)
// and export writes a page of w x h pixels as a PDF page of 0.75 w x 0.75 h points.
class IPdfEngine
{
public:
    static constexpr double PointsPerPixel = 0.75;
    static constexpr int PixelsPerInch = 96;
    // Neither side of a rendered page image is longer than this; a larger PDF page is rendered
    // smaller, keeping its aspect ratio, and getPageSize reports that smaller size.
    static constexpr int MaxRenderSide = 4096;

    // Export. The view is what a progress dialog without parent is shown over; it may be null.
    virtual void setViewWidget(QWidget *view) = 0;
    // The document to export is read through this facade: beginPrint(), every page by its
    // position, endPrint().
    virtual void setDrawFacade(IDrawFacade *facade) = 0;
    // Writes every page of the document, one PDF page each, into path. True when the file is
    // complete; on failure or Cancel the file that was there is left unchanged. The progress
    // dialog may be null.
    virtual bool exportPdf(const QString &path, QProgressDialog *progress) = 0;

    // Import. False when the file cannot be read as a PDF (or is locked with a password).
    virtual bool openPdf(const QString &path) = 0;
    // The pages of the open PDF; 0 when none is open.
    virtual int getPageCount() = 0;
    // Page n (counting from 1) is rendered into prefix + n + ".png".
    virtual void setImageFolder(const QString &prefix) = 0;
    // Renders page n (from 1) into its image file; false when it cannot be rendered or written.
    virtual bool renderPage(int n) = 0;
    // The size in page pixels of page n's image (what renderPage writes); invalid when there is
    // no such page.
    virtual QSize getPageSize(int n) = 0;
    virtual void closePdf() = 0;

    virtual ~IPdfEngine() = default;
};

typedef IPdfEngine *(*PdfEngineEntry)();

#endif // IPDFENGINE_H
