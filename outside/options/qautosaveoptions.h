#ifndef QAUTOSAVEOPTIONS_H
#define QAUTOSAVEOPTIONS_H

#include "iautosaveoptions.h"
#include "qoptionsgroup.h"

struct QAutoSaveData
{
    int nMode = 0; // never
    int nInterval = 5; // minutes
    QString strRestorePath;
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
    bool save() override { return storeAll(); }

    QString sectionName() const override { return QStringLiteral("autoSave"); }

protected:
    void readData(const QDomElement &section, QAutoSaveData &d) const override
    {
        d.nMode = OptionsXml::readInt(section, QStringLiteral("mode"), d.nMode);
        d.nInterval = OptionsXml::readInt(section, QStringLiteral("interval"), d.nInterval);
        d.strRestorePath = OptionsXml::readText(section, QStringLiteral("restorePath"), d.strRestorePath);
    }
    void writeData(QDomElement &section, const QAutoSaveData &d) const override
    {
        OptionsXml::setInt(section, QStringLiteral("mode"), d.nMode);
        OptionsXml::setInt(section, QStringLiteral("interval"), d.nInterval);
        OptionsXml::setText(section, QStringLiteral("restorePath"), d.strRestorePath);
    }
};

#endif // QAUTOSAVEOPTIONS_H
