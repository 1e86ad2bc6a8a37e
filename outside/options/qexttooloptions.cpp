/*
 * Keeps the list of external tools and turns it into XML and back, one tool element for each entry
 * in list order. Callers work on copies: readTools hands out new records, and writeTools copies
 * the given ones before passing them to change.
 */
#include "qexttooloptions.h"

#include "qoptionsxml.h"

using namespace OptionsXml;

int QExtToolOptions::readTools(QList<tagLaunchToolInfo *> &list)
{
    // The new records belong to the caller and follow whatever list already holds; the result
    // counts only those added here.
    for (const tagLaunchToolInfo &tool : std::as_const(m_live.listTools))
        list.append(new tagLaunchToolInfo(tool));
    return int(m_live.listTools.size());
}

bool QExtToolOptions::writeTools(const QList<tagLaunchToolInfo *> &list, bool store)
{
    QList<tagLaunchToolInfo> tools;
    for (const tagLaunchToolInfo *tool : list) {
        // Null entries are dropped, so fewer tools may be kept than were passed.
        if (tool)
            tools.append(*tool);
    }
    return change(&QExtToolData::listTools, tools, store);
}

void QExtToolOptions::readData(const QDomElement &section, QExtToolData &d) const
{
    const QList<QDomElement> items = children(section, QStringLiteral("tool"));
    for (const QDomElement &item : items) {
        tagLaunchToolInfo tool;
        tool.bShown = readBool(item, QStringLiteral("shown"), tool.bShown);
        tool.strName = readText(item, QStringLiteral("name"), QString());
        tool.strPath = readText(item, QStringLiteral("path"), QString());
        // Entries are appended, so d has to arrive with an empty list, or its old tools would
        // remain in front.
        d.listTools.append(tool);
    }
}

void QExtToolOptions::writeData(QDomElement &section, const QExtToolData &d) const
{
    for (const tagLaunchToolInfo &tool : d.listTools) {
        QDomElement item = section.ownerDocument().createElement(QStringLiteral("tool"));
        setBool(item, QStringLiteral("shown"), tool.bShown);
        setText(item, QStringLiteral("name"), tool.strName);
        setText(item, QStringLiteral("path"), tool.strPath);
        section.appendChild(item);
    }
}
