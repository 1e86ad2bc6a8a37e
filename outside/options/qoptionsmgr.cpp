/*
 * Builds the settings groups around one shared options file and binds that file to a user at
 * login. load() checks the name, logs in against the reloaded user store, gives the name and the
 * secret path to the groups that need them, and then opens Options.xml. Where the folder or the
 * file fails the link check, the settings live in memory for this run, and the login still counts
 * as successful.
 */
#include "qoptionsmgr.h"

#include "pathguard.h"
#include "qsecretfile.h"
#include "quserfolder.h"

#include <QCoreApplication>

QPenOptions::QPenOptions(QOptionsFile *file)
    : QPresetList(file, QStringLiteral("pens"), QStringLiteral("pen"), DefaultPresets::pens)
{
}

QOptionsMgr::QOptionsMgr()
    : m_strUsersDir(QCoreApplication::applicationDirPath() + "/Users"), m_users(m_strUsersDir),
      m_user(&m_file, &m_users), m_draw(&m_file), m_pens(&m_file),
      m_texturePens(&m_file, QStringLiteral("texturePens"), QStringLiteral("texturePen"), DefaultPresets::texturePens),
      m_stamps(&m_file, QStringLiteral("stamps"), QStringLiteral("stamp"), DefaultPresets::stamps),
      m_beelines(&m_file, QStringLiteral("beelines"), QStringLiteral("beeline"), DefaultPresets::beelines),
      m_texts(&m_file, QStringLiteral("texts"), QStringLiteral("text"), DefaultPresets::texts), m_mail(&m_file),
      m_replay(&m_file), m_screenTools(&m_file),
      m_erasers(&m_file, QStringLiteral("erasers"), QStringLiteral("eraser"), DefaultPresets::erasers),
      m_layout(&m_file), m_autoSave(&m_file), m_extTools(&m_file), m_floatBar(&m_file, &m_user)
{
    // QOptionsFile reads, resets and writes whole documents through this registration, so a group
    // left out would keep its defaults after a login.
    const QList<QOptionsSection *> sections = {&m_user, &m_draw, &m_pens, &m_texturePens, &m_stamps, &m_beelines,
        &m_texts, &m_mail, &m_replay, &m_screenTools, &m_erasers, &m_layout, &m_autoSave, &m_extTools, &m_floatBar};
    for (QOptionsSection *section : sections)
        m_file.addSection(section);
    // No file is bound yet; the call is made because it also gives every section its defaults,
    // which callers see until a login.
    m_file.close();
}

QOptionsMgr::~QOptionsMgr() = default;

int QOptionsMgr::load(const QString &userName, const QString &digest)
{
    // The name becomes a folder name: one plain path part only.
    if (!PathGuard::isPlainName(userName))
        return QUserStore::NoSuchUser;
    m_users.reload();
    const int result = m_users.login(userName, digest);
    // No group and no file binding has been touched so far, so a refused login leaves the current
    // settings in place.
    if (result != QUserStore::LoggedIn)
        return result;

    m_user.setUserName(userName);
    // This has to precede open() and openInMemory(): both run QMailOptions::readStored(), which
    // reads the password from this path.
    m_mail.setSecretPath(QSecretFile::smtpPasswordPath(userName));
    // A link in the user's folder could make every write land anywhere: such a folder or file is not used.
    const QString userDir = m_strUsersDir + "/" + userName;
    const QString optionsPath = userDir + "/Options.xml";
    if (!QUserFolder::isSafe(m_strUsersDir, userDir)) {
        qWarning("The folder of user %s is a link or lies outside the users folder; it is not used and settings "
                 "are kept for this run only.",
            qPrintable(userName));
        m_file.openInMemory();
        return QUserStore::LoggedIn;
    }
    if (!QUserFolder::prepare(m_strUsersDir, userDir))
        qWarning("The folder of user %s is incomplete; some settings and pictures are not kept.", qPrintable(userName));
    // Checked apart from the folder, since the file itself can be a link inside a folder that
    // passed.
    if (QUserFolder::isSafe(m_strUsersDir, optionsPath)) {
        m_file.open(optionsPath, m_strUsersDir);
    } else {
        qWarning("Options file %s is a link or lies outside the users folder; it is not used and settings are kept "
                 "for this run only.",
            qPrintable(optionsPath));
        m_file.openInMemory();
    }
    return QUserStore::LoggedIn;
}

// The object must have been made with new. Pointers obtained from its getters point to its members
// and dangle after this call.
void QOptionsMgr::release(bool)
{
    delete this;
}
