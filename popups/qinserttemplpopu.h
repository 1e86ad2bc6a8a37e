#ifndef QINSERTTEMPLPOPU_H
#define QINSERTTEMPLPOPU_H

#include "qsubpopu.h"

class QInsertPopu;

// Where a template or a resource comes from: the resource library or a file. The two panels
// are twins that differ in their keys, one picture and their translation context.
class QInsertSourcePopu : public QSubPopu
{
    Q_OBJECT
public:
    // The reset before the panel shows.
    void updateBtn() { resetRows(); }

protected:
    QInsertSourcePopu(QInsertPopu *parent, const QVector<PopupRow> &rows);
    // The labels come marked in each twin's own translation context.
    static QVector<PopupRow> sourceRows(const char *libraryKey, const char *libraryText, const char *fileKey,
        const char *fileText, const char *fileIcon);
    static PopupTraits popupTraits();
};

class QInsertTemplPopu : public QInsertSourcePopu
{
    Q_OBJECT
public:
    explicit QInsertTemplPopu(QInsertPopu *parent);
    static QVector<PopupRow> rows();
};

class QInsertResPopu : public QInsertSourcePopu
{
    Q_OBJECT
public:
    explicit QInsertResPopu(QInsertPopu *parent);
    static QVector<PopupRow> rows();
};

#endif // QINSERTTEMPLPOPU_H
