#ifndef QOPTIONSFILE_H
#define QOPTIONSFILE_H

#include <QList>
#include <QString>

class QOptionsSection;

// A user's options file: every group's stored state in one XML file, always written whole
// through a temporary file, so a crash leaves the previous file intact.
class QOptionsFile
{
public:
    void addSection(QOptionsSection *section);

    // Binds the file and gives every section its stored state (defaults where the file has
    // none). A damaged file is kept aside as a copy and the defaults are used.
    void open(const QString &path);
    // Unbinds the file; every section returns to its defaults.
    void close();
    bool isOpen() const { return !m_strPath.isEmpty(); }

    // Writes the stored state of every section. False without a bound file or when the write
    // fails; the previous file then stays as it was.
    bool commit();

private:
    void keepDamagedCopy();

    QList<QOptionsSection *> m_listSections; // not owned
    QString m_strPath;
};

#endif // QOPTIONSFILE_H
