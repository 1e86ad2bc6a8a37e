#ifndef QRESMGR_H
#define QRESMGR_H

#include "iresmgr.h"

#include <QDateTime>
#include <QList>
#include <QString>

class IWBResMgr;

// One registered file: where it is stored, how often it was registered, and the size and time
// of the source it was made from.
class QResFile
{
public:
    explicit QResFile(const QString &file);
    virtual ~QResFile() = default;

    QString getFilePath() const { return m_strPath; }
    void resetFilePath(const QString &path) { m_strPath = path; }
    bool pathCmp(const QString &path) const { return m_strPath == path; }
    void addRef();
    void delRef();
    int getRefCount() const { return m_nRef; }
    // Same size and the same bytes; a file that cannot be read equals nothing.
    bool equal(const QResFile *other) const;

private:
    QString m_strPath;
    int m_nRef = 0;
    qint64 m_nSize = 0;
    QDateTime m_modified;
};

// The document's resource registry: copies image, fill-block and attachment files into the
// working package and lets equal pictures share one stored copy (the page keeps whatever name
// is chosen); attachments keep their own names.
class QResMgr : public IResMgr
{
public:
    explicit QResMgr(IWBResMgr *packageRegistry);
    virtual ~QResMgr();

    ResType getResourceType(const QString &name) override;
    ResType queryResource(const QString &file, QString &storedPath, ResType type) override;
    void delResRef(const QString &path, ResType type) override;
    tagCopyFault copyFault() const override { return m_copyFault; }

    QList<QResFile *> *getResList(ResType type);

private:
    void registerAttachment(const QString &file, QString &storedPath);

    QList<QResFile *> m_listImages;
    QList<QResFile *> m_listFillblocks;
    QList<QResFile *> m_listAttachments;
    IWBResMgr *m_pWBResMgr;
    tagCopyFault m_copyFault;
};

#endif // QRESMGR_H
