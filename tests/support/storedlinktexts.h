#ifndef STOREDLINKTEXTS_H
#define STOREDLINKTEXTS_H

// Link texts as page files may hold them, on objects and in the records of link changes: those
// this program follows and those, made elsewhere or crafted, that it keeps word for word without
// following them. Every save must write each back as it was read.

#include "rowshard.h"

#include <QtTest>

namespace StoredLinkTexts {

// Adds the columns "text", "followed" (read as a link this program follows) and "warns" (read
// with the warning for an attachment that names no plain file), and a row for each text this
// run takes (all of them unless the program runs in shards).
inline void addRows()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("followed");
    QTest::addColumn<bool>("warns");
    RowShard shard;
    const auto row = [&shard](const char *name, const char *text, bool followed, bool warns) {
        if (shard.take())
            QTest::newRow(name) << QString::fromUtf8(text) << followed << warns;
    };
    row("web", "http://example.org/worksheet", true, false);
    row("secure web", "https://example.org/worksheet?unit=3&part=2", true, false);
    row("attachment", "attachment://worksheet.pdf", true, false);
    row("file", "file:///home/teacher/worksheet.pdf", true, false);
    row("page", "page://2", true, false);
    row("ftp", "ftp://files.example.org/worksheet.pdf", false, false);
    row("unknown scheme", "smb://server/share/worksheet.pdf", false, false);
    row("no slashes after the scheme", "mailto:teacher@example.org", false, false);
    row("absolute path, no scheme", "/home/teacher/worksheet.pdf", false, false);
    row("attachment climbing out", "attachment://../../worksheet.pdf", false, true);
    row("attachment, absolute path", "attachment:///home/teacher/worksheet.pdf", false, true);
    row("attachment in a folder", "attachment://sub/worksheet.pdf", false, true);
    row("attachment with a backslash", "attachment://..\\worksheet.pdf", false, true);
    row("attachment without a name", "attachment://", false, true);
    row("file, relative path", "file://worksheet.pdf", false, false);
    row("file, drive letter", "file://C:/lessons/worksheet.pdf", false, false);
    // A scheme counts only at the start and only once.
    row("attachment word inside a name", "xattachment://secret.png", false, false);
    row("attachment word inside an address", "ftp://a.example/attachment://b.png", false, false);
    row("file scheme split by another", "fifile://le:///tmp/x", false, false);
    row("file scheme split twice", "fifilfile://e://le:///a", false, false);
    row("file scheme split, nothing after", "fifile://le://", false, false);
    row("file scheme twice", "file://file:///home/a.pdf", false, false);
    row("file scheme twice, nothing after", "file://file://", false, false);
    row("two file paths on two lines", "file:///home/a.pdf\nfile:///home/b.pdf", false, false);
    row("page word inside a name", "xpage://2", false, false);
    row("page word inside, no number", "xpage://", false, false);
    row("web word inside a name", "xhttp://example.org", false, false);
    row("web word inside ftp", "ftp://files.example.org/get?from=http://example.org", false, false);
}

} // namespace StoredLinkTexts

#endif // STOREDLINKTEXTS_H
