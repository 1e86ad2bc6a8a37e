/*
 * Reads and writes one SVG page that is held either as a compact tree in m_source or as a DOM
 * behind m_pXmlStream. Getters ask m_source.isCompact() first and answer from that tree if they
 * can; setters and saving go through useDom(), which converts the page and carries over the object
 * container and the walk position. Drawing objects sit directly under the root or in a foreground
 * group, and are handed out as new QWBObject wrappers on whichever form is current. These wrappers
 * point into the page, so they must not be used once it is closed or released.
 */
#include "qwbfrontpage.h"

#include "qpropertytransfer.h"
#include "qwbobject.h"
#include "xmlfileopener.h"
#include "xmlstream/qxmlstream.h"

#include <QDomDocument>
#include <QFile>

#include <sys/stat.h>

namespace {

const QString kSvg = QStringLiteral("svg");
const QString kFrontClass = QStringLiteral("class");
const QString kForeground = QStringLiteral("foreground");
const QString kRect = QStringLiteral("rect");
const QString kGrid = QStringLiteral("grid");
const QString kTitle = QStringLiteral("title");
const QString kFill = QStringLiteral("fill");
const QString kStroke = QStringLiteral("stroke");
const QString kFrontOpacity = QStringLiteral("opacity");
const QString kStrokeWidth = QStringLiteral("stroke-width");
const QString kDashArray = QStringLiteral("stroke-dasharray");

} // namespace

// The order matters: load, then create, and only when both fail look for something odd at the
// path. If that fails too, the root node stays null and the setters return false.
QWBFrontPage::QWBFrontPage(const QString &strPath)
{
    // A plain file that cannot be read stays as it is: its bytes may be someone's page.
    if (!loadPageFile(strPath) && !createPageFile(strPath))
        startOverOddFile(strPath);
    // Overrides what loadPageFile() may have set: without a group in the file, new objects then go
    // under the root. An existing group is still used, because the load has already stored it as
    // the object container.
    m_bForeground = false;
}

