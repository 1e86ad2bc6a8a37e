#ifndef GALLERYARCHIVER_H
#define GALLERYARCHIVER_H

#include "ipackrell.h"

#include <QString>

// The zip plug-in of an application folder, opened for one job and closed at its end, with the one
// archiver that job uses. A failure to open it is printed as "in dlopen(): <reason>".
class GalleryArchiver
{
public:
    explicit GalleryArchiver(const QString &appDir);
    ~GalleryArchiver();

    GalleryArchiver(const GalleryArchiver &) = delete;
    GalleryArchiver &operator=(const GalleryArchiver &) = delete;

    // Null when the plug-in, its entry point or its archiver is missing.
    IPackrell *archiver() const { return m_pArchiver; }

private:
    void *m_pHandle = nullptr;
    IPackrell *m_pArchiver = nullptr;
};

#endif // GALLERYARCHIVER_H
