#include "qxmlstream.h"

#include "plainfile.h"
#include "qxmldomwriter.h"
#include "qxmlwritebatch.h"
#include "replacingsave.h"
#include "xmlnumbers.h"

#include <QTextStream>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <string>

namespace {

// Written files indent each level by 4 spaces; getXmlStream's text by 1.
const int kFileIndent = 4;
const int kTextIndent = 1;

// Qt's DOM writes a tree back recursively, so a document nested thousands deep would overflow the stack at its
// next save. Real pages and settings nest a few levels; anything deeper than this is damaged.
const int kMaxDepth = 256;

// The first c in [p, end), or end; memchr for bytes.
template<typename Char> const Char *findChar(const Char *p, const Char *end, Char c)
{
    const Char *found = std::char_traits<Char>::find(p, size_t(end - p), c);
    return found ? found : end;
}

// The deepest element nesting in a document's markup, found without building a tree (the DOM parser is slow on
// deep documents too). Counting stops once limit is passed. Declarations are reported, since entities declared
// there can add nesting that the markup does not show. Malformed markup gives some count; the parser refuses it.
template<typename Char> int markupDepth(const Char *p, const Char *end, int limit, bool &hasDeclarations)
{
    const auto startsWith = [&end](const Char *at, const char *text) {
        for (; *text; ++at, ++text) {
            if (at == end || *at != Char(*text))
                return false;
        }
        return true;
    };
    // The position after the first occurrence of text, or end.
    const auto skipPast = [&](const Char *at, const char *text) {
        for (; at != end; ++at) {
            if (startsWith(at, text))
                return at + std::char_traits<char>::length(text);
        }
        return end;
    };
    int depth = 0;
    int deepest = 0;
    while ((p = findChar(p, end, Char('<'))) != end) {
        if (startsWith(p, "<!--")) {
            p = skipPast(p + 4, "-->");
        } else if (startsWith(p, "<![CDATA[")) {
            p = skipPast(p + 9, "]]>");
        } else if (startsWith(p, "<?")) {
            p = skipPast(p + 2, "?>");
        } else if (startsWith(p, "<!")) {
            hasDeclarations = true;
            // Up to the ">" that closes the declaration, past an internal subset in brackets.
            int brackets = 0;
            for (++p; p != end && (*p != Char('>') || brackets > 0); ++p) {
                if (*p == Char('['))
                    ++brackets;
                else if (*p == Char(']'))
                    --brackets;
            }
        } else if (startsWith(p, "</")) {
            --depth;
            p = skipPast(p + 2, ">");
        } else {
            // A start tag: quoted attribute values may hold ">" and "/", and are skipped whole.
            Char previous = 0;
            for (++p; p != end; ++p) {
                if (*p == Char('"') || *p == Char('\'')) {
                    p = findChar(p + 1, end, *p);
                    if (p == end)
                        break;
                } else if (*p == Char('>')) {
                    break;
                }
                previous = *p;
            }
            const bool empty = previous == Char('/');
            deepest = std::max(deepest, depth + 1);
            if (!empty)
                ++depth;
            if (deepest > limit)
                return deepest;
        }
    }
    return deepest;
}

// The deepest element nesting of a parsed tree, walked without recursion.
int treeDepth(const QDomDocument &doc, int limit)
{
    int depth = 0;
    int deepest = 0;
    QDomNode node = doc.firstChild();
    while (!node.isNull() && deepest <= limit) {
        if (node.isElement())
            deepest = std::max(deepest, depth + 1);
        if (node.hasChildNodes()) {
            node = node.firstChild();
            ++depth;
            continue;
        }
        while (!node.isNull() && node.nextSibling().isNull()) {
            node = node.parentNode();
            --depth;
            if (depth < 0)
                node.clear();
        }
        if (!node.isNull())
            node = node.nextSibling();
    }
    return deepest;
}

const char *charsOf(const QByteArray &text)
{
    return text.constData();
}

const char16_t *charsOf(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}

// Parses text into doc unless it is nested deeper than kMaxDepth; a refused text leaves doc empty.
template<typename Text> bool parseBounded(QDomDocument &doc, const Text &text)
{
    bool hasDeclarations = false;
    const auto *begin = charsOf(text);
    if (markupDepth(begin, begin + text.size(), kMaxDepth, hasDeclarations) > kMaxDepth) {
        doc = QDomDocument();
        return false;
    }
    if (!doc.setContent(text, false))
        return false;
    if (hasDeclarations && treeDepth(doc, kMaxDepth) > kMaxDepth) {
        doc = QDomDocument();
        return false;
    }
    return true;
}

auto hasValue(const QString &attr, const QString &value)
{
    return [&attr, &value](
               const QDomElement &element) { return element.hasAttribute(attr) && element.attribute(attr) == value; };
}

// out = the attribute's text converted by read, or defaultValue when the node has no such attribute.
template<typename T, typename Read>
bool readAttribute(const QDomNode &node, const QString &name, T &out, const T &defaultValue, Read read)
{
    out = defaultValue;
    const QDomElement element = node.toElement();
    if (!element.hasAttribute(name))
        return false;
    out = read(element.attribute(name));
    return true;
}

} // namespace

