#ifndef MD5_H
#define MD5_H

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The password digest handed to the options manager: RFC 1321 MD5 as 32 lower-case hex digits.
// Text is hashed as its UTF-8 bytes, so passwords beyond Latin-1 stay distinct.
class MD5
{
public:
    MD5();
    MD5(const void *input, size_t length);
    explicit MD5(const QString &text);

    void update(const unsigned char *input, size_t length);
    void update(const void *input, size_t length);
    void update(const QString &text);
    // Finishes on the first call; later calls return the same 16 bytes.
    const unsigned char *digest();
    QString toString();
    void reset();

private:
    void transform(const unsigned char block[64]);
    static void encode(unsigned char *output, const uint32_t *input, size_t length);
    static void decode(uint32_t *output, const unsigned char *input, size_t length);
    static QString bytesToHexString(const unsigned char *input, size_t length);

    uint32_t state[4];
    uint32_t count[2];
    unsigned char buffer[64];
    unsigned char m_digest[16];
    bool finalized;
    QByteArray m_pending; // bytes not yet hashed
};

#endif // MD5_H
