/*
 * Declares the options of the logged-in user: the name picks the record in the user store, while
 * the level goes through the options group.
 */
#ifndef QUSEROPTIONS_H
#define QUSEROPTIONS_H

#include "iuseroptions.h"
#include "qoptionsgroup.h"

class QUserStore;

struct QUserData
{
    int nLevel = 0; // 0 primary, 1 advanced
};

// The logged-in user: name, password checks and the user level.
class QUserOptions : public IUserOptions, public QOptionsGroup<QUserData>
{
public:
    QUserOptions(QOptionsFile *file, QUserStore *users);

    // Taken as given, without asking the store; the password checks and isAdministrator() go by it
    // from then on.
    void setUserName(const QString &name) { m_strName = name; }
    bool setUserLevel(int level, bool store);

    QString getUserName() override;
    bool checkPassword(const QString &digest) override;
    bool setPassword(const QString &oldDigest, const QString &newDigest, bool store) override;
    bool isAdministrator() override;
    int getUserLevel() override;

    QString sectionName() const override { return QStringLiteral("user"); }

protected:
    QList<Field> fields() const override;

private:
    // Not deleted here, so it must outlive this object.
    QUserStore *m_pUsers;
    QString m_strName;
};

#endif // QUSEROPTIONS_H
