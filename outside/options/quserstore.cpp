/*
 * Keeps the users file in memory as a table and decides logins and password changes from it.
 * reload() fills the table; login() and checkPassword() then work on that copy, while whatever
 * writes takes the lock, reads the file afresh, changes one record and writes the whole table
 * back. Passwords set without storing lie in a separate map that goes before the table. Call
 * reload() before login(), or only Guest and Administrator are known.
 */
#include "quserstore.h"

#include "qboundedxml.h"
#include "qoptionsxml.h"
#include "replacingsave.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Element and attribute names of the file; changing one makes existing files unreadable or their
// users' records look empty.
const char *const kRoot = "users";
const char *const kUser = "user";
const char *const kName = "name";
const char *const kAlgorithmField = "algorithm";
const char *const kIterations = "iterations";
const char *const kSalt = "salt";
const char *const kHash = "hash";

QString valueOf(const QXmlStreamAttributes &a, const char *name)
{
    return a.value(QLatin1String(name)).toString();
}

// Presence counts, not content: a user with hash="" has a password field and so must decode,
// rather than pass for a user without a password.
bool hasPasswordField(const QXmlStreamAttributes &a)
{
    for (const char *f : {kAlgorithmField, kIterations, kSalt, kHash}) {
        if (a.hasAttribute(QLatin1String(f)))
            return true;
    }
    return false;
}

void setPasswordFields(QXmlStreamAttributes &a, const QPasswordRecord &r)
{
    // The old fields go first, since append() would otherwise leave two attributes of one name,
    // which is not well-formed XML. Other attributes of the user stay.
    a.removeIf([](const QXmlStreamAttribute &x) {
        for (const char *f : {kAlgorithmField, kIterations, kSalt, kHash}) {
            if (x.qualifiedName() == QLatin1String(f))
                return true;
        }
        return false;
    });
    a.append(QLatin1String(kAlgorithmField), r.strAlgorithm);
    a.append(QLatin1String(kIterations), QString::number(r.nIterations));
    a.append(QLatin1String(kSalt), QString::fromLatin1(r.salt.toBase64()));
    a.append(QLatin1String(kHash), QString::fromLatin1(r.hash.toBase64()));
}

// Only user elements are kept; the file holds nothing else.
bool parseUsers(const QByteArray &content, QList<QXmlStreamAttributes> *users)
{
    QXmlStreamReader reader(content);
    // An empty file or another root element counts as damaged; a root without users is accepted.
    if (!reader.readNextStartElement() || reader.name() != QLatin1String(kRoot))
        return false;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String(kUser))
            users->append(reader.attributes());
        // Moves past the end of this element, so that the loop sees only direct children of the
        // root and a user nested in another is not taken.
        reader.skipCurrentElement();
    }
    // The loop ends the same way at the root's end tag and at a syntax error; only this tells a
    // file cut short from a whole one.
    return !reader.hasError();
}

// Waits up to kLockWaitMs for the lock. The caller owns the lock object and holds the lock until
// that object goes out of scope, so it must live past the write.
bool lockFile(QLockFile &lock, const QString &path)
{
    if (lock.tryLock(BoundedXml::kLockWaitMs))
        return true;
    if (lock.error() == QLockFile::LockFailedError)
        qWarning("Users file %s stays locked by another program; nothing is changed.", qPrintable(path));
    else
        qWarning("Users file %s cannot be written: its lock file cannot be made.", qPrintable(path));
    return false;
}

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
    const QFileStamp now = QFileStamp::of(m_strPath);
    if (!now.bExists) {
        QDir().mkpath(QFileInfo(m_strPath).absolutePath());
        QLockFile lock(m_strPath + ".lock");
        if (lockFile(lock, m_strPath)) {
            // Read again under the lock: another program may have made the file since the stamp
            // was taken, and its users must not be replaced by the defaults.
            m_table = readTable();
            // When the write fails the stamp still says there is no file, so the next reload tries
            // again.
            if (!m_table.stamp.bExists && writeTable(m_table))
                m_table.stamp = QFileStamp::of(m_strPath);
        } else {
            // Without the lock the table is empty but not damaged; Guest and Administrator are
            // still known through hasUser().
            m_table = Table();
        }
    } else if (now != m_table.stamp) {
        m_table = readTable();
    }
    if (m_table.bDamaged)
        qWarning("Users file %s is damaged or unreadable; it is left as it is and only Guest can log in.",
            qPrintable(m_strPath));
}

