#ifndef IWBRESMGR_H
#define IWBRESMGR_H

#include "copyfault.h"

#include <QString>

// Copies files that pages use into the resource folders of an open package and lists
// them in its manifest. Owned by the package (IFolvaneument::getWBResMgr()).
//
// Every add operation leaves in storedPath the full path the page must refer to. It
// returns true for a new copy. It returns false both when an identical file already
// stored is reused (storedPath then names that existing file) and when the copy failed
// (storedPath then names no file).
class IWBResMgr
{
public:
    virtual void release() = 0;
    virtual bool addImageFile(const QString &source, QString &storedPath) = 0;
    virtual bool addSoundFile(const QString &source, QString &storedPath) = 0;
    virtual bool addAvMediaFile(const QString &source, QString &storedPath) = 0;
    virtual bool addFlashFile(const QString &source, QString &storedPath) = 0;
    // Fill blocks are never shared: each call stores a new copy.
    virtual bool addFillblockFile(const QString &source, QString &storedPath) = 0;
    virtual bool addAttachmentFile(const QString &source, QString &storedPath) = 0;
    // The package's working folder.
    virtual QString getTempPath() = 0;
    // A file that could not be copied, which the teacher chose to save without: the name the page
    // keeps for it (its name in the lesson's working folder). False for any other file.
    virtual bool leftOutEntry(const QString &source, QString &entry)
    {
        Q_UNUSED(source);
        Q_UNUSED(entry);
        return false;
    }
    // Why the latest add made no copy, as the copy met it; None after one that made or reused one.
    virtual tagCopyFault copyFault() const { return tagCopyFault(); }

protected:
    ~IWBResMgr() = default;
};

#endif // IWBRESMGR_H
