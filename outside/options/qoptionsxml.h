#ifndef QOPTIONSXML_H
#define QOPTIONSXML_H

#include "sharedtypes.h"

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QString>

// Attribute forms of the options files. Numbers are written locale-independently; a missing
// or unreadable attribute reads as the default given, and so does a number that is not finite
// or lies outside its field's range.
namespace OptionsXml {

// While one lives, it counts the values read as their default because they were impossible,
// so that a file gets one warning, not one per value. Audits nest; the innermost counts.
class ValueAudit
{
public:
    ValueAudit();
    ~ValueAudit();
    ValueAudit(const ValueAudit &) = delete;
    ValueAudit &operator=(const ValueAudit &) = delete;
    int count() const { return m_nCount; }

    // Counts one impossible value in the current audit, if there is one.
    static void note();

private:
    int m_nCount = 0;
    ValueAudit *m_pOuter;
};

void setBool(QDomElement &e, const QString &name, bool value);
void setInt(QDomElement &e, const QString &name, int value);
void setFloat(QDomElement &e, const QString &name, float value);
void setColor(QDomElement &e, const QString &name, const QColor &value);
void setText(QDomElement &e, const QString &name, const QString &value);

bool readBool(const QDomElement &e, const QString &name, bool def);
int readInt(const QDomElement &e, const QString &name, int def, double min = -1e7, double max = 1e7);
float readFloat(const QDomElement &e, const QString &name, float def, double min = -1e7, double max = 1e7);
QColor readColor(const QDomElement &e, const QString &name, const QColor &def);
QString readText(const QDomElement &e, const QString &name, const QString &def);

// The same, chosen by the type of the value: for tables of fields. The range bounds numbers only.
inline bool readValue(const QDomElement &e, const QString &name, bool def, double, double)
{
    return readBool(e, name, def);
}
inline int readValue(const QDomElement &e, const QString &name, int def, double min, double max)
{
    return readInt(e, name, def, min, max);
}
inline float readValue(const QDomElement &e, const QString &name, float def, double min, double max)
{
    return readFloat(e, name, def, min, max);
}
inline QString readValue(const QDomElement &e, const QString &name, const QString &def, double, double)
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

// No pen is drawn wider than this.
constexpr double kMaxPenWidth = 1000;

// A pen as the attributes width, color, startCap, endCap and style.
void setPen(QDomElement &e, const tagPen &pen);
tagPen readPen(const QDomElement &e, const tagPen &def);

// The longest list any settings list may hold; anything longer is cut short as damage.
constexpr int kMaxListLength = 256;

// The first max child elements of parent named name, in document order; more count as impossible.
QList<QDomElement> children(const QDomElement &parent, const QString &name, int max = kMaxListLength);

// Writes bytes through a temporary file renamed over path, so a failed write leaves the old
// file whole. what names the file in the warning.
bool writeBytes(const QString &path, const QByteArray &bytes, const char *what);

} // namespace OptionsXml

#endif // QOPTIONSXML_H