QXmlStream::QXmlStream() = default;

QXmlStream::~QXmlStream()
{
    closeFile(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Document life cycle

bool QXmlStream::isReady() const
{
    return m_bReady;
}

bool QXmlStream::createXmlFile(const QString &path, const QString &rootName)
{
    m_bOpen = false;
    m_strFileName = path;
    m_file.setFileName(path);
    if (m_file.exists() || !QXmlWriteBatch::pendingFile(path).isEmpty()) {
        qWarning("XML file had exist!");
        m_bReady = false;
        return false;
    }

    // Nothing appears under the name before the whole file is put in place, and only if the name is still free
    // then (in a batch: when the batch is put in place), so an existing file is never overwritten.
    m_doc.appendChild(m_doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0'")));
    m_doc.appendChild(m_doc.createElement(rootName));
    int error = 0;
    if (!writeDocument(path, QXmlWriteBatch::Target::New, &error)) {
        if (error == EEXIST)
            qWarning("XML file had exist!");
        else
            qWarning("open XML file error!");
        m_bReady = false;
        return false;
    }
    m_bReady = true;
    return true;
}

bool QXmlStream::loadFromXmlFile(const QString &path)
{
    // Binding the file to another path closes it without writing, as QFile::setFileName does.
    m_bOpen = false;
    m_file.setFileName(path);
    // A file written in a running batch is read from where its latest contents wait.
    const QString pending = QXmlWriteBatch::pendingFile(path);
    if (!m_file.exists() && pending.isEmpty())
        return false;

    m_strFileName = path;
    QByteArray bytes;
    if (!readXmlFile(path, bytes)) {
        qWarning("open XML file error!");
        m_bReady = false;
        return false;
    }

    if (!parseBounded(m_doc, bytes)) {
        qWarning("cann't load the xml file!");
        m_bReady = false;
        return false;
    }
    m_bOpen = true;
    m_bReady = true;
    return true;
}

bool QXmlStream::loadFromXmlBytes(const QString &path, const QByteArray &bytes)
{
    m_bOpen = false;
    m_file.setFileName(path);
    m_strFileName = path;
    if (!parseBounded(m_doc, bytes)) {
        qWarning("cann't load the xml file!");
        m_bReady = false;
        return false;
    }
    m_bOpen = true;
    m_bReady = true;
    return true;
}

bool QXmlStream::readXmlFile(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    const QString pending = QXmlWriteBatch::pendingFile(path);
    const QString file = pending.isEmpty() ? path : pending;
    // Only a plain file is read, never through a link and never waited on (a FIFO in a page's
    // place would hold the program for good). Opened for writing too, so that a file that could
    // not be written back is refused now rather than at save.
    QFile source;
    const PlainFile::Result opened = PlainFile::open(file, source, QIODevice::ReadWrite);
    if (opened != PlainFile::Result::Ok) {
        // Something put in the file's place is named; the callers tell of a file that is not there.
        if (opened == PlainFile::Result::NotPlain || opened == PlainFile::Result::Outside)
            qWarning("%s: %s; not read.", qPrintable(file), PlainFile::describe(opened));
        return false;
    }
    bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        bytes.clear();
        return false;
    }
    return true;
}

int QXmlStream::maxDepth()
{
    return kMaxDepth;
}

bool QXmlStream::setXmlFileName(const QString &path)
{
    m_bOpen = false;
    m_file.setFileName(path);
    m_strFileName = m_file.fileName();
    reloadFile();
    return true;
}

bool QXmlStream::reloadFile()
{
    m_bOpen = false;
    if (m_strFileName.isNull()) {
        qWarning("No file name specified");
        m_bReady = false;
        return false;
    }
    m_bReady = loadFromXmlFile(m_strFileName);
    return m_bReady;
}

bool QXmlStream::saveFile()
{
    m_bOpen = false;
    if (!writeDocument(m_file.fileName()))
        return false;
    m_bOpen = true;
    return true;
}

bool QXmlStream::closeFile(bool save)
{
    if (m_bOpen) {
        if (save)
            saveFile();
        m_bOpen = false;
    }
    return true;
}

QString &QXmlStream::getXmlFileName()
{
    m_strFileName = m_file.fileName();
    return m_strFileName;
}

bool QXmlStream::createXmlStream(const QString &rootName)
{
    m_doc.appendChild(m_doc.createElement(rootName));
    m_bReady = true;
    return true;
}

bool QXmlStream::loadFromXmlStream(const QString &text)
{
    if (!parseBounded(m_doc, text)) {
        qWarning("cann't load the xml Stream!");
        m_bReady = false;
        return false;
    }
    m_bReady = true;
    return true;
}

QString &QXmlStream::getXmlStream()
{
    if (!QXmlDomWriter::write(m_doc, kTextIndent, m_strBuffer))
        m_strBuffer = m_doc.toString(kTextIndent);
    return m_strBuffer;
}

// The whole document as the bytes of its file.
QByteArray QXmlStream::fileBytes() const
{
    QString text;
    if (QXmlDomWriter::write(m_doc, kFileIndent, text))
        return text.toUtf8();
    // What our own writer leaves to the DOM.
    QByteArray bytes;
    QTextStream stream(&bytes);
    m_doc.save(stream, kFileIndent);
    stream.flush();
    return bytes;
}

// The whole document goes to a temporary file beside the target that replaces it only once it is complete.
bool QXmlStream::writeDocument(const QString &path, QXmlWriteBatch::Target target, int *error) const
{
    const QByteArray bytes = fileBytes();
    const auto write = [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); };
    // In a batch the temporary file is synced and renamed with the others of its folder.
    if (QXmlWriteBatch::isBatched(path))
        return QXmlWriteBatch::stage(path, write, target);
    // A link at the name is replaced, never written through; the mode of a file replaced stays.
    ReplacingSave::File out(path, ReplacingSave::File::Permissions::KeepReplaced, DiskSync::Wait,
        target == QXmlWriteBatch::Target::New ? ReplacingSave::File::Placement::New
                                              : ReplacingSave::File::Placement::Replace);
    if (out.open() && write(*out.device()) && out.commit())
        return true;
    if (error)
        *error = out.error();
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Navigation

QDomNode QXmlStream::getRootNode()
{
    m_rootNode = m_doc.firstChild();
    if (!m_rootNode.isNull() && !m_rootNode.isElement())
        m_rootNode = m_rootNode.nextSibling();
    return m_rootNode;
}

bool QXmlStream::isRootNode(QDomNode node)
{
    return node == getRootNode();
}

QDomNode QXmlStream::getParentNode(QDomNode node)
{
    m_parentNode.clear();
    if (isRootNode(node))
        return m_parentNode;
    m_parentNode = node.parentNode();
    return m_parentNode;
}

QDomNode QXmlStream::getFirstChildNode(QDomNode node) const
{
    return node.firstChild();
}

QDomNode QXmlStream::getLastChildNode(QDomNode node) const
{
    return node.lastChild();
}

QDomNode QXmlStream::getNextNode(QDomNode node) const
{
    return node.nextSibling();
}

QDomNode QXmlStream::getPreviousNode(QDomNode node) const
{
    return node.previousSibling();
}

QDomNode QXmlStream::getChildNode(QDomNode node, const QString &name) const
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.toElement().tagName() == name)
            return child;
    }
    return QDomNode();
}

