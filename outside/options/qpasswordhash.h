#ifndef QPASSWORDHASH_H
#define QPASSWORDHASH_H

#include <QByteArray>
#include <QString>

// A salted, slow hash of a password digest, stored instead of the digest itself.
struct QPasswordRecord
{
    QString strAlgorithm; // "pbkdf2-sha256"
    int nIterations = 0;
    QByteArray salt;
    QByteArray hash;

    bool isSet() const { return !hash.isEmpty(); }
};

namespace QPasswordHash {

// About 50 ms per check on a normal build of a current desktop processor.
constexpr int kIterations = 35000;

// The digest of an empty password: a typed empty password arrives in this form.
QString emptyDigest();
// "" or the digest of an empty password.
bool isEmptyPassword(const QString &digest);

// A new record with a fresh random salt.
QPasswordRecord make(const QString &digest);
// Recomputes with the record's own algorithm, iterations and salt; compares in constant time.
bool verify(const QPasswordRecord &record, const QString &digest);
// Compares without leaving early, so the time taken tells nothing about where they differ.
bool equalConstantTime(const QByteArray &a, const QByteArray &b);

// Decodes a stored record from its text fields. False when any of them is not of the form make()
// writes (an unknown algorithm, a count out of range, a salt or hash that is not base64 of a
// fitting length): such a record is damaged, never "no password".
bool decode(const QString &algorithm, const QString &iterations, const QString &salt, const QString &hash,
    QPasswordRecord *record);

} // namespace QPasswordHash

#endif // QPASSWORDHASH_H
