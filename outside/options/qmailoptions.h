#ifndef QMAILOPTIONS_H
#define QMAILOPTIONS_H

#include "imailoptions.h"
#include "qoptionsgroup.h"

struct QMailData
{
    bool bUseDefaultMailbox = false;
    tagMailAccount account;
};

// The mail settings. The SMTP password is never written into the options file: it goes to a
// private file of its own (QSecretFile).
class QMailOptions : public IMailOptions, public QOptionsGroup<QMailData>
{
public:
    explicit QMailOptions(QOptionsFile *file) : QOptionsGroup(file) { }

    // Where the stored password is kept; empty before a login.
    void setSecretPath(const QString &path) { m_strSecretPath = path; }

    bool isUseDefaultMailbox() override { return m_live.bUseDefaultMailbox; }
    bool setUseDefaultMailbox(bool useDefault, bool store) override;
    tagMailAccount *getMailAccount() override { return &m_live.account; }
    bool setMailAccount(const tagMailAccount *account, bool store) override;
    bool setSenderName(const QString &name) override;
    bool setSenderEmail(const QString &email, bool store) override;

    QString sectionName() const override { return QStringLiteral("mail"); }
    void readStored(const QDomElement &section) override;

protected:
    void readData(const QDomElement &section, QMailData &d) const override;
    void writeData(QDomElement &section, const QMailData &d) const override;

private:
    bool changeAccountField(QString tagMailAccount::*field, const QString &attribute, const QString &value, bool store);

    QString m_strSecretPath;
};

#endif // QMAILOPTIONS_H
