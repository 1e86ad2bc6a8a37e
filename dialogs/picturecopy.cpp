#include "picturecopy.h"

#include "dialogboxes.h"
#include "outsidetext.h"
#include "pathguard.h"
#include "replacingsave.h"
#include "samecontents.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PictureCopy {

QString nextName(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name + QStringLiteral("~1") : name.left(dot) + QStringLiteral("~1.") + name.mid(dot + 1);
}

namespace {

// The entry at target already holds the picture at source: it is the source itself, or a
// regular file (not a link) with the same bytes.
bool holdsSamePicture(const QString &source, const QString &target)
{
    const QFileInfo to(target);
    if (QDir::cleanPath(QFileInfo(source).absoluteFilePath()) == QDir::cleanPath(to.absoluteFilePath()))
        return true;
    if (to.isSymLink() || !to.isFile())
        return false;
    const QString canonical = QFileInfo(source).canonicalFilePath();
    return (!canonical.isEmpty() && canonical == to.canonicalFilePath()) || sameFileContents(source, target);
}

// Far above any real clash; ends the search in a folder full of crafted names.
constexpr int kMaxNameTries = 1000;

} // namespace

QString copyInto(const QString &source, const QString &userFolder, const QString &subFolder)
{
    if (userFolder.isEmpty())
        return QString();
    const QString folder = userFolder + QLatin1Char('/') + subFolder + QLatin1Char('/');
    QString name = source.section(QLatin1Char('/'), -1);
    if (!PathGuard::isPlainName(name))
        return QString();
    for (int tries = 0;; ++tries) {
        const QFileInfo entry(folder + name);
        if (!entry.exists() && !entry.isSymLink())
            break;
        if (holdsSamePicture(source, folder + name))
            return name;
        if (tries == kMaxNameTries)
            return QString();
        name = nextName(name);
    }
    // Written only into the user's own folder, never through a link that leads out of it.
    const QString target = folder + name;
    if (!PathGuard::isInside(userFolder, target))
        return QString();
    return ReplacingSave::copyNew(source, target) ? name : QString();
}

void warnNotCopied(QWidget *parent, const QString &source, const QString &folder)
{
    const QString text = QCoreApplication::translate("PictureCopy", "The picture %1 could not be copied to %2!")
                             .arg(OutsideText::shown(source.section(QLatin1Char('/'), -1)),
                                 OutsideText::shown(QDir::toNativeSeparators(folder)));
    DialogBoxes::warn(parent, text);
}

} // namespace PictureCopy
