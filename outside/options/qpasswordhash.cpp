#include "qpasswordhash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {
const char *const kAlgorithm = "pbkdf2-sha256";
const int kSaltBytes = 16;
const int kHashBytes = 32;
// A record claiming more than this is damaged (or made to stall every login).
const int kMaxIterations = 10000000;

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
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(record.salt.data()), kSaltBytes / 4);
    record.hash = derive(digest, record.salt, record.nIterations);
    return record;
}

bool verify(const QPasswordRecord &record, const QString &digest)
{
    if (record.strAlgorithm != QLatin1String(kAlgorithm) || record.nIterations < 1
        || record.nIterations > kMaxIterations || record.salt.isEmpty() || record.hash.size() != kHashBytes)
        return false;
    return equalConstantTime(derive(digest, record.salt, record.nIterations), record.hash);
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
