#ifndef QFILESTAMP_H
#define QFILESTAMP_H

#include <QFile>
#include <QString>

#include <sys/stat.h>

// What tells one state of a file on disk from another without reading it: every save renames a
// new file into place, so its inode, times or size change.
struct QFileStamp
{
    bool bExists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    static QFileStamp of(const QString &path)
    {
        QFileStamp s;
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return s;
        s.bExists = true;
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.size = st.st_size;
        s.modified = st.st_mtim;
        s.changed = st.st_ctim;
        return s;
    }

    bool operator==(const QFileStamp &o) const
    {
        return bExists == o.bExists && device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
    bool operator!=(const QFileStamp &o) const { return !(*this == o); }
};

#endif // QFILESTAMP_H
