/*
 * Manages the life of a QXmlStream: load() and create() hand the caller a heap stream with its
 * root node, or null and a cleared root once the failed stream has gone through close() unsaved.
 */
#include "xmlfileopener.h"

#include "xmlstream/qxmlstream.h"

namespace XmlFileOpener {

QXmlStream *load(const QString &strPath, QDomNode &root)
{
    auto *pXmlStream = new QXmlStream;
    if (pXmlStream->loadFromXmlFile(strPath)) {
        root = pXmlStream->getRootNode();
        if (root.isElement())
            return pXmlStream;
    }
    root = QDomNode();
    close(pXmlStream, false);
    return nullptr;
}

QXmlStream *create(const QString &strPath, const QString &strRootName, QDomNode &root)
{
    auto *pXmlStream = new QXmlStream;
    if (pXmlStream->createXmlFile(strPath, strRootName)) {
        root = pXmlStream->getRootNode();
        return pXmlStream;
    }
    root = QDomNode();
    close(pXmlStream, false);
    return nullptr;
}

void close(QXmlStream *&pXmlStream, bool bSave)
{
    if (!pXmlStream)
        return;
    pXmlStream->closeFile(bSave);
    delete pXmlStream;
    // Nulled through the reference, so a second close() returns at the check above.
    pXmlStream = nullptr;
}

} // namespace XmlFileOpener
