#ifndef QOPTIONSXML_H
#define QOPTIONSXML_H

#include "sharedtypes.h"

#include <QColor>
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

// A pen as the attributes width, color, startCap, endCap and style.
void setPen(QDomElement &e, const tagPen &pen);
tagPen readPen(const QDomElement &e, const tagPen &def);

// The child elements of parent named name, in document order.
QList<QDomElement> children(const QDomElement &parent, const QString &name);

} // namespace OptionsXml

#endif // QOPTIONSXML_H
