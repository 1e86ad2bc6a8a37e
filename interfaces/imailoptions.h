#ifndef IMAILOPTIONS_H
#define IMAILOPTIONS_H

#include "tagmailaccount.h"

// How documents are sent by mail.
class IMailOptions
{
public:
    // True: hand mail to the desktop's mail program; false: the built-in SMTP client.
    virtual bool isUseDefaultMailbox() = 0;
    virtual bool setUseDefaultMailbox(bool useDefault, bool store) = 0;
    // The stored account; callers may edit it in place and hand it back to setMailAccount.
    virtual tagMailAccount *getMailAccount() = 0;
    // Copies the record (which may be the stored one itself).
    virtual bool setMailAccount(const tagMailAccount *account, bool store) = 0;
    // Stored at once.
    virtual bool setSenderName(const QString &name) = 0;
    virtual bool setSenderEmail(const QString &email, bool store) = 0;

protected:
    ~IMailOptions() = default;
};

#endif // IMAILOPTIONS_H