QDomNode QXmlStream::getChildNodeByNodename(QDomNode node, const QString &name) const
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == name)
            return child;
    }
    return QDomNode();
}

// ---------------------------------------------------------------------------------------------------------------
// Searches by attribute

template<typename Match> QDomNode QXmlStream::search(QDomNode start, Direction direction, const Match &match)
{
    for (m_searchNode = start; !m_searchNode.isNull(); m_searchNode
         = direction == Direction::Forwards ? m_searchNode.nextSibling() : m_searchNode.previousSibling()) {
        if (m_searchNode.isElement() && match(m_searchNode.toElement()))
            return m_searchNode;
    }
    m_searchNode.clear();
    return m_searchNode;
}

QDomNode QXmlStream::getFirstChildNode(QDomNode node, const QString &attr, const QString &value)
{
    return search(node.firstChild(), Direction::Forwards, hasValue(attr, value));
}

QDomNode QXmlStream::getLastChildNode(QDomNode node, const QString &attr, const QString &value)
{
    return search(node.lastChild(), Direction::Backwards, hasValue(attr, value));
}

QDomNode QXmlStream::getNextNode(QDomNode node, const QString &attr, const QString &value)
{
    return search(node.nextSibling(), Direction::Forwards, hasValue(attr, value));
}

QDomNode QXmlStream::getPreviousNode(QDomNode node, const QString &attr, const QString &value)
{
    return search(node.previousSibling(), Direction::Backwards, hasValue(attr, value));
}

