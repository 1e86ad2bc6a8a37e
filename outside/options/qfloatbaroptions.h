/*
 * Describes the float bar's settings as one section of a user's options file: a control list and a
 * draw list for each user level, and one list of used buttons that does not depend on the level.
 * The record keeps bare button ids, while callers trade in tagFLOATBTNINFO pointers. The live and
 * stored copies of the record come from QOptionsGroup.
 */
#ifndef QFLOATBAROPTIONS_H
#define QFLOATBAROPTIONS_H

#include "ifloatbaroptions.h"
#include "qoptionsgroup.h"

class QUserOptions;

typedef QList<unsigned int> QButtonIds;
typedef QButtonIds QLevelLists[2]; // one list per user level

struct QFloatBarData
{
    // Saved lists per user level; empty means none saved.
    QLevelLists controlList;
    QLevelLists drawList;
    QButtonIds usedList; // most recent first
};

class QFloatBarOptions : public IFloatBarOptions, public QOptionsGroup<QFloatBarData>
{
public:
    static const int kMaxUsed = 6;

    QFloatBarOptions(QOptionsFile *file, QUserOptions *user);

    int getControlCount() override;
    int readControlList(QList<tagFLOATBTNINFO *> &list) override;
    bool writeControlList(const QList<tagFLOATBTNINFO *> &list, bool store) override;
    int getDrawCount() override;
    int readDrawList(QList<tagFLOATBTNINFO *> &list) override;
    bool writeDrawList(const QList<tagFLOATBTNINFO *> &list, bool store) override;
    int getUsedCount() override;
    int readUsedList(QList<tagFLOATBTNINFO *> &list, bool recentFirst) override;
    bool addUsedButton(tagFLOATBTNINFO *button, bool store) override;
    bool setUserLevel(int level, bool store) override;
    bool resetControlList() override;
    bool resetDrawList() override;

    QString sectionName() const override { return QStringLiteral("floatBar"); }

protected:
    // Overridden together with writeData() because the record holds lists, which the Member
    // variant of QOptionsGroup cannot point to; a fields() table could not describe them.
    void readData(const QDomElement &section, QFloatBarData &d) const override;
    void writeData(QDomElement &section, const QFloatBarData &d) const override;

private:
    int level() const;
    // kind names the list in the file: "control" or "draw", followed by the level.
    bool writeList(
        QLevelLists QFloatBarData::*lists, const char *kind, const QList<tagFLOATBTNINFO *> &list, bool store);

    // Not owned: QOptionsMgr passes its own m_user, which outlives this group.
    QUserOptions *m_pUser;
};

#endif // QFLOATBAROPTIONS_H
