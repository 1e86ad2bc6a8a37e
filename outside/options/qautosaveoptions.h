#ifndef QAUTOSAVEOPTIONS_H
#define QAUTOSAVEOPTIONS_H

#include "iautosaveoptions.h"
#include "qoptionsgroup.h"

#include <QDir>

struct QAutoSaveData
{
    int nMode = 0; // never
    int nInterval = 5; // minutes
    QString strRestorePath;
    // Each path percent-encoded, separated by spaces.
    QString strKeptPaths;
};

// Changes of the mode and the interval wait for save(), which writes them at once. The restore
// records are shared by every window of the login: they are read from the file as it is now, and
// changeRestorePaths changes only the entries it names, under the file's lock, so that one
// window's write never takes another's crash copy out of them.
class QAutoSaveOptions : public IAutoSaveOptions, public QOptionsGroup<QAutoSaveData>
{
public:
    explicit QAutoSaveOptions(QOptionsFile *file) : QOptionsGroup(file) { }

    int getAutoSaveMode() override { return m_live.nMode; }
    void setAutoSaveMode(int mode) override { m_live.nMode = mode; }
    int getAutoSaveInterval() override { return m_live.nInterval; }
    void setAutoSaveInterval(int minutes) override { m_live.nInterval = minutes; }
    QString getRestorePath() override
    {
        refreshRecords();
        return m_live.strRestorePath;
    }
    void setRestorePath(const QString &path) override
    {
        m_live.strRestorePath = path;
        m_bRecordsSet = true;
    }
    QStringList getKeptPaths() override
    {
        refreshRecords();
        return decodePaths(m_live.strKeptPaths);
    }
    void setKeptPaths(const QStringList &paths) override
    {
        m_live.strKeptPaths = encodePaths(paths);
        m_bRecordsSet = true;
    }
    bool changeRestorePaths(const QStringList &drop, const QString &newest) override
    {
        const auto edit = [&](const QDomElement &stored) {
            readRecords(stored);
            QStringList paths = decodePaths(m_live.strKeptPaths);
            if (!m_live.strRestorePath.isEmpty())
                paths.prepend(m_live.strRestorePath);
            QStringList gone = drop;
            if (!newest.isEmpty())
                gone.append(newest);
            for (const QString &path : std::as_const(gone))
                paths.removeIf([&path](const QString &p) { return QDir::cleanPath(p) == QDir::cleanPath(path); });
            if (!newest.isEmpty())
                paths.prepend(newest);
            m_live.strRestorePath = m_stored.strRestorePath = paths.isEmpty() ? QString() : paths.takeFirst();
            m_live.strKeptPaths = m_stored.strKeptPaths = encodePaths(paths);
            return QOptionsChange::attributes({QStringLiteral("restorePath"), QStringLiteral("keptPaths")});
        };
        if (m_pFile->isOpen())
            return m_pFile->amend(this, edit);
        // No file this run: the change lasts for the run, and nothing is safe for a later start.
        edit(QDomElement {});
        return false;
    }
    bool save() override
    {
        m_stored.nMode = m_live.nMode;
        m_stored.nInterval = m_live.nInterval;
        QStringList names {QStringLiteral("mode"), QStringLiteral("interval")};
        if (m_bRecordsSet) {
            m_stored.strRestorePath = m_live.strRestorePath;
            m_stored.strKeptPaths = m_live.strKeptPaths;
            names << QStringLiteral("restorePath") << QStringLiteral("keptPaths");
        }
        if (!commit(QOptionsChange::attributes(names)))
            return false;
        m_bRecordsSet = false;
        return true;
    }

    void resetToDefaults() override
    {
        QOptionsGroup::resetToDefaults();
        m_bRecordsSet = false;
    }
    void readStored(const QDomElement &section) override
    {
        QOptionsGroup::readStored(section);
        m_bRecordsSet = false;
    }

    QString sectionName() const override { return QStringLiteral("autoSave"); }

protected:
    QList<Field> fields() const override
    {
        // The interval is at least a minute and at most a day: it is started as milliseconds in an int.
        return {{"mode", &QAutoSaveData::nMode, 0, 2}, {"interval", &QAutoSaveData::nInterval, 1, 1440},
            {"restorePath", &QAutoSaveData::strRestorePath}, {"keptPaths", &QAutoSaveData::strKeptPaths}};
    }

private:
    static QStringList decodePaths(const QString &stored)
    {
        QStringList paths;
        for (const QString &part : stored.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            paths.append(QString::fromUtf8(QByteArray::fromPercentEncoding(part.toLatin1())));
        return paths;
    }
    static QString encodePaths(const QStringList &paths)
    {
        QStringList parts;
        for (const QString &path : paths)
            parts.append(QString::fromLatin1(path.toUtf8().toPercentEncoding()));
        return parts.join(QLatin1Char(' '));
    }
    // The records as the file holds them (none in a file without the section).
    void readRecords(const QDomElement &stored)
    {
        QAutoSaveData d;
        if (!stored.isNull())
            readData(stored, d);
        m_live.strRestorePath = m_stored.strRestorePath = d.strRestorePath;
        m_live.strKeptPaths = m_stored.strKeptPaths = d.strKeptPaths;
    }
    // Other windows change the records while this one runs; records set here and not yet saved
    // are what this caller sees.
    void refreshRecords()
    {
        if (!m_bRecordsSet && m_pFile->isOpen())
            m_pFile->reread(this, [this](const QDomElement &stored) { readRecords(stored); });
    }

    // The records were set whole by setRestorePath or setKeptPaths: save() writes them.
    bool m_bRecordsSet = false;
};

#endif // QAUTOSAVEOPTIONS_H
