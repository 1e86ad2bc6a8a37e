#ifndef TAGMAILACCOUNT_H
#define TAGMAILACCOUNT_H

#include <QString>

// The SMTP account used to send documents by mail. Field order is part of the contract.
struct tagMailAccount
{
    QString strSmtpServer;
    bool bNeedUserId = false;
    QString strUser;
    void *pReserved = nullptr; // not used
    QString strPassword;
    QString strSenderEmail;
    QString strSenderName;
};

#endif // TAGMAILACCOUNT_H
