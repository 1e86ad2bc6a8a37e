#ifndef IFOLVANEUMENT_H
#define IFOLVANEUMENT_H

#include "openfailure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class IDrawPage;
class IWBFrontPage;
class IWBRecordPage;
class IWBResMgr;

// A document package: its working folder with manifest, page files, record files and
// resource folders, zipped into and unpacked from the package file. Made by Folvane.so's
// get_interface(); ends with release().
class IFolvaneument
{
public:
    // An empty path makes sure the temporary root exists.
    virtual bool init(const QString &path, bool unused) = 0;
    // Deletes the working folder and the object; nothing is written back.
    virtual void release(bool unused) = 0;
    // An empty path works in getTempPath() + "newDocument".
    virtual bool newFile(const QString &path, bool fullLayout) = 0;
    // A "*.kvd" or "*.resitem" file is unpacked; a working folder is adopted in place.
    virtual bool openFile(const QString &path) = 0;
    virtual bool openDocument(const QString &folder) = 0;
    virtual bool openPage(int index) = 0;
    // Saves the manifest; with zip also packs the working folder into path.
    virtual bool saveFile(const QString &path, bool zip) = 0;
    virtual bool startSaveFile(const QString &path) = 0;
    // Optionally writes preview.png, then lets the page write itself at index.
    virtual bool savePage(IDrawPage *page, int index, unsigned int flags, bool preview) = 0;
    virtual void finishSaveFile() = 0;
    // The caller releases the page and record objects handed out below.
    virtual IWBFrontPage *insertFrontPage(int index, int pageId) = 0;
    virtual IWBRecordPage *insertRecPage(int index, int pageId) = 0;
    virtual int getPagesCount() = 0;
    virtual bool deletePage(int pageId, bool unused) = 0;
    virtual bool adjustPageIndex(int pageId, int oldIndex, int newIndex) = 0;
    virtual IWBFrontPage *getPageByIndex(int index, int &pageId) = 0;
    virtual IWBFrontPage *getPageById(int pageId) = 0;
    virtual IWBRecordPage *getRecPageById(int pageId) = 0;
    // Owned by the package.
    virtual IWBResMgr *getWBResMgr() = 0;
    virtual bool getFolvaneAttribute(const QString &name, int &value) = 0;
    virtual bool getFolvaneAttribute(const QString &name, float &value) = 0;
    virtual bool getFolvaneAttribute(const QString &name, const QString &value) = 0;
    virtual bool setFolvaneAttribute(const QString &name, int value) = 0;
    virtual bool setFolvaneAttribute(const QString &name, float value) = 0;
    virtual bool setFolvaneAttribute(const QString &name, const QString &value) = 0;
    virtual QString getDocPath() = 0;
    // The per-user root of the working folders, with its trailing "/".
    virtual QString getTempPath() = 0;
    // The id of the page the manifest lists at index, read from its file name without opening
    // the page; -1 when there is none.
    virtual int getPageIdByIndex(int index) = 0;
    // With true, the next package opened gets its page and record files unpacked in the
    // background, each one there by the time it is asked for through this package; with false
    // (the default) openFile unpacks everything before it returns, and an unpacking still
    // running is finished before this returns.
    virtual void setUnpackPagesLater(bool later) = 0;

    // For a package kept from one save to the next. A fingerprint of the files of the page with this
    // id that changes whenever one of them is written again; empty when one is missing.
    virtual QByteArray getPageStamp(int pageId) = 0;
    // Takes the page out of the package: out of its lists, its two files deleted, and the resource
    // copies made for it and for no other page deleted too. False when something could not be deleted.
    virtual bool removePage(int pageId) = 0;
    // Remembers every file now in the working folder as this package's own, by what tells a
    // rewritten or touched file apart (identity, size and times). False when the folder cannot
    // be read; then nothing is remembered.
    virtual bool recordFiles() = 0;
    // Compares the working folder with what recordFiles remembered. Files it did not remember are
    // deleted; changedPages gets the ids of pages whose page or record file differs or is gone.
    // False when another remembered file differs or is gone, a file cannot be deleted, or nothing
    // was remembered: then none of the folder can be trusted.
    virtual bool checkRecordedFiles(QList<int> &changedPages) = 0;

