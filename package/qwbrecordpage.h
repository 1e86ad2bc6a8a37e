#ifndef QWBRECORDPAGE_H
#define QWBRECORDPAGE_H

#include "iwbrecordpage.h"

#include <QDomNode>

#include <optional>

class QXmlStream;

// The record file page<id>.osrec of one page: a root "record" holding one element per recorded
// command. The file's tree stays in memory while the object lives; only saveFile() writes it.
class QWBRecordPage : public IWBRecordPage
{
public:
    // Loads the file, or creates it when it does not exist; a file that exists but cannot be
    // loaded is left alone until saveFile() replaces it with the object's records.
    explicit QWBRecordPage(const QString &strPath);
    QWBRecordPage();

    void release() override;
    bool saveFile() override;
    void closeFile(bool bSave) override;
    bool loadRecPageFile(const QString &strPath) override;
    bool createRecPageFile(const QString &strPath) override;
    bool setClass(QString strClass) override;
    bool getClass(QString &strClass) override;
    bool clearAllCmdRecords() override;
    IWBCmd *getFirstWBCmd() override;
    IWBCmd *getNextWBCmd() override;
    IWBCmd *newWBCmd(const QString &strName) override;
    bool getWBPageAttribute(const QString &strName, int &nValue) override;
    bool getWBPageAttribute(const QString &strName, float &fValue) override;
    bool getWBPageAttribute(const QString &strName, QString &strValue) override;
    bool setWBPageAttribute(const QString &strName, int nValue) override;
    bool setWBPageAttribute(const QString &strName, float fValue) override;
    bool setWBPageAttribute(const QString &strName, const QString &strValue) override;
    virtual ~QWBRecordPage();

private:
    bool hasRoot();
    bool startEmpty(const QString &strPath);
    enum class Records { Kept, Dropped };
    // Parses the file read by the constructor, if it is still waiting; with Records::Dropped the
    // records in a plain file are left out, and *pHadRecords tells whether it held any (unset when they were kept).
    // False when nothing was waiting or it could not be read.
    bool parsePending(Records records, std::optional<bool> *pHadRecords = nullptr);
    IWBCmd *wrap(const QDomNode &node);

    QString m_strPendingPath;
    QByteArray m_pendingBytes;
    QXmlStream *m_pXmlStream = nullptr;
    QDomNode m_rootNode;
    QDomNode m_curNode;
};

#endif // QWBRECORDPAGE_H
