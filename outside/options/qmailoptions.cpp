/*
 * Changes the mail settings and moves them between the record and the options file, while the
 * password takes a separate path through QSecretFile. A setter updates the live state first; when
 * it stores, it also updates the stored state and commits just the attributes it touched. On
 * loading, the section fills both states and the password is then added from its own file, so
 * setSecretPath() has to be called before the options file is opened.
 */
#include "qmailoptions.h"

#include "qoptionsxml.h"
#include "qsecretfile.h"

using namespace OptionsXml;

bool QMailOptions::setUseDefaultMailbox(bool useDefault, bool store)
{
    m_live.bUseDefaultMailbox = useDefault;
    if (!store)
        return true;
    m_stored.bUseDefaultMailbox = useDefault;
    return commit(QOptionsChange::attributes({QStringLiteral("useDefaultMailbox")}));
}

bool QMailOptions::setMailAccount(const tagMailAccount *account, bool store)
{
    if (!account)
        return false;
    const tagMailAccount copy = *account; // account may be the stored record itself
    m_live.account = copy;
    if (!store)
        return true;
    m_stored.account = copy;
    // These are the account's attributes from writeData(); the password has none and is written
    // separately below.
    const bool written = commit(QOptionsChange::attributes({QStringLiteral("smtpServer"), QStringLiteral("needUserId"),
        QStringLiteral("user"), QStringLiteral("senderEmail"), QStringLiteral("senderName")}));
    // The commit has already run and its result is kept, so a failed commit does not stop the
    // password from being written; true needs both to succeed. Without a secret path the result is
    // false, although both states have changed by then.
    return !m_strSecretPath.isEmpty() && QSecretFile::write(m_strSecretPath, copy.strPassword) && written;
}

bool QMailOptions::setSenderName(const QString &name)
{
    // There is no store parameter here: the name is stored at once.
    return changeAccountField(&tagMailAccount::strSenderName, QStringLiteral("senderName"), name, true);
}

bool QMailOptions::setSenderEmail(const QString &email, bool store)
{
    return changeAccountField(&tagMailAccount::strSenderEmail, QStringLiteral("senderEmail"), email, store);
}

bool QMailOptions::changeAccountField(
    QString tagMailAccount::*field, const QString &attribute, const QString &value, bool store)
{
    // getMailAccount() hands out a pointer into m_live, so value may be a string inside the very
    // record being changed.
    const QString copy = value;
    m_live.account.*field = copy;
    if (!store)
        return true;
    m_stored.account.*field = copy;
    return commit(QOptionsChange::attributes({attribute}));
}

void QMailOptions::readStored(const QDomElement &section)
{
    // This replaces both states with a fresh record, so the password must be filled in after it or
    // it would be lost.
    QOptionsGroup::readStored(section);
    if (m_strSecretPath.isEmpty())
        return;
    const QString password = QSecretFile::read(m_strSecretPath);
    m_live.account.strPassword = password;
    m_stored.account.strPassword = password;
}

void QMailOptions::readData(const QDomElement &section, QMailData &d) const
{
    // d arrives holding the defaults, and each member is passed as its own fallback, so a missing
    // attribute leaves it unchanged.
    d.bUseDefaultMailbox = readBool(section, QStringLiteral("useDefaultMailbox"), d.bUseDefaultMailbox);
    tagMailAccount &a = d.account;
    a.strSmtpServer = readText(section, QStringLiteral("smtpServer"), a.strSmtpServer);
    a.bNeedUserId = readBool(section, QStringLiteral("needUserId"), a.bNeedUserId);
    a.strUser = readText(section, QStringLiteral("user"), a.strUser);
    a.strSenderEmail = readText(section, QStringLiteral("senderEmail"), a.strSenderEmail);
    a.strSenderName = readText(section, QStringLiteral("senderName"), a.strSenderName);
}

// The password is left out on purpose.
void QMailOptions::writeData(QDomElement &section, const QMailData &d) const
{
    setBool(section, QStringLiteral("useDefaultMailbox"), d.bUseDefaultMailbox);
    const tagMailAccount &a = d.account;
    setText(section, QStringLiteral("smtpServer"), a.strSmtpServer);
    setBool(section, QStringLiteral("needUserId"), a.bNeedUserId);
    setText(section, QStringLiteral("user"), a.strUser);
    setText(section, QStringLiteral("senderEmail"), a.strSenderEmail);
    setText(section, QStringLiteral("senderName"), a.strSenderName);
}
