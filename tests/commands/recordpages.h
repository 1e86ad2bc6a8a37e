// Commands written into and read back from real page records of a document's package, and a
// record element shown as comparable text.
#ifndef RECORDPAGES_H
#define RECORDPAGES_H

#include "icommandbase.h"
#include "ifolvaneument.h"
#include "isombrix.h"
#include "iverrick.h"
#include "iwbcmd.h"
#include "iwbrecordpage.h"
#include "iwbresmgr.h"
#include "qdrawdoc.h"
#include "tagioparam.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QString>
#include <QStringList>

namespace RecordPages {

// One element as text: tag{attributes sorted by name}(children). Objects stored inside a
// command (non-root elements with a class) are shown by their class only: their own attributes
// belong to the objects.
inline QString canon(const QDomElement &e, bool root)
{
    if (!root && e.hasAttribute("class"))
        return e.tagName() + "{class=" + e.attribute("class") + "}";
    QStringList attrs;
    const QDomNamedNodeMap map = e.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr a = map.item(i).toAttr();
        attrs.append(a.name() + "=" + a.value());
    }
    attrs.sort();
    QString out = e.tagName() + "{" + attrs.join(';') + "}";
    QStringList children;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        children.append(canon(c, false));
    if (!children.isEmpty())
        out += "(" + children.join(' ') + ")";
    return out;
}

inline QString recordPath(QDrawDoc *doc, int id)
{
    return QDir(doc->getDocPath()).filePath(QStringLiteral("page%1.osrec").arg(id));
}

// Saves the command into a new record page `id` of the document and returns the command's
// element as read from the written file; "save failed" or "unreadable" otherwise.
inline QString save(QDrawDoc *doc, ISombrix *sombrix, int id, ICommandBase *cmd, unsigned int flags)
{
    IFolvaneument *package = doc->getFolvane();
    IWBRecordPage *record = package->insertRecPage(0, id);
    IWBCmd *element = record->newWBCmd("record");
    tagIoParam io;
    io.pNode = element;
    io.nFlags = flags;
    io.pWBResMgr = package->getWBResMgr();
    io.pSombrix = sombrix;
    const bool ok = cmd->save(&io);
    element->release();
    record->saveFile();
    record->release();
    if (!ok || io.pNode != element)
        return QStringLiteral("save failed");
    QFile file(recordPath(doc, id));
    QDomDocument dom;
    if (!file.open(QIODevice::ReadOnly) || !dom.setContent(&file))
        return QStringLiteral("unreadable");
    return canon(dom.documentElement().firstChildElement(), true);
}

// Writes a record page `id` holding the command elements of `xml`; false when it cannot.
inline bool write(QDrawDoc *doc, int id, const QString &xml)
{
    QFile file(recordPath(doc, id));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<record class=\"page\">" + xml.toUtf8() + "</record>");
    return true;
}

// What reading a command back gave: the command (null when the record names no command), what
// its read() answered, and whether the reader left the io's node as it was handed.
struct ReadBack
{
    ICommandBase *cmd = nullptr;
    bool readOk = false;
    bool nodeKept = false;
};

// Reads the first command element of record page `id` into a new command of its class; `io`
// comes set up by the caller, its node is the element.
inline ReadBack read(QDrawDoc *doc, int id, IVerrick *verrick, tagIoParam io)
{
    ReadBack out;
    IWBRecordPage *record = doc->getFolvane()->insertRecPage(0, id);
    IWBCmd *element = record ? record->getFirstWBCmd() : nullptr;
    QString type;
    if (element && element->getClass(type))
        out.cmd = verrick->newCommand(type);
    if (out.cmd) {
        io.pNode = element;
        out.readOk = out.cmd->read(&io);
        out.nodeKept = io.pNode == element;
    }
    if (element)
        element->release();
    if (record)
        record->release();
    return out;
}

} // namespace RecordPages

#endif // RECORDPAGES_H
