#ifndef QFOLVANEUMENT_H
#define QFOLVANEUMENT_H

#include "ifolvaneument.h"
#include "qmanifest.h"

#include <QHash>
#include <QSet>

#include <algorithm>

class IPackrell;
class QLessonDigest;
class QPackageUnpack;
class QModuleLibrary;

// An open document kept as a working folder below the per-user temporary root, zipped into
// and unpacked from its package file through Packrell.so. Working folders are deleted when
// the document moves on, so only folders below the temporary root are ever adopted.
class QFolvaneument : public IFolvaneument
{
public:
    QFolvaneument() = default;
    virtual ~QFolvaneument();

    bool init(const QString &path, bool unused) override;
    void release(bool unused) override;
    bool newFile(const QString &path, bool fullLayout) override;
    bool openFile(const QString &path) override;
    bool openDocument(const QString &folder) override;
    bool openPage(int index) override;
    bool saveFile(const QString &path, bool zip) override;
    bool startSaveFile(const QString &path) override;
    bool savePage(IDrawPage *page, int index, unsigned int flags, bool preview) override;
    void finishSaveFile() override;
    IWBFrontPage *insertFrontPage(int index, int pageId) override;
    IWBRecordPage *insertRecPage(int index, int pageId) override;
    int getPagesCount() override;
    bool deletePage(int pageId, bool unused) override;
    bool adjustPageIndex(int pageId, int oldIndex, int newIndex) override;
    IWBFrontPage *getPageByIndex(int index, int &pageId) override;
    IWBFrontPage *getPageById(int pageId) override;
    IWBRecordPage *getRecPageById(int pageId) override;
    IWBResMgr *getWBResMgr() override;
    bool getFolvaneAttribute(const QString &name, int &value) override;
    bool getFolvaneAttribute(const QString &name, float &value) override;
    bool getFolvaneAttribute(const QString &name, const QString &value) override;
    bool setFolvaneAttribute(const QString &name, int value) override;
    bool setFolvaneAttribute(const QString &name, float value) override;
    bool setFolvaneAttribute(const QString &name, const QString &value) override;
    QString getDocPath() override;
    QString getTempPath() override;
    QByteArray getPageStamp(int pageId) override;
    bool removePage(int pageId) override;
    bool recordFiles() override;
    bool checkRecordedFiles(QList<int> &changedPages) override;
    int getPageIdByIndex(int index) override;
    void setUnpackPagesLater(bool later) override;
    bool isPageHeldBack(int pageId) override;
    bool isPageFileHeldBack(int pageId) override;
    void setReadingAhead(bool ahead) override { m_bReadingAhead = ahead; }
    bool isPageLeftInChangedPackage(int pageId) override;
    bool isLeftByChangedPackage() override;
    void setLessonFile(const QString &path) override;
    bool isPageLostInPackage(int pageId) override;
    bool copyPageFrom(IFolvaneument *source, int pageId, int index) override;
    bool carryAttachmentsFrom(IFolvaneument *source) override;
    Carry carryUnpackedPage(IFolvaneument *source, int pageId, int index) override;
    void setSavedLesson(IFolvaneument *lesson) override { m_pSavedLesson = lesson; }
    void leaveOut(const QStringList &entries) override;
    bool lackedRoom() const override { return m_bLackedRoom; }
    QStringList notCarried() const override;
    void setSaveProgress(std::function<void(double)> progress) override { m_saveProgress = std::move(progress); }
    void setOpenProgress(std::function<void(double)> progress) override { m_openProgress = std::move(progress); }
    bool holdBackAgain(int pageId) override;
    bool takesFromLessonFile(const QString &entry) const override
    {
        // A folder of the package is there when a file in it is.
        return m_fromLesson.contains(entry)
            || std::any_of(m_fromLesson.cbegin(), m_fromLesson.cend(),
                [&entry](const QString &taken) { return taken.startsWith(entry + QLatin1Char('/')); });
    }
    Fault lastFault(int *error) const override
    {
        if (error)
            *error = m_nFaultError;
        return m_fault;
    }
    tagOpenFailure openFailure() const override { return m_openFailure; }
    qint64 heldBackRoom(int pageId) override;
    qint64 freeRoom() override;

