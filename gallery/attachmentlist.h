#ifndef ATTACHMENTLIST_H
#define ATTACHMENTLIST_H

#include <QFileInfoList>
#include <QString>

class QStandardItemModel;

// The attachment table shared by the gallery's views: one row per file of a document's
// attachment folder, with its name and size.
namespace AttachmentList {

// "1023bytes", "1KB", "1023KB", "2MB", "3GB": whole units, no blank.
QString sizeText(qint64 bytes);
// The folder's files (no hidden ones), sorted by name ignoring case.
QFileInfoList readFolder(const QString &folder);
// Takes previousRows rows off the top of model, then inserts a row at the top for each file, so
// the table shows the files in reverse order. Texts go into the edit role.
void fill(QStandardItemModel *model, int previousRows, const QFileInfoList &files);

} // namespace AttachmentList

#endif // ATTACHMENTLIST_H
