#ifndef IAUTOSAVEOPTIONS_H
#define IAUTOSAVEOPTIONS_H

#include <QString>
#include <QStringList>

// Automatic saving and the working folder to offer after a crash. The setters change the
// group in memory; save() writes the whole group at once.
class IAutoSaveOptions
{
public:
    virtual int getAutoSaveMode() = 0; // 0 never, 1 on page switching, 2 on timing
    virtual void setAutoSaveMode(int mode) = 0;
    virtual int getAutoSaveInterval() = 0; // minutes
    virtual void setAutoSaveInterval(int minutes) = 0;
    virtual QString getRestorePath() = 0; // empty when there is nothing to restore
    virtual void setRestorePath(const QString &path) = 0;
    // Crash copies kept besides the restore path (ones a restore could not read), newest first:
    // offered at later starts, never deleted by a clean-up.
    virtual QStringList getKeptPaths() = 0;
    virtual void setKeptPaths(const QStringList &paths) = 0;
    virtual bool save() = 0;

protected:
    ~IAutoSaveOptions() = default;
};

#endif // IAUTOSAVEOPTIONS_H
