#ifndef QPAGESOURCE_H
#define QPAGESOURCE_H

#include "xmlstream/qxmlcompacttree.h"

#include <QDomNode>
#include <QList>

class QXmlStream;

// The XML of a page file while the page is only read: a compact tree of the file's bytes. The first
// change, save or request for the DOM parses the same bytes into a DOM bound to the file, and from
// then on the DOM is the page; every compact node then answers for its DOM node, so wrappers made
// before the change carry on where they were.
class QPageSource
{
public:
    QPageSource() = default;
    ~QPageSource();
    QPageSource(const QPageSource &) = delete;
    QPageSource &operator=(const QPageSource &) = delete;

    // Reads the file into the compact tree without a message; false when it is missing, cannot be
    // opened for writing back, or is not plain enough for the tree (the caller then loads the DOM).
    bool load(const QString &strPath);
    void clear();
    // Whether a file was loaded, and whether its reads still go to the compact tree.
    bool isLoaded() const;
    bool isCompact() const;
    const QXmlCompactTree &tree() const;
    // The DOM of the same bytes, made on the first call of either; null when there is nothing to make
    // it from. The page takes it over; until then the source owns it.
    QXmlStream *dom();
    QXmlStream *takeDom();
    // takeDom, with the content of the element emptied left out (its nodes then have no DOM node).
    QXmlStream *takeDomEmptying(QXmlCompactTree::Node emptied);
    // The DOM node of a compact node, once the DOM is made.
    QDomNode domNode(QXmlCompactTree::Node node) const;
    // Whether a DOM holds exactly the tree's nodes, none below emptied: the check every DOM made
    // here passes. Public so that DOMs no file can produce are tried too.
    bool pairsWith(const QDomNode &root, QXmlCompactTree::Node emptied = QXmlCompactTree::kNull) const;

    // The reads of QXmlStream on compact nodes, with the same answers: out is defaultValue and the
    // answer false when the element has no such attribute.
    bool attribute(QXmlCompactTree::Node node, const QString &name, QString &out, const QString &defaultValue) const;
    bool attribute(QXmlCompactTree::Node node, const QString &name, int &out, int defaultValue) const;
    bool attribute(QXmlCompactTree::Node node, const QString &name, float &out, float defaultValue) const;
    // The first child element named name, or with the attribute attr of value value.
    QXmlCompactTree::Node childByName(QXmlCompactTree::Node node, const QString &name) const;
    QXmlCompactTree::Node childByAttribute(QXmlCompactTree::Node node, const QString &attr, const QString &value) const;
    // The text of an element's first child, or a null string.
    QString stringValue(QXmlCompactTree::Node node) const;

private:
    QXmlStream *makeDom(QXmlCompactTree::Node emptied);
    // Whether the DOM holds exactly the tree's nodes, filling domNodes as it walks both.
    bool pairNodes(QDomNode dom, QXmlCompactTree::Node emptied, QList<QDomNode> &domNodes) const;
    bool sameNode(QXmlCompactTree::Node node, const QDomNode &dom) const;

    QString m_strPath;
    QByteArray m_bytes;
    QXmlCompactTree m_tree;
    bool m_bDom = false;
    QXmlStream *m_pDom = nullptr;
    bool m_bTaken = false;
    QList<QDomNode> m_domNodes;
};

#endif // QPAGESOURCE_H
