#ifndef QUSERSTORE_H
#define QUSERSTORE_H

#include "qpasswordhash.h"

#include <QDomDocument>
#include <QMap>
#include <QString>

// The users file "Users/Users.xml": every user's name and password hash. "Guest" has no
// password; "Administrator" has none until the first login with a non-empty one sets it.
// A damaged users file is never written over: only "Guest" can log in then.
class QUserStore
{
public:
    enum LoginResult { LoggedIn = 0, NoSuchUser = 1, WrongPassword = 2, Unavailable = 3 };

    static const QString &guestName();
    static const QString &administratorName();

    explicit QUserStore(const QString &usersDir);

    // Reads the users file again; makes it with the default users when there is none.
    void reload();
    bool isDamaged() const { return m_bDamaged; }

    int login(const QString &name, const QString &digest);
    bool checkPassword(const QString &name, const QString &digest) const;
    // With store false the new password holds for this run only.
    bool setPassword(const QString &name, const QString &oldDigest, const QString &newDigest, bool store);

private:
    bool hasUser(const QString &name) const;
    QDomElement userElement(const QString &name) const;
    QPasswordRecord recordOf(const QString &name) const;
    bool writeRecord(const QString &name, const QPasswordRecord &record);
    bool writeFile();

    QString m_strPath;
    QDomDocument m_doc;
    bool m_bDamaged = false;
    QMap<QString, QPasswordRecord> m_mapUnstored; // password changes made without storing
};

#endif // QUSERSTORE_H
