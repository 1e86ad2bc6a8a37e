#ifndef GALLERYINDEXNODES_H
#define GALLERYINDEXNODES_H

#include <QDomElement>
#include <QDomNode>
#include <QString>

// Reading "GalleryIndex.xml": counts and walks go over child elements only, since new elements
// carry an empty text child.
namespace GalleryIndex {

inline const QString &catalogTag()
{
    static const QString tag = QStringLiteral("Catalog");
    return tag;
}

inline QString attr(const QDomNode &node, const QString &name)
{
    return node.toElement().attribute(name);
}

inline bool isCatalog(const QDomNode &node)
{
    return node.isElement() && node.nodeName() == catalogTag();
}

inline int childElementCount(const QDomNode &node)
{
    int n = 0;
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ++n;
    return n;
}

// The first child element whose name attribute is exactly name.
inline QDomElement childByName(const QDomNode &node, const QString &name)
{
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.attribute(QStringLiteral("name")) == name)
            return e;
    }
    return QDomElement();
}

} // namespace GalleryIndex

#endif // GALLERYINDEXNODES_H
