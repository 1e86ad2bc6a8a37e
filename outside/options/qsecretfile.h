#ifndef QSECRETFILE_H
#define QSECRETFILE_H

#include <QString>

// A secret the program must be able to give back (the SMTP password), kept in a file that only
// its owner may read, in the operating-system user's private configuration folder, never
// beside the program.
namespace QSecretFile {

// The file of one program user's SMTP password; empty when there is no private folder.
QString smtpPasswordPath(const QString &userName);
QString read(const QString &path);
// Writes through a temporary file made owner-only before the secret goes in; an empty secret
// removes the file.
bool write(const QString &path, const QString &secret);

} // namespace QSecretFile

#endif // QSECRETFILE_H
