/*
 * Loads the plug-in library from the application folder and gets one archiver from its
 * "get_interface" function; when a step fails, the archiver stays null.
 */
#include "galleryarchiver.h"

#include <cstdio>
#include <dlfcn.h>

GalleryArchiver::GalleryArchiver(const QString &appDir)
{
    m_pHandle = dlopen((appDir + "/Packrell.so").toLocal8Bit().constData(), RTLD_LAZY);
    if (!m_pHandle) {
        const char *error = dlerror();
        printf("in dlopen(): %s\n", error ? error : "unknown error");
        fflush(stdout);
        return;
    }
    // Clears any older error, so that a message read after dlsym() belongs to that lookup.
    dlerror();
    auto entry = reinterpret_cast<PackrellEntry>(dlsym(m_pHandle, "get_interface"));
    if (!entry) {
        const char *error = dlerror();
        printf("in dlopen(): %s\n", error ? error : "no get_interface");
        return;
    }
    m_pArchiver = entry();
    if (!m_pArchiver)
        printf("in dlopen(): %s\n", "no archiver");
}

GalleryArchiver::~GalleryArchiver()
{
    // The archiver's code lives in the library, so it is released before the library is closed.
    if (m_pArchiver)
        m_pArchiver->releaseArchiver();
    if (m_pHandle)
        dlclose(m_pHandle);
}
