#ifndef STOREDLINK_H
#define STOREDLINK_H

#include "followablelink.h"
#include "iresmgr.h"
#include "pathguard.h"
#include "sharedtypes.h"

#include <QString>

// A link as page files keep it ("shortcut"): on an object and in the record of a link change
// alike, so that a link read from either is written back as it came.
namespace StoredLink {

inline QString attachmentScheme()
{
    return QStringLiteral("attachment://");
}

inline QString fileScheme()
{
    return QStringLiteral("file://");
}

// The stored text of a link: an attachment by its name in the package, a file path with the
// scheme before it, anything else as it is.
inline QString text(const tagHyperlink &link)
{
    const QString &target = link.strTarget;
    if (link.nKind == 4)
        return attachmentScheme() + target.mid(target.lastIndexOf(QLatin1Char('/')) + 1);
    if (link.nKind == 3)
        return target.startsWith(fileScheme()) ? target : fileScheme() + target;
    return target;
}

struct ReadLink
{
    tagHyperlink link; // its area is the caller's to set
    // The text named an attachment by a path: it is kept, never followed.
    bool refusedAttachment = false;
};

// A stored text read back. A scheme counts only at the start and is taken off once; an
// attachment is registered with the document from the working folder's attachments. Whatever
// this program does not follow (another scheme, a path out of the lesson, a scheme inside the
// text) is kept word for word as a link of no kind, so that a lesson made elsewhere loses nothing.
inline ReadLink read(const QString &text, const QString &workingFolder, IResMgr *registry)
{
    ReadLink out;
    tagHyperlink &link = out.link;
    if (text.startsWith(attachmentScheme())) {
        const QString name = text.mid(attachmentScheme().size());
        // The name is joined to the working folder: a path in it could reach any file.
        if (PathGuard::isPlainName(name)) {
            const QString path = workingFolder + QStringLiteral("/attachments/") + name;
            QString stored = path;
            if (registry)
                registry->queryResource(path, stored, RES_ATTACHMENT);
            link.nKind = 4;
            link.strTarget = attachmentScheme() + stored;
        } else {
            out.refusedAttachment = true;
        }
    } else if (text.startsWith(fileScheme()) && !text.mid(fileScheme().size()).contains(fileScheme())) {
        // The bare path, as the dialog hands it; written back with the scheme before it.
        link.nKind = 3;
        link.strTarget = text.mid(fileScheme().size());
    } else if (text.startsWith(QLatin1String("page://"))) {
        link.nKind = 2;
        link.strTarget = text;
    } else if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"))) {
        // Secure addresses are stored as web links too.
        link.nKind = 1;
        link.strTarget = text;
    }
    if (!isFollowableLink(link)) {
        link.nKind = 0;
        link.strTarget = text;
    }
    return out;
}

} // namespace StoredLink

#endif // STOREDLINK_H