bool QWBFrontPage::startOverOddFile(const QString &strPath)
{
    struct stat st;
    // lstat() looks at the name itself, so a symbolic link counts as odd even when it leads to a
    // plain file. A name that does not exist fails the call and is turned down here too.
    if (::lstat(QFile::encodeName(strPath).constData(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return false;
    closeFile(false);
    resetNodes();
    // The document comes from bytes in memory and not from the path, where reading a FIFO, for
    // example, could wait without end. The members get the stream only after its root has proved
    // to be an element.
    auto *pXmlStream = new QXmlStream;
    if (!pXmlStream->loadFromXmlBytes(strPath, QByteArrayLiteral("<?xml version='1.0'?><svg/>"))
        || !pXmlStream->getRootNode().isElement()) {
        XmlFileOpener::close(pXmlStream, false);
        return false;
    }
    m_pXmlStream = pXmlStream;
    m_rootNode = pXmlStream->getRootNode();
    qWarning("%s is no page file; the page written replaces it.", qPrintable(strPath));
    return true;
}

QWBFrontPage::QWBFrontPage() = default;

QWBFrontPage::~QWBFrontPage()
{
    closeFile(false);
}

bool QWBFrontPage::hasRoot() const
{
    return m_pXmlStream && m_rootNode.isElement();
}

// The gate from compact tree to DOM, which has to be passed before m_pXmlStream or the DOM nodes
// are used. Once the stream is set, a call is no more than the root test.
bool QWBFrontPage::useDom()
{
    // An object of the page may have made the DOM already.
    if (!m_pXmlStream && m_source.isLoaded()) {
        m_pXmlStream = m_source.takeDom();
        if (m_pXmlStream) {
            // The compact handles are translated into DOM nodes here. Without this, a page
            // converted in the middle of a walk, say by setPageTitle() between two
            // getNextWBObject() calls, would lose its place.
            m_rootNode = m_pXmlStream->getRootNode();
            m_objectsNode = m_source.domNode(m_cObjects);
            m_curNode = m_source.domNode(m_cCur);
        }
    }
    return hasRoot();
}

// Clears only the DOM side. The compact handles are reset in closeFile(), which is why loading and
// creating call both.
void QWBFrontPage::resetNodes()
{
    m_rootNode = QDomNode();
    m_objectsNode = QDomNode();
    m_bgNode = QDomNode();
    m_curNode = QDomNode();
}

// Tries the compact tree first and falls back to a DOM when the file cannot be loaded that way.
// Both paths apply the same rules: the root has to be named svg, and the child with class
// "foreground" becomes the object container.
bool QWBFrontPage::loadPageFile(const QString &strPath)
{
    closeFile(false);
    resetNodes();
    if (m_source.load(strPath)) {
        // Well-formed XML of another kind (an HTML file, say) is no page: unreadable like a damaged one.
        if (!m_source.tree().nameIs(m_source.tree().root(), kSvg)) {
            m_source.clear();
            return false;
        }
        m_cObjects = m_source.childByAttribute(m_source.tree().root(), kFrontClass, kForeground);
        // True means that the group is still missing and objectsNode(Make::IfMissing) has to make
        // it for the first new object. When the file has a group, m_cObjects already names it and
        // the flag is not needed.
        m_bForeground = m_cObjects == QXmlCompactTree::kNull;
        return true;
    }
    m_pXmlStream = XmlFileOpener::load(strPath, m_rootNode);
    if (!m_pXmlStream)
        return false;
    if (!m_rootNode.isElement() || m_rootNode.nodeName() != kSvg) {
        XmlFileOpener::close(m_pXmlStream, false);
        resetNodes();
        return false;
    }
    m_objectsNode = m_pXmlStream->getChildNodeByAttribute(m_rootNode, kFrontClass, kForeground);
    m_bForeground = m_objectsNode.isNull();
    return true;
}

bool QWBFrontPage::createPageFile(const QString &strPath)
{
    closeFile(false);
    resetNodes();
    m_pXmlStream = XmlFileOpener::create(strPath, QStringLiteral("svg"), m_rootNode);
    if (!m_pXmlStream)
        return false;
    // Written once more so that the file counts as open and is written back by closeFile(true).
    if (!m_pXmlStream->saveFile()) {
        closeFile(false);
        resetNodes();
        return false;
    }
    return true;
}

// Saving works on the DOM, so a page that was only read so far is converted first.
bool QWBFrontPage::saveFile()
{
    return useDom() && m_pXmlStream->saveFile();
}

// Closes without saving, so changes not yet written are lost. The page has to come from new, and
// the pointer is dead afterwards.
void QWBFrontPage::release()
{
    closeFile(false);
    delete this;
}

void QWBFrontPage::closeFile(bool bSave)
{
    // A compact page is written back as the DOM would write it.
    if (bSave)
        useDom();
    // This has to follow useDom(), which takes the DOM out of m_source; cleared first, a compact
    // page would have nothing left to write.
    m_source.clear();
    m_cObjects = QXmlCompactTree::kNull;
    m_cCur = QXmlCompactTree::kNull;
    XmlFileOpener::close(m_pXmlStream, bSave);
}

// The stream still belongs to the page, and closeFile() closes it, so callers must not keep the
// pointer beyond that. It is null when no page is loaded.
QXmlStream *QWBFrontPage::getXmlStream()
{
    useDom();
    return m_pXmlStream;
}

bool QWBFrontPage::getPageFormat(PageFormat &format)
{
    QString strText;
    if (m_source.isCompact()) {
        if (!m_source.attribute(m_source.tree().root(), QStringLiteral("format"), strText, QString()))
            return false;
    } else if (!useDom() || !m_pXmlStream->getNodeAttribute(m_rootNode, QStringLiteral("format"), strText, QString())) {
        return false;
    }
    return QPropertyTransfer::pageFormat2FormatID(strText, format);
}

bool QWBFrontPage::setPageFormat(PageFormat format)
{
    QString strText;
    QPropertyTransfer::formatID2PageFormat(format, strText);
    return setWBPageAttribute(QStringLiteral("format"), strText);
}

// The results of the reads are ignored in favour of the defaults: a root with only width="800" is
// reported as 800 by 768. True says just that a page is loaded.
bool QWBFrontPage::getPageSize(QSize &size)
{
    if (m_source.isCompact()) {
        int nWidth = 0, nHeight = 0;
        m_source.attribute(m_source.tree().root(), QStringLiteral("width"), nWidth, 1024);
        m_source.attribute(m_source.tree().root(), QStringLiteral("height"), nHeight, 768);
        size = QSize(nWidth, nHeight);
        return true;
    }
    if (!useDom())
        return false;
    int nWidth = 0, nHeight = 0;
    m_pXmlStream->getNodeAttribute(m_rootNode, QStringLiteral("width"), nWidth, 1024);
    m_pXmlStream->getNodeAttribute(m_rootNode, QStringLiteral("height"), nHeight, 768);
    size = QSize(nWidth, nHeight);
    return true;
}

bool QWBFrontPage::setPageSize(QSize size)
{
    return setWBPageAttribute(QStringLiteral("width"), size.width())
        && setWBPageAttribute(QStringLiteral("height"), size.height());
}

// A title element without text counts as no title: the result is false, but strTitle has been
// overwritten by then.
bool QWBFrontPage::getPageTitle(QString &strTitle)
{
    if (m_source.isCompact()) {
        const auto title = m_source.childByName(m_source.tree().root(), kTitle);
        if (title == QXmlCompactTree::kNull)
            return false;
        strTitle = m_source.stringValue(title);
        return !strTitle.isEmpty();
    }
    if (!useDom())
        return false;
    const QDomNode title = m_pXmlStream->getChildNodeByNodename(m_rootNode, kTitle);
    if (title.isNull())
        return false;
    strTitle = m_pXmlStream->getNodeStringValue(title);
    return !strTitle.isEmpty();
}

bool QWBFrontPage::setPageTitle(const QString &strTitle)
{
    if (!useDom())
        return false;
    QDomNode title = m_pXmlStream->getChildNodeByNodename(m_rootNode, kTitle);
    if (title.isNull())
        title = m_pXmlStream->newChildNode(m_rootNode, kTitle, QString());
    if (title.isNull())
        return false;
    // Readers drop text of nothing but blanks (" " as well as U+3000), and a page without its title
    // cannot be read: such a title is kept in a CDATA section, which they read back whole.
    const bool blank = !strTitle.isEmpty() && strTitle.trimmed().isEmpty();
    const QDomNode child = title.firstChild();
    // The kind of node has to fit the title. Going from "Intro" to a title of two blanks swaps the
    // text node for a CDATA section, and going back swaps it again; setNodeValue() is enough only
    // when the kind stays the same.
    if (child.isNull() || blank != child.isCDATASection()) {
        QDomDocument doc = title.ownerDocument();
        const QDomNode text
            = blank ? QDomNode(doc.createCDATASection(strTitle)) : QDomNode(doc.createTextNode(strTitle));
        // appendChild() and replaceChild() return a null node when they fail.
        return child.isNull() ? !title.appendChild(text).isNull() : !title.replaceChild(text, child).isNull();
    }
    return m_pXmlStream->setNodeValue(title, strTitle);
}

// Needs the DOM, so callers run useDom() first. Getters pass Make::Never, as reading must not add
// an element to the page. A new rect covers the whole page but gets no fill here, and
// getPageBgColor() reports such a rect as white.
QDomNode QWBFrontPage::background(Make make)
{
    QDomNode bg = m_pXmlStream->getChildNodeByNodename(m_rootNode, kRect);
    if (bg.isNull() && make == Make::IfMissing) {
        bg = m_pXmlStream->newChildNode(m_rootNode, kRect, QString());
        m_pXmlStream->setNodeAttribute(bg, QStringLiteral("x"), QStringLiteral("0"));
        m_pXmlStream->setNodeAttribute(bg, QStringLiteral("y"), QStringLiteral("0"));
        m_pXmlStream->setNodeAttribute(bg, QStringLiteral("width"), QStringLiteral("100%"));
        m_pXmlStream->setNodeAttribute(bg, QStringLiteral("height"), QStringLiteral("100%"));
    }
    return bg;
}

bool QWBFrontPage::getPageBgColor(QColor &color)
{
    if (m_source.isCompact()) {
        const auto bg = m_source.childByName(m_source.tree().root(), kRect);
        if (bg == QXmlCompactTree::kNull)
            return false;
        QString strFill;
        m_source.attribute(bg, kFill, strFill, QStringLiteral("#ffffff"));
        color = QColor(strFill);
        return true;
    }
    if (!useDom())
        return false;
    const QDomNode bg = background(Make::Never);
    if (bg.isNull())
        return false;
    QString strFill;
    m_pXmlStream->getNodeAttribute(bg, kFill, strFill, QStringLiteral("#ffffff"));
    color = QColor(strFill);
    return true;
}

bool QWBFrontPage::setPageBgColor(QColor color)
{
    if (!useDom())
        return false;
    const QDomNode bg = background(Make::IfMissing);
    // name() gives "#rrggbb" without alpha, so a translucent colour is stored as an opaque one.
    return !bg.isNull() && m_pXmlStream->setNodeAttribute(bg, kFill, color.name());
}

// The outputs are filled before the result is known: a rect without xlink:href gives false, yet
// size has been overwritten, with 0 by 0 if the image attributes are missing.
bool QWBFrontPage::getPageBgTempl(QString &strPath, QSize &size)
{
    if (m_source.isCompact()) {
        const auto bg = m_source.childByName(m_source.tree().root(), kRect);
        if (bg == QXmlCompactTree::kNull)
            return false;
        int nWidth = 0, nHeight = 0;
        m_source.attribute(bg, QStringLiteral("image-width"), nWidth, 0);
        m_source.attribute(bg, QStringLiteral("image-height"), nHeight, 0);
        size = QSize(nWidth, nHeight);
        m_source.attribute(bg, QStringLiteral("xlink:href"), strPath, QString());
        return !strPath.isEmpty();
    }
    if (!useDom())
        return false;
    const QDomNode bg = background(Make::Never);
    if (bg.isNull())
        return false;
    int nWidth = 0, nHeight = 0;
    m_pXmlStream->getNodeAttribute(bg, QStringLiteral("image-width"), nWidth, 0);
    m_pXmlStream->getNodeAttribute(bg, QStringLiteral("image-height"), nHeight, 0);
    size = QSize(nWidth, nHeight);
    m_pXmlStream->getNodeAttribute(bg, QStringLiteral("xlink:href"), strPath, QString());
    return !strPath.isEmpty();
}

bool QWBFrontPage::setPageBgTempl(const QString &strPath, QSize &size)
{
    if (!useDom())
        return false;
    const QDomNode bg = background(Make::IfMissing);
    if (bg.isNull())
        return false;
    // isNull() is true only for 0 by 0, so passing that size keeps the image size stored earlier.
    // A default QSize is -1 by -1 and would be written.
    if (!size.isNull()) {
        m_pXmlStream->setNodeAttribute(bg, QStringLiteral("image-width"), size.width());
        m_pXmlStream->setNodeAttribute(bg, QStringLiteral("image-height"), size.height());
    }
    // The xlink prefix is declared on the rect itself, so the next attribute does not depend on
    // what the root declares.
    m_pXmlStream->setNodeAttribute(bg, QStringLiteral("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
    m_pXmlStream->setNodeAttribute(bg, QStringLiteral("xlink:href"), strPath);
    return true;
}

namespace {

// The grid of a page, read through reader (the page's QXmlStream or its compact source) from grid.
template<typename Reader, typename Node> void readGrid(const Reader &reader, const Node &grid, tagPageGrid *pGrid)
{
    reader.getNodeAttribute(grid, QStringLiteral("grid-horizontal"), pGrid->nHorizontal, 0);
    reader.getNodeAttribute(grid, QStringLiteral("grid-vertical"), pGrid->nVertical, 0);
    QString strStroke;
    // Without a stroke attribute the caller's colour stays as it was. An empty one gives opaque
    // black and opacity is not read, while "#ff0000" with an opacity of 0.5 gives half transparent
    // red.
    if (reader.getNodeAttribute(grid, kStroke, strStroke, QString())) {
        if (strStroke.isEmpty()) {
            pGrid->color = QColor(Qt::black);
        } else {
            float fAlpha = 1.0f;
            reader.getNodeAttribute(grid, kFrontOpacity, fAlpha, 1.0f);
            pGrid->color = QColor(strStroke);
            pGrid->color.setAlphaF(fAlpha);
        }
    }
    reader.getNodeAttribute(grid, kStrokeWidth, pGrid->fWidth, 1.0f);
    QString strDash;
    reader.getNodeAttribute(grid, kDashArray, strDash, QString());
    // A solid line stands unless dashSvg2Qt() sets another style.
    Qt::PenStyle style = Qt::SolidLine;
    QPropertyTransfer::dashSvg2Qt(strDash, style);
    pGrid->nPenStyle = style;
}

// QPageSource's reads under QXmlStream's names, for readers written once for both.
struct CompactReader
{
    // Only borrowed: the reader is a temporary that lives for one readGrid() call.
    const QPageSource &source;
    template<typename T, typename D>
    bool getNodeAttribute(QXmlCompactTree::Node node, const QString &name, T &out, const D &defaultValue) const
    {
        // The default is brought to the type of the output first, so that both arguments pick the
        // same overload of attribute().
        return source.attribute(node, name, out, T(defaultValue));
    }
};

} // namespace

// bVisible is not filled in. The result itself tells whether there is a grid, because
// setPageGrid() stores an invisible one as no element at all.
bool QWBFrontPage::getPageGrid(tagPageGrid *pGrid)
{
    if (!pGrid)
        return false;
    if (m_source.isCompact()) {
        const auto grid = m_source.childByName(m_source.tree().root(), kGrid);
        if (grid == QXmlCompactTree::kNull)
            return false;
        readGrid(CompactReader {m_source}, grid, pGrid);
        return true;
    }
    if (!useDom())
        return false;
    const QDomNode grid = m_pXmlStream->getChildNodeByNodename(m_rootNode, kGrid);
    if (grid.isNull())
        return false;
    readGrid(*m_pXmlStream, grid, pGrid);
    return true;
}

bool QWBFrontPage::setPageGrid(tagPageGrid *pGrid)
{
    if (!pGrid || !useDom())
        return false;
    QDomNode grid = m_pXmlStream->getChildNodeByNodename(m_rootNode, kGrid);
    if (grid.isNull())
        grid = m_pXmlStream->newChildNode(m_rootNode, kGrid, QString());
    if (grid.isNull())
        return false;
    // Hiding the grid removes its element together with its spacing, colour and dashes, so showing
    // it again needs a fully filled pGrid.
    if (!pGrid->bVisible) {
        m_pXmlStream->removeNode(grid);
        return true;
    }
    m_pXmlStream->setNodeAttribute(grid, QStringLiteral("grid-horizontal"), pGrid->nHorizontal);
    m_pXmlStream->setNodeAttribute(grid, QStringLiteral("grid-vertical"), pGrid->nVertical);
    m_pXmlStream->setNodeAttribute(grid, kStroke, pGrid->color.name());
    // Alpha needs an attribute of its own because color.name() leaves it out; readGrid() joins the
    // two again.
    m_pXmlStream->setNodeAttribute(grid, kFrontOpacity, float(pGrid->color.alphaF()));
    m_pXmlStream->setNodeAttribute(grid, kStrokeWidth, pGrid->fWidth);
    QString strDash;
    // The dash helper takes a whole number as width: 2.5 goes in as 2, while stroke-width keeps
    // 2.5.
    QPropertyTransfer::dashQt2Svg(Qt::PenStyle(pGrid->nPenStyle), int(pGrid->fWidth), strDash);
    m_pXmlStream->setNodeAttribute(grid, kDashArray, strDash);
    return true;
}

// The single results are ignored, so a margin missing from the file reads as 0 and the call still
// gives true.
bool QWBFrontPage::getPageMargin(int &nLeft, int &nTop, int &nRight, int &nBottom)
{
    if (!m_source.isCompact() && !useDom())
        return false;
    getWBPageAttribute(QStringLiteral("left-margin"), nLeft);
    getWBPageAttribute(QStringLiteral("top-margin"), nTop);
    getWBPageAttribute(QStringLiteral("right-margin"), nRight);
    getWBPageAttribute(QStringLiteral("bottom-margin"), nBottom);
    return true;
}

// The chain stops at the first write that fails, and margins written before it keep their new
// values.
bool QWBFrontPage::setPageMargin(int nLeft, int nTop, int nRight, int nBottom)
{
    return setWBPageAttribute(QStringLiteral("left-margin"), nLeft)
        && setWBPageAttribute(QStringLiteral("top-margin"), nTop)
        && setWBPageAttribute(QStringLiteral("right-margin"), nRight)
        && setWBPageAttribute(QStringLiteral("bottom-margin"), nBottom);
}

bool QWBFrontPage::getMaxGraphicId(int &nId)
{
    return getWBPageAttribute(QStringLiteral("max-gid"), nId);
}

bool QWBFrontPage::setMaxGraphicId(int nId)
{
    return setWBPageAttribute(QStringLiteral("max-gid"), nId);
}

// The group is recognised by its class attribute and not by its tag, so the attribute has to be
// set right after the node is made; without it the next lookup would miss the group and make a
// second one.
QDomNode QWBFrontPage::foregroundGroup(Make make)
{
    QDomNode group = m_pXmlStream->getChildNodeByAttribute(m_rootNode, kFrontClass, kForeground);
    if (group.isNull() && make == Make::IfMissing) {
        group = m_pXmlStream->newChildNode(m_rootNode, QStringLiteral("g"), QString());
        m_pXmlStream->setNodeAttribute(group, kFrontClass, kForeground);
    }
    return group;
}

// The container is looked up once and then kept, but a null result is not final. On a loaded page
// without a group, getFirstWBObject() finds nothing here with Make::Never, and a later
// newWBObject() can still make the group.
QDomNode QWBFrontPage::objectsNode(Make make)
{
    if (m_objectsNode.isNull())
        m_objectsNode = m_bForeground ? foregroundGroup(make) : m_rootNode;
    return m_objectsNode;
}

bool QWBFrontPage::setForeground(bool bForeground)
{
    if (!useDom())
        return false;
    if (bForeground) {
        const QDomNode group = foregroundGroup(Make::IfMissing);
        if (group.isNull())
            return false;
        // Stored at once, replacing a container remembered earlier; objectsNode() would otherwise
        // go on returning the old one.
        m_objectsNode = group;
        m_bForeground = true;
        return true;
    }
    // The group goes with every object in it; later objects go directly under the root.
    const QDomNode group = foregroundGroup(Make::Never);
    if (!group.isNull())
        m_pXmlStream->removeNode(group);
    // Left null and not set to the root: with the flag now false, objectsNode() fills in the root
    // at its next call.
    m_objectsNode = QDomNode();
    m_bForeground = false;
    return true;
}

bool QWBFrontPage::isFrontPage()
{
    if (m_source.isCompact())
        return m_cObjects != QXmlCompactTree::kNull;
    return !m_objectsNode.isNull();
}

bool QWBFrontPage::newPageBg()
{
    if (!useDom())
        return false;
    m_bgNode = m_pXmlStream->newChildNode(m_rootNode, kRect, QString());
    return !m_bgNode.isNull();
}

// A null node becomes a null pointer, which is how callers see the end of a walk. Otherwise the
// caller owns the wrapper.
IWBObject *QWBFrontPage::wrap(const QDomNode &node)
{
    return node.isNull() ? nullptr : new QWBObject(m_pXmlStream, node);
}

IWBObject *QWBFrontPage::wrap(QXmlCompactTree::Node node)
{
    // This wrapper keeps the address of the m_source member, so it cannot outlive the page.
    return node == QXmlCompactTree::kNull ? nullptr : new QWBObject(&m_source, node);
}

// objectsNode(Make::Never) of a compact page.
QXmlCompactTree::Node QWBFrontPage::compactObjects()
{
    if (m_cObjects == QXmlCompactTree::kNull) {
        const auto root = m_source.tree().root();
        m_cObjects = m_bForeground ? m_source.childByAttribute(root, kFrontClass, kForeground) : root;
    }
    return m_cObjects;
}

IWBObject *QWBFrontPage::getFirstWBObject()
{
    if (m_source.isCompact()) {
        const auto objects = compactObjects();
        if (objects == QXmlCompactTree::kNull)
            return nullptr;
        m_cCur = m_source.tree().firstChild(objects);
        return wrap(m_cCur);
    }
    if (!useDom())
        return nullptr;
    // A walk must not add a group to a page that is only being read, hence Make::Never.
    const QDomNode objects = objectsNode(Make::Never);
    if (objects.isNull())
        return nullptr;
    m_curNode = m_pXmlStream->getFirstChildNode(objects);
    return wrap(m_curNode);
}

IWBObject *QWBFrontPage::getNextWBObject()
{
    if (m_source.isCompact()) {
        // Null stands for a walk not started or already finished, so further calls keep giving a
        // null pointer.
        if (m_cCur == QXmlCompactTree::kNull)
            return nullptr;
        m_cCur = m_source.tree().nextSibling(m_cCur);
        return wrap(m_cCur);
    }
    if (!useDom() || m_curNode.isNull())
        return nullptr;
    m_curNode = m_pXmlStream->getNextNode(m_curNode);
    return wrap(m_curNode);
}

IWBObject *QWBFrontPage::getWBObjectByName(const QString &strTag)
{
    if (m_source.isCompact()) {
        if (m_cObjects == QXmlCompactTree::kNull)
            return nullptr;
        return wrap(m_source.childByName(m_cObjects, strTag));
    }
    if (!useDom() || m_objectsNode.isNull())
        return nullptr;
    return wrap(m_pXmlStream->getChildNodeByNodename(m_objectsNode, strTag));
}

bool QWBFrontPage::clearAllWBObjects()
{
    // A page read only so far is rewritten: its objects are never made into DOM nodes.
    if (!m_pXmlStream && m_source.isCompact()) {
        const auto objects = compactObjects();
        if (objects == QXmlCompactTree::kNull) {
            useDom();
            return false;
        }
        // Builds the DOM with this container already emptied. The same compact handle then gives
        // the container's DOM node, so objects can be added to it straight away.
        m_pXmlStream = m_source.takeDomEmptying(objects);
        if (!m_pXmlStream)
            return false;
        m_rootNode = m_pXmlStream->getRootNode();
        m_objectsNode = m_source.domNode(objects);
        // useDom() would have carried the old position over, but the object it named is gone, so
        // the walk ends here.
        m_curNode = QDomNode();
        return hasRoot() && !m_objectsNode.isNull();
    }
    if (!useDom())
        return false;
    const QDomNode objects = objectsNode(Make::Never);
    if (objects.isNull())
        return false;
    m_pXmlStream->removeAllChildNotes(objects);
    m_curNode = QDomNode();
    return true;
}

IWBObject *QWBFrontPage::newWBObject(const QString &strTag)
{
    if (!useDom())
        return nullptr;
    const QDomNode objects = objectsNode(Make::IfMissing);
    if (objects.isNull())
        return nullptr;
    const QDomNode node = m_pXmlStream->newChildNode(objects, strTag, QString());
    if (node.isNull())
        return nullptr;
    // The new object becomes the walk position, so a walk in progress is lost and
    // getNextWBObject() goes on from here. QWBCmd::newChild() leaves its position alone.
    m_curNode = node;
    return wrap(m_curNode);
}

// Reads the compact tree as it is, without forcing a DOM. The default of 0 is what lets
// getPageMargin() do without the result.
bool QWBFrontPage::getWBPageAttribute(const QString &strName, int &nValue)
{
    if (m_source.isCompact())
        return m_source.attribute(m_source.tree().root(), strName, nValue, 0);
    return useDom() && m_pXmlStream->getNodeAttribute(m_rootNode, strName, nValue, 0);
}

bool QWBFrontPage::getWBPageAttribute(const QString &strName, float &fValue)
{
    if (m_source.isCompact())
        return m_source.attribute(m_source.tree().root(), strName, fValue, 0.0f);
    return useDom() && m_pXmlStream->getNodeAttribute(m_rootNode, strName, fValue, 0.0f);
}

bool QWBFrontPage::getWBPageAttribute(const QString &strName, QString &strValue)
{
    if (m_source.isCompact())
        return m_source.attribute(m_source.tree().root(), strName, strValue, QString());
    return useDom() && m_pXmlStream->getNodeAttribute(m_rootNode, strName, strValue, QString());
}

bool QWBFrontPage::setWBPageAttribute(const QString &strName, int nValue)
{
    // useDom() has to stand first, because on a compact page it is the call that sets
    // m_pXmlStream; the other way round the pointer would still be null.
    return useDom() && m_pXmlStream->setNodeAttribute(m_rootNode, strName, nValue);
}

bool QWBFrontPage::setWBPageAttribute(const QString &strName, float fValue)
{
    return useDom() && m_pXmlStream->setNodeAttribute(m_rootNode, strName, fValue);
}

bool QWBFrontPage::setWBPageAttribute(const QString &strName, const QString &strValue)
{
    return useDom() && m_pXmlStream->setNodeAttribute(m_rootNode, strName, strValue);
}
