#ifndef QWBRESMGR_H
#define QWBRESMGR_H

#include "iwbresmgr.h"

#include <QHash>
#include <QSet>
#include <QStringList>

class QManifest;

// Copies resource files into the sub-folders of one working folder under free names and
// lists them in that folder's manifest.
class QWBResMgr : public IWBResMgr
{
public:
    QWBResMgr(QManifest *manifest, const QString &workingFolder);
    virtual ~QWBResMgr() = default;

    void release() override;
    bool addImageFile(const QString &source, QString &storedPath) override;
    bool addSoundFile(const QString &source, QString &storedPath) override;
    bool addAvMediaFile(const QString &source, QString &storedPath) override;
    bool addFlashFile(const QString &source, QString &storedPath) override;
    bool addFillblockFile(const QString &source, QString &storedPath) override;
    bool addAttachmentFile(const QString &source, QString &storedPath) override;
    QString getTempPath() override;
    bool leftOutEntry(const QString &source, QString &entry) override;
    tagCopyFault copyFault() const override { return m_copyFault; }

    // While a page writes itself into the package (-1: none), every entry it is handed counts as its own.
    void setWritingPage(int pageId) { m_nWritingPage = pageId; }
    // Forgets the page's entries and gives those that no other page was handed.
    QStringList releasePageEntries(int pageId);
    // The files that could not be copied since forgetRefusedFiles, a working folder's own as that
    // folder names them ("images/pic.png"): a link, a FIFO, a file gone or unreadable.
    const QStringList &refusedFiles() const { return m_refusedFiles; }
    void forgetRefusedFiles() { m_refusedFiles.clear(); }
    // Every entry the pages written so far were handed, each once: what they name in the package.
    QStringList pageEntries() const;
    // The files (as refusedFiles names them) this save goes without.
    void setLeftOut(const QSet<QString> &entries) { m_leftOut = entries; }
    // The entries a save takes from the lesson file (none of them a file here): names taken all the same.
    void setTakenEntries(const QSet<QString> *taken) { m_pTaken = taken; }
    // The page, taken from the lesson file with the entries it names, counts them as its own.
    void adoptPageEntries(int pageId, const QStringList &entries) { m_pageEntries[pageId] = entries; }
    // The folder is a package being saved: what is copied into it reaches the disk with the archive.
    void setCopiesForArchive(bool forArchive) { m_bCopiesForArchive = forArchive; }

private:
    enum class Kind { Image, Sound, AvMedia, Flash, Fillblock, Attachment };

    bool addFile(Kind kind, const QString &source, QString &storedPath);
    void noteEntry(const QString &entry);
    bool getNewFilePath(const QString &source, const QString &folder, QString &fullPath, QString &entry) const;

    QString m_strWorkingFolder;
    QManifest *m_pManifest;
    int m_nWritingPage = -1;
    QHash<int, QStringList> m_pageEntries;
    QStringList m_refusedFiles;
    tagCopyFault m_copyFault;
    QSet<QString> m_leftOut;
    bool m_bCopiesForArchive = false;
    const QSet<QString> *m_pTaken = nullptr;
};

#endif // QWBRESMGR_H
