#include "qwbrecordpage.h"

#include "qwbcmd.h"
#include "xmlfileopener.h"
#include "xmlstream/qxmlcompacttree.h"
#include "xmlstream/qxmlstream.h"

namespace {

const QString kClass = QStringLiteral("class");

} // namespace

QWBRecordPage::QWBRecordPage(const QString &strPath)
{
    // The file is parsed at its first use: a save that replaces every record never parses them.
    if (QXmlStream::readXmlFile(strPath, m_pendingBytes))
        m_strPendingPath = strPath;
    else if (!loadRecPageFile(strPath))
        startEmpty(strPath);
}

// A file that cannot be read (damaged, or something else in its place) holds no records the
// program can keep: the object starts empty, bound to the file's name, and its save replaces
// whatever is there. Nothing is written before that save.
bool QWBRecordPage::startEmpty(const QString &strPath)
{
    if (createRecPageFile(strPath))
        return true;
    closeFile(false);
    m_curNode = QDomNode();
    auto *pXmlStream = new QXmlStream;
    if (!pXmlStream->loadFromXmlBytes(strPath, QByteArrayLiteral("<?xml version='1.0'?><record class=\"page\"/>"))
        || !pXmlStream->getRootNode().isElement()) {
        XmlFileOpener::close(pXmlStream, false);
        return false;
    }
    m_pXmlStream = pXmlStream;
    m_rootNode = pXmlStream->getRootNode();
    return true;
}

// What the constructor would have done with the file read at construction.
bool QWBRecordPage::parsePending(Records records, std::optional<bool> *pHadRecords)
{
    if (m_strPendingPath.isNull())
        return false;
    const QString strPath = m_strPendingPath;
    QByteArray bytes = m_pendingBytes;
    m_strPendingPath = QString();
    m_pendingBytes = QByteArray();
    if (records == Records::Dropped) {
        QXmlCompactTree tree;
        if (tree.parse(bytes, QXmlStream::maxDepth())) {
            if (pHadRecords)
                *pHadRecords = tree.firstChild(tree.root()) != QXmlCompactTree::kNull;
            bytes = tree.bytesWithoutContent(tree.root());
        }
    }
    auto *pXmlStream = new QXmlStream;
    if (pXmlStream->loadFromXmlBytes(strPath, bytes) && pXmlStream->getRootNode().isElement()) {
        m_pXmlStream = pXmlStream;
        m_rootNode = pXmlStream->getRootNode();
        m_curNode = QDomNode();
        return true;
    }
    XmlFileOpener::close(pXmlStream, false);
    startEmpty(strPath);
    return false;
}

QWBRecordPage::QWBRecordPage() = default;

QWBRecordPage::~QWBRecordPage()
{
    closeFile(false);
}

void QWBRecordPage::release()
{
    closeFile(false);
    delete this;
}

bool QWBRecordPage::hasRoot()
{
    parsePending(Records::Kept);
    return m_pXmlStream && m_rootNode.isElement();
}

bool QWBRecordPage::saveFile()
{
    parsePending(Records::Kept);
    return m_pXmlStream && m_pXmlStream->saveFile();
}

void QWBRecordPage::closeFile(bool bSave)
{
    if (bSave)
        parsePending(Records::Kept);
    m_strPendingPath = QString();
    m_pendingBytes = QByteArray();
    XmlFileOpener::close(m_pXmlStream, bSave);
}

bool QWBRecordPage::loadRecPageFile(const QString &strPath)
{
    closeFile(false);
    m_curNode = QDomNode();
    m_pXmlStream = XmlFileOpener::load(strPath, m_rootNode);
    return m_pXmlStream != nullptr;
}

bool QWBRecordPage::createRecPageFile(const QString &strPath)
{
    closeFile(false);
    m_curNode = QDomNode();
    m_pXmlStream = XmlFileOpener::create(strPath, QStringLiteral("record"), m_rootNode);
    if (!m_pXmlStream)
        return false;
    // Reaches the file with the first save, like every other change.
    m_pXmlStream->setNodeAttribute(m_rootNode, kClass, QStringLiteral("page"));
    return true;
}

bool QWBRecordPage::setClass(QString strClass)
{
    return setWBPageAttribute(kClass, strClass);
}

bool QWBRecordPage::getClass(QString &strClass)
{
    return getWBPageAttribute(kClass, strClass);
}

bool QWBRecordPage::clearAllCmdRecords()
{
    // Every record is about to be replaced: they are not parsed. Without a plain text to cut
    // them from, they are parsed and removed.
    std::optional<bool> hadRecords;
    if (parsePending(Records::Dropped, &hadRecords) && hadRecords.has_value()) {
        m_curNode = QDomNode();
        // As for a DOM: false when there was nothing to remove.
        return *hadRecords;
    }
    if (!hasRoot())
        return false;
    m_curNode = QDomNode();
    return m_pXmlStream->removeAllChildNotes(m_rootNode);
}

IWBCmd *QWBRecordPage::wrap(const QDomNode &node)
{
    return node.isNull() ? nullptr : new QWBCmd(m_pXmlStream, node);
}

IWBCmd *QWBRecordPage::getFirstWBCmd()
{
    if (!hasRoot())
        return nullptr;
    m_curNode = m_pXmlStream->getFirstChildNode(m_rootNode);
    return wrap(m_curNode);
}

IWBCmd *QWBRecordPage::getNextWBCmd()
{
    if (!hasRoot() || m_curNode.isNull())
        return nullptr;
    m_curNode = m_pXmlStream->getNextNode(m_curNode);
    return wrap(m_curNode);
}

IWBCmd *QWBRecordPage::newWBCmd(const QString &strName)
{
    if (!hasRoot())
        return nullptr;
    const QDomNode node = m_pXmlStream->newChildNode(m_rootNode, strName, QString());
    if (node.isNull())
        return nullptr;
    m_curNode = node;
    return wrap(m_curNode);
}

bool QWBRecordPage::getWBPageAttribute(const QString &strName, int &nValue)
{
    nValue = 0;
    if (!hasRoot())
        return false;
    return m_pXmlStream->getNodeAttribute(m_rootNode, strName, nValue, 0);
}

bool QWBRecordPage::getWBPageAttribute(const QString &strName, float &fValue)
{
    fValue = 0.0f;
    if (!hasRoot())
        return false;
    return m_pXmlStream->getNodeAttribute(m_rootNode, strName, fValue, 0.0f);
}

bool QWBRecordPage::getWBPageAttribute(const QString &strName, QString &strValue)
{
    strValue.clear();
    if (!hasRoot())
        return false;
    return m_pXmlStream->getNodeAttribute(m_rootNode, strName, strValue, QString());
}

bool QWBRecordPage::setWBPageAttribute(const QString &strName, int nValue)
{
    return hasRoot() && m_pXmlStream->setNodeAttribute(m_rootNode, strName, nValue);
}

bool QWBRecordPage::setWBPageAttribute(const QString &strName, float fValue)
{
    return hasRoot() && m_pXmlStream->setNodeAttribute(m_rootNode, strName, fValue);
}

bool QWBRecordPage::setWBPageAttribute(const QString &strName, const QString &strValue)
{
    return hasRoot() && m_pXmlStream->setNodeAttribute(m_rootNode, strName, strValue);
}