QDomNode QXmlStream::getNextNode(
    QDomNode node, const QString &attr1, const QString &value1, const QString &attr2, const QString &value2)
{
    const auto first = hasValue(attr1, value1);
    const auto second = hasValue(attr2, value2);
    return search(node.nextSibling(), Direction::Forwards,
        [&](const QDomElement &element) { return first(element) && second(element); });
}

QDomNode QXmlStream::getPreviousNode(
    QDomNode node, const QString &attr1, const QString &value1, const QString &attr2, const QString &value2)
{
    const auto first = hasValue(attr1, value1);
    const auto second = hasValue(attr2, value2);
    return search(node.previousSibling(), Direction::Backwards,
        [&](const QDomElement &element) { return first(element) && second(element); });
}

QDomNode QXmlStream::getChildNodeByAttribute(QDomNode node, const QString &attr, const QString &value)
{
    return getFirstChildNode(node, attr, value);
}

QDomNode QXmlStream::getChildNodeByAttribute(QDomNode node, const QString &attr, int value)
{
    return search(node.firstChild(), Direction::Forwards, [&](const QDomElement &element) {
        return element.hasAttribute(attr) && element.attribute(attr).toInt() == value;
    });
}

QDomNode QXmlStream::getChildNodeByAttribute(QDomNode node, const QString &attr, float value)
{
    return search(node.firstChild(), Direction::Forwards, [&](const QDomElement &element) {
        return element.hasAttribute(attr) && element.attribute(attr).toFloat() == value;
    });
}

int QXmlStream::getChildNodesCount(QDomNode node) const
{
    return node.childNodes().count();
}

bool QXmlStream::hadChildNodes(QDomNode node) const
{
    return node.hasChildNodes();
}

bool QXmlStream::isNullNode(QDomNode node) const
{
    return node.isNull();
}

QString QXmlStream::getNodeName(QDomNode node) const
{
    return node.nodeName();
}

// ---------------------------------------------------------------------------------------------------------------
// Editing the tree

QDomNode QXmlStream::newChildNode(QDomNode parent, const QString &name, const QString &text)
{
    if (parent.isNull())
        return QDomNode();
    // The text child is added even when empty, so the element is written with an opening and a closing tag.
    QDomElement element = m_doc.createElement(name);
    element.appendChild(m_doc.createTextNode(text));
    parent.appendChild(element);
    return element;
}

