/*
 * Turns a password digest into a salted PBKDF2 record and checks later digests against it. make()
 * builds a record, decode() rebuilds one from its stored text and rejects what is out of bounds,
 * and verify() derives the hash again with the record's own salt and count. Making and verifying
 * share derive(), so both see the digest in lower case. No state is kept between calls.
 */
#include "qpasswordhash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {
const char *const kAlgorithm = "pbkdf2-sha256";
const int kSaltBytes = 16;
// Salts of other makers may be longer or shorter; shorter than this protects nothing.
const int kMinSaltBytes = 8;
const int kMaxSaltBytes = 1024;
const int kHashBytes = 32;
// A record claiming more than this is damaged, or made to stall every login: ten times what this
// program writes, a few seconds at most.
const int kMaxIterations = 10 * QPasswordHash::kIterations;

// Digests are hex: one spelling, whatever case the caller used.
QByteArray derive(const QString &digest, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, digest.toLower().toUtf8(), salt, iterations, kHashBytes);
}
} // namespace

namespace QPasswordHash {

QString emptyDigest()
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray(), QCryptographicHash::Md5).toHex());
}

bool isEmptyPassword(const QString &digest)
{
    return digest.isEmpty() || digest.compare(emptyDigest(), Qt::CaseInsensitive) == 0;
}

QPasswordRecord make(const QString &digest)
{
    QPasswordRecord record;
    record.strAlgorithm = QLatin1String(kAlgorithm);
    record.nIterations = kIterations;
    record.salt.resize(kSaltBytes);
    // The generator fills 32-bit words, 16 / 4 = 4 of them here, so kSaltBytes must stay a
    // multiple of 4 and the salt must have its full size first.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(record.salt.data()), kSaltBytes / 4);
    record.hash = derive(digest, record.salt, record.nIterations);
    return record;
}

bool verify(const QPasswordRecord &record, const QString &digest)
{
    // The count is checked before deriving, because the work grows with it. An unset record fails
    // here too, on its empty algorithm.
    if (record.strAlgorithm != QLatin1String(kAlgorithm) || record.nIterations < 1
        || record.nIterations > kMaxIterations || record.salt.isEmpty() || record.hash.size() != kHashBytes)
        return false;
    return equalConstantTime(derive(digest, record.salt, record.nIterations), record.hash);
}

bool decode(const QString &algorithm, const QString &iterations, const QString &salt, const QString &hash,
    QPasswordRecord *record)
{
    QPasswordRecord r;
    r.strAlgorithm = algorithm;
    bool ok = false;
    r.nIterations = iterations.toInt(&ok);
    // toLatin1() turns characters outside Latin-1 into '?', which is no base64 character, so
    // strict decoding fails on them.
    const auto saltBytes = QByteArray::fromBase64Encoding(salt.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hashBytes = QByteArray::fromBase64Encoding(hash.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    r.salt = *saltBytes;
    r.hash = *hashBytes;
    // The caller's record stays untouched unless each field passes.
    if (algorithm != QLatin1String(kAlgorithm) || !ok || r.nIterations < 1 || r.nIterations > kMaxIterations
        || !saltBytes || !hashBytes || r.salt.size() < kMinSaltBytes || r.salt.size() > kMaxSaltBytes
        || r.hash.size() != kHashBytes)
        return false;
    *record = r;
    return true;
}

bool equalConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

} // namespace QPasswordHash
