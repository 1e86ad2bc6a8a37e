#ifndef PYTHONPROGRAM_H
#define PYTHONPROGRAM_H

#include <QFileInfo>
#include <QProcess>
#include <QString>

// The interpreter that "python3" on the path stands for, asked once: a wrapper script in front of
// it would otherwise start again for every snippet, which on a busy machine is most of the time.
inline QString pythonProgram()
{
    static const QString program = [] {
        QProcess proc;
        proc.start("python3", {"-c", "import sys; print(sys.executable)"});
        if (proc.waitForFinished(60000) && proc.exitCode() == 0) {
            const QString path = QString::fromUtf8(proc.readAllStandardOutput()).trimmed();
            if (QFileInfo(path).isExecutable())
                return path;
        }
        return QStringLiteral("python3");
    }();
    return program;
}

#endif // PYTHONPROGRAM_H
