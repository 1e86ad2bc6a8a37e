#ifndef PICTURECOPY_H
#define PICTURECOPY_H

#include <QString>

class QWidget;

// Pictures a teacher chooses for a preset are copied into a picture folder of the user's own
// folder, and the preset names the copy there.
namespace PictureCopy {

// The next name tried when name is taken: base + "~1" + "." + extension ("sea.png" gives
// "sea~1.png"), a name without "." gets "~1" appended.
QString nextName(const QString &name);

// Copies source into userFolder + "/" + subFolder + "/" and returns the name it has there, or
// an empty string when it could not be copied. A file already there is never replaced: when it
// is the same picture (the source itself, or the same bytes) it is used as it is, otherwise the
// copy takes the next free name. The folder is not made; a copy that would leave userFolder
// through a link is refused.
QString copyInto(const QString &source, const QString &userFolder, const QString &subFolder);

// The warning for a picture that could not be copied into folder.
void warnNotCopied(QWidget *parent, const QString &source, const QString &folder);

} // namespace PictureCopy

#endif // PICTURECOPY_H
