#ifndef QUSERSTORE_H
#define QUSERSTORE_H

#include "qfilestamp.h"
#include "qpasswordhash.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QXmlStreamAttributes>

// The users file "Users/Users.xml": every user's name and password hash. "Guest" has no
// password; "Administrator" has none until the first login with a non-empty one sets it.
// A damaged users file is never written over: only "Guest" can log in then. A user whose
// password record is damaged cannot log in, and the record is left as it is.
//
// Everyone who uses the program on this machine shares the file: a change is made under a lock
// file beside it, on the file as it is then, and touches only the one user's record.
class QUserStore
{
public:
    enum LoginResult { LoggedIn = 0, NoSuchUser = 1, WrongPassword = 2, Unavailable = 3 };
    // Far above any real file: more user elements make the file damaged. Each one read costs
    // far more memory than its bytes, so the size bound alone would let a file of small
    // elements take hundreds of megabytes.
    static constexpr int kMaxUsers = 10000;

    static const QString &guestName();
    static const QString &administratorName();

    explicit QUserStore(const QString &usersDir);

    // Makes the users file with the default users when there is none; reads it again only when
    // it changed on disk since it was last read.
    void reload();
    bool isDamaged() const { return m_table.bDamaged; }

    int login(const QString &name, const QString &digest);
    bool checkPassword(const QString &name, const QString &digest) const;
    // With store false the new password holds for this run only.
    bool setPassword(const QString &name, const QString &oldDigest, const QString &newDigest, bool store);

private:
    enum RecordState { NoPassword, Valid, Damaged };

    // The file as read: the attributes of every user element, in file order.
    struct Table
    {
        QList<QXmlStreamAttributes> listUsers;
        QHash<QString, qsizetype> hashIndex; // name -> its first element
        bool bDamaged = false;
        QFileStamp stamp; // the file this was read from
    };

    Table readTable() const;
    bool writeTable(const Table &table) const;
    static void setRecord(Table &table, const QString &name, const QPasswordRecord &record);
    static bool hasUser(const Table &table, const QString &name);
    static RecordState stateOf(const Table &table, const QString &name, QPasswordRecord *record);
    // The record this run uses: a password set without storing, else the file's.
    RecordState currentState(const Table &table, const QString &name, QPasswordRecord *record) const;
    static bool accepts(RecordState state, const QPasswordRecord &record, const QString &name, const QString &digest);
    int storeFirstPassword(const QString &name, const QString &digest);
    void warnDamagedRecord(const QString &name) const;

    QString m_strPath;
    Table m_table;
    QMap<QString, QPasswordRecord> m_mapUnstored; // password changes made without storing
};

#endif // QUSERSTORE_H