int QUserStore::login(const QString &name, const QString &digest)
{
    // Comes before the name is looked up: a damaged table lists no users, and a real user would be
    // told that the name does not exist.
    if (m_table.bDamaged && name != guestName())
        return Unavailable;
    if (!hasUser(m_table, name))
        return NoSuchUser;
    // Decided without the record, so password fields on a Guest element in the file have no
    // effect.
    if (name == guestName())
        return QPasswordHash::isEmptyPassword(digest) ? LoggedIn : WrongPassword;
    QPasswordRecord record;
    const RecordState state = currentState(m_table, name, &record);
    if (state == Damaged) {
        warnDamagedRecord(name);
        return Unavailable;
    }
    if (state == NoPassword && name == administratorName()) {
        // No built-in administrator password: the first non-empty one becomes it.
        if (QPasswordHash::isEmptyPassword(digest))
            return WrongPassword;
        return storeFirstPassword(name, digest);
    }
    return accepts(state, record, name, digest) ? LoggedIn : WrongPassword;
}

bool QUserStore::checkPassword(const QString &name, const QString &digest) const
{
    // hasUser() knows Administrator even when the table is damaged, hence the separate check.
    if (!hasUser(m_table, name) || (m_table.bDamaged && name != guestName()))
        return false;
    QPasswordRecord record;
    return accepts(currentState(m_table, name, &record), record, name, digest);
}

bool QUserStore::setPassword(const QString &name, const QString &oldDigest, const QString &newDigest, bool store)
{
    // Guest never gets a password, and no user can go back to an empty one.
    if (name == guestName() || m_table.bDamaged || QPasswordHash::isEmptyPassword(newDigest))
        return false;
    if (!store) {
        if (!checkPassword(name, oldDigest))
            return false;
        // Only the map changes; the file and the table keep the old record, which counts again in
        // the next run.
        m_mapUnstored.insert(name, QPasswordHash::make(newDigest));
        return true;
    }
    // The old password is checked against the file as it is now: another program may have changed it.
    QLockFile lock(m_strPath + ".lock");
    if (!lockFile(lock, m_strPath))
        return false;
    Table table = readTable();
    if (table.bDamaged || !hasUser(table, name))
        return false;
    QPasswordRecord record;
    // A password set earlier without storing still goes first here, so the old digest must match
    // that one and not the file's.
    const RecordState state = currentState(table, name, &record);
    if (state == Damaged) {
        warnDamagedRecord(name);
        return false;
    }
    if (!accepts(state, record, name, oldDigest))
        return false;
    setRecord(table, name, QPasswordHash::make(newDigest));
    if (!writeTable(table))
        return false;
    // Taken while the lock is held, so that the next reload() does not take this write for a
    // change made by another program.
    table.stamp = QFileStamp::of(m_strPath);
    m_table = table;
    // Removed only after the write succeeded; left in place, the entry would go on hiding the
    // record just stored.
    m_mapUnstored.remove(name);
    return true;
}

// Under the lock, on the file as it is now: another program may have set the password meanwhile.
int QUserStore::storeFirstPassword(const QString &name, const QString &digest)
{
    QLockFile lock(m_strPath + ".lock");
    if (!lockFile(lock, m_strPath))
        return Unavailable;
    Table table = readTable();
    if (table.bDamaged)
        return Unavailable;
    QPasswordRecord record;
    // Looks at the file's record alone; login() comes here only when the map holds no password for
    // the name.
    const RecordState state = stateOf(table, name, &record);
    if (state != NoPassword) {
        // Another program was first: its password stands, and the digest is checked against it
        // instead of being stored.
        m_table = table;
        if (state == Damaged) {
            warnDamagedRecord(name);
            return Unavailable;
        }
        return accepts(state, record, name, digest) ? LoggedIn : WrongPassword;
    }
    const QPasswordRecord first = QPasswordHash::make(digest);
    setRecord(table, name, first);
    // A failed write does not refuse the login. The file then still has no password, so the next
    // run again takes the first non-empty one.
    if (writeTable(table)) {
        table.stamp = QFileStamp::of(m_strPath);
        m_table = table;
    } else {
        m_mapUnstored.insert(name, first); // holds for this run
    }
    return LoggedIn;
}

QUserStore::Table QUserStore::readTable() const
{
    Table table;
    // Taken before the content is read: a change in between leaves an older stamp here, and the
    // next reload() reads again. The other way round, that change would go unnoticed.
    table.stamp = QFileStamp::of(m_strPath);
    if (!table.stamp.bExists) {
        // No file means the two default users, neither with a password field; nothing is written
        // here.
        for (const QString &name : {guestName(), administratorName()}) {
            QXmlStreamAttributes user;
            user.append(QLatin1String(kName), name);
            table.listUsers.append(user);
        }
    } else {
        QByteArray content;
        // Never read or written through a link: it could name any file.
        // The size is checked before the file is read, the element count before the users are.
        table.bDamaged = QFileInfo(m_strPath).isSymLink()
            || BoundedXml::read(m_strPath, kMaxUsers + 1, &content) != BoundedXml::Read
            || !parseUsers(content, &table.listUsers);
        if (table.bDamaged) {
            // Parsing may have added users before it failed; none of them may count.
            table.listUsers.clear();
            return table;
        }
    }
    // Backwards, because insert() replaces an earlier value: with one name at 0 and 2, first 2 is
    // entered and then 0, so the first element wins.
    for (qsizetype i = table.listUsers.size() - 1; i >= 0; --i)
        table.hashIndex.insert(valueOf(table.listUsers.at(i), kName), i);
    return table;
}

