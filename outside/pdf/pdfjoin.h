#ifndef PDFJOIN_H
#define PDFJOIN_H

#include <QByteArrayList>
#include <QString>

class QIODevice;

// Joins complete PDF documents, in order, into one written to `out`: their pages, as they are
// (streams stay compressed as they were), the first document's information dictionary, and
// the objects packed into compressed object streams. False with a warning when a part cannot
// be read or the output cannot be written.
bool joinPdfs(const QByteArrayList &parts, QIODevice *out);

#endif // PDFJOIN_H
