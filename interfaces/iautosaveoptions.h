#ifndef IAUTOSAVEOPTIONS_H
#define IAUTOSAVEOPTIONS_H

#include <QString>
#include <QStringList>

// Automatic saving and the working folders to offer after a crash. The setters change the group
// in memory; save() writes the mode and the interval at once, and the restore records only when
// they were set whole. The records are shared by every window of the login: the getters read
// them as they are now, and a window changes its own entries through changeRestorePaths.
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
    // Against the records as they are now, under the settings' lock: the paths of drop leave
    // them, and newest, when not empty, becomes the restore path (the one before it goes first
    // among the kept ones); every other entry stays. Written at once; false when it cannot be.
    virtual bool changeRestorePaths(const QStringList &drop, const QString &newest) = 0;
    virtual bool save() = 0;

protected:
    ~IAutoSaveOptions() = default;
};

#endif // IAUTOSAVEOPTIONS_H
