#ifndef QMODULELIBRARY_H
#define QMODULELIBRARY_H

#include <QCoreApplication>
#include <QString>

#include <dlfcn.h>

// Opens one plug-in of the application directory (dir + "/" + name + ".so") and closes it
// again when released. It prints nothing: every caller reports failures in its own words,
// with errorString() (the dlerror text).
class QModuleLibrary
{
public:
    QModuleLibrary() = default;
    explicit QModuleLibrary(const QString &name) : m_strName(name) {}
    ~QModuleLibrary() { unload(); }

    QModuleLibrary(const QModuleLibrary &) = delete;
    QModuleLibrary &operator=(const QModuleLibrary &) = delete;

    static QString pathOf(const QString &name)
    {
        return QCoreApplication::applicationDirPath() + "/" + name + ".so";
    }

    void setName(const QString &name)
    {
        unload();
        m_strName = name;
    }
    QString fileName() const { return pathOf(m_strName); }

    // extraFlags are added to RTLD_LAZY, e.g. RTLD_NODELETE for a library whose code Qt may
    // still point into after the handle is closed.
    bool load(int extraFlags = 0)
    {
        if (m_pHandle)
            return true;
        m_pHandle = dlopen(fileName().toLocal8Bit().constData(), RTLD_LAZY | extraFlags);
        if (!m_pHandle) {
            const char *err = dlerror();
            m_strError = QString::fromLocal8Bit(err ? err : "unknown error");
            return false;
        }
        m_strError.clear();
        return true;
    }

    bool isLoaded() const { return m_pHandle != nullptr; }

    void *resolve(const char *symbol)
    {
        if (!m_pHandle)
            return nullptr;
        dlerror();
        void *p = dlsym(m_pHandle, symbol);
        if (!p) {
            const char *err = dlerror();
            m_strError = QString::fromLocal8Bit(err ? err : "symbol not found");
        }
        return p;
    }

    // The entry point every plug-in exports, in the form the caller expects,
    // e.g. entryPoint<IFoo *(*)()>().
    template <typename Fn> Fn entryPoint() { return reinterpret_cast<Fn>(resolve("get_interface")); }

    void unload()
    {
        if (m_pHandle) {
            dlclose(m_pHandle);
            m_pHandle = nullptr;
        }
    }

    QString errorString() const { return m_strError; }

private:
    QString m_strName;
    void *m_pHandle = nullptr;
    QString m_strError;
};

#endif // QMODULELIBRARY_H
