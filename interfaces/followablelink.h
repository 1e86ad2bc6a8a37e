#ifndef FOLLOWABLELINK_H
#define FOLLOWABLELINK_H

#include "sharedtypes.h"

#include <QString>
#include <QUrl>

// The links this program follows: a web address, a page, an absolute file path, an attachment
// with a name. Objects and their link records judge what they read by the same rule; anything
// else is kept word for word as a link of no kind, never followed.
inline bool isFollowableLink(const tagHyperlink &link)
{
    static const QString attachmentScheme = QStringLiteral("attachment://");
    static const QString fileScheme = QStringLiteral("file://");
    const QString &target = link.strTarget;
    switch (link.nKind) {
    case 1: {
        const QUrl url(target);
        const QString scheme = url.scheme().toLower();
        return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    }
    case 2:
        return true;
    case 3: {
        // Made in the dialog it carries one "file://"; read from a file it is the bare path.
        const QString path = target.startsWith(fileScheme) ? target.mid(fileScheme.size()) : target;
        return path.startsWith(QLatin1Char('/')) && !path.contains(fileScheme);
    }
    case 4:
        return target.startsWith(attachmentScheme) && target.size() > attachmentScheme.size();
    default:
        return false;
    }
}

// Why a click on a link opened nothing, for the window to tell the teacher.
enum class LinkRefusal : int {
    None,
    NoKind, // not a link of a kind this program follows
    NotWebAddress, // a web link that is not http or https
    NotFullPath, // a file link that does not name a file by its full path
    NoSuchFile, // a file link to nothing
    MayRun, // opened through the desktop it could run or install something, or cannot be judged
    NotInAttachments, // an attachment link that leads out of the lesson's attachments
    AttachmentMissing, // an attachment no longer in the lesson's attachments
    NotPlainAttachment, // in the attachments a link, a folder, a pipe or a device
    PageMissing, // a page link to a page the lesson no longer has
    NotOpened // followed, but the desktop opened nothing
};

#endif // FOLLOWABLELINK_H