    // True while the page's files are in the package but could not be unpacked yet (no room, a
    // read error): the page is not damaged, and asking for it again tries again.
    virtual bool isPageHeldBack(int /*pageId*/) { return false; }
    // Of a page held back, its own file (not only its record) is still to be unpacked: a read of
    // the page that failed may have failed for that alone.
    virtual bool isPageFileHeldBack(int pageId) { return isPageHeldBack(pageId); }
    // The page's file is missing from a working folder left by a crash during its open because the
    // package it was still to be taken from was changed or removed since that open.
    virtual bool isPageLeftInChangedPackage(int /*pageId*/) { return false; }
    // The working folder was adopted (a restore after a crash), and the lesson file it was last
    // opened from or saved to was changed or removed since: saving over that file replaces
    // another version.
    virtual bool isLeftByChangedPackage() { return false; }
    // A save has just put the lesson of this working folder at path: from now on a restore of the
    // folder compares that file, as it is now, with what is there then.
    virtual void setLessonFile(const QString & /*path*/) { }
    // The lesson lists the page's file, the working folder has none, and nothing is still to be
    // unpacked for it (its bytes in the package are damaged or missing, or the package changed
    // before they were taken, now or before a crash): no copy of the page's bytes can be made.
    virtual bool isPageLostInPackage(int /*pageId*/) { return false; }
    // While set, the pages asked for are read ahead of the teacher (the reader of an open): files
    // not unpacked yet are unpacked only as far as they leave the room kept for the working copies
    // of edited pages, and are held back otherwise.
    virtual void setReadingAhead(bool /*ahead*/) { }
    // Puts the page of another package of this kind into this one at index, its files copied byte
    // for byte and listed as the other package lists them; for a page that cannot be read, whose
    // bytes must survive a save. False when a file could not be copied.
    virtual bool copyPageFrom(IFolvaneument * /*source*/, int /*pageId*/, int /*index*/) { return false; }
    // Gives this package the attachments of another package of this kind: every plain file of its
    // attachments folder and its sub-folders copied byte for byte under its own path (the name
    // links use) and listed, and no other. False, naming it, when a file could not be copied or a
    // listed one cannot be carried (a link, a name no package can hold).
    virtual bool carryAttachmentsFrom(IFolvaneument * /*source*/) { return false; }

    enum class Carry { Copied, NotKept, Failed };
    // Puts the page of another package of this kind into this one at index, taken by the archive
    // as the lesson file stores it (nothing read, unpacked or written here), when its files are
    // provably what that lesson file holds: each as it was unpacked, or still held back in it, the
    // lesson file on disk still the one opened (or last saved), and every picture or other file
    // the page names there too (those are taken along). NotKept, with nothing changed, when any of
    // that does not hold: the page is then written from its contents. Failed when the package's
    // list could not be written.
    virtual Carry carryUnpackedPage(IFolvaneument * /*source*/, int /*pageId*/, int /*index*/)
    {
        return Carry::NotKept;
    }

    // The page's files, unpacked from the lesson file and unchanged since, leave the working
    // folder and are held back again as before: a page read for a save that could not take it from
    // the lesson file gives its room back. Each file goes only when it is such a file; false when
    // neither is.
    virtual bool holdBackAgain(int /*pageId*/) { return false; }

    // The lesson whose save this package is (null: none). A saveFile with zip tells its working
    // folder what the lesson file is about to hold before the archive takes its place.
    virtual void setSavedLesson(IFolvaneument * /*lesson*/) { }
    // The entries (such as "attachments/notes.txt") the next save into this package goes without,
    // as the teacher chose after a save that could not carry them: not carried, not listed, not
    // looked for. Holds until the next startSaveFile.
    virtual void leaveOut(const QStringList & /*entries*/) { }
    // The last carry into this package failed for want of room where the package is made.
    virtual bool lackedRoom() const { return false; }
    // What the last saveFile with zip or carry into this package failed at, told by the step
    // that failed: the target's folder or its disk (making, writing or renaming the new file
    // there), the lesson file it takes unchanged entries from (changed or unreadable since), a
    // file of the working folder it copies, or the working folder itself. None after a success.
    enum class Fault { None, Target, LessonFile, SourceFile, WorkingFolder };
    // The next archive takes the entry (or, of a folder, a file in it) from the lesson file as it
    // stores it: there is no file of it here.
    virtual bool takesFromLessonFile(const QString & /*entry*/) const { return false; }
    virtual Fault lastFault(int * /*error*/) const { return Fault::None; }
    // The files (package entry names) the last save into this package could not carry: those its
    // archive lacked, and attachments that could not be copied. Empty after a save that carried
    // everything or failed for another reason.
    virtual QStringList notCarried() const { return {}; }
    // How far the running carryAttachmentsFrom or saveFile with zip has come, a fraction from 0 to
    // 1 that only grows within each call, told while it works (the caller keeps a window
    // answering on a long save). Set for one save, cleared with an empty function after it.
    virtual void setSaveProgress(std::function<void(double)> /*progress*/) { }
    // How far openFile has come unpacking the files it unpacks at once (all but the pages when
    // they come later), a fraction from 0 to 1 told while it works. Set for one open, cleared
    // with an empty function after it.
    virtual void setOpenProgress(std::function<void(double)> /*progress*/) { }
    // The room (bytes) the files of a page held back need in the working folder; 0 when none is.
    virtual qint64 heldBackRoom(int /*pageId*/) { return 0; }
    // The room free in the working folder's file system; -1 when it cannot be told.
    virtual qint64 freeRoom() { return -1; }
    // Why the last openFile of a package file failed (Cause::None after one that did not).
    virtual tagOpenFailure openFailure() const { return {}; }

protected:
    ~IFolvaneument() = default;
};

typedef IFolvaneument *(*FolvaneEntry)();

#endif // IFOLVANEUMENT_H
