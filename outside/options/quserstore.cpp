#include "quserstore.h"

#include "qoptionsxml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const char *const kRoot = "users";
const char *const kUser = "user";
} // namespace

const QString &QUserStore::guestName()
{
    static const QString name = QStringLiteral("Guest");
    return name;
}

const QString &QUserStore::administratorName()
{
    static const QString name = QStringLiteral("Administrator");
    return name;
}

QUserStore::QUserStore(const QString &usersDir) : m_strPath(usersDir + "/Users.xml") { }

void QUserStore::reload()
{
    m_doc = QDomDocument();
    m_bDamaged = false;
    const QFileInfo info(m_strPath);
    if (!info.exists() && !info.isSymLink()) {
        QDir().mkpath(info.absolutePath());
        m_doc.appendChild(m_doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0'")));
        QDomElement root = m_doc.createElement(QLatin1String(kRoot));
        m_doc.appendChild(root);
        for (const QString &name : {guestName(), administratorName()}) {
            QDomElement user = m_doc.createElement(QLatin1String(kUser));
            user.setAttribute(QStringLiteral("name"), name);
            root.appendChild(user);
        }
        writeFile();
        return;
    }
    QFile file(m_strPath);
    const bool read = file.open(QIODevice::ReadOnly) && m_doc.setContent(file.readAll());
    if (!read || m_doc.documentElement().tagName() != QLatin1String(kRoot)) {
        m_bDamaged = true;
        m_doc = QDomDocument();
        qWarning("Users file %s is damaged or unreadable; it is left as it is and only Guest can log in.",
            qPrintable(m_strPath));
    }
}

int QUserStore::login(const QString &name, const QString &digest)
{
    if (m_bDamaged && name != guestName())
        return Unavailable;
    if (!hasUser(name))
        return NoSuchUser;
    if (name == guestName())
        return QPasswordHash::isEmptyPassword(digest) ? LoggedIn : WrongPassword;
    const QPasswordRecord record = recordOf(name);
    if (record.isSet())
        return QPasswordHash::verify(record, digest) ? LoggedIn : WrongPassword;
    if (name != administratorName())
        return QPasswordHash::isEmptyPassword(digest) ? LoggedIn : WrongPassword;
    // No built-in administrator password: the first non-empty one becomes it.
    if (QPasswordHash::isEmptyPassword(digest))
        return WrongPassword;
    const QPasswordRecord first = QPasswordHash::make(digest);
    if (!writeRecord(name, first))
        m_mapUnstored.insert(name, first);
    return LoggedIn;
}

bool QUserStore::checkPassword(const QString &name, const QString &digest) const
{
    if (!hasUser(name) || (m_bDamaged && name != guestName()))
        return false;
    if (name == guestName())
        return QPasswordHash::isEmptyPassword(digest);
    const QPasswordRecord record = recordOf(name);
    if (!record.isSet())
        return name != administratorName() && QPasswordHash::isEmptyPassword(digest);
    return QPasswordHash::verify(record, digest);
}

bool QUserStore::setPassword(const QString &name, const QString &oldDigest, const QString &newDigest, bool store)
{
    if (name == guestName() || m_bDamaged || QPasswordHash::isEmptyPassword(newDigest)
        || !checkPassword(name, oldDigest))
        return false;
    const QPasswordRecord record = QPasswordHash::make(newDigest);
    if (!store) {
        m_mapUnstored.insert(name, record);
        return true;
    }
    if (!writeRecord(name, record))
        return false;
    m_mapUnstored.remove(name);
    return true;
}

bool QUserStore::hasUser(const QString &name) const
{
    return name == guestName() || name == administratorName() || !userElement(name).isNull();
}

QDomElement QUserStore::userElement(const QString &name) const
{
    const QList<QDomElement> users = OptionsXml::children(m_doc.documentElement(), QLatin1String(kUser));
    for (const QDomElement &user : users) {
        if (user.attribute(QStringLiteral("name")) == name)
            return user;
    }
    return QDomElement();
}

QPasswordRecord QUserStore::recordOf(const QString &name) const
{
    const auto unstored = m_mapUnstored.constFind(name);
    if (unstored != m_mapUnstored.constEnd())
        return unstored.value();
    const QDomElement user = userElement(name);
    QPasswordRecord record;
    if (user.isNull() || !user.hasAttribute(QStringLiteral("hash")))
        return record;
    record.strAlgorithm = user.attribute(QStringLiteral("algorithm"));
    record.nIterations = OptionsXml::readInt(user, QStringLiteral("iterations"), 0);
    record.salt = QByteArray::fromBase64(user.attribute(QStringLiteral("salt")).toLatin1());
    record.hash = QByteArray::fromBase64(user.attribute(QStringLiteral("hash")).toLatin1());
    return record;
}

bool QUserStore::writeRecord(const QString &name, const QPasswordRecord &record)
{
    if (m_bDamaged)
        return false;
    QDomElement user = userElement(name);
    if (user.isNull()) {
        if (m_doc.documentElement().isNull())
            return false;
        user = m_doc.createElement(QLatin1String(kUser));
        user.setAttribute(QStringLiteral("name"), name);
        m_doc.documentElement().appendChild(user);
    }
    const QDomElement before = user.cloneNode().toElement();
    user.setAttribute(QStringLiteral("algorithm"), record.strAlgorithm);
    OptionsXml::setInt(user, QStringLiteral("iterations"), record.nIterations);
    user.setAttribute(QStringLiteral("salt"), QString::fromLatin1(record.salt.toBase64()));
    user.setAttribute(QStringLiteral("hash"), QString::fromLatin1(record.hash.toBase64()));
    if (writeFile())
        return true;
    user.parentNode().replaceChild(before, user); // the file still holds the old password
    return false;
}

bool QUserStore::writeFile()
{
    return OptionsXml::writeDocument(m_strPath, m_doc, "Users file");
}
