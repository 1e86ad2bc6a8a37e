#ifndef QMANIFEST_H
#define QMANIFEST_H

#include <QDomNode>
#include <QString>
#include <QStringList>

class QXmlStream;

// manifest.xml of a package folder: the page order and the lists of resource files.
// Every change rewrites the list's element in memory; the file changes on saveFile().
class QManifest
{
public:
    QManifest();
    virtual ~QManifest();

    QManifest(const QManifest &) = delete;
    QManifest &operator=(const QManifest &) = delete;

    bool createManifestFile(const QString &path);
    bool loadManifestFile(const QString &path);
    // False when no manifest is open or its file could not be written whole.
    bool saveFile();
    void closeFile(bool save);
    bool isOpen() const { return m_pXmlStream != nullptr; }

    QStringList &getPagesList() { return m_pages; }
    QStringList &getRecordsList() { return m_records; }
    const QStringList &attachmentsList() const { return m_attachments; }
    // Every entry of every resource list (pictures, sounds, films, fill blocks, attachments).
    QStringList resourceEntries() const
    {
        return m_images + m_sounds + m_avmedia + m_flashes + m_fillblocks + m_attachments;
    }

    bool insertFrontPage(int index, const QString &name);
    bool insertRecPage(int index, const QString &name);
    bool deleteFrontPage(const QString &name);
    bool deleteRecPage(const QString &name);

    bool addImageFile(const QString &entry);
    bool addSoundFile(const QString &entry);
    bool addAvMediaFile(const QString &entry);
    bool addFlashFile(const QString &entry);
    bool addFillblockFile(const QString &entry);
    bool addAttachment(const QString &entry);
    const QStringList &getAttachmentsList() const { return m_attachments; }
    bool setAttachmentsList(const QStringList &entries);
    // Takes the entry out of whichever resource list holds it.
    bool removeResource(const QString &entry);

    bool getResourceList(QStringList &list, const QString &identifier);
    bool setResourceList(QStringList &list, const QString &identifier);

private:
    bool insertName(QStringList &list, int index, const QString &name, const QString &identifier);
    bool deleteName(QStringList &list, const QString &name, const QString &identifier);
    bool addEntry(QStringList &list, const QString &entry, const QString &identifier);
    void dropUnsafeEntries(const QString &folder);
    // Notes that the list's element must be written again; false when the manifest has no such list.
    bool listChanged(const QString &identifier);
    bool writeChangedLists();

    QXmlStream *m_pXmlStream = nullptr;
    QDomNode m_rootNode;
    QStringList m_pages;
    QStringList m_records;
    QStringList m_images;
    QStringList m_sounds;
    QStringList m_avmedia;
    QStringList m_flashes;
    QStringList m_fillblocks;
    QStringList m_attachments;
    // The identifiers of the lists changed since their elements were last written.
    QStringList m_changedLists;
};

#endif // QMANIFEST_H
