#ifndef OPTIONSTESTSUPPORT_H
#define OPTIONSTESTSUPPORT_H

#include "ioptionsmgr.h"

#include <QString>

// Options.so keeps "Users/" beside the program that loads it. The test program therefore copies
// itself and Options.so into a temporary folder and runs that copy, so every run has a private
// application folder that is deleted afterwards.
namespace OptionsTestSupport {

// In the copy: false. In the original: runs the copy and returns true with its exit code.
bool runFromPrivateFolder(int argc, char **argv, int *exitCode);

// The MD5 hex digest the login sends for a typed password.
QString md5(const QString &text);

// Whole-file helpers for fixtures; writeAll makes the folder first.
QByteArray readAll(const QString &path);
bool writeAll(const QString &path, const QByteArray &content);

} // namespace OptionsTestSupport

// One manager from the loaded plug-in, released when it goes out of scope.
class OptionsSession
{
public:
    explicit OptionsSession(OptionsGetInterface entry) : m_p(entry()) { }
    ~OptionsSession()
    {
        if (m_p)
            m_p->release(true);
    }
    OptionsSession(const OptionsSession &) = delete;
    OptionsSession &operator=(const OptionsSession &) = delete;

    IOptionsMgr *operator->() const { return m_p; }
    IOptionsMgr *get() const { return m_p; }

private:
    IOptionsMgr *m_p;
};

#endif // OPTIONSTESTSUPPORT_H
