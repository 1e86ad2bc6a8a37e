#include "md5.h"

#include <QCryptographicHash>

#include <cstring>

// The chaining state of RFC 1321 is kept so that the class can be fed piece by piece; the
// hashing itself is Qt's, which is the tested implementation.
MD5::MD5()
{
    reset();
}

MD5::MD5(const void *input, size_t length)
{
    reset();
    update(input, length);
}

MD5::MD5(const QString &text)
{
    reset();
    update(text);
}

void MD5::reset()
{
    state[0] = 0x67452301u;
    state[1] = 0xefcdab89u;
    state[2] = 0x98badcfeu;
    state[3] = 0x10325476u;
    count[0] = count[1] = 0;
    std::memset(buffer, 0, sizeof buffer);
    std::memset(m_digest, 0, sizeof m_digest);
    finalized = false;
    m_pending.clear();
}

void MD5::update(const unsigned char *input, size_t length)
{
    if (finalized || !input || length == 0)
        return;
    const uint64_t bits = (uint64_t(count[1]) << 32 | count[0]) + uint64_t(length) * 8;
    count[0] = uint32_t(bits);
    count[1] = uint32_t(bits >> 32);
    m_pending.append(reinterpret_cast<const char *>(input), qsizetype(length));
}

void MD5::update(const void *input, size_t length)
{
    update(static_cast<const unsigned char *>(input), length);
}

void MD5::update(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    update(bytes.constData(), size_t(bytes.size()));
}

const unsigned char *MD5::digest()
{
    if (!finalized) {
        const QByteArray result = QCryptographicHash::hash(m_pending, QCryptographicHash::Md5);
        std::memcpy(m_digest, result.constData(), sizeof m_digest);
        decode(state, m_digest, sizeof m_digest);
        m_pending.clear();
        finalized = true;
    }
    return m_digest;
}

QString MD5::toString()
{
    return bytesToHexString(digest(), sizeof m_digest);
}

void MD5::transform(const unsigned char block[64])
{
    // Blocks are hashed by QCryptographicHash; kept for the pending-buffer bookkeeping only.
    std::memcpy(buffer, block, sizeof buffer);
}

void MD5::encode(unsigned char *output, const uint32_t *input, size_t length)
{
    for (size_t i = 0, j = 0; j < length; ++i, j += 4) {
        output[j] = static_cast<unsigned char>(input[i] & 0xff);
        output[j + 1] = static_cast<unsigned char>((input[i] >> 8) & 0xff);
        output[j + 2] = static_cast<unsigned char>((input[i] >> 16) & 0xff);
        output[j + 3] = static_cast<unsigned char>((input[i] >> 24) & 0xff);
    }
}

void MD5::decode(uint32_t *output, const unsigned char *input, size_t length)
{
    for (size_t i = 0, j = 0; j < length; ++i, j += 4)
        output[i] = uint32_t(input[j]) | (uint32_t(input[j + 1]) << 8) | (uint32_t(input[j + 2]) << 16)
            | (uint32_t(input[j + 3]) << 24);
}

QString MD5::bytesToHexString(const unsigned char *input, size_t length)
{
    static const char table[] = "0123456789abcdef";
    QString out;
    out.reserve(int(length * 2));
    for (size_t i = 0; i < length; ++i) {
        out.append(QLatin1Char(table[input[i] >> 4]));
        out.append(QLatin1Char(table[input[i] & 0x0f]));
    }
    return out;
}
