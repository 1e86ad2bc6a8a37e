/*
 * Registers the compiled-in gallery resource; Q_INIT_RESOURCE must be used outside any namespace.
 */
#include "galleryresources.h"

#include <QtGlobal>

void registerGalleryPictures()
{
    Q_INIT_RESOURCE(gallery);
}
