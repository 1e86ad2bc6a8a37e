/*
 * Keeps the replay delay: the getter reads the live value, the setter goes through change(), and
 * fields() ties the member to the attribute delay of the section replay.
 */
#ifndef QREPLAYOPTIONS_H
#define QREPLAYOPTIONS_H

#include "ireplayoptions.h"
#include "qoptionsgroup.h"

struct QReplayData
{
    int nDelay = 32; // ms: normal speed, "x1" in the options dialog
};

class QReplayOptions : public IReplayOptions, public QOptionsGroup<QReplayData>
{
public:
    explicit QReplayOptions(QOptionsFile *file) : QOptionsGroup(file) { }

    int getReplayDelay() override { return m_live.nDelay; }
    bool setReplayDelay(int ms, bool store) override { return change(&QReplayData::nDelay, ms, store); }

    QString sectionName() const override { return QStringLiteral("replay"); }

protected:
    // The upper bound is one minute in milliseconds.
    QList<Field> fields() const override { return {{"delay", &QReplayData::nDelay, 0, 60000}}; }
};

#endif // QREPLAYOPTIONS_H
