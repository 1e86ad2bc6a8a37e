#ifndef QOPTIONSXML_H
#define QOPTIONSXML_H

#include "sharedtypes.h"

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QString>

// Attribute forms of the options files. Numbers are written locale-independently; a missing
// or unreadable attribute reads as the default given.
namespace OptionsXml {

void setBool(QDomElement &e, const QString &name, bool value);
void setInt(QDomElement &e, const QString &name, int value);
void setFloat(QDomElement &e, const QString &name, float value);
void setColor(QDomElement &e, const QString &name, const QColor &value);
void setText(QDomElement &e, const QString &name, const QString &value);

bool readBool(const QDomElement &e, const QString &name, bool def);
int readInt(const QDomElement &e, const QString &name, int def);
float readFloat(const QDomElement &e, const QString &name, float def);
QColor readColor(const QDomElement &e, const QString &name, const QColor &def);
QString readText(const QDomElement &e, const QString &name, const QString &def);

// The same, chosen by the type of the value: for tables of fields.
inline bool readValue(const QDomElement &e, const QString &name, bool def)
{
    return readBool(e, name, def);
}
inline int readValue(const QDomElement &e, const QString &name, int def)
{
    return readInt(e, name, def);
}
inline float readValue(const QDomElement &e, const QString &name, float def)
{
    return readFloat(e, name, def);
}
inline QString readValue(const QDomElement &e, const QString &name, const QString &def)
{
    return readText(e, name, def);
}
inline void setValue(QDomElement &e, const QString &name, bool v)
{
    setBool(e, name, v);
}
inline void setValue(QDomElement &e, const QString &name, int v)
{
    setInt(e, name, v);
}
inline void setValue(QDomElement &e, const QString &name, float v)
{
    setFloat(e, name, v);
}
inline void setValue(QDomElement &e, const QString &name, const QString &v)
{
    setText(e, name, v);
}

// A pen as the attributes width, color, startCap, endCap and style.
void setPen(QDomElement &e, const tagPen &pen);
tagPen readPen(const QDomElement &e, const tagPen &def);

// The child elements of parent named name, in document order.
QList<QDomElement> children(const QDomElement &parent, const QString &name);

// Writes the document through a temporary file renamed over path, so a failed write leaves
// the old file whole. what names the file in the warning.
bool writeDocument(const QString &path, const QDomDocument &doc, const char *what);

} // namespace OptionsXml

#endif // QOPTIONSXML_H
