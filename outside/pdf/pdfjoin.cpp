/*
 * Collects pages from several PDF files in one qpdf document held in memory, then streams that
 * document to a device. Files are added first, since pages are picked by the number addFile
 * returned, and writing comes last. qpdf reports errors by throwing; each public method that reads
 * or writes catches them and returns a failure value instead. A failure while adding sets a flag
 * that makes every later call fail too.
 */
#include "pdfjoin.h"

#include <QFile>
#include <QIODevice>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>
#include <vector>

namespace {

// Hands what qpdf writes to the device; a short write stops the writer with an exception.
class DevicePipeline : public Pipeline
{
public:
    // The null next pipeline makes this the end of the chain.
    explicit DevicePipeline(QIODevice *device) : Pipeline("device", nullptr), m_pDevice(device) { }
    void write(unsigned char const *data, size_t len) override
    {
        if (m_pDevice->write(reinterpret_cast<const char *>(data), qint64(len)) != qint64(len))
            throw std::runtime_error(m_pDevice->errorString().toStdString());
    }
    // Neither flushes nor closes the device, so data may still sit in its buffer after a
    // successful write; the caller has to flush it.
    void finish() override { }

private:
    QIODevice *m_pDevice;
};

} // namespace

struct PdfJoin::Private
{
    struct Input
    {
        // Held by pointer so that the document keeps its address when the vector grows, because
        // the page helpers beside it refer to its objects.
        std::unique_ptr<QPDF> document;
        std::vector<QPDFPageObjectHelper> pages;
    };
    // The documents are read lazily while the output is written: they stay alive until then.
    std::vector<Input> inputs;
    // Declared after `inputs` and therefore destroyed first, while the documents its pages came
    // from still exist.
    QPDF joined;
    bool failed = false;
};

PdfJoin::PdfJoin() : d(std::make_unique<Private>())
{
    // An empty PDF gives the document the trailer and page tree that addFile and addPage build on.
    d->joined.emptyPDF();
}

PdfJoin::~PdfJoin() = default;

int PdfJoin::addFile(const QString &path, int pages)
{
    if (d->failed)
        return -1;
    try {
        auto input = std::make_unique<QPDF>();
        input->setSuppressWarnings(true);
        // A damaged part is an error, not something to piece together with pages missing.
        input->setAttemptRecovery(false);
        input->processFile(QFile::encodeName(path).constData());
        std::vector<QPDFPageObjectHelper> found = QPDFPageDocumentHelper(*input).getAllPages();
        // A part read back with other pages than were written would drop or add pages silently.
        if (found.size() != size_t(pages))
            throw std::runtime_error(QFile::encodeName(path).toStdString() + " has " + std::to_string(found.size())
                + " pages instead of " + std::to_string(pages));
        if (d->inputs.empty()) {
            QPDFObjectHandle info = input->getTrailer().getKey("/Info");
            // copyForeignObject takes only indirect objects, so an information dictionary written
            // directly into the trailer is not carried over.
            if (info.isIndirect())
                d->joined.getTrailer().replaceKey("/Info", d->joined.copyForeignObject(info));
        }
        d->inputs.push_back({std::move(input), std::move(found)});
    } catch (const std::exception &e) {
        qWarning("pdf: cannot join the parts of the export: %s", e.what());
        d->failed = true;
        return -1;
    }
    // Numbers count from 0 in the order of successful calls: the first file gets 0, the second 1.
    return int(d->inputs.size()) - 1;
}

bool PdfJoin::addPage(int file, int page)
{
    if (d->failed)
        return false;
    try {
        // The signs are tested before the casts, since -1 as size_t would become a huge index. The
        // message counts from 1, so page 0 of file 0 is reported as page 1 in part 1.
        if (file < 0 || size_t(file) >= d->inputs.size() || page < 0
            || size_t(page) >= d->inputs[size_t(file)].pages.size())
            throw std::runtime_error("no page " + std::to_string(page + 1) + " in part " + std::to_string(file + 1));
        // The false argument appends the page at the end instead of putting it first.
        QPDFPageDocumentHelper(d->joined).addPage(d->inputs[size_t(file)].pages[size_t(page)], false);
    } catch (const std::exception &e) {
        qWarning("pdf: cannot join the parts of the export: %s", e.what());
        d->failed = true;
        return false;
    }
    return true;
}

bool PdfJoin::write(QIODevice *out)
{
    if (d->failed || d->inputs.empty() || !out)
        return false;
    try {
        DevicePipeline pipeline(out);
        QPDFWriter writer(d->joined);
        writer.setOutputPipeline(&pipeline);
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
    } catch (const std::exception &e) {
        qWarning("pdf: cannot join the parts of the export: %s", e.what());
        return false;
    }
    return true;
}
