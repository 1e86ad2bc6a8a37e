#ifndef QOPTIONSFILE_H
#define QOPTIONSFILE_H

#include "qfilestamp.h"
#include "qoptionssection.h"

#include <QDomDocument>
#include <QList>
#include <QString>

#include <functional>

// A user's options file: every group's stored state in one XML file. Another program of the
// same user may change the file meanwhile, so a store changes only what it stores: under a lock
// file beside it, the file is read again, that part is put in, and the file is written whole
// through a temporary file, so a crash leaves the previous file intact.
class QOptionsFile
{
public:
    // Elements a real options file never comes near; a file with more is damaged.
    static constexpr int kMaxElements = 20000;

    void addSection(QOptionsSection *section);

    // Binds the file, which must stay inside root, and gives every section its stored state
    // (defaults where the file has none or holds an impossible value). A damaged file is kept
    // aside as a copy and the defaults are used.
    void open(const QString &path, const QString &root);
    // No file: every section starts from its defaults and nothing is written this run.
    void openInMemory();
    // Unbinds the file; every section returns to its defaults.
    void close();
    bool isOpen() const { return !m_strPath.isEmpty(); }

    // Writes the part change names of section's stored state. False without a bound file or
    // when the write fails; the previous file then stays as it was.
    bool commit(const QOptionsSection *section, const QOptionsChange &change);
    // A change made against the file as it is now, for a part several programs change entry by
    // entry: under the same lock, edit gets section's element as the file holds it (null when it
    // has none), brings section's stored state up to it with its own change made, and says what
    // it changed; that part is written. False without a bound file, when the file cannot be read
    // (edit is then not run) or when the write fails.
    bool amend(QOptionsSection *section, const std::function<QOptionsChange(const QDomElement &)> &edit);
    // Hands read section's element as the file holds it now (null when it has none). False when
    // no file is bound or it cannot be read; read is then not run.
    bool reread(const QOptionsSection *section, const std::function<void(const QDomElement &)> &read) const;

private:
    bool write(const QOptionsSection *section, const std::function<QOptionsChange(const QDomElement &)> &edit);
    bool keepDamagedCopy(const char *then);
    QDomDocument wholeDocument() const;
    static void apply(QDomDocument &doc, const QOptionsSection *section, const QOptionsChange &change);

    QList<QOptionsSection *> m_listSections; // not owned
    QString m_strPath;
    QString m_strRoot;
    QFileStamp m_damagedStamp; // the damaged file that was kept aside at open
};

#endif // QOPTIONSFILE_H
