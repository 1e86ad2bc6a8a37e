#ifndef QPDFENGINE_H
#define QPDFENGINE_H

#include "ipdfengine.h"

#include <QSizeF>

#include <memory>

namespace Poppler {
class Document;
}

// The pdf plug-in's one object: reads a PDF page by page into page images, and writes the
// pages of a document, read through the drawing facade, into a PDF.
class QPdfEngine : public IPdfEngine
{
public:
    QPdfEngine();
    ~QPdfEngine() override;
    QPdfEngine(const QPdfEngine &) = delete;
    QPdfEngine &operator=(const QPdfEngine &) = delete;

    void setViewWidget(QWidget *view) override { m_pViewWidget = view; }
    void setDrawFacade(IDrawFacade *facade) override { m_pDrawFacade = facade; }
    bool exportPdf(const QString &path, QProgressDialog *progress) override;
    bool openPdf(const QString &path) override;
    int getPageCount() override;
    void setImageFolder(const QString &prefix) override { m_strImagePrefix = prefix; }
    bool renderPage(int n) override;
    QSize getPageSize(int n) override;
    void closePdf() override;

    // The image size in page pixels of a PDF page of that many points, within MaxRenderSide.
    static QSize imageSize(QSizeF points);

private:
    QWidget *m_pViewWidget = nullptr;
    IDrawFacade *m_pDrawFacade = nullptr;
    std::unique_ptr<Poppler::Document> m_document;
    QString m_strImagePrefix;
};

#endif // QPDFENGINE_H
