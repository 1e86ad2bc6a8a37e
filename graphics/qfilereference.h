#ifndef QFILEREFERENCE_H
#define QFILEREFERENCE_H

#include <QByteArray>
#include <QImage>
#include <QString>

struct tagIoParam;
class IWBResMgr;

// The file an object shows (image, stamp, texture, fill block) and the text it is stored under.
//
// A page is outside input: a reference read from it is opened only when it resolves inside the
// document's working folder or the users' folders beside the program, and names a regular file.
// A refused reference keeps its text, so a save writes it back unchanged, but it is never opened
// or copied into another package.
class QFileReference
{
public:
    enum class Folder { Images, Fillblocks };

    // A file the program chose itself (an insertion, a preset, a registered copy).
    void setPath(const QString &path);
    // A reference read from a page. Relative references name files of the working folder
    // (`io->strTempPath`). Warns once when the reference is refused.
    void setStored(const QString &text, const tagIoParam *io);

    // The file's bytes, read only while it is still a plain file: one read from a page must still
    // lie inside the folder it was found in, reached without a link at its own name. Empty when
    // it may not be opened or is not such a file any more (a warning names one of those).
    QByteArray readBytes() const;
    // The picture those bytes hold; null when none.
    QImage readImage() const;

    // The path as held: the resolved file, or the stored text when refused.
    QString path() const { return m_strPath; }
    // The file that may be opened; empty when none may.
    QString openPath() const { return m_bUsable ? m_strPath : QString(); }
    bool isUsable() const { return m_bUsable && !m_strPath.isEmpty(); }

    // Packaged save: has the package copy the file into `folder` and gives the entry to store,
    // relative to the package with "/" ("images/cat1.png" when "images/cat.png" holds another
    // file). False when the copy failed. A refused or empty reference copies nothing and gives
    // its text back, or its name in the working folder when it named a file there; one that
    // something stands in the place of is handed to the package, whose copy refuses and names it.
    bool packageEntry(IWBResMgr *package, Folder folder, QString &entry) const;

    // The folders that may hold the users' stamps and texture-pen files.
    static QString usersRoot();

private:
    QString m_strPath;
    // The folder a reference read from a page was found inside; empty for a file the program chose.
    QString m_strFolder;
    bool m_bUsable = false;
    // A refused reference named as a file of the working folder: its name there ("images/a.png"),
    // and its path when something stands under it that a packaged save must try to copy, and name.
    QString m_strEntry;
    QString m_strNeeded;
};

#endif // QFILEREFERENCE_H
