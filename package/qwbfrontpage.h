#ifndef QWBFRONTPAGE_H
#define QWBFRONTPAGE_H

#include "iwbfrontpage.h"
#include "qpagesource.h"

#include <QDomNode>

// The SVG file page<id>.svg of one page. Its tree stays in memory while the object lives; the
// file changes only through saveFile() or closeFile(true). A plain file is read through a compact
// tree until the first change, save or request for its stream, which turn it into a DOM.
class QWBFrontPage : public IWBFrontPage
{
public:
    // Loads the file, or creates it when it does not exist; a file that exists but cannot be
    // loaded is left alone and the page then has no file. Objects go under the root unless the
    // file has a foreground group.
    explicit QWBFrontPage(const QString &strPath);
    QWBFrontPage();

    bool saveFile() override;
    void release() override;
    void closeFile(bool bSave) override;
    QXmlStream *getXmlStream() override;
    bool getPageFormat(PageFormat &format) override;
    bool setPageFormat(PageFormat format) override;
    bool getPageSize(QSize &size) override;
    bool setPageSize(QSize size) override;
    bool getPageTitle(QString &strTitle) override;
    bool setPageTitle(const QString &strTitle) override;
    bool getPageBgColor(QColor &color) override;
    bool setPageBgColor(QColor color) override;
    bool getPageBgTempl(QString &strPath, QSize &size) override;
    bool setPageBgTempl(const QString &strPath, QSize &size) override;
    bool getPageGrid(tagPageGrid *pGrid) override;
    bool setPageGrid(tagPageGrid *pGrid) override;
    bool getPageMargin(int &nLeft, int &nTop, int &nRight, int &nBottom) override;
    bool setPageMargin(int nLeft, int nTop, int nRight, int nBottom) override;
    bool getMaxGraphicId(int &nId) override;
    bool setMaxGraphicId(int nId) override;
    bool setForeground(bool bForeground) override;
    bool isFrontPage() override;
    bool newPageBg() override;
    IWBObject *getFirstWBObject() override;
    IWBObject *getNextWBObject() override;
    IWBObject *getWBObjectByName(const QString &strTag) override;
    bool clearAllWBObjects() override;
    IWBObject *newWBObject(const QString &strTag) override;
    bool getWBPageAttribute(const QString &strName, int &nValue) override;
    bool getWBPageAttribute(const QString &strName, float &fValue) override;
    bool getWBPageAttribute(const QString &strName, QString &strValue) override;
    bool setWBPageAttribute(const QString &strName, int nValue) override;
    bool setWBPageAttribute(const QString &strName, float fValue) override;
    bool setWBPageAttribute(const QString &strName, const QString &strValue) override;
    virtual ~QWBFrontPage();

    // Loads an existing page; objects added later go into a foreground group when the file has none.
    bool loadPageFile(const QString &strPath);
    // Makes a new page file holding an empty "svg" root; refuses a path that exists.
    bool createPageFile(const QString &strPath);
    // Something at the page's name that is no file (a link, a FIFO, a device) holds nothing the
    // program could read or keep: the page starts empty, bound to the name, and its save replaces
    // that thing. False, with nothing changed, for a plain file or a folder there.
    bool startOverOddFile(const QString &strPath);

private:
    enum class Make { IfMissing, Never };

    bool hasRoot() const;
    // Turns a compact page into its DOM; then whether the page has a root element.
    bool useDom();
    QXmlCompactTree::Node compactObjects();
    void resetNodes();
    QDomNode foregroundGroup(Make make);
    QDomNode objectsNode(Make make);
    QDomNode background(Make make);
    IWBObject *wrap(const QDomNode &node);
    IWBObject *wrap(QXmlCompactTree::Node node);

    QXmlStream *m_pXmlStream = nullptr;
    QDomNode m_rootNode;
    QDomNode m_objectsNode;
    QDomNode m_bgNode;
    QDomNode m_curNode;
    bool m_bForeground = false;
    // While the page is compact: the file's tree, and the compact m_objectsNode and m_curNode.
    QPageSource m_source;
    QXmlCompactTree::Node m_cObjects = QXmlCompactTree::kNull;
    QXmlCompactTree::Node m_cCur = QXmlCompactTree::kNull;
};

#endif // QWBFRONTPAGE_H
