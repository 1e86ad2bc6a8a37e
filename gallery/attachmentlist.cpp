/*
 * Turns an attachment folder into table rows: readFolder() lists the files, and fill() swaps the
 * old rows for new ones, wording each size through sizeText().
 */
#include "attachmentlist.h"

#include <QDir>
#include <QStandardItemModel>

namespace AttachmentList {

QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + "bytes";
    // Each division drops the remainder: 2621440 bytes give 2560, then 2 one unit further, shown
    // as "2MB".
    static const char *const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    qint64 n = bytes / 1024;
    int unit = 0;
    while (n / 1024 != 0 && unit < 5) {
        n /= 1024;
        ++unit;
    }
    return QString::number(n) + QLatin1String(units[unit]);
}

QFileInfoList readFolder(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void fill(QStandardItemModel *model, int previousRows, const QFileInfoList &files)
{
    // The model may hold fewer rows than the caller remembers.
    model->removeRows(0, qMin(previousRows, model->rowCount()));
    for (const QFileInfo &file : files) {
        model->insertRow(0);
        model->setData(model->index(0, 0), file.fileName(), Qt::EditRole);
        model->setData(model->index(0, 1), sizeText(file.size()), Qt::EditRole);
    }
}

} // namespace AttachmentList