bool QXmlStream::removeNode(QDomNode node)
{
    QDomNode parent = getParentNode(node);
    if (!parent.isNull())
        parent.removeChild(node);
    return true;
}

bool QXmlStream::removeChildNode(QDomNode node, const QString &name)
{
    if (!node.hasChildNodes())
        return false;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeName() == name) {
            node.removeChild(child);
            break;
        }
    }
    return true;
}

bool QXmlStream::removeAllChildNotes(QDomNode node)
{
    if (!node.hasChildNodes())
        return false;
    while (node.hasChildNodes())
        node.removeChild(node.firstChild());
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Attributes

bool QXmlStream::getNodeAttribute(QDomNode node, const QString &name, float &out, float defaultValue) const
{
    return readAttribute(node, name, out, defaultValue, [](const QString &text) { return text.toFloat(); });
}

bool QXmlStream::getNodeAttribute(QDomNode node, const QString &name, int &out, int defaultValue) const
{
    return readAttribute(node, name, out, defaultValue, [](const QString &text) { return text.toInt(); });
}

bool QXmlStream::getNodeAttribute(QDomNode node, const QString &name, QString &out, const QString &defaultValue) const
{
    return readAttribute(node, name, out, defaultValue, [](const QString &text) { return text; });
}

bool QXmlStream::setNodeAttribute(QDomNode node, const QString &name, float value, bool)
{
    // QDomElement::setAttribute(name, float) would write 8 significant digits ("0.39215687").
    node.toElement().setAttribute(name, xmlGeneral(value));
    return true;
}

bool QXmlStream::setNodeAttribute(QDomNode node, const QString &name, int value, bool)
{
    node.toElement().setAttribute(name, QString::number(value));
    return true;
}

bool QXmlStream::setNodeAttribute(QDomNode node, const QString &name, const QString &value, bool)
{
    node.toElement().setAttribute(name, value);
    return true;
}

bool QXmlStream::newNodeAttribute(QDomNode node, const QString &name, const QString &value)
{
    return setNodeAttribute(node, name, value, true);
}

bool QXmlStream::removeAttribute(QDomNode node, const QString &name)
{
    node.toElement().removeAttribute(name);
    return true;
}

bool QXmlStream::isNodeAttributeExist(QDomNode node, const QString &name) const
{
    return node.isElement() && node.toElement().hasAttribute(name);
}

QString QXmlStream::getNodeAttributeName(QDomNode node, int index)
{
    const QDomNamedNodeMap attributes = node.attributes();
    if (index >= 0 && index < attributes.count())
        m_strAttrName = attributes.item(index).nodeName();
    else
        m_strAttrName = QStringLiteral("");
    return m_strAttrName;
}

// ---------------------------------------------------------------------------------------------------------------
// Node values

bool QXmlStream::setNodeValue(QDomNode node, const QString &value)
{
    if (!node.isElement())
        return false;
    QDomNode child = node.firstChild();
    if (!child.isNull())
        child.setNodeValue(value);
    return true;
}

bool QXmlStream::setNodeValue(QDomNode node, float value)
{
    return setNodeValue(node, xmlFixed(value, 5));
}

bool QXmlStream::setNodeValue(QDomNode node, int value)
{
    return setNodeValue(node, QString::number(value));
}

bool QXmlStream::hadNodeValue(QDomNode node) const
{
    return !node.firstChild().nodeValue().isEmpty();
}

QString QXmlStream::getNodeStringValue(QDomNode node) const
{
    if (!hadNodeValue(node) || !node.isElement())
        return QString();
    return node.firstChild().nodeValue();
}

int QXmlStream::getNodeIntValue(QDomNode node) const
{
    return getNodeStringValue(node).toInt();
}

float QXmlStream::getNodeFloatValue(QDomNode node) const
{
    return getNodeStringValue(node).toFloat();
}

bool QXmlStream::removeNodeValue(QDomNode node)
{
    if (!hadNodeValue(node) || !node.isElement())
        return false;
    node.firstChild().setNodeValue(QString());
    return true;
}
