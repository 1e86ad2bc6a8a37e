#ifndef TESTFILES_H
#define TESTFILES_H

#include "pythonprogram.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

// File helpers of the archive and package tests, and Python as the independent reader and
// writer of zip files.
namespace TestFiles {

// Runs a Python snippet that sees args as sys.argv[1:]; gives what it printed, or a text
// starting with "python failed" when it failed.
inline QString python(const QString &code, const QStringList &args)
{
    QProcess proc;
    proc.start(pythonProgram(), QStringList {"-c", "import sys, zipfile, os, stat\n" + code} + args);
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0)
        return "python failed: " + QString::fromUtf8(proc.readAllStandardError());
    return QString::fromUtf8(proc.readAllStandardOutput()).trimmed();
}

// The entries of a zip file as Python's reader lists them, sorted, one per line.
inline QString listing(const QString &archive)
{
    return python("print('\\n'.join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))", {archive});
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Everything below folder, relative and sorted; links are listed, never entered.
inline QStringList tree(const QString &folder)
{
    QStringList out;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace TestFiles

#endif // TESTFILES_H
