/*
 * Feeds bytes to Qt's MD5 hash and keeps the 16-byte result, whose presence marks the hash as
 * finished until reset() clears both.
 */
#include "md5.h"

MD5::MD5() = default;

MD5::MD5(const void *input, size_t length)
{
    update(input, length);
}

MD5::MD5(const QString &text)
{
    update(text);
}

void MD5::reset()
{
    m_hash.reset();
    m_digest.clear();
}

void MD5::update(const unsigned char *input, size_t length)
{
    if (!m_digest.isEmpty() || !input || length == 0)
        return;
    m_hash.addData(QByteArrayView(reinterpret_cast<const char *>(input), qsizetype(length)));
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
    if (m_digest.isEmpty())
        m_digest = m_hash.result();
    // Points into m_digest itself, so it is valid only until reset() or the end of the object.
    return reinterpret_cast<const unsigned char *>(m_digest.constData());
}

QString MD5::toString()
{
    digest();
    return QString::fromLatin1(m_digest.toHex());
}
