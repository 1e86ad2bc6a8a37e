#ifndef GALLERYRESOURCES_H
#define GALLERYRESOURCES_H

// Registers the gallery's pictures, which live in a static library: called by every view that
// paints one, before it does.
void registerGalleryPictures();

#endif // GALLERYRESOURCES_H
