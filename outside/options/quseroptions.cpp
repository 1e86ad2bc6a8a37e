/*
 * Answers for the logged-in user from the name and level held here and passes each password
 * question to the user store under that name.
 */
#include "quseroptions.h"

#include "quserstore.h"

QUserOptions::QUserOptions(QOptionsFile *file, QUserStore *users) : QOptionsGroup(file), m_pUsers(users) { }

bool QUserOptions::setUserLevel(int level, bool store)
{
    // The same range as in fields(): 2 or -1 is refused and nothing changes.
    if (level != 0 && level != 1)
        return false;
    return change(&QUserData::nLevel, level, store);
}

QString QUserOptions::getUserName()
{
    return m_strName;
}

bool QUserOptions::checkPassword(const QString &digest)
{
    // An empty name is refused before the store is asked.
    return !m_strName.isEmpty() && m_pUsers->checkPassword(m_strName, digest);
}

bool QUserOptions::setPassword(const QString &oldDigest, const QString &newDigest, bool store)
{
    return !m_strName.isEmpty() && m_pUsers->setPassword(m_strName, oldDigest, newDigest, store);
}

bool QUserOptions::isAdministrator()
{
    return m_strName == QUserStore::administratorName();
}

int QUserOptions::getUserLevel()
{
    return m_live.nLevel;
}

QList<QUserOptions::Field> QUserOptions::fields() const
{
    return {{"level", &QUserData::nLevel, 0, 1}};
}
