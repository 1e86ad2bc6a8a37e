#ifndef MD5_H
#define MD5_H

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <cstddef>

// The password digest handed to the options manager: MD5 as 32 lower-case hex digits.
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
    // Finishes on the first call; later calls return the same 16 bytes and ignore updates.
    const unsigned char *digest();
    QString toString();
    void reset();

private:
    QCryptographicHash m_hash {QCryptographicHash::Md5};
    QByteArray m_digest; // empty until finished
};

#endif // MD5_H
