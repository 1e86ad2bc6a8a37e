#ifndef QWBRESMGR_H
#define QWBRESMGR_H

#include "iwbresmgr.h"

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

private:
    enum class Kind { Image, Sound, AvMedia, Flash, Fillblock, Attachment };

    bool addFile(Kind kind, const QString &source, QString &storedPath);
    bool getNewFilePath(const QString &source, const QString &folder, QString &fullPath, QString &entry) const;

    QString m_strWorkingFolder;
    QManifest *m_pManifest;
};

#endif // QWBRESMGR_H
