#ifndef IGALLERYTARGET_H
#define IGALLERYTARGET_H

#include <QString>

// Where the main window hands resource items to the gallery: the gallery files the item in the
// selected category or the user's own library and copies what it keeps before returning, since
// the caller deletes the hand-off folder at once. Answers whether the item was filed.
class IGalleryTarget
{
public:
    virtual ~IGalleryTarget() = default;
    virtual bool addResource(const QString &file, int type) = 0;
};

#endif // IGALLERYTARGET_H
