#ifndef IUSEROPTIONS_H
#define IUSEROPTIONS_H

#include <QString>

// The logged-in user. Passwords travel as the MD5 hex digest of the typed text.
class IUserOptions
{
public:
    // Empty before a login. Names the folder applicationDirPath() + "/Users/" + name.
    virtual QString getUserName() = 0;
    virtual bool checkPassword(const QString &digest) = 0;
    // Checks the old digest first; an empty new password is refused. With store false the new
    // password holds until the program ends.
    virtual bool setPassword(const QString &oldDigest, const QString &newDigest, bool store) = 0;
    virtual bool isAdministrator() = 0;
    // 0 primary user, 1 advanced user.
    virtual int getUserLevel() = 0;

protected:
    ~IUserOptions() = default;
};

#endif // IUSEROPTIONS_H
