/*
 * Converts single values between XML attributes and C++ types for the options file, and writes the
 * finished bytes. The readers take a default and return it when the attribute is missing or
 * unusable. Unusable numbers and overlong lists are also reported to the current ValueAudit of the
 * thread, from which QOptionsFile::open() makes one warning instead of many. Booleans and pens are
 * read through the same number readers and so follow the same rules.
 */
#include "qoptionsxml.h"

#include "replacingsave.h"
#include "xmlstream/xmlnumbers.h"

namespace OptionsXml {

namespace {
// In the static TLS block: a dynamically allocated one outlives the plug-in's unloading in the
// thread's vector, where the leak checker of the test builds trips over it at exit.
__attribute__((tls_model("initial-exec"))) thread_local ValueAudit *t_pAudit = nullptr;
} // namespace

// Audits form a stack: the newest is on top and the destructor puts the outer one back. They must
// therefore end in reverse order of creation on the same thread, as local variables do.
ValueAudit::ValueAudit() : m_pOuter(t_pAudit)
{
    t_pAudit = this;
}

ValueAudit::~ValueAudit()
{
    t_pAudit = m_pOuter;
}

// Only the innermost audit counts; its count is not passed on to the outer one. Without an audit
// the call does nothing.
void ValueAudit::note()
{
    if (t_pAudit)
        ++t_pAudit->m_nCount;
}

void setBool(QDomElement &e, const QString &name, bool value)
{
    e.setAttribute(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void setInt(QDomElement &e, const QString &name, int value)
{
    e.setAttribute(name, QString::number(value));
}

void setFloat(QDomElement &e, const QString &name, float value)
{
    e.setAttribute(name, xmlGeneral(value));
}

void setColor(QDomElement &e, const QString &name, const QColor &value)
{
    // An invalid colour is stored as empty text, which readColor() turns back into an invalid
    // colour rather than the default. Alpha is kept: opaque red becomes #ffff0000.
    e.setAttribute(name, value.isValid() ? value.name(QColor::HexArgb) : QString());
}

void setText(QDomElement &e, const QString &name, const QString &value)
{
    e.setAttribute(name, value);
}

bool readBool(const QDomElement &e, const QString &name, bool def)
{
    // Zero is false and any other accepted number is true. The word "true" is not a number, so it
    // gives def and is counted.
    return readInt(e, name, def ? 1 : 0) != 0;
}

int readInt(const QDomElement &e, const QString &name, int def, double min, double max)
{
    if (!e.hasAttribute(name))
        return def;
    bool ok = false;
    const int v = e.attribute(name).toInt(&ok);
    // Both bounds are inclusive. The comparison is made in double, which holds every int exactly.
    if (ok && v >= min && v <= max)
        return v;
    ValueAudit::note();
    return def;
}

// QString::toFloat takes "nan" and "inf" as numbers: a NaN fails both comparisons, and an
// infinity lies beyond every range.
float readFloat(const QDomElement &e, const QString &name, float def, double min, double max)
{
    if (!e.hasAttribute(name))
        return def;
    bool ok = false;
    const float v = e.attribute(name).toFloat(&ok);
    if (ok && v >= min && v <= max)
        return v;
    ValueAudit::note();
    return def;
}

QColor readColor(const QDomElement &e, const QString &name, const QColor &def)
{
    if (!e.hasAttribute(name))
        return def;
    const QString text = e.attribute(name);
    if (text.isEmpty())
        return QColor();
    const QColor c(text);
    // Text that names no colour gives def, but unlike a bad number it is not counted by
    // ValueAudit.
    return c.isValid() ? c : def;
}

QString readText(const QDomElement &e, const QString &name, const QString &def)
{
    // An empty attribute is a value in its own right; only a missing one gives def.
    return e.hasAttribute(name) ? e.attribute(name) : def;
}

void setPen(QDomElement &e, const tagPen &pen)
{
    setFloat(e, QStringLiteral("width"), pen.fWidth);
    setColor(e, QStringLiteral("color"), pen.color);
    setInt(e, QStringLiteral("startCap"), pen.nStartCap);
    setInt(e, QStringLiteral("endCap"), pen.nEndCap);
    setInt(e, QStringLiteral("style"), pen.nPenStyle);
}

tagPen readPen(const QDomElement &e, const tagPen &def)
{
    // Each member falls back on its own, so one bad attribute leaves the others as stored.
    tagPen pen;
    pen.fWidth = readFloat(e, QStringLiteral("width"), def.fWidth, 0, kMaxPenWidth);
    pen.color = readColor(e, QStringLiteral("color"), def.color);
    // The ranges run from one enumerator to another: a cap added beyond CAP_DIAMOND would read as
    // the default until the range is widened.
    pen.nStartCap = readInt(e, QStringLiteral("startCap"), def.nStartCap, CAP_NONE, CAP_DIAMOND);
    pen.nEndCap = readInt(e, QStringLiteral("endCap"), def.nEndCap, CAP_NONE, CAP_DIAMOND);
    pen.nPenStyle = readInt(e, QStringLiteral("style"), def.nPenStyle, Qt::NoPen, Qt::CustomDashLine);
    return pen;
}

QList<QDomElement> children(const QDomElement &parent, const QString &name, int max)
{
    QList<QDomElement> list;
    for (QDomElement c = parent.firstChildElement(name); !c.isNull(); c = c.nextSiblingElement(name)) {
        // Tested before appending, so exactly max elements pass without a note. With max 3 and
        // five elements, the first three are returned and a single note is made.
        if (list.size() == max) {
            ValueAudit::note();
            break;
        }
        list.append(c);
    }
    return list;
}

// what begins the warning, for example "Options file". The reason for a failure goes to the log
// only; the caller just gets false.
bool writeBytes(const QString &path, const QByteArray &bytes, const char *what)
{
    QString why;
    if (ReplacingSave::writeReplacing(path, bytes, ReplacingSave::File::Permissions::KeepReplaced, &why))
        return true;
    qWarning("%s %s cannot be written: %s", what, qPrintable(path), qPrintable(why));
    return false;
}

} // namespace OptionsXml
