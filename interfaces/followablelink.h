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

#endif // FOLLOWABLELINK_H
