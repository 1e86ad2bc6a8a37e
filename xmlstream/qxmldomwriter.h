#ifndef KARVELO_XMLSTREAM_QXMLDOMWRITER_H
#define KARVELO_XMLSTREAM_QXMLDOMWRITER_H

#include <QString>

class QDomDocument;

// Writes a DOM document as text, character for character what QDomDocument::save writes with the
// same indent (attributes in the DOM's own order, its escapes, line breaks and empty-element
// forms), without a stream that flushes a line at a time. Documents holding anything our files
// never hold (comments, CDATA, entity references, a document type, namespaces, a declaration
// naming another encoding than UTF-8) are left to the DOM: the writer then answers false.
namespace QXmlDomWriter {

bool write(const QDomDocument &doc, int indent, QString &out);

} // namespace QXmlDomWriter

#endif // KARVELO_XMLSTREAM_QXMLDOMWRITER_H
