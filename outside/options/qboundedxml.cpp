#include "qboundedxml.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace BoundedXml {

Result read(const QString &path, int maxElements, QByteArray *content)
{
    content->clear();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return Missing;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return Unreadable;
    // The size is checked before reading, and the read stops at the bound should the file grow meanwhile.
    if (file.size() > kMaxBytes)
        return Damaged;
    *content = file.read(kMaxBytes + 1);
    if (content->size() > kMaxBytes || !withinBounds(*content, maxElements)) {
        content->clear();
        return Damaged;
    }
    return Read;
}

bool withinBounds(const QByteArray &content, int maxElements)
{
    QXmlStreamReader reader(content);
    int depth = 0;
    int elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxDepth || (maxElements > 0 && ++elements > maxElements))
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            // Entities could make a small file large inside the DOM.
            return false;
        default:
            break;
        }
    }
    return !reader.hasError();
}

} // namespace BoundedXml