    static QString pageFileName(int pageId);
    static QString recordFileName(int pageId);

private:
    // The names of the working folder's own files, and its layout.
    static QString manifestName();
    static QString lessonFileRecordName();
    static void makeSubFolders(const QString &folder);
    bool isWorkingFolderCandidate(const QString &folder) const;
    // Keeps why an open failed, from the error of the step that failed (errno; 0 for an archive
    // refused as damaged) and the room it needed in folder (qfolvaneument_open.cpp).
    // A step of the working folder's own (its making, its records) never blames the lesson file.
    enum class OpenStep { Unpack, WorkingFolder };
    void noteOpenFailure(int error, const QString &folder, qint64 needed, OpenStep step = OpenStep::Unpack);
    static qint64 neededRoom(IPackrell *packer, const QString &folder, const QList<qint64> &entries);
    // Every page and record file the manifest lists is in the folder.
    bool lacksNoListedFile();
    void deleteWorkingFolder();
    void forgetRefusedFiles();
    void makeResMgr();
    void releaseResMgr();
    QString freeUnpackFolder(const QString &packagePath) const;
    IPackrell *loadPackrell(QModuleLibrary &library) const;
    QString filePath(const QString &name) const;
    bool saveManifest();
    // The entries a package made from this folder must hold: every page and record file and every
    // resource its lists name, every file a page written into it was handed, and every attachment
    // the carry took along or could not; none the teacher chose to go without.
    QStringList entriesToCarry();
    // Of the entries to carry, those the written archive lacks (none when the archive holds them).
    QStringList missingEntries(const QStringList &written);
    bool savePreview(IDrawPage *page);
    bool removeFolderFile(const QString &entry);
    bool endWriteBatch();
    bool copyFolderFile(const QString &from, const QString &name);
    bool writeFolderFile(const QString &name, const QByteArray &bytes);
    // What carryUnpackedPage trusts: the package file opened and the page files as unpacked.
    // A restore (resumed) knows only which files the package holds, not which of the folder's
    // files are still as it unpacked them: it records none.
    void noteOpenedPackage(const QString &path, const QByteArray &identity, bool resumed = false);
    // Keeps in the working folder which lesson file it now holds the lesson of, and its identity.
    void noteLessonFile(const QString &path, const QByteArray &identity);
    // The lesson file the folder's record names is no longer the one recorded.
    bool isRecordedLessonChanged() const;
    // The contents of the lesson file at path that the folder holds the lesson of, kept beside the
    // identity record (qfolvaneument_kept.cpp): a file whose metadata alone changed (a chmod, a
    // hard link, a move away and back) is still that lesson.
    void noteLessonContents(const QString &path, const QByteArrayList &contents);
    QByteArrayList lessonContents(const QString &path) const;
    // The lesson file at path holds a content the folder keeps for it.
    bool keepsLessonContent(const QString &path) const;
    // The content line of the file open as fd, which it closes: its digest when it is small, else
    // its line as written while the digest is read in the background (m_pLessonDigest).
    QByteArray lessonContentOf(int fd);
    // The same for the file at path, when it is still the file of identity.
    QByteArray lessonContentNow(const QString &path, const QByteArray &identity);
    void stopLessonDigest();
    // Notes the content of the lesson file as it is now, when it is still the file of identity.
    void noteLessonContentNow(const QString &path, const QByteArray &identity);
    // Takes the content of the lesson file an open is about to read, before anything else is
    // written into the folder (a large file's digest is read aside meanwhile).
    void expectOpenedLesson(const QString &path, const QByteArray &identity);
    // Of a save package, before its archive takes the place of path: the lesson saved expects it.
    void expectSavedLesson(const QString &path, const QString &archive);
    // Of a working folder: the content about to be put at path is its lesson too, whether the
    // save's record follows or a kill comes first.
    void expectLessonFile(const QString &path, const QString &archive);
    // Page and record files of the folder's top level that are no plain file and no folder (a FIFO,
    // a device, a link a kill or a stray program left): nothing can be read from them.
    static QStringList oddPageFiles(const QString &folder);
    // Of a folder whose unpacking is taken up: those go, so that the unpacking takes them afresh.
    static void dropOddPageFiles(const QString &folder);
    // Of a folder adopted whose lesson file is still the one recorded: those are taken from it.
    void takeOddPageFiles();
    // A resumed unpacking found the package it was taking pages from changed or gone.
    bool isUnpackingPackageChanged();
    void forgetOpenedPackage();
    bool isOpenedPackageUnchanged() const;
    QByteArray unpackedIdentity(const QString &name);
    // The file of this folder, read whole, when it is still as it was unpacked; empty otherwise.
    QByteArray readUnpackedFile(const QString &name);
    void dropWriteBatch();
    // The page or record file is in the working folder (or could not be unpacked).
    void ensureUnpacked(const QString &name);
    // Every file of an opened package is in the working folder; or, before the folder goes,
    // the unpacking stops.
    void finishUnpack();
    void stopUnpack();
    // The paths (below the attachments folder) of the files that may be carried: those the
    // manifest lists first, in its order, then the others by path; none left out. refused gets the
    // entries that cannot be carried and must be named.
    QStringList carriableAttachments(const QSet<QString> &leftOut, QStringList &refused) const;
    bool dropOtherAttachments(const QStringList &kept);
    bool copyAttachment(const QString &original, const QString &copy);

