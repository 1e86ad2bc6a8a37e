#ifndef PRESETCOMMON_H
#define PRESETCOMMON_H

#include "ipresetoptions.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class IOptionsMgr;
class QPushButton;
class QWidget;

// What the preset dialogs share besides the list and the colour grid.
namespace PresetCommon {

// <appDir>/Users/<user>, the folder preset picture paths are relative to; empty without a user.
QString userFolder(IOptionsMgr *manager);

// Only an existing regular file counts as a picture path; a folder is a missing path.
bool isRegularFile(const QString &path);

// Fixed size: resized and given that minimum and maximum.
void fixSize(QWidget *w, QSize size);

QPushButton *makeButton(QWidget *parent, const char *objectName, const QString &text, const QRect &geometry);

// Opaque white vanishes on the white icon background: it becomes grey in the record itself.
inline void whiteAsGrey(QColor &c)
{
    if (c == QColor(255, 255, 255, 255))
        c = QColor(200, 200, 200, 255);
}

// The options file may hold fewer presets than the dialog has rows: the missing rows take
// that row's default record. Further records are kept as they are.
template<class T, class MakeDefault> void padList(QList<T *> &list, int rows, MakeDefault makeDefault)
{
    for (int row = int(list.size()); row < rows; ++row)
        list.append(new T(makeDefault(row)));
}

// Replaces the first rows records by the defaults; further records are kept.
template<class T, class MakeDefault> void resetList(QList<T *> &list, int rows, MakeDefault makeDefault)
{
    for (int row = 0; row < rows && row < list.size(); ++row) {
        delete list[row];
        list[row] = new T(makeDefault(row));
    }
    padList(list, rows, makeDefault);
}

// The presets of an options list as they were before a dialog's Ok stores its own. When the
// options file refuses the store, the list goes back to them for this run too: a failed Ok
// followed by Cancel leaves the program drawing as before, and the dialog keeps its edits.
template<class T> class PresetSnapshot
{
public:
    explicit PresetSnapshot(IPresetOptions<T> *options) : m_pOptions(options)
    {
        if (m_pOptions)
            m_pOptions->readPresets(m_before);
    }
    ~PresetSnapshot() { qDeleteAll(m_before); }
    PresetSnapshot(const PresetSnapshot &) = delete;
    PresetSnapshot &operator=(const PresetSnapshot &) = delete;

    // Stores list; false when it was not stored, and then the list holds the old presets again.
    bool store(const QList<T *> &list)
    {
        if (!m_pOptions || m_pOptions->writePresets(list, true))
            return true;
        m_pOptions->writePresets(m_before, false);
        return false;
    }

    // Stores the old presets again, undoing a store that succeeded. When that is refused, the
    // file keeps list, and so does this run.
    bool undo(const QList<T *> &list)
    {
        if (!m_pOptions || m_pOptions->writePresets(m_before, true))
            return true;
        m_pOptions->writePresets(list, false);
        return false;
    }

private:
    IPresetOptions<T> *m_pOptions;
    QList<T *> m_before;
};

// Stamp and texture pictures read through the stored-picture guard, each decoded once while
// the dialog is open: hover moves repaint the whole dialog, and a refused or damaged picture
// is reported once, not at every paint.
class StoredImageCache
{
public:
    void setFolder(const QString &userFolder) { m_folder = userFolder; }
    QString folder() const { return m_folder; }
    QImage image(const QString &stored);

private:
    QString m_folder;
    QHash<QString, QImage> m_images;
};

} // namespace PresetCommon

#endif // PRESETCOMMON_H
