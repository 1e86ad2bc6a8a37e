/*
 * Turns a file name into a resource type and a relative path by string work alone; no file is
 * opened or copied. Queries are logged in call order, repeats included, and delResRef() removes
 * none.
 */
#ifndef FAKERESMGR_H
#define FAKERESMGR_H

// A resource registry for tests: remembers every registration and stores each file under
// "<kind folder>/<file name>", as the package does for a first copy.

#include "iresmgr.h"

#include <QFileInfo>
#include <QList>

class FakeResMgr : public IResMgr
{
public:
    struct Query
    {
        QString file;
        ResType type;
    };

    ResType getResourceType(const QString &name) override
    {
        const int dot = name.lastIndexOf('.');
        if (dot < 0)
            return RES_NONE;
        // The comparison is case-sensitive, so "a.png" is an image but "a.PNG" an attachment.
        const QString ext = name.mid(dot + 1);
        if (ext == "bmp" || ext == "jpg" || ext == "png" || ext == "wmf")
            return RES_IMAGE;
        if (ext == "fil")
            return RES_FILLBLOCK;
        return RES_ATTACHMENT;
    }

    ResType queryResource(const QString &file, QString &storedPath, ResType type) override
    {
        if (type == RES_NONE)
            type = getResourceType(file);
        // Logged after the type is resolved, so a test sees RES_IMAGE for "a.png" queried with
        // RES_NONE.
        m_queries.append(Query {file, type});
        const QString name = QFileInfo(file).fileName();
        switch (type) {
        case RES_IMAGE:
        case RES_TEMPLATE:
        case RES_IMAGE2:
            storedPath = "images/" + name;
            break;
        case RES_FILLBLOCK:
            storedPath = "fillblocks/" + name;
            break;
        case RES_ATTACHMENT:
            storedPath = "attachments/" + name;
            break;
        // A name without a dot stays RES_NONE and leaves storedPath unchanged.
        default:
            break;
        }
        return type;
    }

    void delResRef(const QString &, ResType) override { }

    QList<Query> queries() const { return m_queries; }

private:
    QList<Query> m_queries;
};

#endif // FAKERESMGR_H
