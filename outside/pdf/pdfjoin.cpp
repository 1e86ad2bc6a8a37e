#include "pdfjoin.h"

#include <QIODevice>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Hands what qpdf writes to the device; a short write stops the writer with an exception.
class DevicePipeline : public Pipeline
{
public:
    explicit DevicePipeline(QIODevice *device) : Pipeline("device", nullptr), m_pDevice(device) { }
    void write(unsigned char const *data, size_t len) override
    {
        if (m_pDevice->write(reinterpret_cast<const char *>(data), qint64(len)) != qint64(len))
            throw std::runtime_error(m_pDevice->errorString().toStdString());
    }
    void finish() override { }

private:
    QIODevice *m_pDevice;
};

} // namespace

bool joinPdfs(const QByteArrayList &parts, QIODevice *out)
{
    if (parts.isEmpty() || !out)
        return false;
    try {
        // The parts are read lazily while the output is written: they stay alive until then.
        std::vector<std::unique_ptr<QPDF>> inputs;
        QPDF joined;
        joined.emptyPDF();
        QPDFPageDocumentHelper joinedPages(joined);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            auto input = std::make_unique<QPDF>();
            input->setSuppressWarnings(true);
            input->processMemoryFile("part", parts.at(i).constData(), size_t(parts.at(i).size()));
            std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*input).getAllPages();
            // A part read back without its pages would drop them silently.
            if (pages.empty())
                throw std::runtime_error("a part has no pages");
            for (QPDFPageObjectHelper &page : pages)
                joinedPages.addPage(page, false);
            if (i == 0) {
                QPDFObjectHandle info = input->getTrailer().getKey("/Info");
                if (info.isIndirect())
                    joined.getTrailer().replaceKey("/Info", joined.copyForeignObject(info));
            }
            inputs.push_back(std::move(input));
        }
        DevicePipeline pipeline(out);
        QPDFWriter writer(joined);
        writer.setOutputPipeline(&pipeline);
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
    } catch (const std::exception &e) {
        qWarning("pdf: cannot join the parts of the export: %s", e.what());
        return false;
    }
    return true;
}
