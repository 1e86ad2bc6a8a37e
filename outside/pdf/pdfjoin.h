#ifndef PDFJOIN_H
#define PDFJOIN_H

#include <QString>

#include <memory>

class QIODevice;

// Joins pages of complete PDF documents kept in files, in the order they are added, into one:
// the pages as they are (streams stay compressed as they were), the first document's information
// dictionary, and the objects packed into compressed object streams. A document is read when it
// is added, but its page contents only when the result is written, so its file must stay until
// then; each stays open until the join is done.
class PdfJoin
{
public:
    PdfJoin();
    ~PdfJoin();
    PdfJoin(const PdfJoin &) = delete;
    PdfJoin &operator=(const PdfJoin &) = delete;

    // Reads the PDF at `path`, which must have exactly `pages` pages. Its number for addPage, or
    // -1 with a warning when it cannot be read or has other pages.
    int addFile(const QString &path, int pages);
    // Appends page `page` (from 0) of the document numbered `file`. False with a warning when
    // there is no such page.
    bool addPage(int file, int page);
    // Writes the joined PDF to `out`. False when nothing was added or adding failed, and with a
    // warning when a document cannot be read again or the output cannot be written.
    bool write(QIODevice *out);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

#endif // PDFJOIN_H
