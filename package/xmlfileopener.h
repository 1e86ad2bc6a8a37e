#ifndef XMLFILEOPENER_H
#define XMLFILEOPENER_H

#include <QDomNode>
#include <QString>

class QXmlStream;

// Opening and closing the XML file that a page or record object owns. A file that cannot be
// opened never leaves a stream behind, so nothing can write it back by accident.
namespace XmlFileOpener {

// The stream of the loaded file and its root element; null when the file is missing, does not
// parse or has no root element.
QXmlStream *load(const QString &strPath, QDomNode &root);
// A new file holding only the declaration and an empty root element; null when the path exists
// or cannot be written.
QXmlStream *create(const QString &strPath, const QString &strRootName, QDomNode &root);
// Closes the file, writing it first when asked, and frees the stream.
void close(QXmlStream *&pXmlStream, bool bSave);

} // namespace XmlFileOpener

#endif // XMLFILEOPENER_H