    // The archive of a save (qfolvaneument_save.cpp): the folder's files and the entries taken
    // from the lesson file as it stores them.
    bool packInto(const QString &path);
    // The bytes of a page or record file of the lesson file that this package's source holds
    // back (not unpacked), read from the lesson file; empty when it cannot be read.
    QByteArray readHeldBackFile(QFolvaneument *from, const QString &name);
    void closeLessonReader();
    // The entries of the source's lesson file that the page bytes name (pictures, sounds, fill
    // blocks), when every such name was found; false when the page names something else there.
    bool lessonResourcesNamed(QFolvaneument *from, const QByteArrayList &bytes, QStringList &entries);
    // The entry of from's lesson file may be taken from it unchanged: the working folder's file is
    // as unpacked, the lesson file (lessonUnchanged) still the one opened, and it is the file the
    // other entries come from.
    bool takesFromLesson(QFolvaneument *from, const QString &entry, bool lessonUnchanged) const;
    void takeFromLesson(QFolvaneument *from, const QString &entry);
    // Of a lesson whose save is about to put its archive in place (its content expected): the
    // mark of an unfinished open takes that archive too.
    void acceptSavedLesson();
    // Notes what failed: fault, with errno (or error when given).
    void noteFault(Fault fault, int error = 0);
    // After a save put the archive at path: the lesson file it now holds the lesson of is that one,
    // for the pages and attachments taken from it from now on and for a restore. carried are the
    // entries the archive took as the lesson file stored them, written all the entries it holds.
    void followSavedLesson(const QString &path, const QSet<QString> &carried, const QStringList &written);
    // Removes what a killed save of the lesson file at path left beside it and nobody holds.
    static void removeSaveLeftOvers(const QString &path);

    QString m_strDocPath;
    // The entries the next archive takes from the lesson file as it stores it, and that lesson
    // file, with its identity when they were chosen: a save finds it unchanged or fails.
    QSet<QString> m_fromLesson;
    QString m_strLessonSource;
    QByteArray m_lessonSourceIdentity;
    // Reads pages held back from the lesson file during one save.
    QModuleLibrary *m_pLessonLibrary = nullptr;
    IPackrell *m_pLessonReader = nullptr;
    QString m_strLessonReaderFile;
    Fault m_fault = Fault::None;
    int m_nFaultError = 0;
    QManifest m_manifest;
    IWBResMgr *m_pResMgr = nullptr;
    // Between startSaveFile and the end of the save, page files are written as one batch (one sync,
    // then every file renamed into place) and the manifest is written once, at the end.
    bool m_bWriteBatch = false;
    // Set by startSaveFile: the folder is a package being saved, never a lesson worked in.
    bool m_bSavePackage = false;
    bool m_bManifestChanged = false;
    // The page files of an opened package still being unpacked; null once all are there.
    QPackageUnpack *m_pUnpack = nullptr;
    bool m_bUnpackPagesLater = false;
    bool m_bReadingAhead = false;
    // The folder is one a crash left during its open, and its package had changed or gone since.
    bool m_bLeftByChangedPackage = false;
    // The folder was adopted, and the lesson file it was last opened from or saved to had changed
    // or gone since.
    bool m_bLessonFileChanged = false;
    // The lesson file a save is putting in place (absolute path) and the content it brings.
    QString m_strExpectedLesson;
    QByteArray m_expectedContent;
    // The digest of a large lesson file being read; null when none is.
    QLessonDigest *m_pLessonDigest = nullptr;
    // Relative path -> identity of every file and folder recordFiles found.
    QHash<QString, QByteArray> m_recordedFiles;
    // The package file this folder was unpacked from, its identity then, and that of each page
    // and record file as unpacked (the rest are with m_pUnpack while it runs). A package holding
    // files a carried page could not take along is never carried from; one holding pictures or
    // other resources has each page checked for a reference to them.
    QString m_strOpenedPackage;
    QByteArray m_openedIdentity;
    QHash<QString, QByteArray> m_unpackedFiles;
    // The files the package holds (not folders), by name.
    QSet<QString> m_packageFiles;
    bool m_bCarryable = false;
    bool m_bHoldsResources = false;
    // Name -> identities of the source file and of the copy, as carryAttachmentsFrom left them:
    // neither changed since, the copy is still the source's bytes.
    QHash<QString, QPair<QByteArray, QByteArray>> m_carriedAttachments;
    QStringList m_notCarried;
    IFolvaneument *m_pSavedLesson = nullptr;
    // What the last carry put into the attachments list or could not carry: looked for in the archive.
    QStringList m_carriedEntries;
    QSet<QString> m_leftOut;
    bool m_bLackedRoom = false;
    tagOpenFailure m_openFailure;
    // Told how far a carry or a packaged save has come; empty outside a save.
    std::function<void(double)> m_saveProgress;
    std::function<void(double)> m_openProgress;
    void tellSaveProgress(double fraction) const
    {
        if (m_saveProgress)
            m_saveProgress(fraction);
    }
};

#endif // QFOLVANEUMENT_H