// The caller must hold the lock and, after success, take a new stamp for its table. False leaves a
// warning in the log.
bool QUserStore::writeTable(const Table &table) const
{
    // readTable already refuses a link; this catches one put in place between the read and the write.
    if (QFileInfo(m_strPath).isSymLink()) {
        qWarning("Users file %s is a link; it is not written.", qPrintable(m_strPath));
        return false;
    }
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    writer.writeStartElement(QLatin1String(kRoot));
    for (const QXmlStreamAttributes &user : table.listUsers) {
        writer.writeStartElement(QLatin1String(kUser));
        // Writes every attribute that was read, so those this code does not know survive a
        // password change.
        writer.writeAttributes(user);
        writer.writeEndElement();
    }
    writer.writeEndDocument();
    // Written as it would be read: a file the next login refuses would lock every user but Guest out.
    if (bytes.size() > BoundedXml::kMaxBytes) {
        qWarning("Users file %s would grow beyond %lld bytes; it is not written.", qPrintable(m_strPath),
            qint64(BoundedXml::kMaxBytes));
        return false;
    }
    QString why;
    if (ReplacingSave::writeReplacing(m_strPath, bytes, ReplacingSave::File::Permissions::KeepReplaced, &why))
        return true;
    qWarning("Users file %s cannot be written: %s", qPrintable(m_strPath), qPrintable(why));
    return false;
}

void QUserStore::setRecord(Table &table, const QString &name, const QPasswordRecord &record)
{
    // The index points to the first element of a name, the same one stateOf() reads; later
    // duplicates stay untouched.
    qsizetype index = table.hashIndex.value(name, -1);
    if (index < 0) {
        QXmlStreamAttributes user;
        user.append(QLatin1String(kName), name);
        table.listUsers.append(user);
        index = table.listUsers.size() - 1;
        // Keeps the index in step with the list, or the next lookup would miss the new user and
        // add a second one.
        table.hashIndex.insert(name, index);
    }
    setPasswordFields(table.listUsers[index], record);
}

// The two built-in users exist even when the file does not list them, so true does not mean that
// there is an element to read.
bool QUserStore::hasUser(const Table &table, const QString &name)
{
    return name == guestName() || name == administratorName() || table.hashIndex.contains(name);
}

// A user without an element counts as having no password. The record is to be used only when the
// result is Valid.
QUserStore::RecordState QUserStore::stateOf(const Table &table, const QString &name, QPasswordRecord *record)
{
    const qsizetype index = table.hashIndex.value(name, -1);
    if (index < 0)
        return NoPassword;
    const QXmlStreamAttributes &user = table.listUsers.at(index);
    // Only a record without any password field has no password; anything else must decode.
    if (!hasPasswordField(user))
        return NoPassword;
    const bool valid = QPasswordHash::decode(
        valueOf(user, kAlgorithmField), valueOf(user, kIterations), valueOf(user, kSalt), valueOf(user, kHash), record);
    return valid ? Valid : Damaged;
}

// A password in the map gives Valid even when the file's own record is damaged or missing.
QUserStore::RecordState QUserStore::currentState(const Table &table, const QString &name, QPasswordRecord *record) const
{
    const auto unstored = m_mapUnstored.constFind(name);
    if (unstored == m_mapUnstored.constEnd())
        return stateOf(table, name, record);
    *record = unstored.value();
    return Valid;
}

bool QUserStore::accepts(RecordState state, const QPasswordRecord &record, const QString &name, const QString &digest)
{
    if (name == guestName())
        return QPasswordHash::isEmptyPassword(digest);
    switch (state) {
    case Valid:
        return QPasswordHash::verify(record, digest);
    case NoPassword:
        // A listed user without password fields logs in with the empty password; Administrator
        // does not, as login() must first have one set.
        return name != administratorName() && QPasswordHash::isEmptyPassword(digest);
    case Damaged:
        break;
    }
    return false;
}

void QUserStore::warnDamagedRecord(const QString &name) const
{
    qWarning("Users file %s is damaged: the password record of user %s cannot be read, so that user cannot log in; "
             "the record is left as it is.",
        qPrintable(m_strPath), qPrintable(name));
}
