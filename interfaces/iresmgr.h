#ifndef IRESMGR_H
#define IRESMGR_H

#include "copyfault.h"
#include "sharedtypes.h"

#include <QString>

// The document's resource registry: decides a file's kind from its name, copies image,
// fill-block and attachment files into the working package and lets equal pictures share one
// stored copy. It belongs to the document that made it and has no release().
class IResMgr
{
public:
    virtual ResType getResourceType(const QString &name) = 0;
    // Registers `file`; storedPath receives the path under which the package keeps it, and stays
    // untouched when the file could not be stored. Kinds other than images, fill blocks and
    // attachments return at once, storedPath untouched. An attachment keeps its own name: one
    // already among the package's attachments is taken as it is, never merged with another.
    virtual ResType queryResource(const QString &file, QString &storedPath, ResType type) = 0;
    virtual void delResRef(const QString &path, ResType type) = 0;
    // Why the latest queryResource stored no copy, as the copy met it; None when it stored or
    // shared one, or copied nothing.
    virtual tagCopyFault copyFault() const { return tagCopyFault(); }
};

#endif // IRESMGR_H
