#ifndef KARVELO_XMLSTREAM_QXMLSTREAM_H
#define KARVELO_XMLSTREAM_QXMLSTREAM_H

#include <QDomDocument>
#include <QDomNode>
#include <QFile>
#include <QString>

#include "qxmlwritebatch.h"

// One XML document held as a DOM tree, bound either to a file on disk or to a text in memory.
//
// Every operation accepts a null node and then answers as the DOM does (null node, empty string, 0, no change).
// Edits change the tree in memory only. A file is written by createXmlFile (the new, empty document), saveFile,
// closeFile(true) and the destructor; the last two only while the file is "open", that is after a successful
// load or save. Every write goes to a temporary file that is renamed over the target, so a failed or interrupted
// write leaves the previous file whole.
class QXmlStream
{
public:
    QXmlStream();
    ~QXmlStream();

    QXmlStream(const QXmlStream &) = delete;
    QXmlStream &operator=(const QXmlStream &) = delete;

    // Document life cycle
    bool isReady() const;
    bool createXmlFile(const QString &path, const QString &rootName);
    bool loadFromXmlFile(const QString &path);
    // Binds path and parses bytes already read from it by readXmlFile, as loadFromXmlFile does.
    bool loadFromXmlBytes(const QString &path, const QByteArray &bytes);
    // The bytes loadFromXmlFile would parse (a file waiting in a batch included), read without a
    // message; false when the file is missing or cannot be opened for reading and writing.
    static bool readXmlFile(const QString &path, QByteArray &bytes);
    // The deepest element nesting a loaded document may have.
    static int maxDepth();
    bool setXmlFileName(const QString &path);
    bool reloadFile();
    bool saveFile();
    bool closeFile(bool save);
    QString &getXmlFileName();
    bool createXmlStream(const QString &rootName);
    bool loadFromXmlStream(const QString &text);
    QString &getXmlStream();

    // Navigation
    QDomNode getRootNode();
    bool isRootNode(QDomNode node);
    QDomNode getParentNode(QDomNode node);
    QDomNode getFirstChildNode(QDomNode node) const;
    QDomNode getLastChildNode(QDomNode node) const;
    QDomNode getNextNode(QDomNode node) const;
    QDomNode getPreviousNode(QDomNode node) const;
    QDomNode getChildNode(QDomNode node, const QString &name) const;
    QDomNode getChildNodeByNodename(QDomNode node, const QString &name) const;

    // Searches by attribute value; the search position stays on the node found
    QDomNode getFirstChildNode(QDomNode node, const QString &attr, const QString &value);
    QDomNode getLastChildNode(QDomNode node, const QString &attr, const QString &value);
    QDomNode getNextNode(QDomNode node, const QString &attr, const QString &value);
    QDomNode getPreviousNode(QDomNode node, const QString &attr, const QString &value);
    QDomNode getNextNode(
        QDomNode node, const QString &attr1, const QString &value1, const QString &attr2, const QString &value2);
    QDomNode getPreviousNode(
        QDomNode node, const QString &attr1, const QString &value1, const QString &attr2, const QString &value2);
    QDomNode getChildNodeByAttribute(QDomNode node, const QString &attr, const QString &value);
    QDomNode getChildNodeByAttribute(QDomNode node, const QString &attr, int value);
    QDomNode getChildNodeByAttribute(QDomNode node, const QString &attr, float value);

    int getChildNodesCount(QDomNode node) const;
    bool hadChildNodes(QDomNode node) const;
    bool isNullNode(QDomNode node) const;
    QString getNodeName(QDomNode node) const;

    // Editing the tree
    QDomNode newChildNode(QDomNode parent, const QString &name, const QString &text);
    bool removeNode(QDomNode node);
    bool removeChildNode(QDomNode node, const QString &name);
    bool removeAllChildNotes(QDomNode node);

    // Attributes; the bool of setNodeAttribute is accepted and ignored: an attribute is always created or replaced
    bool getNodeAttribute(QDomNode node, const QString &name, float &out, float defaultValue) const;
    bool getNodeAttribute(QDomNode node, const QString &name, int &out, int defaultValue) const;
    bool getNodeAttribute(QDomNode node, const QString &name, QString &out, const QString &defaultValue) const;
    bool setNodeAttribute(QDomNode node, const QString &name, float value, bool replace = true);
    bool setNodeAttribute(QDomNode node, const QString &name, int value, bool replace = true);
    bool setNodeAttribute(QDomNode node, const QString &name, const QString &value, bool replace = true);
    bool newNodeAttribute(QDomNode node, const QString &name, const QString &value);
    bool removeAttribute(QDomNode node, const QString &name);
    bool isNodeAttributeExist(QDomNode node, const QString &name) const;
    QString getNodeAttributeName(QDomNode node, int index);

    // Node values: the value of an element is that of its first child, normally its text
    bool setNodeValue(QDomNode node, const QString &value);
    bool setNodeValue(QDomNode node, float value);
    bool setNodeValue(QDomNode node, int value);
    bool hadNodeValue(QDomNode node) const;
    QString getNodeStringValue(QDomNode node) const;
    int getNodeIntValue(QDomNode node) const;
    float getNodeFloatValue(QDomNode node) const;
    bool removeNodeValue(QDomNode node);

private:
    enum class Direction { Forwards, Backwards };

    // Walks the siblings from start on; match tells which element ends the walk.
    template<typename Match> QDomNode search(QDomNode start, Direction direction, const Match &match);
    QByteArray fileBytes() const;
    // error: where given, the errno of the failed step (EEXIST: a new file's name was taken).
    bool writeDocument(const QString &path, QXmlWriteBatch::Target target = QXmlWriteBatch::Target::Replace,
        int *error = nullptr) const;

    QFile m_file;
    QString m_strFileName;
    bool m_bReady = false;
    QDomDocument m_doc;
    QString m_strBuffer;
    QDomNode m_rootNode;
    QDomNode m_parentNode;
    QDomNode m_searchNode;
    QString m_strAttrName;
    // Whether the bound file counts as open: it is then written back by closeFile(true) and the destructor.
    // The QFile itself is only opened while it is read.
    bool m_bOpen = false;
};

#endif // KARVELO_XMLSTREAM_QXMLSTREAM_H
