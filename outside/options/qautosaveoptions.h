#ifndef QAUTOSAVEOPTIONS_H
#define QAUTOSAVEOPTIONS_H

#include "iautosaveoptions.h"
#include "qoptionsgroup.h"

struct QAutoSaveData
{
    int nMode = 0; // never
    int nInterval = 5; // minutes
    QString strRestorePath;
    // Each path percent-encoded, separated by spaces.
    QString strKeptPaths;
};

// Changes wait for save(), which writes the group at once: the restore path must survive a crash.
class QAutoSaveOptions : public IAutoSaveOptions, public QOptionsGroup<QAutoSaveData>
{
public:
    explicit QAutoSaveOptions(QOptionsFile *file) : QOptionsGroup(file) { }

    int getAutoSaveMode() override { return m_live.nMode; }
    void setAutoSaveMode(int mode) override { m_live.nMode = mode; }
    int getAutoSaveInterval() override { return m_live.nInterval; }
    void setAutoSaveInterval(int minutes) override { m_live.nInterval = minutes; }
    QString getRestorePath() override { return m_live.strRestorePath; }
    void setRestorePath(const QString &path) override { m_live.strRestorePath = path; }
    QStringList getKeptPaths() override
    {
        QStringList paths;
        for (const QString &part : m_live.strKeptPaths.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            paths.append(QString::fromUtf8(QByteArray::fromPercentEncoding(part.toLatin1())));
        return paths;
    }
    void setKeptPaths(const QStringList &paths) override
    {
        QStringList parts;
        for (const QString &path : paths)
            parts.append(QString::fromLatin1(path.toUtf8().toPercentEncoding()));
        m_live.strKeptPaths = parts.join(QLatin1Char(' '));
    }
    bool save() override { return storeAll(); }

    QString sectionName() const override { return QStringLiteral("autoSave"); }

protected:
    QList<Field> fields() const override
    {
        // The interval is at least a minute and at most a day: it is started as milliseconds in an int.
        return {{"mode", &QAutoSaveData::nMode, 0, 2}, {"interval", &QAutoSaveData::nInterval, 1, 1440},
            {"restorePath", &QAutoSaveData::strRestorePath}, {"keptPaths", &QAutoSaveData::strKeptPaths}};
    }
};

#endif // QAUTOSAVEOPTIONS_H
