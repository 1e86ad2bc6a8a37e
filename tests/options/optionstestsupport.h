#ifndef OPTIONSTESTSUPPORT_H
#define OPTIONSTESTSUPPORT_H

#include "ioptionsmgr.h"

#include <QString>

// Options.so keeps "Users/" beside the program that loads it, so its tests run from a private
// application folder (privateappfolder.h).
namespace OptionsTestSupport {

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
