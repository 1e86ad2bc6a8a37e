/*
 * Keeps button ids in lists: a control list and a draw list for each of two user levels, and one
 * list of recently used buttons shared by both. The level is asked of QUserOptions at every call,
 * so the same getter can answer from another list once the level changes. List changes go to the
 * live data first and, when asked, to the stored data and a commit that names only the list
 * concerned.
 */
#include "qfloatbaroptions.h"

#include "qoptionsxml.h"
#include "quseroptions.h"

using namespace OptionsXml;

namespace {

// The caller owns the records made here; they are added after anything list already holds.
int appendRecords(const QButtonIds &ids, QList<tagFLOATBTNINFO *> &list)
{
    for (unsigned int id : ids)
        list.append(new tagFLOATBTNINFO {id});
    return int(ids.size());
}

QButtonIds readIds(const QDomElement &parent, const QString &name)
{
    QButtonIds ids;
    const QList<QDomElement> buttons = children(parent.firstChildElement(name), QStringLiteral("button"));
    for (const QDomElement &button : buttons) {
        bool ok = false;
        const unsigned int id = button.attribute(QStringLiteral("id")).toUInt(&ok);
        // An id that is absent or not a number fails toUInt and is skipped, while the rest of the
        // list is kept.
        if (ok)
            ids.append(id);
    }
    return ids;
}

void writeIds(QDomElement &parent, const QString &name, const QButtonIds &ids)
{
    QDomDocument doc = parent.ownerDocument();
    QDomElement list = doc.createElement(name);
    for (unsigned int id : ids) {
        QDomElement button = doc.createElement(QStringLiteral("button"));
        button.setAttribute(QStringLiteral("id"), QString::number(id));
        list.appendChild(button);
    }
    parent.appendChild(list);
}

QString levelName(const char *kind, int level)
{
    return QString::fromLatin1(kind) + QString::number(level);
}

} // namespace

QFloatBarOptions::QFloatBarOptions(QOptionsFile *file, QUserOptions *user) : QOptionsGroup(file), m_pUser(user) { }

int QFloatBarOptions::level() const
{
    // Levels other than 1 count as 0, which keeps the result a valid index into the two lists.
    return m_pUser->getUserLevel() == 1 ? 1 : 0;
}

int QFloatBarOptions::getControlCount()
{
    return int(m_live.controlList[level()].size());
}

int QFloatBarOptions::readControlList(QList<tagFLOATBTNINFO *> &list)
{
    return appendRecords(m_live.controlList[level()], list);
}

bool QFloatBarOptions::writeControlList(const QList<tagFLOATBTNINFO *> &list, bool store)
{
    return writeList(&QFloatBarData::controlList, "control", list, store);
}

int QFloatBarOptions::getDrawCount()
{
    return int(m_live.drawList[level()].size());
}

int QFloatBarOptions::readDrawList(QList<tagFLOATBTNINFO *> &list)
{
    return appendRecords(m_live.drawList[level()], list);
}

bool QFloatBarOptions::writeDrawList(const QList<tagFLOATBTNINFO *> &list, bool store)
{
    return writeList(&QFloatBarData::drawList, "draw", list, store);
}

int QFloatBarOptions::getUsedCount()
{
    return int(m_live.usedList.size());
}

int QFloatBarOptions::readUsedList(QList<tagFLOATBTNINFO *> &list, bool recentFirst)
{
    // A copy, so that reversing it leaves the live order, newest first, untouched.
    QButtonIds ids = m_live.usedList;
    if (!recentFirst)
        std::reverse(ids.begin(), ids.end());
    return appendRecords(ids, list);
}

bool QFloatBarOptions::addUsedButton(tagFLOATBTNINFO *button, bool store)
{
    if (!button)
        return false;
    const unsigned int id = button->id;
    delete button; // ours now; only its id is kept
    QButtonIds used = m_live.usedList;
    // Removing the id first keeps it unique: with 7, 3, 9 in the list, using 3 gives 3, 7, 9.
    // Beyond kMaxUsed the oldest ids fall off the end.
    used.removeAll(id);
    used.prepend(id);
    while (used.size() > kMaxUsed)
        used.removeLast();
    m_live.usedList = used;
    if (!store)
        return true;
    m_stored.usedList = used;
    return commit(QOptionsChange::children(QStringLiteral("used")));
}

bool QFloatBarOptions::setUserLevel(int level, bool store)
{
    return m_pUser->setUserLevel(level, store);
}

bool QFloatBarOptions::resetControlList()
{
    // The reset writes an empty list for the current level only, and always asks for it to be
    // stored.
    return writeList(&QFloatBarData::controlList, "control", {}, true);
}

bool QFloatBarOptions::resetDrawList()
{
    return writeList(&QFloatBarData::drawList, "draw", {}, true);
}

bool QFloatBarOptions::writeList(
    QLevelLists QFloatBarData::*lists, const char *kind, const QList<tagFLOATBTNINFO *> &list, bool store)
{
    QButtonIds ids;
    for (const tagFLOATBTNINFO *button : list) {
        if (button)
            ids.append(button->id);
    }
    // Read once, so that the live list, the stored list and the committed name all refer to the
    // same level.
    const int lv = level();
    (m_live.*lists)[lv] = ids;
    if (!store)
        return true;
    (m_stored.*lists)[lv] = ids;
    // For kind draw at level 1 the name is draw1, which must match what readData and writeData
    // build.
    return commit(QOptionsChange::children(levelName(kind, lv)));
}

void QFloatBarOptions::readData(const QDomElement &section, QFloatBarData &d) const
{
    for (int lv = 0; lv < 2; ++lv) {
        d.controlList[lv] = readIds(section, levelName("control", lv));
        d.drawList[lv] = readIds(section, levelName("draw", lv));
    }
    // The newest ids come first, so the cut drops the oldest of an overlong list.
    d.usedList = readIds(section, QStringLiteral("used")).mid(0, kMaxUsed);
}

void QFloatBarOptions::writeData(QDomElement &section, const QFloatBarData &d) const
{
    for (int lv = 0; lv < 2; ++lv) {
        writeIds(section, levelName("control", lv), d.controlList[lv]);
        writeIds(section, levelName("draw", lv), d.drawList[lv]);
    }
    writeIds(section, QStringLiteral("used"), d.usedList);
}
