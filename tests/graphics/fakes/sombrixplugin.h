#ifndef SOMBRIXPLUGIN_H
#define SOMBRIXPLUGIN_H

// The object factory as the drawing core gets it: through the plug-in loaded from the
// application folder.

#include "isombrix.h"
#include "qmodulelibrary.h"

#include <QString>

class SombrixPlugin
{
public:
    ~SombrixPlugin() { releaseFactory(); }

    // Loads the plug-in and makes its factory; false (see errorString()) when either fails.
    bool load()
    {
        if (!m_library.load())
            return false;
        auto entry = m_library.entryPoint<ISombrix *(*)()>();
        m_pFactory = entry ? entry() : nullptr;
        return m_pFactory != nullptr;
    }
    QString errorString() const { return m_library.errorString(); }
    ISombrix *factory() const { return m_pFactory; }
    // Releases the factory; the plug-in itself stays loaded until the end.
    void releaseFactory()
    {
        if (m_pFactory)
            m_pFactory->release();
        m_pFactory = nullptr;
    }

private:
    QModuleLibrary m_library {QStringLiteral("Sombrix")};
    ISombrix *m_pFactory = nullptr;
};

#endif // SOMBRIXPLUGIN_H
